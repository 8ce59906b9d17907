// The fighter _2q: the template root with one form (root frame 2) and two portraits, the body Timeline_1
// (the standard walk and dash frames, then a four-step chain, a rush with a follow-up onto the opponent,
// two shots and a super that branches on its grab), and a 38-move table on the standard move core.
#include "routines/kit/movie_kit.hpp"

namespace q2 {

namespace {

using namespace routines;

// The moves, in definition order: 22 rows of the standard move core as they are, tk, tz, kj2, kj25 and bs1
// with values of their own, eleven rows of the fighter's own, and no bs3.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(30, 2, 3, 8, 400, 0, false))
                                    .own("tz", moveDef(80, 3, 10, 10, 400, 1, false))
                                    .core({"k1", "k2", "k3"})
                                    .own("k4", moveDef(50, 3, 10, 0, 500, 0, true))
                                    .core({"kj1"})
                                    .own("kj2", moveDef(50, 5, 3, 0, 250, 0, false))
                                    .core({"kj22", "kj23", "kj24"})
                                    .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                    .own("kj10", moveDef(100, 9, 8, 0, 0, 1, true))
                                    .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                    .own("tw", moveDef(20, 1, 6, 0, 300, 0, false))
                                    .own("tw2", moveDef(20, 11, -10, 0, 300, 0, false))
                                    .own("dazhao", moveDef(20, 11, 0, 0, 1000, 0, false))
                                    .own("huoyan1", moveDef(20, 1, 0, 0, 0, 0, false))
                                    .own("huoyan2", moveDef(20, 7, 0, 0, 0, 1, false))
                                    .own("ol", moveDef(25, 1, 0, 0, 200, 0, false))
                                    .own("ol1", moveDef(20, 5, -20, 0, 0, 1, true))
                                    .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22"})
                                    .own("bs1", moveDef(10, 2, 0, 0, 1000, 0, false))
                                    .own("bs2", moveDef(30, 9, 10, 0, 800, 1, true))
                                    .core({"bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// The standard set-up with two portraits only.
FormSetup form() {
  FormSetup s = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  s.faces = {{"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}};
  return s;
}

// The super's branch: the connected ending when the grab has hit, else the missed ending. The body goes
// to one of the two in every case, so the super never plays on past this frame by itself.
display::Script superBranch() {
  return [](display::Clip& body) {
    bool grabbed = fighterCtrler(body).justHit("dazhao");
    mcCtrler(body).gotoAndPlay(grabbed ? "超必杀打" : "狗屁");
  };
}

// The body. The code names "走", "跳招", "砍1" to "砍4", "砍技12", "超必杀打" and "狗屁"; the engine plays
// "站立", the slot defaults, its own labels for the dash and the jump, and the hurt labels. One span short
// of a label for every input, the body has no "跳砍" (the air attack without a window): its hit area tkatm
// sits in the air skill "跳招", and an air attack input aloft finds no label. kj21atm has no definition in
// the table; the engine decides what a hit area without one does.
Body body() {
  return Body("Timeline_1", 943)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 24, "走", "walk cycle", {at(14, fx::walk()), at(22, fx::walk()), at(24, mc::loop("走"))})
      .span(25, 49, "跑", "dash (the dash slot's default)",
            {
                at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0),
                   fx::dash()),
                at(44, mc::dashStop()),
                at(49, mc::idle()),
            })
      .span(50, 79, "被打", "plain hurt reaction", {at(79, mc::idle())})
      .span(80, 96, "跳", "jump; opens \"跳招\" on 92",
            {at(85, mc::setAirMove(true)), at(92, mc::setSkillAIR("跳招")), at(96, mc::idle())})
      .span(97, 113, "砍1", "chain step 1",
            {
                at(101, fx::endShadow()),
                at(107, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(113, mc::idle()),
                area("k1atm", 102, 106),
            })
      .span(114, 136, "砍2", "chain step 2",
            {
                at(119, empty()),
                at(127, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2()),
                at(128, mc::stopMove()),
                at(136, mc::idle()),
            })
      .span(137, 165, "砍3", "chain step 3",
            {
                at(151, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4")),
                at(158, mc::endAct()),
                at(165, mc::idle()),
                area("k3atm", 142, 148),
            })
      .span(166, 190, "砍4", "chain step 4",
            {
                at(169, mc::movePercent(1, 0)),
                at(177, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::stopMove()),
                at(185, mc::endAct()),
                at(190, mc::idle()),
                area("k4atm", 171, 176),
            })
      .span(191, 224, "砍技1", "rush: a touch of kj10atm plays \"砍技12\", a miss idles on 224",
            {
                at(195, mc::addQi(10)),
                at(201, mc::movePercent(1.5, 0)),
                at(207, mc::setHitTarget("kj10atm", "砍技12"), fx::shadow(255, 0, 0), fx::dash()),
                at(224, mc::idle()),
                area("kj10atm", 207, 222),
            })
      // fenshen (243) and fenshen2 (248) are no children of this body: the engine ignores those calls and the
      // spans play on.
      .span(225, 246, "砍技12", "the rush's follow-up, onto the opponent at once",
            {
                at(225, fc::moveToTarget(0, 0, true), fx::endShadow()),
                at(229, mc::movePercent(0.5, 0)),
                at(238, mc::dampingPercent(0.1, 0)),
                at(243, mc::addAttacker("fenshen")),
                at(246, mc::idle()),
                area("olatm", 230, 237),
                area("ol1atm", 240, 245),
            })
      .span(247, 317, "砍技2", "advancing skill",
            {
                at(248, mc::addAttacker("fenshen2")),
                at(276, mc::addQi(10)),
                at(280, mc::movePercent(1, 0)),
                at(286, mc::dampingPercent(0.05, 0)),
                at(303, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(311, mc::endAct()),
                at(317, mc::idle()),
                area("kj2atm", 282, 290),
                area("kj21atm", 292, 300),
            })
      // zh1atm is no child of this body, so only the second shot shows.
      .span(318, 366, "招1", "first shot with a thrust",
            {
                at(329, mc::addQi(5)),
                at(335, mc::fire("zh1atm", {.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3})),
                at(338, mc::setZhao2(), mc::setBisha()),
                at(347, mc::endAct()),
                at(356, mc::setAttack("砍1")),
                at(366, mc::idle()),
                area("twatm", 333, 338),
                area("tw2atm", 340, 345),
            })
      // The projectile flies out of the map (or is spent by its hits) well before its last frame; it stands in
      // the body only on the frame that fires it, so that it never strikes as a hit area of the body itself.
      .span(367, 410, "招2", "second shot: the projectile zh2atm",
            {
                at(380, mc::addQi(10)),
                at(381, mc::fire("zh2atm", {.x = {.start = 20, .hit = 5}, .y = 0, .hold = 2, .hits = 5, .hp = 200})),
                at(404, mc::endAct()),
                at(410, mc::idle()),
                clip("zh2atm", 381, 381, carrier(40, {{"zh2atm", 1, 40}}, {-30, -30, 60, 60}), {.x = 40, .y = -80}),
            })
      .span(411, 459, "招3", "throw and qi",
            {at(439, mc::addQi(10)), at(459, mc::idle()), area("sh1atm", 420, 424), area("sh12atm", 428, 434)})
      .span(460, 555, "必杀", "special with the \"Tobrask2\" cut-in",
            {
                at(469, fx::bisha(false, "Tobrask2")),
                at(474, fx::endBisha()),
                at(555, mc::idle()),
                area("bs1atm", 476, 500),
                area("bs2atm", 530, 540),
            })
      .span(556, 580, "超必杀", "super: the grab dazhaoatm, then the branch on 580",
            {
                at(557, fx::bisha(true, "Tobrask2"), mc::dampingPercent(0.2, 0)),
                at(564, fx::endBisha()),
                at(580, superBranch()),
                area("dazhaoatm", 566, 576),
            })
      // The flames huoyan1 and huoyan2 have no hit-area child.
      .span(581, 690, "超必杀打", "the super's connected ending",
            {at(684, empty()), at(688, fx::shine(), fx::shine(303095)), at(690, mc::idle())})
      .span(691, 763, "狗屁", "the super's missed ending", {at(758, mc::movePercent(0.5, 0)), at(763, mc::idle())})
      .span(764, 783, "上必杀", "upper special", {at(783, mc::idle())})
      .span(784, 856, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(804, "击飞_落"),
                label(814, "击飞_弹"),
                label(822, "击飞_倒"),
                label(834, "击飞_起"),
                label(842, "起身"),
                at(856, mc::idle()),
            })
      .span(857, 897, "胜利", "end pose", {at(897, mc::stop())})
      .span(898, 925, "胜利2", "end pose", {at(925, mc::stop())})
      .span(926, 943, "跳招", "air skill", {at(943, mc::idle()), area("tkatm", 930, 938)});
}

}  // namespace

// One form on root frame 2: the table, two portraits, the one cry and the settings.
Movie movie() {
  return Movie("_2q")
      .picture("bsface1")
      .picture("bsface2")
      .sound("snd_hurt1", 20)
      .areasWithoutMove(2, {"kj21atm"},
                        "the second skill carries kj21atm after kj2atm, but this form's table defines no kj21 (the "
                        "second-form set does): drawn, never hitting")
      .missingName("fenshen",
                   "the rush's follow-up asks for it on frame 243; no child of the body: the engine "
                   "ignores the call and the span plays on")
      .missingName("fenshen2",
                   "the advancing skill asks for it on frame 248; no child of the body: the engine "
                   "ignores the call and the span plays on")
      .missingName("zh1atm",
                   "the first shot of 招1 (frame 335) names no child of the body, so only the second "
                   "shot shows")
      .form(2, form(), body());
}

}  // namespace q2

FC_FIGHTER(q2::movie)
