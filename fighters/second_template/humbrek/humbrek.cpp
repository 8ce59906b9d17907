// The fighter humbrek: three form frames on the second-template root, its own first form on root frame 2 (32
// moves, the body Savrek全动作_1) and the shared second- and third-form sets on frames 3 and 4. The first-form
// body opens with the second body layout's frames unchanged and is otherwise a body of projectiles: six
// children fired with speed ramps, two spawned at the opponent (sbatm and the whirlwind xuanfeng, a clip of
// class wi__8 that carries the two flame hit areas), and an armoured lunge that jumps 75 forward at once. No
// script of the movie changes its form.
#include "routines/families/second_template.hpp"

namespace humbrek {

namespace {

using namespace routines;
namespace st = routines::second_template;

// The moves of the first form, in definition order. chaoda and chaoda1 hold their victim for a million
// milliseconds; chaoda2, the last blow of that special, lets it go.
const MoveRows& moves() {
  const MoveRows& shared = st::firstFormRows();
  static const MoveRows table = MoveList()
                                    .from(shared, {"tk"})
                                    .own("tz", moveDef(40, 1, 0, 0, 300, 0, false))
                                    .from(shared, {"k1", "k2"})
                                    .own("k3", moveDef(70, 6, 7, 0, 600, 0, false))
                                    .own("kj1", moveDef(45, 6, 4, 0, 0, 1, true))
                                    .from(shared, {"kj21", "kj2"})
                                    .own("zh1", moveDef(55, 5, 3, 0, 300, 0, false))
                                    .from(shared, {"zh2", "zh3", "sh1", "sh12", "sh2", "sh22"})
                                    .own("sh223", moveDef(10, 1, 0, 0, 100, 0, false))
                                    .own("sh2233", moveDef(10, 6, 2, 0, 100, 1, true))
                                    .own("huoyan", moveDef(20, 1, 0, -0.5, 1000, 0, true))
                                    .own("huoyan1", moveDef(15, 7, 0, -0.5, 1000, 1, false))
                                    .own("su", moveDef(25, 3, 0, 0, 10, 0, false))
                                    .own("sb", moveDef(40, 3, 0, 0, 100, 1, false))
                                    .own("chaoda", moveDef(10, 3, 5, 0, 1000000, 0, false))
                                    .own("chaoda1", moveDef(15, 1, 0.3, 0, 1000000, 0, false))
                                    .own("chaoda2", moveDef(130, 6, 10, 2, 100, 1, true))
                                    .own("lbs", moveDef(20, 1, 0, 0, 100, 0, false))
                                    .own("lj", moveDef(25, 1, 0, 0, 0, 0, false))
                                    .own("lj1", moveDef(25, 6, 1, -3, 400, 0, true))
                                    .own("she", moveDef(25, 1, 1.5, 0, 250, 0, false))
                                    .from(shared, {"bs1", "bs", "sbs", "cbs"});
  return table;
}

// ---- projectiles and spawns ------------------------------------------------------------------------------

// The projectile records of the table, each fired from its own child.
const api::FireOpts kAirShot{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = 5, .add = 1, .max = 15}, .hold = 60, .hits = 1};
const api::FireOpts kStraightShot{.x = {.start = 10, .add = 1, .max = 20}, .y = 0, .hold = 60, .hits = 1};
const api::FireOpts kFastShot{.x = {.start = 20, .add = 4, .max = 30}, .y = 0, .hold = 2, .hits = 3};
// The rising shots start upward (-2) and rise faster by 0.5 a frame; their record passes max -8 with that
// negative add. The first flies at a constant 5 (start equals max).
const api::FireOpts kRisingConstant{
    .x = {.start = 5, .add = 1, .max = 5}, .y = api::Ramp{.start = -2, .add = -0.5, .max = -8}, .hold = 5, .hits = 2};
const api::FireOpts kRising{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = -2, .add = -0.5, .max = -8}, .hold = 5, .hits = 1};

