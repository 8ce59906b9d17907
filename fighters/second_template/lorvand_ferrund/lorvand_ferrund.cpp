// The fighter Lorvand神父_Ferrund__gastrel: three form frames on the second-template root, its own first form
// on root frame 2 (26 moves, the body Savrek全动作_1) and the shared second- and third-form sets on frames 3
// and 4. The first-form body keeps the walk and dash opening of the second body layout with values of its
// own; then a six-step chain, a grab that drags the opponent onto a hold point, a dash that catches with a
// hit of no damage, a projectile, three spawned clips, five cut-ins, a move that stops time with the attacker
// clip 元件26复制_18 (instance "shiting"), a frame that sets the walking speed back to 8.5, and at its end the
// transformation passage into the second form.
#include "routines/families/second_template.hpp"

namespace lorvand_ferrund {

namespace {

using namespace routines;
namespace st = routines::second_template;
using display::Clip;

// The first form's moves, in definition order. "zh20atm" is a move of its own name: the catch of the check
// clip zh20atm, no damage, guard broken, a hold of 1200 ms. zubozubo and si1 hold far longer than any move
// of the body lasts.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(50, 3, 2, 6, 300, 0, false))
                                    .own("tz", moveDef(20, 2, 0, 0, 300, 0, false))
                                    .own("k1", moveDef(25, 3, 3, 0, 300, 0, false))
                                    .own("k2", moveDef(20, 2, 2, 0, 400, 0, false))
                                    .own("zh", moveDef(40, 2, 2, 0, 400, 1, false))
                                    .own("k3", moveDef(30, 2, 3, 0, 600, 0, false))
                                    .own("k4", moveDef(30, 2, 3, 0, 600, 0, false))
                                    .own("k5", moveDef(30, 2, 3, 0, 600, 0, false))
                                    .own("k6", moveDef(60, 3, 5, 0, 600, 1, false))
                                    .from(st::firstFormRows(), {"kj1", "kj21"})
                                    .own("zh20atm", moveDef(0, 0, 0, 0, 1200, 0, true))
                                    .own("cd", moveDef(90, 6, 7, 0, 100, 0, true))
                                    .own("kj", moveDef(60, 6, 1, -10, 500, 1, false))
                                    .own("zh1", moveDef(120, 5, 3, 0, 300, 1, false))
                                    .own("zh2", moveDef(20, 2, 3.4, 0, 600, 0, false))
                                    .own("oo", moveDef(10, 0, 0, 0, 600, 1, true))
                                    .from(st::firstFormRows(), {"zh3", "sh1", "sh12", "sh2"})
                                    .own("sh22", moveDef(150, 3, 10, -10, 0, 1, false))
                                    .own("zubozubo", moveDef(80, 3, 10, 0, 1000000000, 0, true))
                                    .own("wi", moveDef(280, 3, 150, 0, 0, 1, false))
                                    .own("si1", moveDef(20, 3, 0, 0, 9999990, 0, false))
                                    .own("si2", moveDef(450, 5, 40, 0, 0, 1, false));
  return table;
}

// ---- the clips --------------------------------------------------------------------------------------------

// 元件26复制_18, the time stop: the pause freeze on every run from frame 4 to 97 (all seven hurt labels spared,
// an opponent showing one played on from its frame), the opponent sent to standing on 96, and on 97 the
// release (the standing set or a label that begins with "防御": idle; the first five hurt labels: nothing;
// else played on from its frame), then removeSelf(). It writes no time-stop flag and runs under a name that
// is not the time-stop signal: to other movies it is no time stop.
Maker timeClip() {
  const TimeStop row{.reach = Reach::rootFields,
                     .freezeStart = 3,
                     .freezeEnd = 97,
                     .step = pauseFreezeStep({.spares = HurtList::all, .playOnWhenSpared = true}),
                     .release = releaseStep({.guard = FreezeRelease::Guard::beginsWith, .spares = HurtList::firstFive}),
                     .frames = 97};
  return attacker(Reel(97).span(1, 97, "", "the freeze, the opponent sent to standing, the release",
                                {
                                    timeStop(row),
                                    at(96, [](Clip& c) { opponentOf(attackerCtrler(c)).mc().idle(); }),
                                    at(97, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                                }))
      .asClass("元件26复制_18");
}

// 元件19_7, the moving hit clip (the body's jj): it flies forward at 25 a frame, free to leave the map, and
// watches its check clip zubo; without a touch it removes itself on 37; a touch sends it to "hit" (40), whose
// hit areas carry the owner's kj and kj21, braked hard on 53 and removed on 80.
Maker movingHitClip() {
  return attacker(Reel(203)
                      .span(1, 39, "", "the flight, watching its check clip",
                            {
                                at(1, onAttacker([](api::AttackerCtrler& a) {
                                     a.setCrossMap(true);
                                     a.move(25, 0);
                                     a.setHitTarget("zubo", "hit");
                                     a.setCrossMap(true);
                                   })),
                                at(37, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                                area("zubo", 1, 36, {0, -120, 60, 100}),
                            })
                      .span(40, 203, "hit", "the touch: the owner's kj and kj21",
                            {
                                at(53, onAttacker([](api::AttackerCtrler& a) {
                                     a.damping(100, 0);
                                     a.setCrossMap(true);
                                   })),
                                at(80, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })),
                                area("kj", 42, 46),
                                area("kj21atm", 48, 52),
                            }))
      .asClass("元件19_7");
}

// cc rides along above the opponent and strikes with "oo"; fen stands at the opponent and holds it with si1
// before si2, the form's heaviest blow.
Maker riderClip() { return carrier(60, {{"oo", 10, 20}}, {-30, -30, 60, 60}); }
Maker standingClip() { return carrier(80, {{"si1", 10, 20}, {"si2", 40, 50}}, {-40, -160, 80, 160}); }

const api::AddAttackerOpts kAboveTheOpponent{.x = api::Axis{.followTarget = true, .offset = -20},
                                             .y = api::Axis{.followTarget = true, .offset = -100},
                                             .applyG = false};
const api::FireOpts kShot{.x = {.start = 10, .add = 1, .max = 20}, .y = 0, .hold = 60, .hits = 1};

// The walking speed of the first form, written again by the span 529-700.
constexpr double kFirstSpeed = 8.5;

constexpr st::FirstFormEnding kEnding{
    .posesFrom = 1570, .firstPose = 1610, .secondPose = 1638, .cutIn = 1657, .switchAfter = 16};

const display::Script kShine = fx::shine(st::kPassageShine);
const display::Script kCutIn = fx::bisha(false, "Savrek1");

// ---- body ----------------------------------------------------------------------------------------------

// The first-form body. The scripts name "走", "砍2" to "砍6", "jk", "招21", "kk", "zubozubo" and "pp"; the
// engine plays "站立", the slot defaults ("砍1" to the chain's first step), "跑", "跳", "跳砍", "变身" and
// the hurt labels. The chain is laid out so that every step opens the next: "砍1" (154-172) opens "砍2"
// (130-153), which opens "砍3", and so on to "砍6" (219-231). The follow-ups of the watches start the
// unscripted spans. bsatm hits with a move only the later forms define; xxx1atm is the grab's hold point.
Body body() {
  Body b("Savrek全动作_1", st::switchFrame(kEnding));
  st::addOpening(b, {.loopAt = 28,
                     .dash = 5,
                     .trailTint = 0,
                     .dashStopAt = 40,
                     .dashIdleAt = 43,
                     .unscriptedIdleAt = 73,
                     .layoutJump = false});
  b.span(74, 95, "跳", "move without gravity",
         {at(81, mc::addQi(5), mc::isApplyG(false)), at(95, mc::idle()), area("tkatm", 84, 90)})
      .span(96, 129, "跳招", "move without gravity",
            {at(97, mc::addQi(5), mc::isApplyG(false)), at(129, mc::idle()), area("tzatm", 100, 108)})
      .span(130, 153, "砍2", "chain step that opens \"砍3\"",
            {
                at(143, mc::movePercent(0.25, 0)),
                at(146, mc::stopMove()),
                at(148, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2()),
                at(153, mc::idle()),
                area("k2atm", 143, 147),
            })
      .span(154, 172, "砍1", "chain step that opens \"砍2\"",
            {
                at(161, mc::movePercent(0.5, 0)),
                at(163, mc::stopMove()),
                at(166, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()),
                at(172, mc::idle()),
                area("k1atm", 160, 164),
            })
      .span(173, 191, "砍3", "chain step that opens \"砍4\"",
            {at(187, mc::setAttack("砍4")), at(191, mc::idle()), area("k3atm", 178, 183)})
      .span(192, 206, "砍4", "chain step that opens \"砍5\"",
            {at(198, mc::setAttack("砍5")), at(206, mc::idle()), area("k4", 194, 197)})
      .span(207, 218, "砍5", "chain step that opens \"砍6\"",
            {at(212, mc::setAttack("砍6")), at(218, mc::idle()), area("k5", 208, 211)})
      .span(219, 231, "砍6", "the chain's last step", {at(231, mc::idle()), area("k6", 221, 226)})
      .span(232, 302, "砍技1", "move that spawns jj",
            {at(289, mc::addQi(10)), at(291, mc::addAttacker("jj", kNoGravity)), clip("jj", 291, 291, movingHitClip()),
             at(302, mc::idle())})
      .span(303, 356, "砍技2", "grab with drag: zh20atm catches, the opponent is held on xxx1atm",
            {
                at(341, mc::addQi(10)),
                at(344, mc::setHitTarget("zh20atm", "jk"), st::holdIfHit("zh20atm")),
                each(345, 348, st::holdIfHit("zh20atm")),
                clip("zh20atm", 340, 344, box()),
                // The hold point stands in front, past the check clip's reach.
                clip("xxx1atm", 344, 348, box({-5, -5, 10, 10}), {.x = 140, .y = 0}),
                at(356, mc::idle()),
            })
      .span(357, 376, "招1", "slow-motion move",
            {at(358, fx::slowDown(0.5)), at(376, mc::idle()), area("zh", 362, 368)})
      .span(377, 431, "招2", "projectile",
            {at(417, mc::addQi(5)), firedShot("zh1atm", 422, kShot), at(431, mc::idle())})
      .span(432, 495, "招3", "dash catch: zh20atm catches and plays \"招21\"",
            {
                at(449, mc::addQi(10)),
                at(450, mc::movePercent(3), mc::setHitTarget("zh20atm", "招21")),
                clip("zh20atm", 451, 490, box()),
                at(454, fx::dash(), st::trail()),
                at(495, mc::idle()),
            })
      .span(
          496, 528, "必杀", "time stop: the clip shiting where it stands",
          {at(514, mc::addAttacker("shiting", fromBody())), clip("shiting", 514, 514, timeClip()), at(528, mc::idle())})
      .span(529, 700, "招11", "grab and throw; the walking speed set back",
            {
                at(699, [](Clip& body) { fighterCtrler(body).setSpeed(kFirstSpeed); }),
                at(700, mc::idle()),
                area("sh1atm", 560, 563),
                area("sh12atm", 600, 606),
            })
      .span(701, 720, "招12", "lunge",
            {at(703, mc::addQi(10)), at(708, mc::movePercent(1), mc::dampingPercent(0.2)), at(720, mc::idle()),
             area("zh2atm", 708, 714)})
      .span(721, 763, "招13", "grab and throw",
            {at(745, mc::addQi(20)), at(763, mc::idle()), area("sh2atm", 730, 733), area("sh22atm", 750, 756)})
      .span(764, 843, "上必杀", "special, then the watch kk",
            {at(789, kCutIn), at(817, fx::endBisha()), at(831, mc::setHitTarget("kk", "kk")),
             clip("kk", 832, 842, box()), at(843, mc::idle())})
      .span(844, 884, "招14", "move that spawns cc above the opponent",
            {at(880, mc::addAttacker("cc", kAboveTheOpponent)), clip("cc", 880, 880, riderClip()), at(884, mc::idle())})
      .span(885, 989, "超必杀", "special",
            {at(922, kCutIn), at(935, fx::endBisha()), at(939, kShine), at(959, mc::endAct()), at(989, mc::idle()),
             area("bsatm", 940, 950)})
      .span(990, 1030, "空中必杀", "special, then the watch zubozubo",
            {at(1002, kCutIn), at(1014, fx::endBisha()), at(1018, mc::setHitTarget("zubozubo", "zubozubo")),
             area("zubozubo", 1019, 1029), at(1030, mc::idle())})
      .span(1031, 1098, "招15", "run with the watch pp",
            {at(1040, mc::movePercent(0.8, 0), mc::setHitTarget("pp", "pp")), clip("pp", 1041, 1095, box()),
             at(1096, mc::stopMove()), at(1098, mc::idle())})
      .span(1099, 1112, "pp", "what pp's touch plays", {at(1112, mc::idle())})
      .span(1113, 1285, "超必杀2", "double special that spawns fen at the opponent",
            {
                at(1175, kCutIn),
                at(1191, fx::endBisha()),
                at(1199, kCutIn),
                at(1228, fx::endBisha()),
                at(1230, mc::addAttacker("fen", atOpponentX(-50))),
                clip("fen", 1230, 1230, standingClip()),
                at(1285, mc::idle()),
            })
      .span(1286, 1399, "jk", "the grab's throw", {at(1399, mc::idle()), area("wi", 1300, 1306)})
      .span(1400, 1479, "招21", "the dash catch's blow", {at(1479, mc::idle()), area("cd", 1402, 1408)})
      .span(1480, 1499, "kk", "what kk's touch plays",
            {at(1499, mc::idle()), clip("砍", 1482, 1496, carrier(15, {{"zh3", 3, 8}}))})
      .span(1500, 1569, "zubozubo", "what zubozubo's touch plays",
            {at(1569, mc::idle()), clip("砍技", 1505, 1530, carrier(26, {{"kj1", 5, 12}}))});
  st::addFirstFormEnding(b, kEnding);
  return b;
}

}  // namespace

Movie movie() {
  Movie m = st::secondTemplateMovie("Lorvand神父_Ferrund__gastrel");
  m.form(st::kFirstFormFrame, st::setup(moves(), {.speed = kFirstSpeed, .jumpPower = 15, .heavy = 3}), body())
      .areasWithoutMove(st::kFirstFormFrame, {"bsatm"}, "the area of bs, whose move only the later forms define")
      .areasWithoutMove(st::kFirstFormFrame, {"xxx1atm"}, "the hold point of its grab: held, never hitting");
  st::withSharedSecondForm(m);
  st::withSharedThirdForm(m);
  return m;
}

}  // namespace lorvand_ferrund

FC_FIGHTER(lorvand_ferrund::movie)
