// palvik_requiem: an assist that warps beside the target and strikes, and whose strike does something else
// once it has been called before. The root's flag "requiemed", false when the movie loads and true from
// frame 64 of the first call on, tells the calls apart.
//
//   frame 1       stop
//   frame 2       a later call goes to "requiem", past the opening
//   30, 44        the opening: bisha(false) and at once endBisha(); shine(0)
//   45 "requiem"  where later calls go on
//   52, 54        the warp to 70 px before the target; the dash at it, 17 px a frame
//   55-60         the strike's hit area "requiem"
//   57            a target in an attack (action state 10 to 13) is knocked flying by (-4, 0)
//   59            a strike that has landed takes the call to "hit"; 60: one that has not, to "miss"
//   61 "hit"      a later call heals the owner by the damage of the target's last hit taken and clears the
//                 target's hits; a first call sets the target's attackRate to 0 for the rest of the fight
//   63            a first call goes on to "attack"
//   64 "miss"     requiemed true; the motion stops; 74: removeSelf(), the end of every call
//   75 "attack"   the first call's sequence after a landed strike
//   78            facing the target, on at 4 px a frame, the owner may cross it; the time clip PALVIK is made
//                 into "mu" and set up by the enciphered statements: it goes on the stage at its origin
//   84-95         hit area "requiem2"; 110-120: "requiem3"
//   126           the owner may no longer cross; "miss"
//   frame 1       a call that the engine ended between 78 and 126 (the assist taken out of the fight) ends the
//                 owner's crossing that it started: frame 1 runs once more then
//
// The time clip plays 119 frames on the stage; its frame 119 takes it off again (enciphered too). The names
// of those statements are read against a closed table (enciphered.hpp) under the key of the movie's settings
// (settings.hpp).
#include <memory>
#include <string>

#include "assists/palvik_requiem/enciphered.hpp"
#include "assists/palvik_requiem/settings.hpp"
#include "engine_api/fighter.hpp"
#include "engine_api/names.hpp"
#include "routines/kit/clip_kit.hpp"

