// nesk_tarro: an assist that drains the target while it comes down. For 299 frames a target more than 10 px
// below the highest point it has reached since the call began loses 2 hit points a frame, without a hit
// reaction; a target with none left is held in its hit pose for two frames and the call ends.
//
//   frame 1        stop: the rest between calls
//   frame 2        the record "fy": the target's y (y grows downward, so the highest point is the smallest y)
//   frames 3-301   the field damage: more than 10 px below fy costs 2 (loseHp); above fy moves fy up; then a
//                  target at 0 sends the call to "kill"
//   frame 304      finish(): the normal end of a call
//   "kill" 305     the hurt hold: 307 body held on "被打", armed; 308 armed again; 312 finish()
//
// The hit area "nesktarro" covers the stage over the hurt hold, so that the target armed there takes its hit.
#include "routines/kit/clip_kit.hpp"

namespace nesk_tarro {

constexpr int kFrames = 312;
constexpr display::Rect kEverywhere{-1000, -400, 2000, 400};

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("nesk_tarro", kFrames)
      .moves({{"nesktarro", moveDef(1, 10, 0, 0, 0, 1, false)}})
      .span(2, 304, "", "the field damage, then the normal end",
            {
                fieldDamage({.name = "nesk_tarro",
                             .from = 3,
                             .to = 301,
                             .test = belowHighestPoint("fy", 10),
                             .loss = 2,
                             .killLabel = "kill",
                             .recordAt = 2}),
                at(304, assist::finish()),
            })
      .span(305, kFrames, "kill", "the kill of a drained target",
            {
                instantKill({.name = "nesk_tarro",
                             .frame = 307,
                             .zeroHp = false,
                             .armAgainAt = 308,
                             .endAt = 312,
                             .end = CallEnd::finish}),
                area("nesktarro", 307, 311, kEverywhere),
            });
}

}  // namespace nesk_tarro

FC_ASSIST(nesk_tarro::movie)
