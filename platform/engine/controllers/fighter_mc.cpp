// The fighter's body driver: goFrame and the label that its `next` plays after a delay.
// Every call and property write is traced first, then carried out on the side's state.
#include "platform/engine/controllers.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/calls.hpp"
#include "platform/engine/side.hpp"

namespace engine {

namespace {

using calls::list;

}  // namespace

void FighterMcImpl::goFrame(const std::string& label, std::optional<bool> isPlay, std::optional<double> delay,
                            std::optional<api::GoFrameNext> next) {
  side_.traceCall("FighterMc", "goFrame", list(label, isPlay, delay, next));
  // Without isPlay the body plays on from the label (a get-up sent this way gets up); false holds it there.
  if (isPlay.value_or(true)) side_.beforeOwnGoto(label);
  {
    const Side::BodySent sent(side_, true);
    side_.playLabel(label, isPlay.value_or(true));
  }
  side_.noteBodyCall(!isPlay.value_or(true)          ? Side::BodyCall::stop
                     : label == api::label::standing ? Side::BodyCall::playStanding
                                                     : Side::BodyCall::play);
  pending_ = next;
  pendingAt_ = side_.match.frame() + static_cast<std::uint64_t>(std::max(0.0, next ? next->delay : 0.0));
  const display::DisplayObject* by = display::currentRunner();
  pendingBy_ = by != nullptr ? side_.match.sideOf(*by) : std::nullopt;
}

void FighterMcImpl::dropNextOf(int side) {
  if (pending_ && pendingBy_ == side) pending_.reset();
}

std::optional<api::GoFrameNext> FighterMcImpl::takeDue(std::uint64_t now) {
  if (!pending_ || now < pendingAt_) return std::nullopt;
  return std::exchange(pending_, std::nullopt);
}

}  // namespace engine