namespace palvik_requiem {

using display::Clip;

constexpr int kFrames = 126;
constexpr int kTimeClipFrames = 119;
constexpr const char* kRequiemed = "requiemed";
constexpr const char* kTimeClip = "mu";
// True from frame 78, which lets the owner cross the target, to frame 126, which ends it.
constexpr const char* kCrossing = "ownerCrossing";

// The stored names, each the Base64 text of its DES-ECB encipherment under the key setting.
namespace stored {
constexpr std::string_view mu = "Zwf/fKlVwgk=";
constexpr std::string_view stage = "+oLaWvxYWjs=";
constexpr std::string_view x = "DDTSPk85ZIQ=";
constexpr std::string_view y = "KbRKJXXy8oc=";
constexpr std::string_view addChild = "3aSKUT5x3p6wzaOwvk9EBg==";
constexpr std::string_view parent = "5brbcn/7CsI=";
constexpr std::string_view removeChild = "8sLDG2CHbXLEXIEJOOCZdA==";
}  // namespace stored

bool requiemed(const Clip& root) { return root.get(kRequiemed).isTrue(); }

// The time clip, on the stage for its 119 frames: the last one takes it off.
std::shared_ptr<Clip> newTimeClip() {
  static const std::string className = routines::symbolName("palvik_requiem", "PALVIK");
  static const auto timeline =
      routines::Reel(kTimeClipFrames)
          .span(kTimeClipFrames, kTimeClipFrames, "", "the clip takes itself off the stage",
                {
                    routines::at(kTimeClipFrames,
                                 [](Clip& self) {
                                   callWithSelf(self, {.object = stored::parent, .method = stored::removeChild},
                                                settings().key, "palvik_requiem::PALVIK frame 119");
                                 }),
                })
          .timeline("palvik_requiem", className);
  return std::make_shared<Clip>(timeline, className);
}

void knockBackAnAttacker(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  const int state = routines::target(a).actionState();
  if (state >= api::action_state::normalAttack && state <= api::action_state::super)
    routines::targetMc(a).hurtFly(-4, 0);
}

// Frame 61, a landed strike: the heal of a later call, or the first call's cut of the target's attack.
void strikeLanded(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  if (requiemed(root)) {
    const double damage = display::require(routines::target(a).lastHitVO(), "lastHitVO").getDamage();
    routines::owner(a).addHp(damage);
    routines::target(a).clearHurtHits();
  } else {
    routines::target(a).setAttackRate(0);
  }
}

api::FighterCtrler& ownerCtrler(Clip& root) {
  return display::require(routines::assisterCtrler(root).owner_fighter_ctrler(), "owner_fighter_ctrler");
}

// Frame 126, and frame 1 after a call that ended before it: the owner may no longer cross the target.
void endCrossing(Clip& root) {
  root.set(kCrossing, false);
  ownerCtrler(root).setCross(false);
}

// Frame 1, the rest: a crossing left on by a call that did not reach frame 126 ends.
void rest(Clip& root) {
  if (root.get(kCrossing).isTrue()) endCrossing(root);
}

// Frame 78: the start of the first call's sequence, and the time clip.
void startSequence(Clip& root) {
  api::AssisterCtrler& a = routines::assisterCtrler(root);
  a.setDirectToTarget();
  a.move(4, 0);
  ownerCtrler(root).setCross(true);
  root.set(kCrossing, true);
  root.set(kTimeClip, display::Value::keep(newTimeClip()));
  const std::string& key = settings().key;
  const std::string where = "palvik_requiem frame 78";
  assign(root, {.object = stored::mu, .number = stored::x, .source = stored::stage, .sourceNumber = stored::x}, key,
         where);
  assign(root, {.object = stored::mu, .number = stored::y, .source = stored::stage, .sourceNumber = stored::y}, key,
         where);
  call(root, {.object = stored::stage, .method = stored::addChild}, stored::mu, key, where);
}

routines::AssistMovie movie() {
  using namespace routines;
  return AssistMovie("palvik_requiem", kFrames)
      .moves({{"requiem", moveDef(0, 10, 0, 0, 0, 0, false)},
              {"requiem2", moveDef(80, 2, 4, 0, 0, 0, false)},
              {"requiem3", moveDef(120, 3, 15, 0, 0, 1, false)}})
      // The settings first: a movie whose key cannot be read does not load, and the error names the file.
      .beforeEachRoot([] { settings(); })
      .rest(rest)
      .rootField(kRequiemed, display::Value(false))
      .span(2, 44, "", "the path, the presentation and the shine",
            {
                at(2,
                   [](Clip& root) {
                     if (requiemed(root)) assisterCtrler(root).gotoAndPlay("requiem");
                   }),
                at(30, assist::fx::bisha(false), assist::fx::endBisha()),
                at(44, assist::fx::shine(0)),
            })
      .span(45, 60, "requiem", "the strike",
            {
                at(52, assist::moveToTarget(-70, 0, true)),
                at(54, assist::move(17, 0)),
                area("requiem", 55, 60),
                at(57, knockBackAnAttacker),
                at(59, [](Clip& root) { assisterCtrler(root).justHit("requiem", "hit", false); }),
                at(60, assist::gotoAndPlay("miss")),
            })
      .span(61, 63, "hit", "a landed strike",
            {
                at(61, strikeLanded),
                at(63,
                   [](Clip& root) {
                     if (!requiemed(root)) assisterCtrler(root).gotoAndPlay("attack");
                   }),
            })
      .span(64, 74, "miss", "the end of the first call",
            {
                at(
                    64, [](Clip& root) { root.set(kRequiemed, true); }, assist::damping(1700, 0)),
                at(74, assist::removeSelf()),
            })
      .span(75, kFrames, "attack", "the sequence of the time clip",
            {
                at(78, startSequence),
                area("requiem2", 84, 95),
                area("requiem3", 110, 120),
                at(126, endCrossing, assist::gotoAndPlay("miss")),
            });
}

}  // namespace palvik_requiem

FC_ASSIST(palvik_requiem::movie)