// A spawn at the opponent's horizontal position plus the offset, without gravity and without a y record.
api::AddAttackerOpts xAtOpponent(double offset) {
  return {.x = api::Axis{.moveToTarget = true, .offset = offset}, .applyG = false};
}

// wi__8, the whirlwind: an attacker clip whose two flame hit areas strike as "huoyan" and "huoyan1" while it
// runs; an empty script on frame 1, no other, and it never removes itself.
Maker whirlwind() {
  return attacker(Reel(60).span(1, 60, "", "the whirlwind and its two flames",
                                {
                                    at(1, empty()),
                                    area("huoyanatm", 5, 40),
                                    area("huoyan1atm", 45, 55),
                                }))
      .asClass("wi__8");
}

const display::Script kShine = fx::shine(st::kPassageShine);

// ---- body ----------------------------------------------------------------------------------------------

// The first-form body: the layout's opening on frames 1 to 98, then one span per row of the frame table. The
// scripts name "走", "跳招", "砍2", "砍3" and "上必杀"; the engine plays "站立", the slot defaults, "跑", "跳",
// "跳砍" and the hurt labels. The children lbsatm, zh3atm and bs1atm, which the scripts fire though the
// drawing does not name them among the body's children, stand on the body on their frames like the other
// projectiles, so that every fire launches its shot. zh20atm names no move of this movie.
Body body() {
  Body b("Savrek全动作_1", 1322);
  st::addOpening(b, st::kSecondLayout);
  b.span(99, 119, "跳招", "air skill with a shot",
         {at(103, mc::addQi(10), fc::move(0, -1)), firedShot("tzatm", 110, kAirShot, {kShine}), at(119, mc::idle())})
      .span(120, 124, "跳砍", "air attack", {at(124, mc::idle()), area("tkatm", 121, 123)})
      .span(125, 140, "砍1", "chain step 1",
            {
                at(129, mc::movePercent(0.25, 0)),
                at(135, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(140, mc::idle()),
                area("k1atm", 130, 134),
            });
  st::addChainStepTwo(b, 141, {area("k2atm", 148, 152)});
  return b
      .span(164, 185, "砍3", "chain step 3, the last (its motion is vertical)",
            {
                at(167, mc::movePercent(0, 0.5), mc::dampingPercent(0, 0.5)),
                at(174, mc::setSkill1(), mc::setZhao3(), mc::setZhao2(), mc::setDash(), mc::setBisha()),
                at(185, mc::idle()),
                area("k3atm", 168, 173),
            })
      .span(186, 219, "砍技1", "armoured lunge: 75 forward at once",
            {
                at(187, fc::moveOnce(75, 0), mc::setSteelBody(true)),
                at(188, mc::addQi(10)),
                at(201, mc::setBisha()),
                at(205, mc::setSteelBody(false)),
                at(213, mc::endAct()),
                at(219, mc::idle()),
                area("kj1atm", 188, 200),
            })
      .span(220, 233, "砍技2", "grab and throw",
            {at(233, mc::idle()), area("sh1atm", 222, 224), area("sh12atm", 228, 231)})
      .span(234, 267, "招1", "grab and throws; leaves the attack slot on \"上必杀\"",
            {
                at(240, mc::addQi(10)),
                at(251, kShine),
                at(255, mc::endAct()),
                at(260, mc::setBishaUP(), mc::setJump()),
                at(267, mc::idle(), mc::setAttack("上必杀")),
                area("sh2atm", 242, 244),
                area("sh22atm", 248, 250),
                area("sh223atm", 252, 254),
                area("sh2233atm", 256, 258),
            })
      .span(268, 300, "招2", "shot",
            {at(276, mc::addQi(5)), at(281, kShine), firedShot("zh1atm", 282, kStraightShot), at(285, mc::endAct()),
             at(300, mc::idle())})
      .span(301, 347, "招3", "shot and spawn at the opponent",
            {
                at(308, mc::addQi(10)),
                at(309, fx::shadow(-200, -200, -200)),
                firedShot("suatm", 319, kFastShot),
                at(328, mc::dampingPercent(0.6), mc::addAttacker("sbatm", xAtOpponent(-20))),
                clip("sbatm", 328, 328, carrier(30, {{"sbatm", 3, 20}}, {-40, -120, 80, 120})),
                at(331, fx::endShadow()),
                at(336, mc::setBishaSUPER(), mc::setBisha(), mc::setZhao3(), mc::setZhao1()),
                at(347, mc::idle()),
            })
      .span(348, 394, "招11", "rising shots; leaves the attack slot on \"上必杀\"",
            {
                at(372, mc::addQi(5)),
                firedShot("lbsatm", 374, kRisingConstant),
                at(376, kShine),
                firedShot("zh3atm", 378, kRising),
                at(386, mc::endAct(), mc::setDash(), mc::setJump()),
                at(394, mc::idle(), mc::setAttack("上必杀")),
            })
      .span(395, 426, "招12", "lunge",
            {at(409, mc::addQi(10)), at(414, mc::movePercent(1), mc::dampingPercent(0.2)), at(426, mc::idle()),
             area("ljatm", 414, 420)})
      .span(427, 469, "招13", "lunge",
            {at(451, mc::addQi(20)), at(456, mc::movePercent(1), mc::dampingPercent(0.2)), at(469, mc::idle()),
             area("lj1atm", 456, 462)})
      .span(470, 629, "必杀", "special with two shots",
            {
                at(491, fx::bisha(false, "Savrek1")),
                at(519, fx::endBisha()),
                firedShot("bs1atm", 522, kStraightShot, {kShine}),
                firedShot("bs1atm", 533, kStraightShot, {kShine}),
                at(629, mc::idle()),
            })
      .span(630, 675, "上必杀", "special with the whirlwind at the opponent",
            {
                at(631, mc::movePercent(0.5), mc::dampingPercent(0.05), kShine),
                at(633, fx::bisha(false, "Savrek1")),
                at(645, fx::endBisha()),
                at(651, kShine),
                at(659, mc::addAttacker("xuanfeng", xAtOpponent(-115))),
                clip("xuanfeng", 659, 659, whirlwind()),
                at(665, mc::endAct()),
                at(675, mc::idle()),
            })
      .span(676, 772, "空中必杀", "unscripted move", {at(772, mc::idle()), area("sheatm", 690, 700)})
      .span(773, 1038, "超必杀", "long special",
            {
                at(773, fx::bisha(true, "Savrek2")),
                at(814, fx::endBisha()),
                at(819, kShine, fx::shine()),
                at(844, mc::endAct()),
                at(1038, mc::idle()),
                area("huoyanatm", 830, 840),
                area("huoyan1atm", 850, 860),
                area("chaodaatm", 870, 880),
                area("chaoda1atm", 900, 990),
                area("chaoda2atm", 1000, 1010),
            })
      .span(1039, 1144, "击飞", "unscripted move", {at(1144, mc::idle()), area("zh20atm", 1050, 1055)})
      .span(1145, 1164, "防御", "unscripted move", {at(1164, mc::idle())})
      .span(1165, 1272, "开场", "unscripted move", {at(1272, mc::idle())})
      .span(1273, 1294, "胜利", "end pose", {at(1294, mc::stop())})
      .span(1295, 1322, "胜利2", "end pose", {at(1322, mc::stop())});
}

}  // namespace

// Frames 3 and 4 are the shared sets, which only the engine reaches: no script of this movie changes form.
Movie movie() {
  Movie m = st::secondTemplateMovie("humbrek");
  m.form(st::kFirstFormFrame, st::setup(moves(), {.speed = 7, .jumpPower = 16, .heavy = 3}), body())
      .areasWithoutMove(st::kFirstFormFrame, {"zh20atm"},
                        "no move of the movie names it and no script watches it: drawn, never hitting");
  st::withSharedSecondForm(m);
  st::withSharedThirdForm(m);
  return m;
}

}  // namespace humbrek

FC_FIGHTER(humbrek::movie)
