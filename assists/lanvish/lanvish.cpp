// lanvish: an assist that presses the target down. At frame 59 it records the target's position and tests
// whether the target stands within 222 px of the assist on both axes (a square; 222 itself is out). In range,
// from frame 60 to frame 216 an airborne target is driven down 20 px a frame and a grounded one is held where
// it came to rest; out of range the call plays its "shit" ending. It defines no moves and deals no damage:
// only the target's position is written.
//
//   frame 1        stop: the rest between calls; the press "shit" removed, so that a call sent back here
//                  early (or an assist the engine takes away) leaves the target free
//   frame 59       the hold position "fx", "fy" recorded, then the range test: in range the press starts,
//                  out of range the call goes to "shit"
//   frame 216      the press removed, after its last run
//   "shit" 217     the ending of a target out of range; frames 217-223 carry no script
//   frame 224      finish()
//
// The press, on every frame while it runs: an airborne target is moved 20 px down and followed (the hold
// position is where it is then); a target whose body shows the landing label "落地" settles freely and is
// followed; any other target is put back on the hold position.
#include <cmath>

#include "engine_api/fighter.hpp"
#include "routines/kit/clip_kit.hpp"

namespace lanvish {

using display::Clip;

constexpr int kFrames = 224;
constexpr int kTestAt = 59, kPressEnd = 216, kShitAt = 217;
constexpr double kRange = 222, kPush = 20;
constexpr const char* kPress = "shit";
constexpr const char* kLanding = "落地";

void follow(Clip& root, const api::Fighter& t) {
  root.set("fx", t.x());
  root.set("fy", t.y());
}

void press(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  api::Fighter& t = routines::target(a);
  if (t.isInAir()) {
    t.setY(t.y() + kPush);
    follow(root, t);
  } else if (routines::targetBody(a).currentLabel() == kLanding) {
    follow(root, t);
  } else {
    t.setX(root.get("fx").number());
    t.setY(root.get("fy").number());
  }
}

void rangeTest(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  api::Fighter& t = routines::target(a);
  follow(root, t);
  if (std::fabs(t.x() - root.x) < kRange && std::fabs(t.y() - root.y) < kRange)
    routines::startRootHandler(kPress, press)(root);
  else
    a.gotoAndPlay("shit");
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("lanvish", kFrames)
      .rest(stopRootHandler(kPress))
      .span(kTestAt, kPressEnd, "", "the range test and the press",
            {
                at(kTestAt, rangeTest),
                at(kPressEnd, stopRootHandler(kPress)),
            })
      .span(kShitAt, kFrames, "shit", "the end of the call", {at(kFrames, assist::finish())});
}

}  // namespace lanvish

FC_ASSIST(lanvish::movie)
