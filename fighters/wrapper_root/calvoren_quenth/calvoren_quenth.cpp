// The fighter Calvoren版quenth: the wrapper root with its one form on root frame 2 (hit points 1200), the body
// hadrunpelvast_1 with its own moves and its companion VELMORA_12, the knife clips that wait while time
// stands still, and the contest time stop VELMORA_25, which contests the stop with an opponent that can stop
// time itself and banks the opponent's losses until the release.
#include <algorithm>

#include "engine_api/fighter.hpp"
#include "routines/families/companion.hpp"
#include "routines/families/second_template.hpp"
#include "routines/families/wrapper_root.hpp"
#include "routines/kit/movie_kit.hpp"

namespace calvoren_quenth {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::Value;

constexpr const char* kMovie = "Calvoren版quenth";

// The row names are the strings that the areas and the hitE, hitFly and touWall calls further down
// use, so a row renamed here must be renamed there too. Two rows, "tk" and "sh1", are taken over
// from the second template's first form; the others carry their own numbers.
const MoveRows& moves() {
  // Built on the first call and shared afterwards; callers get a const reference to this one
  // table.
  static const MoveRows table = MoveList()
                                    .from(second_template::firstFormRows(), {"tk"})
                                    .own("tk2", moveDef(100, 3, 5, 8, 300, 1, false))
                                    .own("tz", moveDef(20, 0, 0, 0, 400, 0, true))
                                    .own("tz2", moveDef(50, 3, 10, 10, 0, 1, false))
                                    .own("k1", moveDef(30, 2, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(20, 2, 1, 0, 400, 0, false))
                                    .own("k22", moveDef(20, 2, 3, 0, 400, 0, false))
                                    .own("k3", moveDef(40, 3, 6, 0, 600, 0, false))
                                    .own("k4", moveDef(40, 3, 5, -1, 400, 0, false))
                                    .own("k5", moveDef(50, 5, 10, 0, 600, 1, true))
                                    .own("kj1", moveDef(8, 0, 3, 0, 300, 0, true))
                                    .own("kj2", moveDef(90, 3, 3, -5, 300, 0, true))
                                    .own("zh1", moveDef(30, 1, 2, 0, 200, 0, false))
                                    .own("zh12", moveDef(60, 3, 3, 0, 400, 0, false))
                                    .own("zh13", moveDef(60, 3, 1, -7, 500, 0, false))
                                    .own("zh2", moveDef(50, 3, 3, -8, 400, 0, true))
                                    .own("zh22", moveDef(70, 5, 15, 0, 400, 1, false))
                                    .own("zh3", moveDef(3, 0, 0, 0, 400, 0, true))
                                    .from(second_template::firstFormRows(), {"sh1"})
                                    .own("sh12", moveDef(30, 0, 0, 0, 1000, 0, false))
                                    .own("sh13", moveDef(30, 0, 0, 0, 1000, 1, false))
                                    .own("sh2", moveDef(50, 3, 5, 0, 1000, 0, false))
                                    .own("bs", moveDef(60, 3, 4, -7, 500, 0, true))
                                    .own("bs2", moveDef(5, 0, 0, 0, 500, 0, true))
                                    .own("bs3", moveDef(100, 3, 15, 0, 500, 1, false))
                                    .own("sbs", moveDef(30, 2, 0, 2, 800, 0, false))
                                    .own("cbs1", moveDef(5, 0, 0, 0, 1000, 0, true))
                                    .own("cbs4", moveDef(100, 3, 0, 0, 2000, 0, false))
                                    .own("cbs5", moveDef(0, 0, 15, -5, 0, 1, true))
                                    .own("OP", moveDef(0, 0, 0, 0, 80000, 0, true))
                                    .own("OP2", moveDef(100, 5, 0, 0, 80000, 0, false))
                                    .own("OP3", moveDef(12, 2, 0, 0, 10000, 0, false))
                                    .own("OP4", moveDef(200, 3, 20, -15, 10000, 1, false));
  return table;
}

// Used both for the companion's rush cry and for the sound that movie() registers, so the two
// lengths cannot drift apart.
constexpr int kBammoFrames = 45;

// ---- the companion VELMORA_12 -----------------------------------------------------------------------------

CompanionRow companionRow() {
  // The class name must stay the one that companionBody() gives its clip. "k6" is the body label
  // that frame 96 of the rush also offers as the owner's attack, and it leads to the companion's
  // "kj12". This companion has no barrage, hence the empty option and the empty label list.
  return CompanionRow{
      .className = symbolName(kMovie, "VELMORA_12"),
      .rushCry = {"bammo", symbolName(kMovie, "bammo"), kBammoFrames},
      .barrage = std::nullopt,
      .recallFirst = true,
      .barrageLabels = {},
      .clashDamping = 1000,
      .clashShake = true,
      .aiAttackLabel = "k6",
      .rushLocks = {Slot::attack, Slot::zhao2, Slot::skill2, Slot::bisha, Slot::dash},
  };
}

// The clash checks of the special and the jump move: against a pelvast companion, the owner's shake ends.
display::Script endShakeOnPelvastClash() { return sp::ifPelvastClash(sp::endShake()); }

// One timeline holds all commands. The clip waits on frames 1 to 5 for the owner's route call to
// send it to a label; without one it runs through frame 6 into "end". "zh22" and "kj22" are
// reached from inside, by a hit or by the probe's touch. Each command finishes by playing "end",
// which sets state -1 and then ends the clip. The states set on the way, 12 after the rush and 13
// after the thrust's touch, are the numbers that the owner's route lists name.
Body companionBody() {
  // In the rush the hits trail their areas by one frame: an area on 20 is followed by hitE on 21,
  // one on 24 by hitE on 25, and the last on 91 by hitE on 92. The "bs2" hits of the special keep
  // the same step, 195 then 196. Moving one list without the other breaks the pairing.
  return Body("VELMORA_12", 329)
      .withoutHurtBox()
      .onAllFrames("forHit", box({-40, -150, 80, 150}))
      .onAllFrames("move_mc", box({}), {.x = 60, .y = -10})
      .span(1, 5, "", "appearance: waits for a command", {at(1, sp::appear())})
      .span(6, 6, "", "no command came: the clip leaves without attacking",
            {at(6, sp::damping(100, 100), sp::stopSound(1), sp::restoreSpeed())})
      .span(7, 9, "end", "leaving", {at(7, sp::state(-1)), at(9, sp::end())})
      .span(11, 103, "kj1", "the rush; it breaks off a pelvast companion's rush that it meets",
            {
                at(11, sp::state(10), sp::createSound(1)),
                at(19, sp::startSound(1), sp::move(5, 0), sp::halveSpeed()),
                at(20, sp::ownerMove(), sp::walk(true), sp::faceOwner(), sp::kj1Null()),
                every(21, 89, 4, sp::hitE("kj1")),
                at(92, sp::hitE("kj1")),
                each(21, 94, sp::kj1Null()),
                at(94, sp::ifPelvastClash(seq(sp::sendOpponentCompanion("kj1_end"), sp::endShake()))),
                at(95, sp::damping(100, 100), sp::restoreSpeed(), sp::walk(false), sp::forHitOff()),
                at(96, sp::state(12), sp::ownerZhao(2, "招2"), sp::ownerSkill(2, "砍技2"), sp::ownerAttack("k6"),
                   sp::ownerBisha(1, "必杀"), sp::endShake()),
                at(103, sp::gotoAndPlay("end")),
                areas("kj1", {20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 91}),
            })
      .span(104, 121, "kj12", "after the rush: the knock-away",
            {
                at(104, sp::state(10), sp::slowDown(0.1), sp::forHitOff()),
                at(106, sp::move(15, -5)),
                at(110, sp::damping(100, 100), sp::shake(6, 6)),
                at(112, sp::hitFly("zh22", true, 300, 0)),
                at(114, sp::touWall("zh22")),
                at(121, sp::gotoAndPlay("end")),
                area("zh22", 107, 111),
            })
      .span(122, 137, "zh2", "rising blow; its hit plays \"zh22\"",
            {
                at(122, sp::state(10)),
                at(127, sp::move(10, -10), sp::damping(1, 1), sp::shake(5, 5)),
                at(131, sp::ifJustHit("zh2", false, "zh22")),
                at(137, sp::gotoAndPlay("end")),
                area("zh2", 124, 129),
            })
      .span(138, 153, "zh22", "its knock-away",
            {
                at(138, sp::state(10), sp::move(10, -10)),
                at(141, sp::damping(100, 100), sp::shake(15, 15)),
                at(143, sp::hitFly("zh22", true, 300, 0)),
                at(145, sp::touWall("zh22")),
                at(148, sp::state(-1)),
                at(153, sp::gotoAndPlay("end")),
                area("zh22", 139, 142),
            })
      .span(154, 161, "kj2", "a thrust whose probe's touch plays \"kj22\"",
            {
                at(154, sp::state(10)),
                at(156, sp::move(40, 0), sp::setHitTarget("pz", "kj22")),
                at(161, sp::gotoAndPlay("end")),
                clip("pz", 155, 161, box()),
                area("kj2", 156, 160),
            })
      .span(162, 178, "kj22", "the thrust's touch",
            {
                at(162, sp::damping(200, 0)),
                at(163, sp::shake(7, 7)),
                at(168, sp::state(13), sp::ownerZhao(2, "招2"), sp::ownerBisha(1, "必杀")),
                at(178, sp::gotoAndPlay("end")),
                area("tz2", 163, 166),
            })
      .span(179, 283, "bs", "the special: a rush that keeps its hits landing, then the knock-away",
            {
                at(179, sp::state(10)),
                at(183, sp::shake(5, 5), sp::move(10, -10), sp::damping(2, 1)),
                at(195, sp::faceOwner(), sp::createSound(3), sp::startSound(3)),
                every(196, 248, 2, sp::hitE("bs2")),
                each(196, 250, sp::rearmOpponent()),
                at(250, endShakeOnPelvastClash()),
                at(255, sp::startShake(3, 3)),
                at(262, sp::endShake(), sp::shake(6, 6)),
                at(264, sp::hitFly("bs3", true, 300, 0)),
                each(265, 270, sp::touWall("bs3")),
                at(266, sp::slowDown(1)),
                at(283, sp::gotoAndPlay("end")),
                area("bs", 184, 188),
                areas("bs2", {195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 215, 217, 219, 221,
                              223, 225, 227, 229, 231, 233, 235, 237, 239, 241, 243, 245, 247}),
                area("bs3", 262, 264),
            })
      .span(284, 315, "tz", "the jump move: five hits that drag, then down",
            {
                at(284, sp::state(10)),
                at(287, sp::faceOwner()),
                every(288, 300, 4, sp::hitE("tz")),
                at(303, endShakeOnPelvastClash()),
                at(304, sp::hitE("tz"), sp::move(15, 15), sp::forHitOff()),
                at(306, sp::damping(2, 2)),
                at(315, sp::gotoAndPlay("end")),
                areas("tz", {287, 291, 295, 299}),
                area("tz2", 303, 305),
            })
      .span(316, 329, "sh1", "the throw follow-up",
            {at(316, sp::state(10)), at(329, sp::gotoAndPlay("end")), area("sh2", 318, 322)});
}

display::Factory companion() {
  // The timeline and the row are put together once, on the first call; later summons reuse this
  // factory.
  static const display::Factory make = companionClip(companionBody().timeline(kMovie), companionRow());
  return make;
}

// ---- the knives -----------------------------------------------------------------------------------------

// Is time stopped: the own or the opponent's root clip has velMora true (a root without it has not).
bool timeStopped(api::AttackerCtrler& a) {
  // Asked anew on each run of a knife's listener, so a knife holds or flies by the flags as they
  // are at that moment. The own root is looked at first, and the opponent's only if the own one is
  // not set.
  api::FighterCtrler& fc = display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
  return display::require(fc.self(), "self").get(wrapper::velMora).truthy() ||
         display::require(fc.target(), "target").get(wrapper::velMora).truthy();
}

struct KnifeKind {
  const char* className;
  double holdX, holdY;      // damping while time is stopped
  double flightX, flightY;  // move in flight
  // Adds the "zh1" area to the flight; without it a knife has only its probe "pz".
  bool carriesZh1;
};

// A knife: its flight "start" (1-23) waits while time is stopped, with its probe off; its probe touching the
// opponent plays "hit" (24-39). Its listener is the knife's own and ends with it.
Maker knife(const KnifeKind& kind) {
  std::vector<Part> flight{
      at(1,
         [kind](Clip& c) {
           Clip* self = &c;  // ends when the knife leaves the stage
           // The listener captures the kind by value, so it does not depend on the caller's
           // KnifeKind, and the clip by pointer, which is valid because the listener belongs to
           // that same clip.
           c.addStageListener("sword", [self, kind] {
             api::AttackerCtrler& a = attackerCtrler(*self);
             if (timeStopped(a)) {
               a.damping(kind.holdX, kind.holdY);
               // Sending the clip back to the head of "start" on each run keeps it from reaching
               // frame 23, where it would remove itself before time moves again. A knife already
               // in "hit" is not rewound: it plays on to frame 39 and goes.
               if (self->currentLabel() == "start") a.gotoAndPlay("start");
               // With no label behind the probe, a touch during the hold cannot play "hit". The
               // other branch sets the label again, so the probe works once both flags are off.
               a.setHitTarget("pz", nullptr);
             } else {
               // The speed is given again on each run, which is what starts the knife after a
               // hold. The label test keeps it from a knife in "hit", where frame 24 has just
               // damped the horizontal motion.
               if (self->currentLabel() == "start") a.move(kind.flightX, kind.flightY);
               a.setHitTarget("pz", "hit");
             }
           });
         }),
      at(23, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
      area("pz", 1, 23),
  };
  // Begins on frame 2, one past the frame to which the hold rewinds.
  if (kind.carriesZh1) flight.push_back(area("zh1", 2, 23));
  return attacker(Reel(39)
                      .span(1, 23, "start", "the flight, held while time is stopped", std::move(flight))
                      .span(24, 39, "hit", "the probe's touch",
                            {
                                at(24, onAttacker([](api::AttackerCtrler& a) { a.damping(100, 0); })),
                                at(39, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                            }))
      .as(kind.className);
}

// V_26: one shake of the engine's default, then it plays out.
Maker shakeClip() {
  return attacker(
             Reel(10).span(1, 10, "", "one shake",
                           {at(1, onAttacker([](api::AttackerCtrler& a) {
                                 display::require(
                                     display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").getEffectCtrl(),
                                     "getEffectCtrl")
                                     .shake();
                               }))}))
      .as("V_26");
}

// The first pair of numbers is the hold damping, the second the flight. IV and VII fly level and
// have no vertical hold; VI and V also drift by -1 vertically, so they carry a vertical hold
// number too, 100 and 10.
const KnifeKind kIV{"IV_30", 100, 0, 40, 0, true};
const KnifeKind kVII{"VII复制3_31", 100, 0, 40, 0, false};
const KnifeKind kVI{"VI复制3_27", 100, 100, 40, -1, false};
const KnifeKind kV{"V复制_32", 100, 10, 40, -1, false};

// The six clips of "招1", added in this order: four knives of the four kinds, a second IV_30, the shake.
Part knives() {
  // The two arrays go together by index: "I" is the first IV_30, "V" the second, "VI" the shake.
  // An entry added to one needs its partner in the other, and the loop bound of 6 must follow.
  const char* names[] = {"I", "II", "III", "IV", "V", "VI"};
  const Maker makes[] = {knife(kIV), knife(kVII), knife(kVI), knife(kV), knife(kIV), shakeClip()};
  std::vector<display::Script> adds;
  std::vector<Part> parts;
  for (int i = 0; i < 6; ++i) {
    adds.push_back(mc::addAttacker(names[i], kNoGravity));
    // The clips stand one above the other, 20 apart: index 0 at y 0, index 3 at -60, index 5 at
    // -100.
    parts.push_back(clip(names[i], 420, 420, makes[i], {.x = 40, .y = -20.0 * i}));
  }
  // The collected adds become a single frame 420 script placed ahead of the clip parts, which
  // keeps them in the order of the names.
  parts.insert(parts.begin(), at(420, std::move(adds)));
  return group(std::move(parts));
}

// ---- the contest time stop VELMORA_25 ---------------------------------------------------------------------

// The stop's fields are members of the clip: count, count2, shp, thp, fthp, targetHurtAction, unbs, tFrame.
struct Stop {
  // Only references are held, so a Stop is cheap to build and is made anew in each frame script.
  // Whatever has to last from one frame to the next goes onto the clip through set() and comes
  // back through field().
  Clip& clip;
  api::AttackerCtrler& a;
  api::FighterCtrler& fc;
  explicit Stop(Clip& c)
      : clip(c), a(attackerCtrler(c)), fc(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler")) {}

  api::Fighter& opponentFighter() { return display::require(fc.getTargetSP(), "getTargetSP"); }
  // The own fighter is reached by way of the opponent, as the opponent's current target. This
  // relies on the opponent being aimed at this fighter while the stop runs.
  api::Fighter& ownFighter() { return display::require(opponentFighter().getCurrentTarget(), "getCurrentTarget"); }
  FreezeTarget opponent() { return opponentOf(fc, Reach::fighter); }
  WrapperRoot& ownRoot() { return WrapperRoot::of(fc.self().get()); }
  display::Clip& opponentBody() { return bodyOf(display::require(fc.target(), "target")); }
  api::FighterMcCtrler& ownMc() { return display::require(a.owner_mc_ctrler(), "owner_mc_ctrler"); }

  double field(const char* name) { return clip.get(name).number(); }
  void set(const char* name, Value v) { clip.set(name, std::move(v)); }
  // Compares with the frame noted by startRecords; field() yields a double, hence the cast before
  // the comparison.
  bool showsTFrame() { return opponentBody().currentFrame() == static_cast<int>(field("tFrame")); }
};

// Adding and removing the handler must use the same name, otherwise the freeze would go on after
// the release.
constexpr const char* kHandler = "velMoraHandler";

// Runs on frame 2, ahead of the loops and of the handler that starts on frame 9, so the records
// show both fighters as they were before the freeze. The loops and the handler read these members,
// so they must exist by then.
void startRecords(Clip& c) {
  Stop s(c);
  s.set("count", 0);
  s.set("count2", 0);
  // The handler keeps filling the own hit points up during the stop; release() puts this value
  // back. "thp" on the next line is the opponent's mark from which bankLoss works, and "fthp" is
  // the bank, empty at the start.
  s.set("shp", s.ownFighter().hp());
  s.set("thp", s.opponentFighter().hp());
  s.set("fthp", 0.0);
  FreezeTarget o = s.opponent();
  std::optional<std::string> hurt = display::require(o.mc().getAction(), "getAction").hurtAction();
  // Null records that the opponent had no hurt action, so that release() can put back that absence
  // as well as a label.
  s.set("targetHurtAction", hurt ? Value(*hurt) : Value::null());
  s.set("unbs", true);
  s.set("tFrame", o.body().currentFrame());
  // Beneath both fighters: to the lower of the two roots' places in the layer.
  display::DisplayObject& layer = c.parentOrStop();
  const int own = layer.childIndex(display::require(s.fc.self(), "self"));
  const int theirs = layer.childIndex(display::require(s.fc.target(), "target"));
  // With the roots at places 3 and 5, the clip goes to 3.
  layer.setChildIndex(c, std::min(own, theirs));
}

// Frame 5: once for each flag the opponent's body carries, a pass while it shows the recorded frame.
void firstLoop(Clip& c) {
  // As long as the opponent's body stays on the frame recorded at the start, each pass adds one to
  // "count" and plays "loop" again. A body that has moved off that frame causes no jump, and the
  // clip runs on into "loop2". At 75 the stop goes straight to "end" without any freeze. The count
  // carries over into the second loop and the countdown.
  Stop s(c);
  display::Clip& body = s.opponentBody();
  for (const char* flag : {wrapper::PELVAST, wrapper::QUENTH}) {
    if (!body.get(flag).truthy() || !s.showsTFrame()) continue;
    // The count rises by one and is tested before each rise, so it cannot step over 75.
    // secondLoop() counts in the same way, and countdown() relies on that ceiling.
    if (s.field("count") != 75) {
      s.a.gotoAndPlay("loop");
      s.set("count", s.field("count") + 1);
    } else {
      s.a.gotoAndPlay("end");
    }
  }
}

// Frame 8: the second loop, 30 passes against PELVAST, 45 against QUENTH.
void secondLoop(Clip& c) {
  // "count" keeps adding to the first loop's total while "count2" limits the passes of this loop.
  // The pass that finds the limit reached still counts once before the clip moves on. Say the
  // first loop left 10 against PELVAST: thirty passes bring "count" to 40 and "count2" to 30, the
  // next makes "count" 41 and returns, and the clip plays on into "five".
  Stop s(c);
  display::Clip& body = s.opponentBody();
  auto count = [&] {
    if (s.field("count") == 75)
      s.a.gotoAndPlay("end");
    else
      s.set("count", s.field("count") + 1);
  };
  if (body.get(wrapper::PELVAST).truthy()) {
    count();
    // This return leaves the whole function, so the QUENTH branch below is not tried once the
    // PELVAST limit is reached.
    if (s.field("count2") == 30) return;
    s.set("count2", s.field("count2") + 1);
    s.a.gotoAndPlay("loop2");
  }
  if (body.get(wrapper::QUENTH).truthy()) {
    count();
    // At 45 no jump is made and the playhead simply goes on to frame 9. From a first count of 0
    // that leaves "count" at 46.
    if (s.field("count2") != 45) {
      s.set("count2", s.field("count2") + 1);
      s.a.gotoAndPlay("loop2");
    }
  }
}

// Frame 11: how much of the stop is left, by the contest count.
void countdown(Clip& c) {
  // The longer the contest, the later the label and the shorter the freeze that is left. A count
  // of 41 gives 82 and plays "two", from frame 90; a count of 46 gives 92 and plays "one", from
  // frame 120. The bands do not overlap, so at most one jump is made. At 15 or less none is made
  // and the freeze runs from "five" through to the release on frame 154; that is also the case
  // without a contest, where the count is still 0.
  Stop s(c);
  const double twice = s.field("count") * 2;
  if (twice > 120 && twice <= 150) s.a.gotoAndPlay("end");
  if (twice > 90 && twice <= 120) s.a.gotoAndPlay("one");
  if (twice > 60 && twice <= 90) s.a.gotoAndPlay("two");
  if (twice > 30 && twice <= 60) s.a.gotoAndPlay("three");
  if (twice > 15 && twice <= 30) s.a.gotoAndPlay("four");
}

// One frame of the freeze.
void velMoraHandler(Clip& c) {
  // Runs as the clip's frame handler from frame 9 until release() removes it, so all it does must
  // bear repeating.
  Stop s(c);
  api::FighterAction& own = display::require(s.ownMc().getAction(), "getAction");
  // Cleared on each run, so that a label given back by the own body during the stop does not last.
  // The up-special and the third skill are the two moves that start this stop; release() gives the
  // three labels back under its own conditions.
  own.setBishaUP(nullptr);
  own.setBishaSUPER(nullptr);
  own.setZhao3(nullptr);
  FreezeTarget o = s.opponent();
  const display::Value unbs = c.get("unbs");
  // frameHoldFreeze takes the flag by reference and may change it. It is therefore worked on in a
  // local and written back to the clip only when it differs.
  bool pending = unbs.isTrue();
  WrapperRoot& root = s.ownRoot();
  frameHoldFreeze(o, pending,
                  {.endBishaWhen = [&root](FreezeTarget&) { return root.BlackCurtain(); }, .superState = false});
  if (pending != unbs.isTrue()) c.set("unbs", pending);
  double bank = s.field("fthp");
  const double before = bank;
  // "thp" is handed over as recorded on frame 2 and is not moved here; only the bank grows on the
  // clip. The hit points come off for good when release() calls takeBank.
  bankLoss(o.fighter(), s.field("thp"), bank);
  if (bank != before) c.set("fthp", bank);
  api::Fighter& me = s.ownFighter();
  // A fighter at 0 is left there, since filling it up would undo a defeat. Otherwise one who began
  // the stop at 400 of 1200 stands at 1200 during it and goes back to 400 at the release.
  if (me.hp() != 0) me.setHp(me.hpMax());
}

void startFreeze(Clip& c) {
  // The pointer stays good because the handler is stored on the very clip it points to and goes
  // with it.
  Clip* self = &c;  // the handler lives on the clip
  c.addFrameHandler(kHandler, [self] { velMoraHandler(*self); });
  // Losses stay allowed on the own side during the stop; it is the handler's refill that makes up
  // for them.
  Stop(c).ownFighter().setIsAllowLoseHP(true);
}

// The release: the opponent let go, the bank taken at once, a fighter left at 0 given the finishing hit.
void release(Clip& c) {
  // The order matters throughout: the opponent's label is read first, the handler goes before the
  // freeze is undone, the bank is taken after that, and the own hit points come back only after
  // the test for 0.
  Stop s(c);
  WrapperRoot& root = s.ownRoot();
  // The knives' listeners and the body's dash step read this flag; with it off, and no stop by the
  // opponent, held knives fly on.
  root.set(wrapper::velMora, false);
  FreezeTarget o = s.opponent();
  // Copied before releaseFreeze, which is given a landing label and may move the body on. The
  // super is given back only if the opponent was standing or guarding.
  const std::string theirs = o.body().currentLabel();
  if (theirs == api::label::standing || theirs == "防御") s.ownMc().setBishaSUPER();
  api::Fighter& me = s.ownFighter();
  const int state = me.actionState();
  // In the remaining states, 15, 17 to 19 and those above 20, the flag is left as it is, so an
  // action that has set its own protection keeps it.
  if (state < 15 || state == 16 || state == 20) me.setIsAllowBeHit(true);
  // Must come before the opponent is let go and the hit points are restored: one more run of the
  // handler would freeze again and fill the own side up.
  c.removeFrameHandler(kHandler);
  releaseFreeze(
      o,
      {.gravityBack = true, .landOn = "落地", .guard = FreezeRelease::Guard::contains, .spares = HurtList::firstFive});
  // Looked up again after the release, because the label may have changed. A body that is in its
  // hurt label keeps the hurt action it has now; any other gets the one recorded on frame 2, or
  // null if there was none.
  if (o.body().currentLabel() != api::label::hurt) {
    const Value hurt = c.get("targetHurtAction");
    display::require(o.mc().getAction(), "getAction")
        .setHurtAction(hurt.isText() ? api::NullableLabel(hurt.text()) : api::NullableLabel(nullptr));
  }
  api::Fighter& them = o.fighter();
  takeBank(them, s.field("fthp"));
  api::HitModel& model = display::require(s.fc.hitModel(), "hitModel");
  // Hit points read 0 at the least: a bank larger than what was left is a finishing hit too.
  if (them.hp() <= 0) them.beHit(model.getHitVO("cbs5"), wrapper::kDirectHitRect);
  // The own fighter can also be at 0 here, as the handler does not refill a fighter at 0. The next
  // line then skips the restore, so the recorded hit points do not bring it back.
  if (me.hp() <= 0) me.beHit(model.getHitVO("cbs5"), wrapper::kDirectHitRect);
  if (me.hp() != 0) me.setHp(s.field("shp"));
  // Only a body that is standing or walking gets the up-special and the third skill back here; in
  // the middle of another action they are not offered by this step.
  const std::string mine = root.getAttribute(true, "label").text();
  if (mine == api::label::standing || mine == api::label::walk) {
    s.ownMc().setBishaUP();
    s.ownMc().setZhao3();
  }
  // Closes the own side to losses from the release on; ownLoseHp opens it again two frames later.
  me.setIsAllowLoseHP(false);
}

// Frames 10 and 155 to 161: the opponent's attacker clips among the layer's children, stopped or played on.
void eachOpponentAttacker(Clip& c, const std::function<void(api::AttackerCtrler&, const std::string&)>& f) {
  Stop s(c);
  display::DisplayObject& layer = c.parentOrStop();
  api::FighterMcCtrler& theirs = s.opponent().mc();
  // The number of children is read again on each pass because the callback may take a clip off the
  // layer. Children that are no attackers of the opponent yield nothing from getAttacker and are
  // passed over.
  for (int i = 0; i < layer.numChildren(); ++i) {
    display::DisplayObject* child = layer.childAt(i);
    if (child == nullptr) continue;
    // Held for the call, which may take it off the layer: its name is read where it is kept.
    const std::shared_ptr<display::DisplayObject> held = child->self();
    const std::string& name = held->name();
    // The guard is set around each attacker separately, so a failure in one does not keep the
    // others from being handled.
    if (auto attacker = theirs.getAttacker(name))
      display::runGuarded(
          &c, [&] { return "VELMORA_25 " + name; }, [&] { f(*attacker, name); });
  }
}

// Called once, on frame 10, so it reaches the attackers that are on the layer at that moment.
void stopOpponentAttackers(Clip& c) {
  eachOpponentAttacker(c, [&c](api::AttackerCtrler& a, const std::string& name) {
    // A clip that cannot be stopped is still halted.
    display::runGuarded(
        &c, [&] { return "VELMORA_25 stop " + name; }, [&] { a.stop(); });
    a.damping(1000, 10000);
  });
}

void playOnOpponentAttackers(Clip& c) {
  display::DisplayObject& layer = c.parentOrStop();
  eachOpponentAttacker(c, [&layer](api::AttackerCtrler& a, const std::string& name) {
    // The lookup is by name and takes the clip found under it; a child that is not a clip gives
    // null and is left alone.
    display::Clip* first = layer.childByName(name) ? layer.childByName(name)->asClip() : nullptr;
    // Playing from the frame on which it stands resumes the clip without a jump.
    if (first != nullptr) a.gotoAndPlay(first->currentFrame());
  });
}

display::Script onStop(void (*f)(Clip&)) {
  return [f](Clip& c) { f(c); };
}

display::Script rootVelMora(bool on) {
  return onAttacker([on](api::AttackerCtrler& a) {
    // Set to true on frame 1 and to false at the release. While it is true the knives hold, the
    // dash step turns into the plain dash and "招3" is refused.
    WrapperRoot::of(display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler").self().get())
        .set(wrapper::velMora, on);
  });
}

display::Script ownLoseHp() {
  return [](Clip& c) { Stop(c).ownFighter().setIsAllowLoseHP(true); };
}

// Frame 1 raises the flag, 2 takes the records and 3 tests for a contest. Contested, the clip goes
// through "loop" and "loop2" before the freeze at "five"; uncontested, it goes there directly.
// Then it plays down to one of two releases: on 154 in the normal run, or on 159 when a full count
// has jumped to "end".
Maker contestStop() {
  // The release on `releaseAt`: the opponent's attackers played on, the own fighter losing hit points again.
  auto releaseOn = [](int releaseAt) {
    // For 154 the opponent's attackers are played on at 155 and 156, the own losses are allowed
    // again at 156 and the clip leaves at 158. It is therefore gone before frame 159, and the
    // second release does not follow the first. For 159 the removal falls on 163, the last frame
    // of the reel.
    return group({
        at(releaseAt, onStop(release), rootVelMora(false)),
        at(releaseAt + 1, onStop(playOnOpponentAttackers)),
        at(releaseAt + 2, onStop(playOnOpponentAttackers), ownLoseHp()),
        at(releaseAt + 4, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
    });
  };
  return attacker(
             Reel(163)
                 .span(1, 3, "", "the start, and the test for a contest",
                       {
                           at(1, onAttacker([](api::AttackerCtrler& a) { a.setCrossMap(true); }), rootVelMora(true)),
                           at(2, onStop(startRecords)),
                           at(3,
                              [](Clip& c) {
                                display::Clip& body = Stop(c).opponentBody();
                                // Without either flag both loops are skipped, so the count stays 0
                                // and the countdown makes no jump.
                                if (!body.get(wrapper::PELVAST).truthy() && !body.get(wrapper::QUENTH).truthy())
                                  attackerCtrler(c).gotoAndPlay("five");
                              }),
                       })
                 .span(4, 5, "loop", "the first loop", {at(5, onStop(firstLoop))})
                 .span(6, 8, "loop2", "the second loop", {at(8, onStop(secondLoop))})
                 .span(9, 29, "five", "the freeze and the countdown",
                       {
                           at(9, onStop(startFreeze)),
                           at(10, onStop(stopOpponentAttackers)),
                           at(11, onStop(countdown)),
                       })
                 .span(30, 59, "four", "")
                 .span(60, 89, "three", "")
                 .span(90, 119, "two", "")
                 .span(120, 158, "one", "the release of a contest", {releaseOn(154)})
                 .span(159, 163, "end", "the release", {releaseOn(159)}))
      .as("VELMORA_25");
}

// ---- body -----------------------------------------------------------------------------------------------

display::Script route(const char* label, std::vector<int> states) { return companionRoute(label, std::move(states)); }
Part summonAt(int frame) { return routines::summonAt(frame, companion()); }
display::Script wrap(std::function<void(WrapperRoot&)> f) { return onRoot(std::move(f)); }

// Either fighter stops time: the own or the opponent's root carries velMora true.
bool eitherStopsTime(WrapperRoot& r) {
  // The same question as timeStopped, asked from the body's root instead of from an attacker clip.
  return r.isOn(wrapper::velMora) || display::require(r.fighter().target(), "target").get(wrapper::velMora).truthy();
}

// The companion moves call summonAt one frame before route, for example 323 and 324, so that the
// companion is there to take the command within its five waiting frames. "k6" is the exception: it
// summons nothing, since it follows a rush whose companion is already out in state 12.
Body body() {
  return wrapperBody(1860)
      .span(38, 50, "瞬步", "dash step; while time stands still, the plain dash \"瞬步2\"",
            {
                at(38, wrap([](WrapperRoot& r) {
                     // Leaves on the first frame, before the moveOnce of frame 44 can run.
                     if (eitherStopsTime(r)) r.mcCtrl().gotoAndPlay("瞬步2");
                   })),
                at(44, fc::moveOnce(280), wrap([](WrapperRoot& r) {
                     r.Bisha();
                     r.BishaUP();
                     r.BishaSUPER();
                   })),
                at(45, fx::slowDown(0.1)),
                at(50, mc::idle()),
            })
      .span(51, 62, "瞬步2", "plain dash",
            {at(51, mc::dash(3), fx::dash()), at(61, mc::dashStop()), at(62, mc::idle())})
      .span(63, 87, "跳", "jump, played by the engine",
            {label(70, "跳中"), label(77, "落"), label(82, "落地"), at(87, mc::idle())})
      .span(88, 105, "跳砍", "air attack",
            {
                at(93, mc::setAirMove(true)),
                at(100, wrap([](WrapperRoot& r) {
                     // Opened on frame 100, after the "tk" area has closed on 98.
                     r.BishaAIR("空中必杀");
                     r.AttackAIR("跳砍2");
                     r.SkillAIR("跳招");
                   })),
                at(105, mc::idle()),
                area("tk", 95, 98),
            })
      .span(106, 122, "跳招", "air skill: a projectile",
            {
                at(106, mc::addQi(5), mc::move(0, -5), mc::damping(0, 0.5)),
                at(113,
                   mc::fire("tzatm", {.x = {.start = 5, .add = 1, .max = 15},
                                      .y = api::Ramp{.start = 5, .add = 1, .max = 15},
                                      .hold = 60,
                                      .hits = 1}),
                   fx::shine(0x93F6F6)),
                at(115, wrap([](WrapperRoot& r) { r.SkillAIR("跳招"); })),
                at(122, mc::idle()),
                clip("tzatm", 113, 113, carrier(30, {{"tzatm", 1, 30}})),
            })
      .span(123, 141, "跳砍2", "second air attack: the companion's jump move",
            {
                at(123, mc::movePercent(1.5, 0), mc::dampingPercent(0.1, 0)),
                at(125, mc::movePercent(-1, -1), mc::dampingPercent(0.05, 0.05)),
                summonAt(125),
                at(126, route("tz", {0})),
                at(141, mc::idle()),
                area("tk2", 127, 130),
            })
      .span(142, 155, "砍1", "chain step 1",
            {at(144, mc::movePercent(0.25, 0)), at(150, wrap([](WrapperRoot& r) { r.Attack("砍2"); })),
             at(155, mc::idle()), area("k1", 145, 147)})
      .span(156, 188, "砍2", "chain step 2",
            {
                at(167, mc::movePercent(0.5, 0)),
                at(170, wrap([](WrapperRoot& r) {
                     r.Skill1();
                     r.Attack("砍3");
                   })),
                at(172, mc::stopMove()),
                at(178, mc::endAct()),
                at(188, mc::idle()),
                area("k2", 160, 162),
                area("k22", 168, 170),
            })
      .span(189, 216, "砍3", "chain step 3",
            {
                at(193, mc::movePercent(1.2, 0), mc::dampingPercent(0.05, 0)),
                at(198, wrap([](WrapperRoot& r) {
                     r.Attack("砍4");
                     r.Zhao2();
                     r.BishaSUPER();
                     r.Bisha();
                     r.Dash();
                   }),
                   mc::stopMove()),
                at(205, mc::endAct()),
                at(216, mc::idle()),
                area("k3", 194, 197),
            })
      .span(217, 234, "砍4", "chain step 4",
            {
                at(218, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                at(228, wrap([](WrapperRoot& r) {
                     r.Skill2();
                     r.Attack("砍5");
                     r.Bisha();
                     r.Zhao1();
                   })),
                at(234, mc::idle()),
                area("k4", 220, 223),
            })
      .span(235, 254, "砍5", "chain step 5",
            {at(238, mc::movePercent(-1, 0), mc::dampingPercent(0.05, 0)), at(254, mc::idle()), area("k5", 240, 244)})
      .span(255, 281, "k6", "after the rush: the companion's knock-away",
            {at(255, route("kj12", {12})), at(281, mc::idle())})
      .span(282, 322, "砍技1", "the companion's rush",
            {summonAt(286), at(287, mc::addQi(10), route("kj1", {0})), at(319, mc::endAct()), at(322, mc::idle())})
      .span(323, 345, "砍技2", "the companion's thrust",
            {summonAt(323), at(324, route("kj2", {0, 12})), at(345, mc::idle())})
      .span(346, 412, "招3", "the contest time stop; refused while the own stop runs",
            {
                at(346, mc::endAct(), wrap([](WrapperRoot& r) {
                     // Tested at the very start, well before the stop is added on frame 394. Only
                     // the own flag is asked, so a stop by the opponent does not refuse the move,
                     // and that is where a contest can arise.
                     if (r.isOn(wrapper::velMora)) r.Idle();
                   })),
                at(347, mc::addQi(5)),
                at(394, mc::addAttacker("VELMORA", kNoGravity)),
                at(412, mc::idle()),
                clip("VELMORA", 394, 394, contestStop()),
            })
      .span(413, 437, "招1", "super armour and the knives",
            {
                at(413, mc::setSteelBody(true, false)),
                at(415, mc::addQi(10)),
                knives(),
                at(425, wrap([](WrapperRoot& r) { r.Attack("砍5"); })),
                at(430, mc::endAct()),
                at(437, mc::idle()),
            })
      .span(438, 462, "招2", "super armour while the companion rises",
            {
                at(438, mc::setSteelBody(true, false)),
                summonAt(438),
                at(439, mc::addQi(5), route("zh2", {0, 13})),
                at(460, mc::setSteelBody(false, false)),
                at(462, mc::idle()),
            })
      .span(463, 508, "摔2", "healing: 20 hit points four times",
            {
                at(464, mc::addQi(10)),
                every(478, 502, 8, seq(fc::addHp(20), fx::shake(1, 1))),
                at(508, mc::idle()),
            })
      .span(509, 519, "摔1", "throw 1",
            {at(510, mc::addQi(20)), summonAt(514), at(515, route("sh1", {0})), at(519, mc::idle()),
             area("sh1", 511, 513)})
      .span(520, 653, "必杀", "special: the companion's rush",
            {
                at(520, fx::bisha(false, "")),
                at(549, fx::endBisha()),
                summonAt(550),
                at(551, route("bs", {0, 12, 13})),
                at(645, mc::endAct()),
                at(653, mc::idle()),
            })
      .span(654, 714, "上必杀", "up-special: the companion sent away, then the contest time stop",
            {
                at(
                    655,
                    [](Clip& c) {
                      // The guard keeps a failure in here from taking the fx::bisha of the same
                      // frame with it.
                      display::runGuarded(&c, "上必杀 frame 655", [&] {
                        // In about seven of ten cases the action is declared over already here;
                        // otherwise the move runs on without that. The draw does not affect the
                        // companion or the stop on frame 706.
                        if (display::random(c) < 0.7) mcCtrler(c).endAct();
                        // With no such attacker out the step is skipped; otherwise "end" sends it
                        // off.
                        if (auto sp = mcCtrler(c).getAttacker("SP")) sp->gotoAndPlay("end");
                      });
                    },
                    fx::bisha(false, "")),
                at(678, fx::endBisha()),
                at(706, mc::addAttacker("VELMORA", kNoGravity)),
                at(714, mc::idle()),
                area("sbs", 660, 666),
                clip("VELMORA", 706, 706, contestStop()),
            })
      .span(715, 789, "被打", "hurt and knocked flying, played by the engine",
            {
                label(735, "击飞"),
                label(745, "击飞_落"),
                label(755, "击飞_弹"),
                label(765, "击飞_倒"),
                label(772, "击飞_起"),
                label(780, "起身"),
                at(789, mc::idle()),
            })
      .span(790, 798, "防御", "guard", {at(798, mc::idle())})
      .span(799, 936, "出场", "entrance: against a QUENTH body, \"intro2\"",
            {at(802, ifOpponentCarries(wrapper::QUENTH, "intro2")), at(936, mc::idle())})
      .span(937, 1047, "胜利", "victory: against a PELVAST body, \"win\" seven times in ten",
            {
                at(937, wrap([](WrapperRoot& r) {
                     // The flag is tested first, so a random number is drawn only against a
                     // PELVAST body. Swapping the two would use up a draw in other fights as well.
                     if (opponentCarries(r, wrapper::PELVAST) && display::random(r) < 0.7)
                       r.mcCtrl().gotoAndPlay("win");
                   })),
                at(1047, mc::stop()),
            })
      .span(1048, 1162, "失败", "end pose", {at(1162, mc::stop())})
      .span(1163, 1183, "平局", "end pose", {at(1183, mc::stop())})
      .span(1184, 1798, "超必杀", "the super: marked acting once OP2 lands, then beaten and knocked away",
            {
                at(1184, fx::bisha(true)),
                at(1213, fx::endBisha()),
                at(1214, fx::dash()),
                at(1215, fc::moveToTarget(-100, 0, true)),
                at(1217, fx::bisha(true)),
                at(1234, fx::endBisha()),
                at(1235, wrap([](WrapperRoot& r) {
                     // Asked on frame 1235, after the "OP2" area of 1228 to 1232 has closed. On a
                     // miss the opponent's state is left alone, and the timeline plays on all the
                     // same.
                     if (r.fighter().justHit("OP2"))
                       display::require(r.fighter().getTargetSP(), "getTargetSP")
                           .setActionState(api::action_state::super);
                   })),
                at(1342, mc::move(1.7, 0)),
                at(1346, fc::setCross(true)),
                at(1448, mc::stopMove(), fc::setDirectToTarget()),
                every(1500, 1716, 4, onBody([](WrapperBody& b) { b.hitE("cbs1"); })),
                at(1791, fx::shake(15, 15)),
                at(1792, onBody([](WrapperBody& b) { b.hitFly("cbs5", true, 450, 0); })),
                each(1793, 1797, onBody([](WrapperBody& b) { b.TouWall("cbs5"); })),
                at(1798, mc::idle()),
                area("OP", 1216, 1218),
                area("OP2", 1228, 1232),
                areas("OP3", {1350, 1370, 1390, 1410, 1430}),
                areas("cbs1", {1499, 1515, 1531, 1547, 1563, 1579, 1595, 1611, 1627, 1643, 1659, 1675, 1691, 1707}),
                area("cbs4", 1720, 1725),
                area("OP4", 1760, 1765),
                area("cbs5", 1788, 1790),
            })
      .span(1799, 1830, "intro2", "the entrance against QUENTH", {at(1830, mc::idle())})
      .span(1831, 1860, "win", "the victory against PELVAST", {at(1860, mc::stop())});
}

WrapperBodyRow bodyRow() {
  // The identity flag is the one that the contest loops and the entrance look for on an opponent's
  // body. Two of this fighter against each other therefore contest the stop, with the limit of 45
  // passes.
  return WrapperBodyRow{
      .identityFlag = wrapper::QUENTH,
      .listeners = {BodyListener::DistanceFelDrosk, BodyListener::stander, BodyListener::judgeMapLine,
                    BodyListener::walkOrRun, BodyListener::idlea},
      .onStanding = {},
      .ai = {.PROK = 0.6, .dashSkill = {"砍技1", "砍技2"}},
  };
}

}  // namespace

Movie movie() {
  // 1000 * 1.2 gives the 1200 hit points. The move table and the body row go into the root, and
  // the body's timeline is handed over beside it.
  return Movie(kMovie)
      .sound("bammo", kBammoFrames)
      .ownRoot(wrapperRoot({.moves = moves(), .resetLeftLine = true, .hp = 1000 * 1.2}, bodyRow()), body());
}

}  // namespace calvoren_quenth

FC_FIGHTER(calvoren_quenth::movie)
