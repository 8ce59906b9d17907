/*
 * Turns the rows of the time erase into timeline parts, a clip and a body, and rejects a row that
 * contradicts itself before anything is built from it. At run time the pieces hand over to one
 * another: the passage starts the erase clip and may switch the form, the inside-erase body plays
 * meanwhile, and the clip's end returns the owner to kFirstForm. They share no mutable state and
 * meet only through instance names, labels and form frames, so a changed name or number has to be
 * matched on the other side.
 */
#include "routines/families/time_erase.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "routines/mechanics/form_sets.hpp"

namespace routines {

// Throws on the first check that fails, so one message reports one fault. The switch is compared
// with the start alone: start 76, shakeEnd 89 and switchAt 80 pass here.
Part erasePassage(const ErasePassage& row) {
  auto bad = [&](const std::string& what) {
    throw std::invalid_argument("erase passage from frame " + std::to_string(row.start) + ": " + what);
  };
  if (row.child.empty()) bad("no erase clip to add");
  if (row.shakeEnd <= row.start)
    bad("the shake ends on frame " + std::to_string(row.shakeEnd) + ", not after it starts");
  if (row.switchAt && *row.switchAt <= row.start)
    bad("the switch on frame " + std::to_string(*row.switchAt) + " does not come after the start");

  // The child is looked up by instance name, so the body holding this passage has to carry a child
  // under that name.
  std::vector<display::Script> first = {mc::addAttacker(row.child, kNoGravity), fx::startShake(7, 7)};
  if (row.armourOff) first.push_back(mc::setSteelBody(false));
  // The shake ends also when a hit or another move cuts the passage short before its end frame: the hurt
  // reaction that follows a hit may end without an idle of the body, and nothing else would end it before the
  // erase clip switches the fighter back.
  std::vector<Part> parts = {
      at(row.start, std::move(first)),
      guard({.handler = "eraseShake", .from = row.start, .undoAt = row.shakeEnd, .undo = fx::endShake()}),
      at(row.shakeEnd, fx::endShake()),
  };
  // An empty switchAt passes the check above and leaves the part without a form switch.
  if (row.switchAt) parts.push_back(at(*row.switchAt, fc::doZarvu()));
  return group(std::move(parts));
}

StandingLockStop eraseStop() {
  // freezeEnd is the last locked frame, inclusive: with the lock starting on frame 4, 166 - 4 + 1
  // gives 163 runs.
  return {.handler = "velMora",
          .ownerFlag = "shiting",
          .freezeEnd = 166,
          .lock = {.gravity = true},
          .endLabel = "落地",
          .toForm = kFirstForm};
}

Maker eraseClip(const std::string& className) {
  // Built on the first call and shared by every maker, whatever its class name; the timeline is
  // const, so clips can't alter it for one another.
  static const std::shared_ptr<const display::Timeline> timeline = standingLockTimeline(eraseStop());
  return attackerClipOf(timeline, className);
}

FormSetup insideEraseSetup(MoveRows moves) {
  FormSetup s = standardSetup(moves, {.speed = 8, .jumpPower = 15, .heavy = 3});
  // Set after standardSetup returns, so this value replaces whatever energy the standard set-up
  // holds.
  s.energy = 5;
  return s;
}

namespace {

// One step of the zhao1 ring: four frames, zhao1 opened for the next step (and qi added) on the first, idle on
// the fourth.
void ringStep(Body& body, int first, const char* label, const char* next, bool qi) {
  std::vector<display::Script> open = {mc::setZhao1(next)};
  if (qi) open.push_back(mc::addQi(1));
  body.span(first, first + 3, label, std::string("zhao1 ring step, opening \"") + next + "\"",
            {at(first, std::move(open)), at(first + 3, mc::idle())});
}

}  // namespace

Body insideEraseBody(const InsideEraseBody& row) {
  // Last frame before the end poses: six ring steps of four frames from 217 end on 217 + 24 - 1 =
  // 240. Both the check below and the start of the lost pose use it, so a longer ring must change
  // it too.
  const int ringEnd = row.zhao1Ring ? 240 : 213;
  if (row.className.empty()) throw std::invalid_argument("inside-erase body: no class name");
  // Strict order leaves each pose at least one frame. The defaults 249 and 277 give 241 to 249 and
  // 250 to 277; a lostPose of 240 is refused.
  if (row.lostPose <= ringEnd || row.wonPose <= row.lostPose)
    throw std::invalid_argument("inside-erase body " + row.className + ": the end poses on frames " +
                                std::to_string(row.lostPose) + " and " + std::to_string(row.wonPose) +
                                " must follow frame " + std::to_string(ringEnd) + " in order");

  Body b(row.className, row.wonPose);
  // The spans follow one another without a gap, so moving one boundary moves its neighbour's.
  // Frame 80 names "超必杀2" as the landing label, which therefore has to stay defined inside this
  // body.
  b.unhittable()
      .span(1, 1, "站立", "standing, held by the engine; the form begins here")
      // The engine's own reactions and the guard: frames without script.
      .span(2, 5, "被打", "no script")
      .span(6, 10, "击飞", "no script")
      .span(11, 14, "击飞_落", "no script")
      .span(15, 18, "击飞_弹", "no script")
      .span(19, 22, "击飞_倒", "no script")
      .span(23, 26, "击飞_起", "no script")
      .span(27, 30, "起身", "no script")
      .span(31, 37, "防御", "no script")
      .span(38, 47, "走", "walk cycle", {at(38, fx::walk()), at(46, fx::walk()), at(47, mc::loop("走"))})
      .span(48, 48, "跑", "ends on its first frame: a red afterimage trail and dash dust, no movement",
            {at(48, mc::idle(), fx::shadow(255, 0, 0), fx::dash())})
      .span(49, 74, "跳", "jump", {at(74, mc::idle())})
      .span(75, 134, "超必杀", "launched backwards and lifted by 150; on landing \"超必杀2\" and forward motion",
            {
                at(80, mc::hurtFly(-15, -5), mc::movePercent(0, 1), mc::setTouchFloor("超必杀2", true),
                   fc::moveOnce(0, -150), fx::shine(), fx::shake(0, 5)),
                label(119, "超必杀2"),
                at(129, mc::movePercent(0.5, 0)),
                at(134, mc::idle()),
            })
      .span(135, 153, "落地", "landing", {at(153, mc::idle())})
      .span(154, 165, "砍1", "a strike that cannot hit", {at(165, mc::idle())})
      .span(166, 166, "必杀", "a one-frame span", {at(166, mc::idle())});
  if (row.zhao1Ring) {
    // Opens "u2" on 213, three frames before the idle, the same four-frame window that each ring
    // step has.
    b.span(167, 216, "招1", "first step of the zhao1 ring, opening \"u2\"",
           {at(213, mc::setZhao1("u2")), at(216, mc::idle())});
    ringStep(b, 217, "u2", "u3", false);
    ringStep(b, 221, "u3", "u4", true);
    ringStep(b, 225, "u4", "u5", false);
    ringStep(b, 229, "u5", "u6", true);
    ringStep(b, 233, "u6", "u7", false);
    ringStep(b, 237, "u7", "招1", true);
  } else {
    b.span(167, 213, "招1", "opens nothing", {at(213, mc::idle())});
  }
  // Each stop() sits on its pose's last frame; without the first, play would run on from the lost
  // pose into the won one.
  b.span(ringEnd + 1, row.lostPose, "失败", "held end pose", {at(row.lostPose, mc::stop())})
      .span(row.lostPose + 1, row.wonPose, "胜利", "held end pose", {at(row.wonPose, mc::stop())});
  return b;
}

}  // namespace routines
