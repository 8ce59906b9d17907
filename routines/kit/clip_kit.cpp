/*
 * Turns rows of settings into titled parts and attacker clip makers that can be laid on a
 * timeline, and builds assist movies from them. A part function works out the first and last frame
 * its row touches, then stores the row in a closure that calls the matching add routine once a
 * timeline is supplied. The makers wait in the same way for a class name. The assist movie is
 * filled through chained setters; rootTimeline then lays its spans over the resets, and newRoot
 * creates a root on a given timeline and fills in its fields.
 */
#include "routines/kit/clip_kit.hpp"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace routines {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A row as a part: what it is, the frames it touches, and the routine that adds it to the clip's timeline.
std::string framesText(std::pair<int, int> f) {
  return f.first == f.second ? "frame " + std::to_string(f.first)
                             : "frames " + std::to_string(f.first) + "-" + std::to_string(f.second);
}

// Builds the title from the text and the range, as in "the vanish on frames 4-12", and gives the
// part its own copy of the row. The closure sees that copy as const, so running the part cannot
// change the row for a later run.
template <class Row, class Add>
Part rowPart(const std::string& what, std::pair<int, int> frames, Row row, Add add) {
  return Part(what + " on " + framesText(frames), frames.first, frames.second,
              [row = std::move(row), add](display::Timeline& t, const PartContext&) { add(t, row); });
}

// The frames may come in any order, but there must be at least one, since the minimum of an empty
// list is undefined.
std::pair<int, int> extent(std::initializer_list<int> frames) { return {std::min(frames), std::max(frames)}; }

// An optional frame that is not set falls back on the main one and so does not widen the range:
// frame 10 with endAt 14 and no armAgainAt gives 10 to 14.
std::pair<int, int> extentOf(const InstantKill& row) {
  return extent({row.frame, row.armAgainAt.value_or(row.frame), row.endAt.value_or(row.frame)});
}

}  // namespace

// ---- the shared rows as parts ---------------------------------------------------------------------------

Part cooldown(Cooldown row) {
  int first = row.banStart;
  // The lists may be empty and need not be sorted, so every entry is compared. The last frame is
  // left to lastScriptedFrame.
  for (int f : row.banEnd) first = std::min(first, f);
  for (const Restore& r : row.restore) first = std::min(first, r.frame);
  for (int f : row.removeSelfAt) first = std::min(first, f);
  const std::pair<int, int> frames{first, lastScriptedFrame(row)};
  // The title and the range are taken before the row is moved. Read inside the call below, they
  // could come from a row already emptied, as the order in which arguments are evaluated is not
  // fixed.
  const std::string what = "the cooldown " + quoted(row.handler);
  return rowPart(what, frames, std::move(row), addCooldown);
}

Part timeStop(TimeStop row) {
  const auto frames = extent({row.freezeStart, row.freezeEnd});
  const std::string what = "the time stop " + quoted(row.handler);
  return rowPart(what, frames, std::move(row), addTimeStop);
}

Part flaggedTimeStop(FlaggedTimeStop row) {
  const auto frames = extent({row.startAt, row.releaseAt, row.tailEndAt});
  const std::string what = "the flagged time stop " + quoted(row.handler);
  return rowPart(what, frames, std::move(row), addFlaggedTimeStop);
}

Part bankedTimeStop(BankedTimeStop row) {
  // The number of steps varies, so the frames are gathered in a vector. The four fixed ones keep
  // it from being empty, which the dereferences below rely on.
  std::vector<int> frames{row.setupAt, row.soundBackAt, row.releaseAt, row.emptyBankEndAt};
  frames.insert(frames.end(), row.onSteps.begin(), row.onSteps.end());
  const auto show = extentOf(row.hurtShow);
  frames.push_back(show.first);
  frames.push_back(show.second);
  const std::pair<int, int> span{*std::min_element(frames.begin(), frames.end()),
                                 *std::max_element(frames.begin(), frames.end())};
  const std::string what = "the banked time stop " + quoted(row.handler);
  return rowPart(what, span, std::move(row), addBankedTimeStop);
}

Part fieldDamage(FieldDamage row) {
  // A recordAt of 0 or less is left out of the range. With recordAt 0, from 5 and to 20 the part
  // covers 5 to 20; counting the 0 would stretch it to a frame before the clip.
  const auto frames = row.recordAt > 0 ? extent({row.recordAt, row.from, row.to}) : extent({row.from, row.to});
  const std::string what = "the field damage " + quoted(row.name);
  return rowPart(what, frames, std::move(row), addFieldDamage);
}

