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
#include <memory>
#include <string>

#include "engine_api/movie.hpp"
#include "routines/assist.hpp"
#include "routines/cooldown.hpp"
#include "routines/movie_kit.hpp"
#include "routines/parts.hpp"

namespace kobrath {

using display::Clip;
using display::Timeline;

constexpr int kFrames = 132;
constexpr int kGrabFrom = 45, kGrabTo = 56;
constexpr int kWindowFrom = 49, kWindowTo = 53;
constexpr int kMissEnd = 66;
constexpr const char* kHitPath = "Nappu";
constexpr int kHitPathAt = 67;
constexpr int kBarrageAt = 69;
constexpr int kHandOverAt = kFrames;

routines::MoveTable moves() {
  using routines::moveDef;
  return {
      {"ssq", moveDef(50, 4, -15, 0, 2000, 0, false)}, {"nappu", moveDef(5, 2, 0, 0, 2000, 0, false)},
      {"jf", moveDef(70, 3, 10, -7, 0, 1, true)},      {"lz", moveDef(50, 4, 0, 0, 2000, 0, false)},
      {"sgq", moveDef(100, 3, 10, -7, 0, 1, true)},
  };
}

// Both clips are spawned where they stand in the assist, without gravity.
const api::AddAttackerOpts kWhereItStands{.x = api::Axis{.moveToTarget = false, .offset = 0}, .applyG = false};

// The barrage "ld": a hit-area holder, its hits one "nappu" after another and then the knock-away "jf".
constexpr int kBarrageFrames = 52;
std::shared_ptr<const Timeline> barrage() {
  auto t = std::make_shared<Timeline>(kBarrageFrames);
  t->at(1, [](Clip&) {});
  // Each placement is a new instance, so each one hits once.
  for (int from = 4; from + 2 <= 39; from += 3) t->place("nappuatm", from, from + 2, routines::box());
  t->place("jfatm", 44, 47, routines::box());
  return t;
}

// The hold-and-uppercut clip "lzz".
constexpr const char* kUppercut = "上勾拳";
constexpr const char* kRelease = "A";
constexpr int kHoldTo = 8, kUppercutAt = 9, kReleaseAt = 25, kHoldFrames = 32;
std::shared_ptr<const Timeline> holdAndUppercut() {
  auto t = std::make_shared<Timeline>(kHoldFrames);
  t->label(kUppercutAt, kUppercut).label(kReleaseAt, kRelease);
  t->place("lzatm", 1, kHoldTo, routines::box());
  t->place("sgqatm", 11, 14, routines::box());
  t->each(2, kHoldTo - 1, routines::onAttacker([](api::AttackerCtrler& a) {
            if (a.justHit("lz")) a.gotoAndPlay(kUppercut);
          }));
  t->at(kHoldTo,
        routines::onAttacker([](api::AttackerCtrler& a) { a.gotoAndPlay(a.justHit("lz") ? kUppercut : kRelease); }));
  return t;
}

std::shared_ptr<Clip> createRoot() {
  static const auto timeline = [] {
    auto t = routines::assistTimeline(kFrames);
    t->label(kHitPathAt, kHitPath);
    routines::addCutInOpening(*t);
    t->place("ssq", kGrabFrom, kGrabTo, routines::box());
    t->each(kWindowFrom, kWindowTo, [](Clip& root) {
      api::AssisterCtrler& a = routines::assisterCtrler(root);
      if (a.justHit("ssq")) a.gotoAndPlay(kHitPath);
    });
    t->at(kMissEnd, routines::assist::removeSelf());
    t->place("ld", kBarrageAt, kBarrageAt, routines::attackerClipOf(barrage(), "kobrath::Timeline_2"));
    t->at(kBarrageAt, routines::assist::addAttacker("ld", kWhereItStands));
    t->place("lzz", kHandOverAt, kHandOverAt, routines::attackerClipOf(holdAndUppercut(), "kobrath::Timeline_3"));
    t->at(kHandOverAt, routines::assist::removeSelf(), routines::assist::addAttacker("lzz", kWhereItStands));
    return t;
  }();
  return routines::newAssistRoot(timeline, "kobrath::MainTimeline", moves());
}

}  // namespace kobrath

FC_MOVIE(api::MovieKind::Assist, "kobrath", kobrath::createRoot)
