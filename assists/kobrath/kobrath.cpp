// kobrath: an assist that grabs the target and hands it over to a barrage and to a hold-and-uppercut clip.
//
//   frame 1       stop
//   16, 38, 44    the cut-in opening: presentation without a face, its end, the shine 0x906038
//   45-56         the grab: the hit area "ssq"
//   49-53         the grab window: a grab that has hit sends the call to "Nappu"
//   66            the miss ending: removeSelf()
//   67 "Nappu"    the hit path
//   69            the barrage "ld" (Timeline_2, hit areas nappuatm and jfatm) spawned where the assist stands
//   132           removeSelf(), and after it, in the same script, the clip "lzz" (Timeline_3) spawned where
//                 the assist stands: the call is over and the clip plays on by itself
//
// Clip "lzz": its hold "lzatm" on frames 1-8; on each of frames 2-8 a hold that has hit sends it to the
// uppercut "上勾拳" (frame 9, hit area sgqatm); on frame 8 a hold that has not hit sends it to "A" (frame 25),
// the clip's closing frames, which the uppercut also plays into.
//
// The assist keeps no state from one call to the next.
#include <string>

#include "routines/kit/clip_kit.hpp"

namespace kobrath {

constexpr int kFrames = 132;
constexpr int kGrabFrom = 45, kGrabTo = 56;
constexpr int kWindowFrom = 49, kWindowTo = 53;
constexpr int kMissEnd = 66;
constexpr const char* kHitPath = "Nappu";
constexpr int kHitPathAt = 67;
constexpr int kBarrageAt = 69;
constexpr int kHandOverAt = kFrames;

const api::AddAttackerOpts kWhereItStands{.x = api::Axis{.moveToTarget = false, .offset = 0}, .applyG = false};

constexpr const char* kUppercut = "上勾拳";
constexpr const char* kRelease = "A";
constexpr int kHoldTo = 8, kUppercutAt = 9, kReleaseAt = 25, kHoldFrames = 32;

routines::Reel holdAndUppercut() {
  using namespace routines;
  return Reel(kHoldFrames)
      .span(1, kHoldTo, "", "the hold, which a hit sends to the uppercut",
            {
                area("lzatm", 1, kHoldTo),
                each(2, kHoldTo - 1, onAttacker([](api::AttackerCtrler& a) {
                       if (a.justHit("lz")) a.gotoAndPlay(kUppercut);
                     })),
                at(kHoldTo,
                   onAttacker([](api::AttackerCtrler& a) { a.gotoAndPlay(a.justHit("lz") ? kUppercut : kRelease); })),
            })
      .span(kUppercutAt, kReleaseAt - 1, kUppercut, "the uppercut", {area("sgqatm", 11, 14)})
      .span(kReleaseAt, kHoldFrames, kRelease, "the release");
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("kobrath", kFrames)
      .moves({
          {"ssq", moveDef(50, 4, -15, 0, 2000, 0, false)},
          {"nappu", moveDef(5, 2, 0, 0, 2000, 0, false)},
          {"jf", moveDef(70, 3, 10, -7, 0, 1, true)},
          {"lz", moveDef(50, 4, 0, 0, 2000, 0, false)},
          {"sgq", moveDef(100, 3, 10, -7, 0, 1, true)},
      })
      .span(16, 44, "", "the cut-in opening", {cutIn()})
      .span(kGrabFrom, kMissEnd, "", "the grab; a hit in its window takes the hit path, a miss ends the call",
            {
                area("ssq", kGrabFrom, kGrabTo),
                each(kWindowFrom, kWindowTo,
                     [](display::Clip& root) {
                       api::AssisterCtrler& a = assisterCtrler(root);
                       if (a.justHit("ssq")) a.gotoAndPlay(kHitPath);
                     }),
                at(kMissEnd, assist::removeSelf()),
            })
      .span(kHitPathAt, kHandOverAt, kHitPath, "the barrage, then the hold handed over",
            {
                clip("ld", kBarrageAt, kBarrageAt,
                     barrage({.frames = 52,
                              .blow = "nappuatm",
                              .firstBlow = 4,
                              .count = 12,
                              .every = 3,
                              .finisher = "jfatm",
                              .finisherFrom = 44,
                              .finisherTo = 47})
                         .as("Timeline_2")),
                at(kBarrageAt, assist::addAttacker("ld", kWhereItStands)),
                clip("lzz", kHandOverAt, kHandOverAt, attacker(holdAndUppercut()).as("Timeline_3")),
                at(kHandOverAt, assist::removeSelf(), assist::addAttacker("lzz", kWhereItStands)),
            });
}

}  // namespace kobrath

FC_ASSIST(kobrath::movie)
