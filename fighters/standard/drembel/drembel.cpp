// The Drembel fighter: three forms on the template root.
//
//   root frame 2  first form   38 moves of its own table    body Tobrask全动作_1
//   root frame 3  second form  the standard second-form set  body TobraskOskrel全动作_47
//   root frame 4  third form   the standard third-form set   body Wembit全动作_58
//
// Every form registers the four standard portraits and snd_hurt1, so the face "Tobrask4" that the second
// body's transformation passage shows exists before and after the switch. The only switch of the movie's
// own is that passage (second form to third form); nothing leads into the second form, and neither the
// first nor the third body asks for another form.
#include "routines/kit/movie_kit.hpp"

namespace drembel {

namespace {

using namespace routines;

// ---- first form ----------------------------------------------------------------------------------------

// The standard move core, whole, with ten rows of the form's own between its rows. The form has no "k4",
// and its "zh1" is its own, not the core's.
const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .core({"tk", "tz", "k1", "k2", "k3"})
                                    .own("da", moveDef(40, 2, 2, 0, 600, 0, false))
                                    .own("捶", moveDef(50, 3, 5, 0, 500, 1, false))
                                    .core({"kj1"})
                                    .own("子弹", moveDef(50, 3, 2, 0, 300, 1, false))
                                    .own("连打", moveDef(10, 2, 1, 0, 300, 0, false))
                                    .own("僵直", moveDef(10, 2, 1, 0, 900, 0, false))
                                    .own("反捶", moveDef(50, 3, -5, 0, 500, 1, false))
                                    .own("Pravell神拳", moveDef(40, 2, -2, 0, 300, 0, false))
                                    .own("连踢", moveDef(10, 2, 0, 0, 300, 0, false))
                                    .own("跳k", moveDef(10, 2, 1, 1, 300, 0, false))
                                    .core({"kj2", "kj22", "kj23", "kj24", "kj25"})
                                    .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                    .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3",
                                           "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// 下j_14: the rapid-hit figure of the first form's "下j". On its frames 34 and 45 it gives the opponent a
// white afterimage trail through the opponent's own effect controller; nothing ends that trail.
Maker rapidHitFigure() {
  display::Script whiteTrailOnOpponent = onAttacker([](api::AttackerCtrler& a) {
    std::shared_ptr<api::FighterCtrler> owner = a.owner_fighter_ctrler();
    if (!owner) display::missing("the owner's fighter controller");
    std::shared_ptr<display::Clip> target = owner->target();
    if (!target) display::missing("the opponent's root clip");
    target->get(api::member::effect_ctrler).need<api::EffectCtrler>(api::member::effect_ctrler).shadow(255, 255, 255);
  });
  return attacker(Reel(50).span(1, 50, "", "the rapid hits and the opponent's trail",
                                {
                                    area("连打", 5, 45),
                                    at(1, empty()),
                                    at(34, whiteTrailOnOpponent),
                                    at(45, whiteTrailOnOpponent),
                                }))
      .asClass("下j_14");
}

// The first body. Up to frame 79 the standard layout, but the dash starts no trail. Scripts name "走", "砍2"
// to "砍4", "反击" and "bisha"; the rest are the engine's ("站立", the slot defaults, "跑", "跳", the hurt
// labels) or name their spans. The figures run as attacker clips, standing on the body from the frame that
// starts them to the end of their span; the bullet stands on the frame that fires it only. kj21atm has no
// first-form definition; the engine decides what such an area does.
Body firstBody() {
  return Body("Tobrask全动作_1", 1660)
      .span(1, 1, "站立", "standing")
      .span(2, 24, "走", "walk cycle", {at(14, fx::walk()), at(22, fx::walk()), at(24, mc::loop("走"))})
      .span(25, 49, "跑", "dash",
            {
                at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::dash()),
                at(44, mc::dashStop()),
                at(49, mc::idle()),
            })
      .span(50, 79, "被打", "plain hurt reaction", {at(79, mc::idle())})
      .span(80, 107, "跳", "jump, with the kick figure 跳k",
            {
                at(101, mc::addAttacker("跳k", fromBody(15, 15))),
                at(107, mc::idle()),
                clip("跳k", 101, 107, carrier(20, {{"跳k", 3, 10}})),
            })
      .span(108, 140, "砍1", "chain step 1",
            {
                at(130, mc::movePercent(0.25, 0)),
                at(134, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(140, mc::idle()),
                area("k1atm", 125, 133),
            })
      .span(141, 163, "砍2", "chain step 2",
            {
                at(146, empty()),
                at(148, mc::movePercent(0.5, 0)),
                at(154, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2()),
                at(155, mc::stopMove()),
                at(163, mc::idle()),
                area("捶", 148, 153),
            })
      .span(164, 192, "砍3", "chain step 3",
            {
                at(169, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(178, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4")),
                at(185, mc::endAct()),
                at(192, mc::idle()),
                area("k3atm", 170, 177),
            })
      // k4 stands far off the fighter's level: 1000 above it.
      .span(193, 242, "砍4", "chain step 4, the far-off figure k4",
            {
                at(194, mc::addAttacker("k4", fromBody(25, -1000))),
                at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(242, mc::idle()),
                area("连踢", 210, 220),
                clip("k4", 194, 242, plain(40)),
            })
      .span(243, 284, "砍技1", "skill 1, the rapid-hit figure 下j",
            {
                at(246, mc::addAttacker("下j", fromBody(25, 0))),
                at(247, mc::addQi(10)),
                at(284, mc::idle()),
                clip("下j", 246, 284, rapidHitFigure()),
            })
      .span(285, 372, "砍技2", "skill 2, the figure 打",
            {
                at(315, mc::addAttacker("打", fromBody(15, 0))),
                at(372, mc::idle()),
                area("kj2atm", 320, 326),
                area("kj21atm", 330, 340),
                clip("打", 315, 372, carrier(60, {{"da", 10, 20}})),
            })
      .span(373, 415, "招1", "advancing special",
            {
                at(374, mc::addQi(10)),
                at(378, mc::movePercent(1, 0)),
                at(384, mc::dampingPercent(0.05, 0)),
                at(401, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(409, mc::endAct()),
                at(415, mc::idle()),
                area("僵直", 385, 392),
            })
      // The qi first, then the clip, in one script; the bullet hits up to five times.
      .span(416, 462, "招12", "shot: the clip 射击 and the five-hit bullet 子弹",
            {
                at(426, mc::addQi(5), mc::addAttacker("射击", fromBody(35, 0))),
                at(443, mc::fire("子弹", {.x = {.start = 20, .hit = 5}, .y = 0, .hold = 2, .hits = 5, .hp = 200})),
                at(462, mc::idle()),
                clip("射击", 426, 462, plain(20)),
                clip("子弹", 443, 443, carrier(60, {{"子弹", 1, 60}})),
            })
      .span(463, 482, "招13", "counter stance, arms \"反击\" once",
            {
                at(467, mc::setHurtAction("反击")),
                at(482, mc::idle()),
            })
      .span(483, 508, "反击", "counter: the kick 踢 at the opponent",
            {
                at(483, mc::addAttacker("踢", atOpponent(15, -25))),
                at(508, mc::idle()),
                clip("踢", 483, 508, carrier(30, {{"反捶", 5, 12}})),
            })
      .span(509, 548, "招14", "rush with the figure 冲",
            {
                at(527, mc::addAttacker("冲", fromBody(15, 0))),
                at(548, mc::idle()),
                area("sh1atm", 515, 520),
                area("sh12atm", 535, 541),
                clip("冲", 527, 548, carrier(30, {{"zh1", 3, 12}})),
            })
      .span(549, 577, "招2", "qi move", {at(558, mc::addQi(10)), at(577, mc::idle()), area("sh2atm", 560, 566)})
      .span(578, 641, "招3", "qi move, the figure Drembel at the opponent's x",
            {
                at(588, mc::addQi(20)),
                at(592, mc::addAttacker("Drembel", atOpponentX(15, 0))),
                at(641, mc::idle()),
                area("连打", 600, 615),
                clip("Drembel", 592, 641, carrier(50, {{"Pravell神拳", 10, 20}})),
            })
      // Frame 668 names ULBR, which the body does not hold: the engine adds nothing.
      .span(642, 742, "必杀", "healing special",
            {
                at(649, fx::bisha(true, "Tobrask2")),
                at(668, mc::addAttacker("ULBR", fromBody(15, 0))),
                at(691, fc::addHp(200)),
                at(739, fx::endBisha()),
                at(742, mc::idle()),
            })
      .span(743, 863, "上必杀", "the figure Nappu at the opponent",
            {
                at(754, fx::bisha(true, "Tobrask2")),
                at(785, mc::addAttacker("Nappu", atOpponent(15, -25)), fx::endBisha()),
                at(863, mc::idle()),
                clip("Nappu", 785, 863, carrier(80, {{"bs", 20, 40}})),
            })
      // Arms "bisha" once, on frame 878. The trail begun at 1035 is never ended by this movie.
      .span(864, 1338, "超必杀", "super, arms \"bisha\"",
            {
                at(878, mc::setHurtAction("bisha")),
                at(909, mc::move(-2, 0), fx::shadow(0, 123, 14)),
                at(943, mc::stopMove(), fx::bisha(true, "Tobrask2"), fx::endShadow()),
                at(1035, fx::endBisha(), fx::shadow(177, 128, 255)),
                at(1178, fx::bisha(true, "Tobrask2")),
                at(1209, fx::endBisha()),
                at(1338, mc::idle()),
            })
      .span(1339, 1424, "bisha", "the super's counter follow-up",
            {
                at(1423, mc::movePercent(0.5, 0)),
                at(1424, mc::idle()),
            })
      .span(1425, 1439, "防御", "guard", {at(1439, mc::idle())})
      .span(1440, 1520, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(1460, "击飞_落"),
                label(1470, "击飞_弹"),
                label(1478, "击飞_倒"),
                label(1490, "击飞_起"),
                label(1498, "起身"),
                at(1520, mc::idle()),
            })
      .span(1521, 1593, "胜利", "end pose", {at(1593, mc::stop())})
      // The last end pose neither stops nor idles.
      .span(1594, 1660, "胜利2", "end pose", {at(1655, mc::move(1, 0)), at(1660, mc::stopMove())});
}

// ---- second form ---------------------------------------------------------------------------------------

// The second body: one <name>atm hit area for each of the 20 names of the second-form set. Scripts name
// "走", "砍2" to "砍4", "跳招", "跳招loop" and "落地". The body ends in the form entrance passage, two end
// poses and the transformation passage to the third form.
Body secondBody() {
  return Body("TobraskOskrel全动作_47", 1141)
      .span(1, 1, "站立", "standing")
      .span(2, 26, "走", "walk cycle", {at(18, fx::walk()), at(22, fx::walk()), at(26, mc::loop("走"))})
      .span(27, 50, "跑", "dash, with a red trail",
            {
                at(38, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0),
                   fx::dash()),
                at(46, mc::dashStop()),
                at(50, mc::idle()),
            })
      .span(51, 81, "被打", "the hurt labels, then the dive's landing 落地",
            {
                label(55, "击飞"),
                label(59, "击飞_落"),
                label(63, "击飞_弹"),
                label(67, "击飞_倒"),
                label(71, "击飞_起"),
                label(75, "起身"),
                label(78, "落地"),
                at(81, mc::idle()),
            })
      .span(82, 101, "跳", "jump",
            {
                at(90, mc::setAirMove(true)),
                at(97, mc::setSkillAIR("跳招")),
                at(101, mc::idle()),
                area("tkatm", 93, 99),
            })
      // The dive repeats from after its set-up on 112 until it lands on "落地".
      .span(102, 125, "跳招", "diving jump move",
            {
                label(113, "跳招loop"),
                at(106, mc::move(-2, -2)),
                at(112, mc::movePercent(2, 1), mc::setTouchFloor("落地", true), fx::shadow(255, 0, 0)),
                at(125, mc::loop("跳招loop")),
                area("tzatm", 113, 125),
            })
      .span(126, 146, "砍1", "chain step 1",
            {
                at(134, mc::movePercent(0.3, 0), mc::dampingPercent(0.03, 0)),
                at(138, mc::setAttack("砍2"), mc::setBisha()),
                at(146, mc::idle()),
                area("k1atm", 134, 140),
            })
      .span(147, 169, "砍2", "chain step 2",
            {
                at(154, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                at(159, mc::setAttack("砍3"), mc::setBisha()),
                at(167, mc::endAct()),
                at(169, mc::idle()),
                area("k2atm", 154, 160),
            })
      .span(170, 198, "砍3", "chain step 3",
            {
                at(175, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(181, mc::setAttack("砍4"), mc::setBishaSUPER(), mc::setSkill1(), mc::setSkill2(), mc::setZhao2()),
                at(191, mc::endAct()),
                at(198, mc::idle()),
                area("k3atm", 176, 184),
            })
      .span(199, 220, "砍4", "chain step 4",
            {
                at(202, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                at(210, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(220, mc::idle()),
                area("kj1atm", 203, 209),
            })
      .span(221, 242, "砍技1", "skill 1",
            {
                at(225, mc::addQi(10)),
                at(229, mc::movePercent(1.5, 0)),
                at(235, mc::dampingPercent(0.1, 0)),
                at(242, mc::idle()),
                area("kj2atm", 229, 233),
                area("kj21atm", 234, 240),
            })
      .span(243, 299, "砍技2", "skill 2",
            {
                at(255, mc::addQi(10)),
                at(263, fx::shine(16257056)),
                at(279, mc::movePercent(1.5, 0), mc::dampingPercent(0.15, 0)),
                at(286, mc::endAct()),
                at(299, mc::idle()),
                area("zh1atm", 263, 270),
                area("zh11atm", 279, 286),
            })
      .span(300, 335, "招1", "special, re-opens \"砍1\"",
            {
                at(312, mc::addQi(5)),
                at(315, fx::shine(16257056)),
                at(324, mc::setAttack("砍1")),
                at(331, mc::endAct()),
                at(335, mc::idle()),
                area("zh2atm", 315, 322),
            })
      .span(336, 359, "招12", "special",
            {
                at(340, mc::addQi(10)),
                at(346, fx::shine(16257056)),
                at(353, mc::endAct()),
                at(359, mc::idle()),
                area("sh1atm", 340, 344),
                area("sh12atm", 346, 352),
            })
      .span(360, 405, "招13", "special",
            {
                at(377, mc::addQi(5)),
                at(385, fx::shine(15652400)),
                at(405, mc::idle()),
                area("sh2atm", 377, 381),
                area("sh22atm", 385, 392),
            })
      .span(406, 426, "招2", "qi move", {at(412, mc::addQi(10)), at(426, mc::idle()), area("zh3atm", 412, 418)})
      .span(427, 455, "招3", "qi move", {at(437, mc::addQi(20)), at(455, mc::idle())})
      .span(456, 556, "必杀", "special",
            {
                at(469, fx::bisha(false, "Tobrask3")),
                at(491, fx::endBisha()),
                at(496, mc::movePercent(2, 0)),
                at(501, mc::movePercent(0.5, 0)),
                at(531, fx::shine(39160)),
                at(537, mc::dampingPercent(0.05, 0), fx::shine()),
                at(542, mc::endAct()),
                at(556, mc::idle()),
                area("bs1atm", 496, 500),
                area("bs2atm", 531, 540),
            })
      .span(557, 612, "上必杀", "upper special",
            {
                at(566, fx::bisha(false, "Tobrask4")),
                at(582, fx::endBisha()),
                at(586, fx::shake(0, 5)),
                at(591, fx::shine()),
                at(592, fx::shine(6291480)),
                at(603, mc::endAct()),
                at(612, mc::idle()),
                area("sbsatm", 586, 592),
            })
      .span(613, 734, "超必杀", "super",
            {
                at(631, fx::bisha(true, "Tobrask4")),
                at(635, fx::shine()),
                at(679, fx::endBisha()),
                at(683, fx::shine()),
                at(684, fx::shine(6621708)),
                at(720, mc::endAct()),
                at(734, mc::idle()),
                area("cbsatm", 684, 700),
            })
      .span(735, 824, "招21", "a short advance", {at(820, mc::movePercent(0.5, 0)), at(824, mc::idle())})
      // The second endShake finds no shake running.
      .span(
          825, 990, "出场", "the form entrance passage",
          {
              entrance({.first = 825, .startShakeAt = 875, .endShakeAt = {929, 974}, .endCutInAt = 980, .idleAt = 990}),
          })
      .span(991, 1031, "胜利", "end pose", {at(1031, mc::stop())})
      .span(1032, 1059, "胜利2", "end pose", {at(1059, mc::stop())})
      .span(1060, 1141, "变身", "the transformation passage to the third form",
            {
                transformation({.first = 1060, .face = "Tobrask4", .cutIn = 1069, .shakeAt = 1091, .switchAt = 1141}),
            });
}

// ---- third form ----------------------------------------------------------------------------------------

// The third form's projectiles: a speed ramp along the facing, one hit each.
api::FireOpts slowingShot(double start, double add, double min) {
  return {.x = {.start = start, .add = add, .min = min}, .y = 0, .hold = 60, .hits = 1};
}

// A projectile of the third form: the hit area leaves the body as a clip that carries a hit area of the
// same name. It stands on the body on the frames that fire it only.
Part shot(const char* name, int frame, int frames) {
  return clip(name, frame, frame, carrier(frames, {{name, 1, frames}}));
}

// Six shots, 6 frames apart: five from bsatm, the sixth from bs1atm; the fighter recoils at each.
Part sixShots() {
  std::vector<Part> parts;
  for (int f = 577; f <= 607; f += 6)
    parts.push_back(at(f, mc::movePercent(-0.5, 0), mc::dampingPercent(0.1, 0), fx::shine(6621708),
                       mc::fire(f < 607 ? "bsatm" : "bs1atm", slowingShot(30, -1, 15))));
  for (int f = 577; f <= 607; f += 6) parts.push_back(shot(f < 607 ? "bsatm" : "bs1atm", f, 60));
  return group(std::move(parts));
}

// The third body. Scripts name "走", "砍2" to "砍4", "跳招", "跳招loop" and "落地". The hit areas zh1atm,
// bsatm and bs1atm also leave the body as projectiles.
Body thirdBody() {
  return Body("Wembit全动作_58", 1112)
      .span(1, 1, "站立", "standing")
      .span(2, 26, "走", "walk cycle", {at(18, fx::walk()), at(24, fx::walk()), at(26, mc::loop("走"))})
      .span(27, 43, "跑", "dash, with a trail",
            {
                at(33, mc::dash(3), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255), fx::dash()),
                at(40, fx::endShadow()),
                at(41, mc::dashStop()),
                at(43, mc::idle()),
            })
      .span(44, 80, "被打", "the hurt labels, then the dive's landing 落地",
            {
                label(49, "击飞"),
                label(54, "击飞_落"),
                label(59, "击飞_弹"),
                label(64, "击飞_倒"),
                label(69, "击飞_起"),
                label(73, "起身"),
                label(77, "落地"),
                at(80, mc::idle()),
            })
      .span(81, 101, "跳", "jump",
            {
                at(90, mc::setAirMove(true)),
                at(97, mc::setSkillAIR("跳招")),
                at(101, mc::idle()),
                area("tkatm", 92, 99),
            })
      .span(102, 121, "跳招", "diving jump move, repeats from 跳招loop until it lands",
            {
                label(111, "跳招loop"),
                at(106, mc::move(0, -12), fx::shadow(255, 0, 0)),
                at(110, mc::movePercent(2, 1), mc::setTouchFloor("落地", true)),
                at(121, mc::loop("跳招loop")),
                area("tzatm", 111, 121),
            })
      .span(122, 144, "砍1", "chain step 1",
            {
                at(132, mc::movePercent(0.3, 0), mc::dampingPercent(0.03, 0)),
                at(136, mc::setAttack("砍2"), mc::setBisha(), mc::setZhao1()),
                at(144, mc::idle()),
                area("k1atm", 132, 137),
            })
      .span(145, 167, "砍2", "chain step 2",
            {
                at(152, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                at(161, mc::setAttack("砍3"), mc::setBisha(), mc::setZhao1()),
                at(164, mc::endAct()),
                at(167, mc::idle()),
                area("k2atm", 152, 158),
            })
      .span(168, 192, "砍3", "chain step 3",
            {
                at(173, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0)),
                at(179, mc::setBishaSUPER(), mc::setSkill1(), mc::setSkill2(), mc::setZhao2(), mc::setAttack("砍4")),
                at(185, mc::endAct()),
                at(192, mc::idle()),
                area("kj1atm", 173, 179),
            })
      .span(193, 234, "砍4", "chain step 4, the hand shou at the opponent's x",
            {
                at(200, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                at(208, mc::addAttacker("shou", atOpponentX())),
                at(222, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(229, mc::endAct()),
                at(234, mc::idle()),
                area("kj2atm", 200, 206),
                clip("shou", 208, 234, plain(30)),
            })
      .span(235, 272, "砍技1", "skill 1",
            {
                at(241, mc::addQi(10)),
                at(247, fx::shake(0, 3)),
                at(261, mc::endAct()),
                at(272, mc::idle()),
                area("zh2atm", 247, 253),
            })
      // Back off, then from 150 behind the opponent's position rush in at slow motion.
      .span(273, 345, "砍技2", "rush",
            {
                at(311, mc::addQi(10)),
                at(312, mc::movePercent(-3, 0), fx::dash(), fx::shadow()),
                at(318, mc::stopMove()),
                at(324, fc::moveToTarget(-150, 0, true)),
                at(325, mc::movePercent(3, 0), fx::slowDown(0.5)),
                at(333, mc::dampingPercent(0.2, 0), fx::endShadow()),
                at(338, mc::endAct()),
                at(345, mc::idle()),
                area("zh3atm", 325, 329),
                area("zh32atm", 330, 333),
                area("zh33atm", 334, 338),
            })
      // 35, 0.5 less each frame, never below 10.
      .span(346, 401, "招1", "decelerating shot",
            {
                at(385, mc::addQi(10)),
                at(389, mc::fire("zh1atm", slowingShot(35, -0.5, 10))),
                at(401, mc::idle()),
                shot("zh1atm", 389, 120),
            })
      .span(402, 426, "招12", "special",
            {
                at(404, mc::addQi(10)),
                at(410, fx::shine(16257056)),
                at(421, mc::endAct(), mc::setDash()),
                at(426, mc::idle()),
                area("sh1atm", 404, 408),
                area("sh12atm", 410, 415),
            })
      // The zhao2 and dash window: opened on 460, closed again with null on 466.
      .span(427, 481, "招13", "the six-frame window",
            {
                at(441, mc::addQi(10)),
                at(460, mc::setZhao2(), mc::setDash()),
                at(466, mc::setZhao2(nullptr), mc::setDash(nullptr)),
                at(475, mc::endAct()),
                at(481, mc::idle()),
                area("sh22atm", 441, 447),
            })
      .span(482, 502, "招2", "qi move", {at(489, mc::addQi(10)), at(502, mc::idle())})
      .span(503, 530, "招3", "qi move", {at(512, mc::addQi(20)), at(530, mc::idle())})
      .span(531, 636, "必杀", "six shots",
            {
                at(550, fx::bisha(false, "Tobrask4")),
                at(576, fx::endBisha()),
                sixShots(),
                at(620, mc::endAct()),
                at(636, mc::idle()),
            })
      .span(637, 718, "上必杀", "upper special",
            {
                at(667, fx::bisha(false, "Tobrask4")),
                at(688, fx::endBisha(), fx::shake(0, 5)),
                at(693, fx::shine()),
                at(694, fx::shine(6291480)),
                at(708, mc::endAct()),
                at(718, mc::idle()),
                area("sbsatm", 688, 694),
            })
      .span(719, 847, "超必杀", "super",
            {
                at(733, fx::bisha(false, "Tobrask4")),
                at(801, fx::endBisha()),
                at(805, fx::shine()),
                at(806, fx::shine(6621708)),
                at(832, mc::endAct()),
                at(847, mc::idle()),
                area("cbs2atm", 801, 810),
                area("cbs3atm", 811, 820),
            })
      .span(848, 941, "招21", "a short advance", {at(934, mc::movePercent(0.5, 0)), at(941, mc::idle())})
      .span(942, 956, "防御", "guard", {at(956, mc::idle())})
      .span(957, 1043, "出场", "the form entrance passage",
            {
                entrance({.first = 957, .startShakeAt = 971, .endShakeAt = {1025}, .endCutInAt = 1033, .idleAt = 1043}),
            })
      .span(1044, 1084, "胜利", "end pose", {at(1084, mc::stop())})
      .span(1085, 1112, "胜利2", "end pose", {at(1112, mc::stop())});
}

}  // namespace

// The first form on root frame 2 with its own table, the two standard sets on root frames 3 and 4.
Movie movie() {
  return Movie("Drembel")
      .standardSymbols()
      .areasWithoutMove(2, {"kj21atm"},
                        "the second skill carries kj21atm after kj2atm, but this form's table defines no kj21 (the "
                        "second-form set does): drawn, never hitting")
      .missingName("ULBR",
                   "the healing special's frame 668 asks for it; the body holds no such clip, so the "
                   "engine adds nothing and the heal goes on")
      .form(2, standardSetup(firstFormMoves(), {.speed = 8, .jumpPower = 15, .heavy = 3}), firstBody())
      .form(kSecondFormFrame, standardSecondFormSet(), secondBody())
      .form(kThirdFormFrame, standardThirdFormSet(), thirdBody());
}

}  // namespace drembel

FC_FIGHTER(drembel::movie)
