#include "routines/mechanics/form_switch.hpp"

#include <stdexcept>

#include "routines/mechanics/passage_guard.hpp"
#include "routines/mechanics/vocabulary.hpp"

namespace routines {

namespace {

// Checks the frames of one passage against the body and one another.
class FrameCheck {
 public:
  FrameCheck(const display::Timeline& body, std::string passage, int first, int last)
      : passage_(std::move(passage) + " at frame " + std::to_string(first)), first_(first), last_(last) {
    if (first < 1) fail("its first frame must be 1 or more");
    if (last > body.totalFrames())
      fail("its last frame " + std::to_string(last) + " is past the body's last frame " +
           std::to_string(body.totalFrames()));
    if (last < first) fail("its last frame " + std::to_string(last) + " comes before its first");
  }
  // `what` on `frame` must lie in the passage, at or after `from` and, when `beforeLast`, before the last.
  void inside(const std::string& what, int frame, bool beforeLast, int from = 0) const {
    if (frame < first_ || frame > last_ || (beforeLast && frame == last_))
      fail(what + " on frame " + std::to_string(frame) + " is outside the passage " + std::to_string(first_) + "-" +
           std::to_string(last_) + (beforeLast ? " (it must come before the last frame)" : ""));
    if (frame < from) fail(what + " on frame " + std::to_string(frame) + " comes before frame " + std::to_string(from));
  }
  [[noreturn]] void fail(const std::string& why) const { throw std::invalid_argument(passage_ + ": " + why); }

 private:
  std::string passage_;
  int first_, last_;
};

}  // namespace

void addTransformationPassage(display::Timeline& body, const TransformationPassage& p) {
  FrameCheck check(body, "transformation passage", p.first, p.switchAt);
  if (p.face)
    check.inside("startZarvu", p.cutIn, true);
  else if (p.cutIn != 0)
    check.fail("a cut-in frame without a face");
  if (p.endCutInAt) {
    if (!p.face) check.fail("endZarvu without a presentation of its own");
    check.inside("endZarvu", *p.endCutInAt, true, p.cutIn + 1);
  }
  if (p.shakeAt)
    check.inside("startShake", *p.shakeAt, true);
  else if (p.shine)
    check.fail("a shine without the shake frame it goes with");
  if (p.toForm && *p.toForm < 2) check.fail("doZarvu(" + std::to_string(*p.toForm) + "): form frames start at 2");

  // What the passage starts runs on into the next form only by its own switch: a passage cut short before
  // the frame that ends it (a hit, another move) ends the cut-in and the shake as the body leaves it.
  std::vector<PassageGuard> guards;
  if (p.face)
    guards.push_back({.handler = "transformationCutIn" + std::to_string(p.first),
                      .from = p.cutIn,
                      .undoAt = p.endCutInAt.value_or(p.switchAt),
                      .undo = fx::endZarvu()});
  if (p.shakeAt)
    guards.push_back({.handler = "transformationShake" + std::to_string(p.first),
                      .from = *p.shakeAt,
                      .undoAt = p.switchAt,
                      .undo = fx::endShake()});
  // Made once with the body: arming copies nothing.
  auto arm = [](const PassageGuard& g) {
    return [shared = std::make_shared<const PassageGuard>(g)](display::Clip& c) { armGuard(c, shared); };
  };
  auto disarm = [](const PassageGuard& g) { return [g](display::Clip& c) { disarmGuard(c, g); }; };

  if (p.label) body.label(p.first, *p.label);
  if (p.face) body.at(p.cutIn, fx::startZarvu(*p.face));
  if (p.endCutInAt) body.at(*p.endCutInAt, fx::endZarvu());
  if (p.shakeAt) {
    if (p.shine) body.at(*p.shakeAt, fx::shine(*p.shine));
    body.at(*p.shakeAt, fx::startShake(p.shakeX, p.shakeY));
  }
  for (const PassageGuard& g : guards) {
    body.at(g.from, arm(g));
    body.at(g.undoAt, disarm(g));
  }
  body.at(p.switchAt, fc::doZarvu(p.toForm));
}

void addEntrancePassage(display::Timeline& body, const EntrancePassage& p) {
  FrameCheck check(body, "form entrance passage", p.first, p.idleAt);
  if (p.startShakeAt) check.inside("startShake", *p.startShakeAt, true);
  int after = p.startShakeAt ? *p.startShakeAt + 1 : p.first;
  for (int f : p.endShakeAt) {
    check.inside("endShake", f, false, after);
    after = f + 1;
  }
  if (p.endCutInAt) check.inside("endZarvu", *p.endCutInAt, false);

  if (p.label) body.label(p.first, *p.label);
  if (p.startShakeAt) body.at(*p.startShakeAt, fx::startShake(p.shakeX, p.shakeY));
  // Scripts of one frame run in the order added: on a shared frame the shake ends before the presentation,
  // and both before idle.
  for (int f : p.endShakeAt) body.at(f, fx::endShake());
  if (p.endCutInAt) body.at(*p.endCutInAt, fx::endZarvu());
  body.at(p.idleAt, mc::idle());
}

}  // namespace routines
