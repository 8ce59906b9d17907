// The tobrask_1 fighter: two forms on the template root.
//
//   root frame 2  first form   38 moves of its own table (27 standard core rows)  body Tobrask全动作_1
//   root frame 3  second form  the standard second-form set                        body TobraskOskrel全动作_32
//
// The first body keeps the standard frame plan with moves of its own: a blink to the opponent in place of
// the dash, two thrown knives, an explosion at the opponent, a trap, three moves with the "Danvoss"
// presentation, and one span that switches to the second form with no presentation at all. The second body
// only returns to standing; one of its spans switches back to the first form. Neither body has an entrance
// passage, so after each switch the engine stands the new body.
#include "routines/kit/movie_kit.hpp"

namespace tobrask_1 {

namespace {

using namespace routines;
using display::Clip;

constexpr api::Rgb kWhite = 16777215;

// ---- first form ----------------------------------------------------------------------------------------

// Every standard core row but "kj22", with eleven rows of the form's own between them.
const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .core({"tk", "tz", "k1", "k2", "k3"})
                                    .own("k4", moveDef(50, 3, 5, 0, 500, 0, false))
                                    .own("一段", moveDef(100, 1, 5, 0, 600, 0, false))
                                    .own("二段", moveDef(100, 3, 5, 0, 500, 1, false))
                                    .core({"kj1", "kj2"})
                                    .own("破", moveDef(10, 1, 3, 0, 400, 0, true))
                                    .own("bisha", moveDef(30, 1, 1, 0, 400, 0, false))
                                    .own("倒", moveDef(50, 1, 1, 0, 400, 1, false))
                                    .own("刺", moveDef(50, 1, 1, 0, 400, 1, false))
                                    .core({"kj23", "kj24", "kj25"})
                                    .own("飞刀", moveDef(20, 1, 3, 0, 300, 0, false))
                                    .own("飞刀3", moveDef(400, 1, 0, 0, 300, 1, false))
                                    .own("爆", moveDef(30, 3, 5, -5, 300, 1, true))
                                    .own("刀2", moveDef(20, 1, 3, 0, 300, 1, false))
                                    .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3",
                                           "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// The standard set-up with the form's own portraits: the body shows only "Danvoss"; the form registers no
// "Tobrask1".
FormSetup firstForm() {
  FormSetup s = standardSetup(firstFormMoves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  s.faces = {{"Danvoss", "Danvoss2"}, {"Tobrask2", "bsface2"}, {"Tobrask3", "bsface3"}, {"Tobrask4", "bsface4"}};
  return s;
}

// The blink: the fighter is put at once at the opponent, 4 ahead along its facing.
display::Script blink() { return fc::moveToTarget(4, 0, true); }

// The knives' fire records.
const api::FireOpts kKnifeDown{.x = {.start = 15, .hit = 3}, .y = 15, .hold = 2, .hits = 1, .hp = 100};
const api::FireOpts kKnife{.x = {.start = 20, .hit = 3}, .y = 0, .hold = 2, .hits = 1, .hp = 100};

// Boxes of the spawned clips, in their own coordinates.
constexpr display::Rect kKnifeBox{-20, -10, 40, 20};
constexpr display::Rect kBlastBox{-60, -50, 120, 100};
constexpr display::Rect kAtTargetBox{-40, -120, 80, 120};
constexpr display::Rect kTrapTouchBox{-40, -20, 80, 20};
constexpr display::Rect kSpikeBox{-30, -100, 60, 100};
// A hit area at chest height on both sides of the body, for the strikes that follow a blink. The blink lands
// the fighter on the opponent, 4 past it along its facing, and the two are pushed apart from there: the
// fighter ends up beyond the opponent, still facing on, with the opponent behind it. These areas reach to
// both sides of the body so that they find it.
constexpr display::Rect kAroundBox{-90, -110, 180, 70};

// The trap 陷阱_21: it holds on frame 2 with a watch on its touch area "陷阱"; when the opponent touches it,
// the clip plays its stab from "刺", whose "刺" hit area strikes, and plays out.
Maker trap() {
  return attacker(Reel(24)
                      .span(1, 2, "", "the wait for a touch",
                            {
                                at(1, empty()),
                                at(2,
                                   [](Clip& c) {
                                     api::AttackerCtrler& a = attackerCtrler(c);
                                     a.stop();
                                     a.setHitTarget("陷阱", "刺");
                                   }),
                                area("陷阱", 1, 2, kTrapTouchBox),
                            })
                      .span(3, 24, "刺", "the stab", {area("刺", 6, 14, kSpikeBox)}))
      .asClass("陷阱_21");
}

// The first body, one span per row of its frame table. The code names "走", "砍2", "砍3", "砍4" and "跳招";
// the engine plays "站立", the slot defaults ("跑", "跳" and "跳砍" for the slots without a fixed one), the
// hurt labels and "变身" on the transformation input. The body has no span for "空中必杀". The spawned clips
// stand on the body on the frame that spawns them only, so that none of them, named after a move, strikes
// from the body before it leaves it. kj21atm has no definition in the first form; the engine decides what a
// hit area without one does.
Body firstBody() {
  return Body("Tobrask全动作_1", 1614)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 24, "走", "walk cycle",
            {
                at(14, fx::walk()),
                at(22, fx::walk()),
                at(24, mc::loop("走")),
            })
      .span(25, 41, "跑", "blink to the opponent in place of the dash: no windows, no trail, no dust",
            {at(36, blink()), at(41, mc::idle())})
      .span(42, 79, "被打", "plain hurt reaction", {at(79, mc::idle())})
      .span(80, 96, "跳", "jump: air movement off; the acting part ends together with the air-skill window",
            {
                at(85, mc::setAirMove(false)),
                at(92, mc::setSkillAIR("跳招"), mc::endAct()),
                at(96, mc::idle()),
            })
      .span(97, 114, "跳招", "knife \"刀2\" thrown downward (air skill)",
            {
                at(105, mc::fire("刀2", kKnifeDown)),
                at(114, mc::idle()),
                clip("刀2", 105, 105, carrier(20, {{"刀2", 1, 20}}, kKnifeBox), {.x = 30, .y = -60}),
            })
      .span(115, 140, "砍1", "chain step 1, moving 0.25",
            {
                at(130, mc::movePercent(0.25, 0)),
                at(134, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(140, mc::idle()),
                area("k1atm", 124, 132),
            })
      .span(141, 163, "砍2", "chain step 2, moving 0.5",
            {
                at(146, empty()),
                at(148, mc::movePercent(0.5, 0)),
                at(154, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2()),
                at(155, mc::stopMove()),
                at(163, mc::idle()),
                area("破", 148, 153),
            })
      .span(164, 192, "砍3", "chain step 3, moving 1.3 braked at 0.1",
            {
                at(169, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(171, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4")),
                at(185, mc::endAct()),
                at(192, mc::idle()),
                area("k3atm", 170, 177),
            })
      .span(193, 217, "砍4", "chain step 4, moving 1",
            {
                at(196, mc::movePercent(1, 0)),
                at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::setSkill2(), mc::setSkill1(),
                   mc::stopMove()),
                at(212, mc::endAct()),
                at(217, mc::idle()),
                area("k4atm", 197, 204),
            })
      .span(218, 237, "砍技1", "blink with qi and strike",
            {
                at(227, blink(), mc::addQi(10)),
                at(237, mc::idle()),
                area("kj1atm", 228, 233, kAroundBox),
            })
      .span(238, 274, "砍技2", "braked slide (its endShadow finds no trail of this movie)",
            {
                at(252, mc::dampingPercent(0.2, 0), fx::endShadow()),
                at(274, mc::idle()),
                area("kj2atm", 253, 258),
                area("kj21atm", 262, 268),
            })
      .span(275, 313, "投刀", "knife \"飞刀\" thrown ahead",
            {
                at(295, mc::fire("飞刀", kKnife), mc::addQi(5)),
                at(313, mc::idle()),
                clip("飞刀", 295, 295, carrier(30, {{"飞刀", 1, 30}}, kKnifeBox), {.x = 40, .y = -90}),
            })
      .span(314, 391, "招1", "rush in two hits, with the standard advancing move's calls",
            {
                at(350, mc::addQi(10)),
                at(353, mc::movePercent(1, 0)),
                at(359, mc::dampingPercent(0.05, 0)),
                at(377, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(385, mc::endAct()),
                at(391, mc::idle()),
                area("一段", 354, 359),
                area("二段", 362, 370),
            })
      // The body leaves with the form frame, so the idle on 422 plays only for a body that outlives the switch.
      .span(392, 422, "变身", "switch to the second form, with no presentation before it",
            {
                transformation({.first = 392, .switchAt = 415}),
                at(422, mc::idle()),
            })
      .span(423, 462, "爆炸", "explosion \"爆\" at the opponent",
            {
                at(437, mc::addAttacker("爆", atOpponent(-30, -50)), mc::addQi(20)),
                at(462, mc::idle()),
                clip("爆", 437, 437, carrier(25, {{"爆", 3, 10}}, kBlastBox)),
            })
      .span(463, 503, "布阵", "trap \"陷阱\" laid ahead, with gravity",
            {
                at(494, mc::addAttacker("陷阱", fromBody(50, 0, true))),
                at(503, mc::idle()),
                clip("陷阱", 494, 494, trap()),
            })
      .span(504, 541, "招2", "grab",
            {
                at(522, mc::addQi(10)),
                at(541, mc::idle()),
                area("sh1atm", 524, 527),
                area("sh12atm", 530, 536),
            })
      .span(542, 605, "招3", "blink and grab",
            {
                at(552, mc::addQi(20)),
                at(569, blink()),
                at(605, mc::idle()),
                area("sh2atm", 572, 575, kAroundBox),
                area("sh21atm", 580, 585, kAroundBox),
                area("sh22atm", 590, 596, kAroundBox),
            })
      .span(606, 688, "必杀", "presentation, then four blinks, each with a \"bisha\" strike",
            {
                at(612, fx::shine(kWhite), fx::bisha(false, "Danvoss")),
                at(628, fx::endBisha(), blink()),
                at(638, blink()),
                at(653, blink()),
                at(665, blink()),
                at(688, mc::idle()),
                area("bisha", 629, 633, kAroundBox),
                area("bisha", 639, 643, kAroundBox),
                area("bisha", 654, 658, kAroundBox),
                area("bisha", 666, 670, kAroundBox),
            })
      .span(689, 768, "上必杀", "presentation, then \"飞刀3\" at the opponent",
            {
                at(723, fx::shine(kWhite), fx::bisha(false, "Danvoss")),
                at(748, mc::addAttacker("飞刀3", atOpponent()), fx::endBisha()),
                at(768, mc::idle()),
                clip("飞刀3", 748, 748, carrier(20, {{"飞刀3", 2, 8}}, kAtTargetBox)),
            })
      .span(769, 1192, "超必杀", "long presentation",
            {
                at(841, fx::shine(kWhite), fx::bisha(false, "Danvoss")),
                at(1092, fx::endBisha()),
                at(1192, mc::idle()),
                area("cbsatm", 1095, 1140),
                area("cbs3atm", 1150, 1165),
            })
      .span(1193, 1337, "反震", "shine, shake and a strike (倒), then the recoil: hurtFly",
            {
                at(1215, fx::shine(), fx::shake(0, 5)),
                at(1254, mc::hurtFly(-15, -5)),
                at(1332, mc::movePercent(0.5, 0)),
                at(1337, mc::idle()),
                area("倒", 1216, 1222),
            })
      .span(1338, 1358, "跳砍", "air attack (the engine's attackAIR default)",
            {at(1358, mc::idle()), area("tkatm", 1342, 1350)})
      .span(1359, 1504, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(1399, "击飞_落"),
                label(1419, "击飞_弹"),
                label(1435, "击飞_倒"),
                label(1459, "击飞_起"),
                label(1475, "起身"),
                at(1504, mc::idle()),
            })
      .span(1505, 1528, "胜利", "end pose", {at(1528, mc::stop())})
      .span(1529, 1614, "胜利2", "end pose", {at(1614, mc::stop())});
}

// ---- second form ---------------------------------------------------------------------------------------

// The second body: its spans only return to standing, so every slot's input, taken from standing, plays a
// span that idles. The seven short spans 751-818 carry the hurt labels. Its only named child is AImain: no
// hit area and no hurt box of its own.
Body secondBody() {
  return Body("TobraskOskrel全动作_32", 1039)
      .withoutHurtBox()
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 26, "走", "walk cycle",
            {
                at(18, fx::walk()),
                at(22, fx::walk()),
                at(26, mc::loop("走")),
            })
      .span(27, 44, "跑", "blink", {at(39, blink()), at(44, mc::idle())})
      .span(45, 50, "防御", "guard, returns to standing", {at(50, mc::idle())})
      .span(51, 81, "跳", "jump, returns to standing", {at(81, mc::idle())})
      .span(82, 321, "变身", "back to the first form, with no other script",
            {transformation({.first = 82, .switchAt = 321, .toForm = 2})})
      .span(322, 336, "跳招", "returns to standing", {at(336, mc::idle())})
      .span(337, 339, "砍1", "returns to standing", {at(339, mc::idle())})
      .span(340, 376, "砍技1", "returns to standing", {at(376, mc::idle())})
      .span(377, 411, "砍技2", "returns to standing", {at(411, mc::idle())})
      .span(412, 436, "招1", "returns to standing", {at(436, mc::idle())})
      .span(437, 465, "招2", "returns to standing", {at(465, mc::idle())})
      .span(466, 563, "招3", "returns to standing", {at(563, mc::idle())})
      .span(564, 564, "必杀", "returns to standing", {at(564, mc::idle())})
      .span(565, 629, "上必杀", "returns to standing", {at(629, mc::idle())})
      .span(630, 750, "超必杀", "returns to standing", {at(750, mc::idle())})
      .span(751, 757, "被打", "returns to standing", {at(757, mc::idle())})
      .span(758, 774, "击飞", "returns to standing", {at(774, mc::idle())})
      .span(775, 787, "击飞_落", "returns to standing", {at(787, mc::idle())})
      .span(788, 794, "击飞_弹", "returns to standing", {at(794, mc::idle())})
      .span(795, 803, "击飞_倒", "returns to standing", {at(803, mc::idle())})
      .span(804, 810, "击飞_起", "returns to standing", {at(810, mc::idle())})
      .span(811, 818, "起身", "returns to standing", {at(818, mc::idle())})
      .span(819, 849, "跳砍", "returns to standing", {at(849, mc::idle())})
      .span(850, 875, "空中必杀", "returns to standing", {at(875, mc::idle())})
      .span(876, 1008, "胜利", "end pose, returns to standing", {at(1008, mc::idle())})
      .span(1009, 1039, "胜利2", "end pose, returns to standing", {at(1039, mc::idle())});
}

}  // namespace

// The first form on root frame 2 and the standard second-form set on root frame 3. The library holds
// Danvoss2 for the first form and the standard portraits, since the second-form set registers bsface1 too.
Movie movie() {
  return Movie("tobrask_1")
      .picture("Danvoss2")
      .standardSymbols()
      .areasWithoutMove(2, {"kj21atm"},
                        "the second skill carries kj21atm after kj2atm, but this form's table defines no kj21 (the "
                        "second-form set does): drawn, never hitting")
      .form(2, firstForm(), firstBody())
      .form(kSecondFormFrame, standardSecondFormSet(), secondBody());
}

}  // namespace tobrask_1

FC_FIGHTER(tobrask_1::movie)
