// dwenlo: an assist that lays a cloud of gas over the arena in front of its owner. While the cloud stands,
// every frame on which it touches the target's hurt box costs the target 20 hit points; a target with none
// left is finished off.
//
//   frame 1        stop: the rest between calls (the movie keeps nothing from one call to the next)
//   frames 2-18    the cloud gathers: nothing happens
//   frames 19-319  the cloud "zemblik": from just behind the assist it rolls forward over frames 19 to 37, then
//                  stands, 420 px ahead of the assist and 140 px high. On each of these frames the field
//                  damage: contact costs 20 (loseHp), then a target at 0 sends the call to "kill"
//   frame 322      finish(): the normal end of a call
//   "kill" 323     the kill of a drained target: 325 body held on "被打", armed; 326 armed again; 330 finish()
//
// The hit area "nesktarro" covers the cloud over the kill, where the target has no hit points left.
#include "routines/kit/clip_kit.hpp"
#include "routines/mechanics/parts.hpp"

namespace dwenlo {

using display::Place;
using display::Rect;

constexpr int kFrames = 330;
constexpr const char* kCloud = "zemblik";

// The cloud in the assist's coordinates (x along its facing from its feet, y growing downward): a box of
// 100 by 140 standing on the floor, from 40 px behind the assist, stretched along x as it rolls out.
constexpr Rect kCloudBox{0, -140, 100, 140};
constexpr double kCloudX = -40;
constexpr int kRollFrom = 19, kRollTo = 37;        // the frames on which it rolls out, and stands from
constexpr double kRollStart = 1, kRollStep = 0.2;  // its stretch on frame 19, and what each frame adds

Place stretch(int f) { return Place{.x = kCloudX, .scaleX = kRollStart + kRollStep * (f - kRollFrom)}; }

// The cloud: on the stage from 19 to 319, stretched a little more on each frame of its roll.
routines::Part cloud() {
  std::vector<routines::Part> parts{
      routines::clip(kCloud, kRollFrom, kRollFrom, routines::boxed(kCloudBox).as("Zemblik"), stretch(kRollFrom))};
  for (int f = kRollFrom + 1; f < kRollTo; ++f) parts.push_back(routines::keep(kCloud, f, f, stretch(f)));
  parts.push_back(routines::keep(kCloud, kRollTo, 319, stretch(kRollTo)));
  return routines::group(std::move(parts));
}

routines::AssistMovie movie() {
  using namespace routines;
  const double reach = kCloudBox.width * stretch(kRollTo).scaleX;
  return AssistMovie("dwenlo", kFrames)
      .moves({{"nesktarro", moveDef(1, 10, 0, 0, 0, 1, false)}})
      .span(
          kRollFrom, 322, "", "the cloud and its field damage, then the normal end",
          {
              cloud(),
              fieldDamage(
                  {.name = "dwenlo", .from = 19, .to = 319, .test = touching(kCloud), .loss = 20, .killLabel = "kill"}),
              at(322, assist::finish()),
          })
      // The kill: the target's hit points are 0 already, so it is only held and armed.
      .span(323, kFrames, "kill", "the kill of a drained target",
            {
                instantKill({.name = "dwenlo",
                             .frame = 325,
                             .zeroHp = false,
                             .armAgainAt = 326,
                             .endAt = 330,
                             .end = CallEnd::finish}),
                area("nesktarro", 325, 329, {kCloudX, kCloudBox.y, reach, kCloudBox.height}),
            });
}

}  // namespace dwenlo

FC_ASSIST(dwenlo::movie)