Part instantKill(InstantKill row) {
  const auto frames = extentOf(row);
  const std::string what = "the instant kill " + quoted(row.name);
  return rowPart(what, frames, std::move(row), addInstantKill);
}

Part cutIn(CutIn row) {
  const auto frames = extent({row.bishaAt, row.endBishaAt, row.shineAt});
  return rowPart("the cut-in opening", frames, row, addCutInOpening);
}

Part waitForOpening(WaitForOpening row) {
  const std::pair<int, int> frames{row.testAt, row.testAt};
  const std::string what = "the wait " + quoted(row.name);
  return rowPart(what, frames, std::move(row), addWaitForOpening);
}

Part barrageWindow(BarrageWindow row) {
  const auto frames = extent({row.from, row.to, row.offAt});
  const std::string what = "the barrage window " + quoted(row.name);
  return rowPart(what, frames, std::move(row), addBarrageWindow);
}

Part vanish(Vanish row) {
  // The end frame closes the range, and the hide and show frames can only move its start: hiding
  // at 4, showing at 9 and ending at 12 gives 4 to 12.
  int first = row.endAt;
  for (int f : row.hideAt) first = std::min(first, f);
  for (int f : row.showAt) first = std::min(first, f);
  const std::pair<int, int> frames{first, row.endAt};
  return rowPart("the vanish", frames, std::move(row), addVanish);
}

// ---- attacker clips of shared rows ----------------------------------------------------------------------

Maker barrage(Barrage row) {
  // Nothing is built yet. The timeline is requested inside the closure, once for each class name
  // the maker is given.
  return Maker::named(
      [row = std::move(row)](const std::string& className) { return attackerClipOf(barrageTimeline(row), className); });
}

Maker cooldownOf(Cooldown row) {
  return Maker::named([row = std::move(row)](const std::string& className) { return cooldownClip(row, className); });
}

Maker standingLockOf(StandingLockStop row) {
  return Maker::named([row = std::move(row)](const std::string& className) {
    return attackerClipOf(standingLockTimeline(row), className);
  });
}

// ---- the assist movie -----------------------------------------------------------------------------------

AssistMovie::AssistMovie(std::string name, int frames) : name_(std::move(name)), reel_(frames) {}

// Replaces any moves given earlier, unlike rootField, which adds to its list.
AssistMovie& AssistMovie::moves(MoveRows moves) {
  moves_ = std::move(moves);
  return *this;
}

AssistMovie& AssistMovie::rest(display::Script resets) {
  rest_ = std::move(resets);
  return *this;
}

// Fields are kept in call order and names are not compared, so when a name is given twice newRoot
// sets both and the later value stands.
AssistMovie& AssistMovie::rootField(std::string name, display::Value initial) {
  fields_.emplace_back(std::move(name), std::move(initial));
  return *this;
}

AssistMovie& AssistMovie::beforeEachRoot(std::function<void()> check) {
  check_ = std::move(check);
  return *this;
}

AssistMovie& AssistMovie::span(int first, int last, std::string label, std::string purpose, std::vector<Part> parts) {
  reel_.span(first, last, std::move(label), std::move(purpose), std::move(parts));
  return *this;
}

std::shared_ptr<const display::Timeline> AssistMovie::rootTimeline() const {
  std::shared_ptr<display::Timeline> t;
  // Only the resets' timeline is built inside the try. Its error is thrown again with the movie
  // and clip named, while putOn below receives both names as arguments.
  try {
    t = assistTimeline(reel_.frames(), rest_);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("movie " + quoted(name_) + ", clip " + quoted(className()) + ": " + e.what());
  }
  // Frame 1 is the rest between calls: a call's rows start on frame 2.
  reel_.putOn(*t, name_, className(), 2);
  return t;
}

std::shared_ptr<display::Clip> AssistMovie::newRoot(std::shared_ptr<const display::Timeline> timeline) const {
  auto root = newAssistRoot(std::move(timeline), className(), moves_);
  // The fields are written after the root is made, so an initial value given here replaces
  // whatever the root already held under that name.
  for (const auto& [field, initial] : fields_) root->set(field, initial);
  return root;
}

}  // namespace routines
