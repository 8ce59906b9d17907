// The zolbet fighter: three forms on the template root.
//
//   root frame 2  first form   40 moves: the standard move core and twelve of its own   body Tobrask全动作_1
//   root frame 3  second form  the standard second-form set                              body zolbet全动作_2
//   root frame 4  third form   the standard third-form set                               body zolbet全动作_3
//
// The first body opens with the standard walk and dash, then plays its own spans: a four-step chain,
// started figures, a one-shot projectile, a grab that pins the opponent, two presentations without a cut-in
// face, a 27-shot barrage, and last the transformation passage that switches to the second form. The later
// bodies are this movie's own small move sets over the moves of their form sets; each begins with an
// entrance passage that ends the presentation and the shake that the body before it started, and the
// second one ends with a passage on to the third form. The third form is the last: nothing leads on.
//
// The one coded figure is the travelling projectile shizi_gif_28, started by the second skill as "sd".
#include <array>
#include <utility>
#include <vector>

#include "routines/kit/movie_kit.hpp"

namespace zolbet {

namespace {

using namespace routines;

// Colours of the flashes.
constexpr api::Rgb kWhite = 16777215;
constexpr api::Rgb kYellow = 16776960;

// ---- first form ----------------------------------------------------------------------------------------

// The 28 core rows unchanged, with the twelve rows of the form's own between them; "k4" and "zh1" are the
// form's own, not the template's.
const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .core({"tk", "tz", "k1"})
                                    .own("lianda", moveDef(20, 2, 2, 0, 300, 0, false))
                                    .own("lianda1", moveDef(60, 7, 2, 0, 300, 0, false))
                                    .own("shao", moveDef(60, 7, 0, 0, 300, 0, false))
                                    .own("shao1", moveDef(60, 2, 0, -7, 300, 1, false))
                                    .own("shang", moveDef(60, 7, 1, -5, 300, 0, false))
                                    .own("dao", moveDef(50, 7, 2, -5, 300, 1, false))
                                    .own("bao", moveDef(200, 7, 2, -5, 300, 1, false))
                                    .own("bao2", moveDef(30, 7, 2, -1, 300, 0, false))
                                    .core({"k2", "k3"})
                                    .own("k4", moveDef(50, 3, 5, -7, 500, 0, false))
                                    .core({"kj1", "kj2", "kj22", "kj23", "kj24", "kj25"})
                                    .own("zh1", moveDef(20, 7, 3, 0, 300, 0, false))
                                    .own("shizi", moveDef(60, 1, 3, 0, 300, 0, false))
                                    .own("gj", moveDef(90, 7, 3, 0, 300, 0, false))
                                    .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3",
                                           "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// The record of every shot the first body fires; only the vertical speed differs.
api::FireOpts shot(double y) { return {.x = {.start = 15, .hit = 3}, .y = y, .hold = 2, .hits = 3}; }

// The super's barrage: 27 shots of "bao2", each standing on the body on the frame that fires it only. Six
// irregular shots, then one every third frame from 1009 to 1069 with the vertical speeds 0, 12, 0, -12 in
// turn.
Part barrage() {
  std::vector<std::pair<int, double>> shots = {{992, 0}, {995, 12}, {997, -12}, {1001, 13}, {1004, -22}, {1007, 12}};
  constexpr std::array<double, 4> cycle = {0, 12, 0, -12};
  for (int i = 0; i < 21; ++i) shots.emplace_back(1009 + 3 * i, cycle[i % 4]);
  std::vector<Part> parts;
  for (const auto& [frame, y] : shots) {
    parts.push_back(at(frame, mc::fire("bao2", shot(y))));
    parts.push_back(clip("bao2", frame, frame, carrier(60, {{"bao2", 1, 60}})));
  }
  return group(std::move(parts));
}

// shizi_gif_28: flies at 13 along its facing and watches its hit area "shizi"; touching the opponent plays
// "hit", where it slows to 3 and bursts with "gj" and "bao" before it runs out and the engine drops it.
// Until it touches, frame 79 sends it back to "strat" (so spelled), and the flight goes on.
//
//   frames 1-79   flight: label "strat" on 1; 2 sets the speed and the watch; shizi on 2-79; 79 loops
//   frames 80-100 hit: label "hit" on 80, which slows it; gj on 82-88, bao on 90-96
Maker projectile() {
  return attacker(Reel(100)
                      .span(1, 79, "strat", "flight",
                            {
                                at(1, empty()),
                                at(2, onAttacker([](api::AttackerCtrler& a) {
                                     a.move(13, 0);
                                     a.setHitTarget("shizi", "hit");
                                   })),
                                at(79, onAttacker([](api::AttackerCtrler& a) { a.gotoAndPlay("strat"); })),
                                area("shizi", 2, 79),
                            })
                      .span(80, 100, "hit", "hit, which slows it",
                            {
                                at(80, onAttacker([](api::AttackerCtrler& a) { a.move(3, 0); })),
                                area("gj", 82, 88),
                                area("bao", 90, 96),
                            }))
      .asClass("shizi_gif_28");
}

// The first body. Scripts name "走", "跳招", "砍2", "砍3", "砍4" and "招32"; the rest are the engine's
// ("站立", the slot defaults, "跑", "跳", the hurt labels) or name their spans. Every figure starts 25 (an:
// 10) ahead of the fighter, at its level, never pulled down. Figures and shots stand on the body on the frame
// that starts them only, so that none of them strikes as a part of the body itself. Nothing of this movie
// plays the air attack "跳砍": this body has no such span.
Body firstBody() {
  return Body("Tobrask全动作_1", 1636)
      .span(1, 1, "站立", "standing")
      .span(2, 24, "走", "walk cycle", {at(14, fx::walk()), at(22, fx::walk()), at(24, mc::loop("走"))})
      .span(25, 49, "跑", "dash",
            {
                at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0),
                   fx::dash()),
                at(44, mc::dashStop()),
                at(49, mc::idle()),
            })
      .span(50, 79, "被打", "plain hurt reaction", {at(79, mc::idle())})
      .span(80, 96, "跳", "jump",
            {
                at(85, mc::setAirMove(false)),
                at(92, mc::setSkillAIR("跳招"), mc::endAct()),
                at(96, mc::idle()),
            })
      .span(97, 130, "跳招", "air skill", {at(101, mc::isApplyG(false)), at(130, mc::idle()), area("tkatm", 104, 115)})
      .span(131, 143, "砍1", "chain step 1",
            {
                at(133, mc::movePercent(0.25, 0)),
                at(137, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(143, mc::idle()),
                area("k1atm", 134, 137),
            })
      .span(144, 166, "砍2", "chain step 2",
            {
                at(149, empty()),
                at(151, mc::movePercent(0.5, 0)),
                at(157, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2()),
                at(158, mc::stopMove()),
                at(166, mc::idle()),
                area("lianda", 150, 156),
            })
      .span(167, 195, "砍3", "chain step 3",
            {
                at(172, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(181, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4")),
                at(188, mc::endAct()),
                at(195, mc::idle()),
                area("k3atm", 173, 180),
            })
      .span(196, 220, "砍4", "chain step 4",
            {
                at(199, mc::movePercent(1, 0)),
                at(207, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::stopMove()),
                at(215, mc::endAct()),
                at(220, mc::idle()),
                area("k4atm", 200, 207),
            })
      .span(221, 265, "砍技1", "skill 1, the figure da (lianda1)",
            {
                at(225, mc::addQi(10)),
                at(226, mc::addAttacker("da", fromBody(25))),
                at(265, mc::idle()),
                clip("da", 226, 226, carrier(40, {{"lianda1", 5, 20}})),
            })
      .span(266, 331, "砍技2", "skill 2, the projectile sd",
            {
                at(298, mc::addAttacker("sd", fromBody(25))),
                at(331, mc::idle()),
                clip("sd", 298, 298, projectile()),
            })
      .span(332, 429, "招1", "the shot zh1atm, then a window into 招2 and 必杀",
            {
                at(405, mc::addQi(5)),
                at(411, mc::fire("zh1atm", shot(0))),
                at(414, mc::setZhao2(), mc::setBisha()),
                at(423, mc::endAct()),
                at(429, mc::idle()),
                clip("zh1atm", 411, 411, carrier(60, {{"zh1atm", 1, 60}})),
            })
      .span(430, 472, "招12", "the figure an (shao)",
            {
                at(434, mc::addQi(10)),
                at(435, mc::addAttacker("an", fromBody(10))),
                at(472, mc::idle()),
                clip("an", 435, 435, carrier(37, {{"shao", 5, 20}})),
            })
      .span(473, 582, "招13", "white flash",
            {
                at(493, fx::shine(kWhite)),
                at(495, mc::addQi(5)),
                at(582, mc::idle()),
                area("sh1atm", 494, 498),
                area("dao", 505, 512),
            })
      .span(583, 604, "招2", "qi move", {at(585, mc::addQi(10)), at(604, mc::idle())})
      .span(605, 668, "招3", "qi move", {at(615, mc::addQi(20)), at(668, mc::idle())})
      // The check clip pd covers the watch's frames; a miss ends in standing.
      .span(669, 693, "必杀", "grab attempt: pd touching the opponent plays \"招32\"",
            {
                at(688, mc::setHitTarget("pd", "招32")),
                at(693, mc::idle()),
                clip("pd", 680, 693, box(kHitAreaBox)),
            })
      // The pin point sh1 stands ahead of the fighter, clear of the distance at which the engine pushes two
      // fighters apart.
      .span(694, 748, "招32", "grab pin at sh1, once",
            {
                at(694, mc::moveTarget({.followmc = "sh1", .speed = 0})),
                at(748, mc::idle()),
                area("sh12atm", 705, 712),
                clip("sh1", 694, 748, box({}), {.x = 60}),
            })
      .span(749, 891, "上必杀", "presentation without a face, the figure juf (shang)",
            {
                at(787, fx::bisha(false)),
                at(817, fx::endBisha()),
                at(823, mc::addAttacker("juf", fromBody(25))),
                at(891, mc::idle()),
                clip("juf", 823, 823, carrier(60, {{"shang", 10, 40}})),
            })
      .span(892, 1081, "超必杀", "super presentation without a face, the barrage of bao2, bao",
            {
                at(911, fx::bisha(true)),
                at(988, fx::endBisha()),
                barrage(),
                at(1081, mc::idle()),
                area("bao", 1072, 1080),
            })
      .span(1082, 1184, "招21", "short advance (nothing here arms it)",
            {at(1179, mc::movePercent(0.5, 0)), at(1184, mc::idle())})
      .span(1185, 1204, "防御", "guard", {at(1204, mc::idle())})
      .span(1205, 1370, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(1235, "击飞_落"),
                label(1260, "击飞_弹"),
                label(1280, "击飞_倒"),
                label(1320, "击飞_起"),
                label(1340, "起身"),
                at(1370, mc::idle()),
            })
      .span(1371, 1455, "胜利", "end pose", {at(1455, mc::stop())})
      .span(1456, 1483, "胜利2", "end pose", {at(1483, mc::stop())})
      // The presentation and the shake run on into the second body.
      .span(1484, 1636, "变身", "the transformation passage to the second form",
            {
                transformation({.first = 1484,
                                .face = "Tobrask3",
                                .cutIn = 1499,
                                .shakeAt = 1521,
                                .shine = kYellow,
                                .switchAt = 1636}),
            });
}

// ---- later forms ---------------------------------------------------------------------------------------

// The hit areas of the second and third bodies that are not shared: the names of their own form sets, by
// the span they lie in. Each span lists them after its shared ones.
struct OwnAreas {
  std::vector<Part> skill2 = {}, zhao1 = {}, zhao3 = {}, bisha = {}, superBisha = {};
};

// The layout that the second and third bodies share, with each body's own hit areas. The entrance ends the
// shake and the presentation that the passage of the body before began.
Body laterBody(std::string className, int frames, OwnAreas own) {
  return Body(std::move(className), frames)
      .span(1, 1, "站立", "standing")
      .span(2, 24, "走", "walk cycle", {at(14, fx::walk()), at(22, fx::walk()), at(24, mc::loop("走"))})
      .span(25, 44, "跑", "dash with the super windows",
            {
                at(30, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::dash()),
                at(40, mc::dashStop()),
                at(44, mc::idle()),
            })
      .span(45, 64, "被打", "plain hurt reaction", {at(64, mc::idle())})
      .span(65, 84, "跳", "jump", {at(70, mc::setAirMove(true)), at(78, mc::setSkillAIR("跳招")), at(84, mc::idle())})
      .span(85, 100, "跳招", "air skill", {at(88, mc::isApplyG(false)), at(100, mc::idle()), area("tzatm", 90, 98)})
      .span(101, 114, "跳砍", "air attack", {at(114, mc::idle()), area("tkatm", 104, 110)})
      .span(115, 130, "砍1", "chain step 1",
            {
                at(120, mc::movePercent(0.3, 0)),
                at(124, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(130, mc::idle()),
                area("k1atm", 121, 124),
            })
      .span(131, 148, "砍2", "chain step 2",
            {
                at(136, mc::movePercent(0.5, 0)),
                at(141, mc::setAttack("砍3"), mc::setSkill1(), mc::setBisha(), mc::stopMove()),
                at(148, mc::idle()),
                area("k2atm", 137, 141),
            })
      .span(149, 170, "砍3", "chain step 3",
            {
                at(154, mc::movePercent(1, 0), mc::dampingPercent(0.1, 0)),
                at(162, mc::setBishaUP(), mc::setBishaSUPER(), mc::setZhao2()),
                at(165, mc::endAct()),
                at(170, mc::idle()),
                area("k3atm", 155, 162),
            })
      .span(171, 195, "砍技1", "qi move", {at(175, mc::addQi(10)), at(195, mc::idle()), area("kj1atm", 178, 186)})
      .span(196, 225, "砍技2", "qi move", {at(200, mc::addQi(10)), at(225, mc::idle()), group(own.skill2)})
      .span(226, 250, "招1", "qi move",
            {at(230, mc::addQi(10)), at(250, mc::idle()), area("zh1atm", 233, 237), group(own.zhao1)})
      .span(251, 275, "招2", "qi move", {at(255, mc::addQi(10)), at(275, mc::idle()), area("zh2atm", 258, 265)})
      .span(276, 300, "招3", "qi move",
            {at(280, mc::addQi(20)), at(300, mc::idle()), area("zh3atm", 283, 287), group(own.zhao3)})
      .span(301, 330, "抓1", "grab", {at(330, mc::idle()), area("sh1atm", 305, 309), area("sh12atm", 315, 321)})
      .span(331, 360, "抓2", "grab", {at(360, mc::idle()), area("sh2atm", 335, 339), area("sh22atm", 345, 351)})
      .span(361, 420, "必杀", "special",
            {
                at(365, fx::bisha(false, "Tobrask1")),
                at(380, fx::endBisha()),
                at(420, mc::idle()),
                area("bs1atm", 400, 408),
                group(own.bisha),
            })
      .span(421, 480, "上必杀", "upper special",
            {
                at(425, fx::bisha(false, "Tobrask2")),
                at(440, fx::endBisha()),
                at(480, mc::idle()),
                area("sbsatm", 445, 455),
            })
      .span(481, 580, "超必杀", "super",
            {
                at(485, fx::bisha(true, "Tobrask4")),
                at(520, fx::endBisha()),
                at(580, mc::idle()),
                area("cbsatm", 565, 575),
                group(own.superBisha),
            })
      .span(581, 600, "防御", "guard", {at(600, mc::idle())})
      .span(601, 660, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(611, "击飞_落"),
                label(619, "击飞_弹"),
                label(625, "击飞_倒"),
                label(635, "击飞_起"),
                label(641, "起身"),
                at(660, mc::idle()),
            })
      .span(661, 710, "出场", "the form entrance passage",
            {entrance({.first = 661, .endShakeAt = {690}, .endCutInAt = 700, .idleAt = 710})})
      .span(711, 750, "胜利", "end pose", {at(750, mc::stop())})
      .span(751, 780, "胜利2", "end pose", {at(780, mc::stop())});
}

// The second body: the shared layout, then the passage on to the third form, timed as the first body's.
Body secondBody() {
  Body b = laterBody("zolbet全动作_2", 933,
                     {
                         .skill2 = {area("kj2atm", 203, 207), area("kj21atm", 212, 218)},
                         .zhao1 = {area("zh11atm", 240, 245)},
                         .bisha = {area("bs2atm", 385, 392)},
                     });
  b.span(781, 933, "变身", "the transformation passage to the third form",
         {
             transformation(
                 {.first = 781, .face = "Tobrask3", .cutIn = 796, .shakeAt = 818, .shine = kYellow, .switchAt = 933}),
         });
  return b;
}

// The third body: the shared layout; the third form is the last.
Body thirdBody() {
  return laterBody("zolbet全动作_3", 780,
                   {
                       .skill2 = {area("kj2atm", 203, 210)},
                       .zhao3 = {area("zh32atm", 288, 292), area("zh33atm", 293, 297)},
                       .bisha = {area("bsatm", 385, 392)},
                       .superBisha = {area("cbs2atm", 525, 540), area("cbs3atm", 545, 560)},
                   });
}

}  // namespace

// The first form on root frame 2 with its own table, the two standard sets on root frames 3 and 4.
Movie movie() {
  return Movie("zolbet")
      .standardSymbols()
      .form(2, standardSetup(firstFormMoves(), {.speed = 8, .jumpPower = 15, .heavy = 3}), firstBody())
      .form(kSecondFormFrame, standardSecondFormSet(), secondBody())
      .form(kThirdFormFrame, standardThirdFormSet(), thirdBody());
}

}  // namespace zolbet

FC_FIGHTER(zolbet::movie)
