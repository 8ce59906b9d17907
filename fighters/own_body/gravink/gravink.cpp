// The fighter Gravink: the template root with one form (root frame 2) and 22 letter-coded moves, whose
// names tell the input (j attack, u zhao, i bisha; w up, s down, k air, ad sideways) and the step; the body
// 大聪明_1, whose chain, rush, contact special, counter stance and hit-tested special each open what follows
// with single calls; and the rush figure 连打攻击对象_13, which the body adds from its child SU_stand, which
// carries the hit areas of su1 and su2 and keeps five of its owner's slots shut while it fights.
#include "routines/kit/clip_kit.hpp"

namespace gravink {

namespace {

using namespace routines;
using api::Slot;

// ---- the root ---------------------------------------------------------------------------------------------

// The moves, in set-up order; none carries checkDirect. su1 and su2 strike from the rush figure, every other
// move from the body.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("kj1", moveDef(15, 2, 2, 2, 400, 0, false))
                                    .own("ku1", moveDef(50, 2, -5, 0, 300, 0, true))
                                    .own("j1", moveDef(25, 2, 2, 0, 400, 0, false))
                                    .own("j2", moveDef(15, 2, 1, 0, 400, 0, false))
                                    .own("j3", moveDef(20, 2, 2, -2, 500, 0, false))
                                    .own("sj1", moveDef(35, 3, 7, 0, 400, 1, false))
                                    .own("wu1", moveDef(30, 3, 4, -5, 400, 1, false))
                                    .own("u1", moveDef(0, 0, -10, 0, 150, 0, true))
                                    .own("su1", moveDef(20, 2, 1, 0, 400, 0, false))
                                    .own("su2", moveDef(30, 3, 7, -2, 400, 1, false))
                                    .own("wj1", moveDef(20, 2, 1, -5, 600, 0, false))
                                    .own("i1", moveDef(0, 0, -15, 0, 200, 0, true))
                                    .own("i2", moveDef(20, 2, 0, 0, 400, 0, false))
                                    .own("i3", moveDef(20, 3, 10, -2, 600, 1, true))
                                    .own("wi1", moveDef(400, 3, 3, 4, 600, 1, true))
                                    .own("adj1", moveDef(0, 11, 3, 0, 400, 0, true))
                                    .own("adj2", moveDef(40, 3, 3, 0, 1000, 0, true))
                                    .own("adu1", moveDef(0, 11, 3, 0, 400, 0, true))
                                    .own("adu2", moveDef(100, 3, 6, -2, 1000, 1, true))
                                    .own("si1", moveDef(60, 3, 1, 0, 1000, 0, true))
                                    .own("si2", moveDef(40, 2, 0, 0, 1000, 0, true))
                                    .own("si3", moveDef(80, 3, 20, -1, 400, 1, true));
  return table;
}

// One portrait, three cries, the movement constants; neither hit points nor energy.
FormSetup form() {
  FormSetup s;
  s.moves = moves();
  s.faces = {{"Gravink1", "bsface1"}};
  s.hurtSounds = {"snd_hurt1"};
  s.hurtFlySound = "snd_hurt2";
  s.dieSound = "snd_hurt3";
  s.speed = 8;
  s.jumpPower = 14;
  s.heavy = 5;
  s.defenseType = 1;
  return s;
}

// ---- the rush figure --------------------------------------------------------------------------------------

// The figure's ban: skill1, zhao1, zhao3, zhao2 and skillAIR nulled, each on the action record that a
// getAction() of its own returns, on every displayed frame from its frame 3 to its frame 62 (the handler is
// attached on 2 and detached on 62); on 63 the five reopen with their default labels, in the order skill1,
// zhao1, zhao2, zhao3, skillAIR, if the owner's body shows "站立"; on 64 the figure removes itself.
const Cooldown& rushBan() {
  static const Cooldown row{
      .handler = "standBan",
      .slots = {Slot::skill1, Slot::zhao1, Slot::zhao3, Slot::zhao2, Slot::skillAIR},
      .actionPerWrite = true,
      .banStart = 2,
      .banEnd = {62},
      .restore = {{.frame = 63,
                   .reopen = {{Slot::skill1}, {Slot::zhao1}, {Slot::zhao2}, {Slot::zhao3}, {Slot::skillAIR}}}},
      .removeSelfAt = {64},
  };
  return row;
}

// 连打攻击对象_13: the ban over its 64 frames, and the two strikes of the rush.
Maker rushFigure() {
  return attacker(Reel(lastScriptedFrame(rushBan()))
                      .span(1, lastScriptedFrame(rushBan()), "", "the ban and the two strikes of the rush",
                            {
                                cooldown(rushBan()),
                                area("su1atm", 10, 20),
                                area("su2atm", 36, 46),
                            }))
      .asClass("连打攻击对象_13");
}

// ---- the body ---------------------------------------------------------------------------------------------

// The contact check of the special: in front of the body, from the feet to the head.
constexpr display::Rect kCheckBox{0, -150, 80, 150};

// The body, one span per row of its frame table. The code names "走", "砍2", "砍3", "砍技1", "跳招", "I碰撞",
// "SI命中" and "防反成功"; the engine plays the slot defaults ("砍1", "砍技1", "砍技2", "招1" to "招3",
// "跳招", "必杀", "上必杀", "超必杀"), its own "跑", "跳" and "跳砍", "站立" and the hurt labels. The throws
// ("抓", "投"), the guard and the two end poses are the body's own labels that no input of the stand-in
// engine plays.
Body body() {
  return Body("大聪明_1", 1139)
      .member("Gravink", display::Value(true))
      .span(1, 24, "站立", "standing (held by the engine on 1), then the walk cycle",
            {
                label(2, "走"),
                at(24, mc::loop("走")),
            })
      .span(25, 40, "跑", "dash, opening the three specials, with a tinted trail",
            {
                at(26, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(128, 191, 233),
                   fx::dash()),
                at(40, mc::idle()),
            })
      .span(41, 70, "跳", "jump", {at(70, mc::idle())})
      .span(71, 73, "落地", "landing", {at(73, mc::idle())})
      .span(74, 85, "跳砍", "air attack, opening the air skill",
            {
                at(74, mc::setAirMove(true), mc::addQi(3)),
                at(80, mc::setSkillAIR("跳招")),
                at(85, mc::idle()),
                area("kj1atm", 76, 79),
            })
      .span(86, 98, "跳招", "hovering lunge: gravity off, 200 along the facing at once",
            {
                at(86, mc::isApplyG(false)),
                at(93, fc::moveOnce(200, 0)),
                at(98, mc::idle()),
                area("ku1atm", 93, 96),
            })
      .span(99, 118, "砍1", "chain step 1: forward at 7, braked, then \"砍2\"",
            {
                at(99, mc::move(7, 0)),
                at(100, mc::addQi(5)),
                at(107, mc::damping(0.4, 0)),
                at(111, mc::setAttack("砍2")),
                at(118, mc::idle()),
                area("j1atm", 103, 107),
            })
      .span(119, 131, "砍2", "chain step 2, then \"砍3\"",
            {
                at(124, mc::setAttack("砍3")),
                at(131, mc::idle()),
                area("j2atm", 121, 124),
            })
      .span(132, 145, "砍3", "chain step 3, then the skill \"砍技1\"",
            {
                at(133, mc::addQi(5)),
                at(138, mc::setAttack("砍技1")),
                at(145, mc::idle()),
                area("j3atm", 135, 139),
            })
      .span(146, 159, "砍技1", "down+J",
            {
                at(147, mc::addQi(10)),
                at(150, mc::addQi(10)),
                at(159, mc::idle()),
                area("sj1atm", 150, 155),
            })
      .span(160, 186, "砍技2", "up+J",
            {
                at(160, mc::addQi(10)),
                at(186, mc::idle()),
                area("wj1atm", 166, 172),
            })
      .span(187, 206, "招1", "U: a push, opening \"砍2\" and \"砍技1\" on one frame",
            {
                at(188, mc::addQi(15)),
                at(194, mc::setAttack("砍2"), mc::setZhao1("砍技1")),
                at(206, mc::idle()),
                area("u1atm", 190, 194),
            })
      .span(207, 267, "招2", "down+U: the rush figure SU_stand, then every slot open",
            {
                at(207, mc::addAttacker("SU_stand", kNoGravity)),
                at(208, mc::addQi(10)),
                at(210, mc::setAllAct()),
                at(267, mc::idle()),
                clip("SU_stand", 207, 207, rushFigure(), {.x = 40}),
            })
      .span(268, 280, "招3", "up+U: a rising strike",
            {
                at(269, mc::addQi(5)),
                at(270, mc::move(0.5, -6)),
                at(273, mc::move(0.5, -14), mc::addQi(8)),
                at(278, mc::stopMove()),
                at(280, mc::idle()),
                area("wu1atm", 271, 276),
            })
      .span(281, 299, "抓", "sideways J: grab and throw",
            {
                at(282, mc::addQi(10)),
                at(299, mc::idle()),
                area("adj1atm", 284, 286),
                area("adj2atm", 290, 294),
            })
      .span(300, 323, "投", "sideways U: grab and throw",
            {
                at(301, mc::addQi(20)),
                at(323, mc::idle()),
                area("adu1atm", 303, 305),
                area("adu2atm", 310, 315),
            })
      .span(324, 346, "必杀", "I: on contact of I_check, \"I碰撞\"",
            {
                at(331, mc::setHitTarget("I_check", "I碰撞")),
                at(346, mc::idle()),
                area("i1atm", 327, 330),
                clip("I_check", 331, 346, box(kCheckBox)),
            })
      .span(347, 601, "I碰撞", "the contact special's presentation and strikes",
            {
                at(347, fx::bisha(false, "Gravink1")),
                at(487, mc::endAct()),
                at(489, fx::endBisha()),
                at(601, mc::idle()),
                area("i2atm", 420, 430),
                area("i3atm", 500, 510),
            })
      .span(602, 662, "上必杀", "up+I: counter stance, the next hit plays \"防反成功\"",
            {
                at(605, mc::setHurtAction("防反成功")),
                at(662, mc::idle()),
            })
      .span(663, 679, "防反成功", "the counter's strike", {at(679, mc::idle()), area("wi1atm", 665, 670)})
      .span(680, 709, "超必杀", "down+I: a hit of si1 on 692 to 695 plays \"SI命中\"",
            {
                each(692, 695, mc::justHitToPlay("si1", "SI命中", false, false)),
                at(709, mc::idle()),
                area("si1atm", 688, 694),
            })
      .span(710, 843, "SI命中", "the super's presentation and strikes",
            {
                at(710, fx::bisha(true, "Gravink1")),
                at(751, fx::endBisha()),
                at(843, mc::idle()),
                area("si2atm", 760, 770),
                area("si3atm", 800, 806),
            })
      .span(844, 921, "击飞", "knocked flying, down and up again",
            {
                label(860, "击飞_落"),
                label(870, "击飞_弹"),
                label(880, "击飞_倒"),
                label(900, "击飞_起"),
                label(910, "起身"),
                at(921, mc::idle()),
            })
      .span(922, 938, "被打", "plain hurt reaction", {at(938, mc::idle())})
      .span(939, 1080, "防御", "guard", {at(1080, mc::idle())})
      .span(1081, 1118, "胜利", "end pose", {at(1118, mc::stop())})
      .span(1119, 1139, "失败", "end pose", {at(1139, mc::stop())});
}

}  // namespace

Movie movie() {
  return Movie("Gravink").standardSymbols().sound("snd_hurt2", 20).sound("snd_hurt3", 20).form(2, form(), body());
}

}  // namespace gravink

FC_FIGHTER(gravink::movie)
