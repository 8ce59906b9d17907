// The assist side of the engine: loading an assist movie for a side, its calls, and its controller.
#include "platform/engine/assist.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/calls.hpp"

namespace engine {

using calls::goTo;
using calls::list;
using calls::Nullable;

// ---- loading and calls ---------------------------------------------------------------------------

void Match::addAssist(int n, const Movie& movie) {
  if (!hasSide(n)) throw std::invalid_argument("side " + std::to_string(n) + " has no fighter for an assist");
  if (movie.info == nullptr || movie.info->kind != api::MovieKind::Assist)
    throw MovieLoadError("movie " + movie.file.string() + ": not an assist movie");
  Side& s = side(n);
  if (s.attackers.assister()) throw std::invalid_argument("side " + std::to_string(n) + " already has an assist");
  auto root = movie.createRoot();
  if (!root->get(api::handover::setAssistCtrler).isCallable())
    throw MovieLoadError("movie " + movie.file.string() + ": its root clip has no setAssistCtrler");
  if (root->name().empty()) root->setName(movie.info->name);
  root->visible = false;
  fightLayer_->addChild(root);
  auto assister = std::make_shared<AssisterImpl>(s, root);
  s.attackers.setAssist(root, assister);
  // The controller before the clip's first frame: the movie defines its moves there.
  display::runGuarded(root.get(), std::string(movie.info->name) + " setAssistCtrler",
                      [&] { root->callMember(api::handover::setAssistCtrler, display::Value(assister)); });
  root->start();  // frame 1: the clip stops itself and rests there
  traceEvent("assist_loaded", n, {{"movie", movie.info->name}, {"from", movie.label}});
}

void Match::callAssist(int n) {
  if (!hasSide(n)) return;
  if (const auto& a = side(n).attackers.assister()) a->call();
}

void Match::removeAssist(int n) {
  if (!hasSide(n) || !side(n).attackers.assister()) return;
  // The movie's scripts run here as within a frame, on the match's sound service, with what the runner has to
  // stop in the trace; they draw from the seeded source itself, past any forced draws.
  media::SoundService::Use use(sound_);
  display::Stage::Drawing draws(*stage_, [this] { return random_.uniform(); });
  takeAssistAway(n);
}

void Match::takeAssistAway(int n) {
  Side& s = side(n);
  // Both stay alive until the end of the teardown, whose scripts still reach them.
  std::shared_ptr<AssisterImpl> assister = s.attackers.assister();
  std::shared_ptr<display::Clip> root = s.attackers.assistRoot();
  if (!assister) return;
  assister->tearDown();
  s.attackers.setAssist(nullptr, nullptr);
  traceEvent("assist_removed", n);
}

AssisterImpl::AssisterImpl(Side& o, std::shared_ptr<display::Clip> c)
    : owner(o), clip(std::move(c)), fx(std::make_shared<EffectImpl>(o, "EffectCtrler")) {}

void AssisterImpl::call() {
  settle();
  if (calling) return;
  calling = true;
  ++calls;
  landed.clear();
  drift.stop();
  hopping = false;
  fallV = 0;
  calledAt = owner.match.frame();
  direct = owner.motion.direct();
  clip->x = owner.motion.x();
  clip->y = owner.motion.y();
  clip->scaleX = direct;
  clip->visible = true;
  // The opponent forgets the hits of the assist's own hit areas, so that an area that stays on the root
  // from call to call hits again in the next one.
  if (owner.hasOpponent()) owner.opponent().hits.forgetHitsUnder(*clip);
  owner.match.traceEvent("assist_called", owner.index, {{"call", calls}});
  if (clip->currentFrame() != 1) clip->gotoAndStop(1);
  clip->play();
}

void AssisterImpl::endCall(const char* how) {
  if (!calling) return;
  calling = false;
  settling = true;
  owner.match.traceEvent("assist_ended", owner.index, {{"how", how}});
  // No later frame script of this call runs: the clip is held where it is, hidden, until the engine's step
  // sends it back to frame 1.
  clip->stop();
  clip->visible = false;
}

void AssisterImpl::settle() {
  if (!settling) return;
  settling = false;
  if (clip->currentFrame() != 1) clip->gotoAndStop(1);
  clip->stop();
}

void AssisterImpl::tearDown() {
  endCall("removed");
  settling = false;
  // Frame 1's script undoes what the call left running; on frame 1 already (at rest), it ran when the root
  // came there.
  if (clip->currentFrame() != 1) clip->gotoAndStop(1);
  clip->stop();
  clip->removeFromParent();
}

void AssisterImpl::step() {
  if (!calling) return;
  clip->x += drift.vx * direct;
  clip->y += drift.vy;
  drift.brake();
  if (hopping) {
    const Rules& r = owner.rules();
    fallV += r.assistGravity;
    clip->y += fallV;
    if (clip->y >= r.groundY) {
      clip->y = r.groundY;
      hopping = false;
      fallV = 0;
      drift.vy = 0;
    }
  }
  // Played past its last frame back to frame 1, whose script holds it: the call is over.
  if (clip->currentFrame() == 1 && !clip->isPlaying()) {
    endCall("played out");
    return;
  }
  // A call that its movie never ends (an assist that crawls or waits without end) is over when it has run
  // the rules' longest call; it ends as finish() ends it, and frame 1 undoes what the movie undoes there.
  if (owner.match.frame() - calledAt >= static_cast<std::uint64_t>(owner.rules().assistCallFrames)) endCall("ran out");
}

std::shared_ptr<HitVOImpl> AssisterImpl::moveFor(const std::string& area) const { return moves.forArea(area); }

// ---- AssisterCtrler ------------------------------------------------------------------------------

std::shared_ptr<api::FighterCtrler> AssisterImpl::owner_fighter_ctrler() const { return owner.fc; }
std::shared_ptr<api::FighterMcCtrler> AssisterImpl::owner_mc_ctrler() const { return owner.mc; }
std::shared_ptr<api::EffectCtrler> AssisterImpl::effect() const { return fx; }
std::shared_ptr<api::Fighter> AssisterImpl::getTarget() {
  owner.traceCall("AssisterCtrler", "getTarget", {});
  return owner.hasOpponent() ? owner.opponent().fighter : nullptr;
}
std::shared_ptr<api::Fighter> AssisterImpl::getOwner() {
  owner.traceCall("AssisterCtrler", "getOwner", {});
  return owner.fighter;
}
void AssisterImpl::defineAction(const std::string& name, const api::MoveDef& def) {
  owner.traceCall("AssisterCtrler", "defineAction", list(name, def));
  moves.define(name, def);
}
void AssisterImpl::gotoAndPlay(const api::FrameRef& to) {
  owner.traceCall("AssisterCtrler", "gotoAndPlay", list(to));
  if (calling) goTo(*clip, to, true);
}
void AssisterImpl::move(double dx, std::optional<double> dy) {
  owner.traceCall("AssisterCtrler", "move", list(dx, dy));
  drift.move(dx, dy);
  if (calling && dy && *dy < 0) hopping = true;
}
void AssisterImpl::damping(double dx, std::optional<double> dy) {
  owner.traceCall("AssisterCtrler", "damping", list(dx, dy));
  drift.damping(dx, dy);
}
void AssisterImpl::moveToTarget(double dx, double dy, std::optional<bool> flag) {
  owner.traceCall("AssisterCtrler", "moveToTarget", list(dx, dy, flag));
  if (!owner.hasOpponent()) return;
  // As for a fighter: along the target's facing; with the flag the assist then faces the target.
  const Motion& o = owner.opponent().motion;
  clip->x = o.x() + dx * o.direct();
  clip->y = o.y() + dy;
  if (flag.value_or(false) && o.x() != clip->x) {
    direct = o.x() > clip->x ? 1 : -1;
    clip->scaleX = direct * std::fabs(clip->scaleX == 0 ? 1 : clip->scaleX);
  }
}
void AssisterImpl::setDirectToTarget() {
  owner.traceCall("AssisterCtrler", "setDirectToTarget", {});
  if (!owner.hasOpponent()) return;
  double d = owner.opponent().motion.x() - clip->x;
  if (d != 0) direct = d > 0 ? 1 : -1;
  clip->scaleX = direct;
}
void AssisterImpl::setHitTarget(const std::string& child, api::NullableLabel nl) {
  std::optional<std::string> label = std::move(nl).value();
  owner.traceCall("AssisterCtrler", "setHitTarget", list(child, Nullable{label}));
  watches.set(child, std::move(label));
}
bool AssisterImpl::justHit(const std::string& move, std::optional<std::string> label, std::optional<bool> flag) {
  owner.traceCall("AssisterCtrler", "justHit", list(move, label, flag));
  const bool hit = landed.take(move);
  if (hit && label && calling) goTo(*clip, *label, true);
  return hit;
}
void AssisterImpl::addAttacker(const std::string& child, std::optional<api::AddAttackerOpts> opts) {
  owner.traceCall("AssisterCtrler", "addAttacker", list(child, opts));
  // The assist's child runs in the owner's attacker list, under the child's name, with the assist's moves.
  if (auto a = owner.spawnAttacker(child, opts, nullptr, "assist", clip.get(), true)) a->byAssist = true;
}
void AssisterImpl::shake(std::optional<double> dx, std::optional<double> dy, std::optional<double> z) {
  owner.traceCall("AssisterCtrler", "shake", list(dx, dy, z));
}
void AssisterImpl::finish() {
  owner.traceCall("AssisterCtrler", "finish", {});
  endCall("finish");
}
void AssisterImpl::removeSelf() {
  owner.traceCall("AssisterCtrler", "removeSelf", {});
  endCall("removeSelf");
}

}  // namespace engine
