// The template fighter 恢复_恢复_恢复_Tobrask模板: the template root with one form (root frame 2), the body
// Tobrask全动作_1 in the standard layout, and the template's 30-move table. The model movie: each span of the
// body is one row of its frame table.
#include "routines/kit/movie_kit.hpp"

namespace tobrask_template {

namespace {

using namespace routines;

// The template's moves, in definition order. Eight rows equal the standard move core (zh2, zh32, sh1, sh2,
// bs3, bs, cbs3, cbs); the others are the template's own values.
const MoveRows& moves() {
  // Built once, on the first call, and kept until the program ends. The order of the chain is the
  // order in which the engine receives the 30 rows, so a core row has to stand at its own place
  // between the own rows, which is why core() is called in several short pieces. The arguments of
  // moveDef are power, hitType, hitx, hity, hurtTime, hurtType and isBreakDef: kj22 has power 80,
  // hitType 3, a push of 2 and -7, hurtTime 700, hurtType 0 and breaks a guard. An eighth argument
  // adds the key checkDirect, as sbs and sbs2 do; the other own rows leave that key out.
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(40, 2, -2, 0, 400, 0, false))
                                    .own("tz", moveDef(65, 3, 10, 10, 400, 1, true))
                                    .own("k1", moveDef(30, 2, 1, 0, 300, 0, false))
                                    .own("k2", moveDef(35, 2, 2, 0, 600, 0, false))
                                    .own("k3", moveDef(40, 3, 3, 0, 650, 0, false))
                                    .own("k4", moveDef(50, 3, 5, 0, 500, 0, true))
                                    .own("kj1", moveDef(60, 5, 8, -1, 0, 1, true))
                                    .own("kj2", moveDef(10, 2, 2, 0, 200, 0, false))
                                    .own("kj22", moveDef(80, 3, 2, -7, 700, 0, true))
                                    .own("kj23", moveDef(20, 2, 2, 0, 600, 0, false))
                                    .own("kj24", moveDef(40, 3, 2, 0, 600, 0, false))
                                    .own("kj25", moveDef(40, 3, -4, 0, 500, 0, false))
                                    .own("zh1", moveDef(10, 2, 1, 0, 350, 0, false))
                                    .core({"zh2"})
                                    .own("zh3", moveDef(100, 6, 3, 0, 500, 1, true))
                                    .core({"zh32", "sh1"})
                                    .own("sh12", moveDef(50, 3, 4, 0, 1000, 0, true))
                                    .core({"sh2"})
                                    .own("sh21", moveDef(60, 3, -6, 0, 500, 0, false))
                                    .own("sh22", moveDef(65, 3, -4, 0, 1000, 1, false))
                                    .own("bs1", moveDef(250, 3, 10, 0, 1000, 0, true))
                                    .core({"bs3", "bs"})
                                    .own("sbs", moveDef(35, 2, 3, 0, 800, 1, false, false))
                                    .own("sbs2", moveDef(30, 3, 0, -2, 700, 0, true, false))
                                    .own("cbs1", moveDef(150, 2, 0, 0, 1000, 0, true))
                                    .own("cbs2", moveDef(300, 3, 25, 0, 2000, 1, false))
                                    .core({"cbs3", "cbs"});
  // Returning a reference is sound because the table is a function-local static: later calls hand
  // back the same object, and C++ runs its initialiser once even when threads race to the first
  // call. As a plain local it would be destroyed on return and leave the caller a dangling
  // reference. The table is const, so a changed value or a new move belongs in the chain above.
  // The module test compares names, values and order row by row, so its kMoveRows must change
  // along with it, and so must its list of core-equal rows when a row starts or stops matching the
  // core.
  return table;
}

// The body, one span per row of its frame table: frames, label, what plays there, then the frame scripts,
// the hit areas and the clips the span starts. The code names "走", "砍2", "砍21", "砍41", "砍3", "跳招" and
// "招21"; the engine plays the slot defaults, its own labels for the slots without a fixed default ("跑",
// "跳", "跳砍"), "站立" and the hurt labels; the rest name their spans so that every frame reads the label of
// its own move. kj21atm has no definition in the table; the engine decides what a hit area without one does.
Body body() {
  // Frame numbers are absolute in the body, and the spans join without gaps from 1 to 1421, so
  // lengthening one span shifts each number after it. Each span after standing ends in idle, loop
  // or stop; without that the playhead would run on into the next move. A chain window opens on
  // its setAttack frame and lasts until the move ends: attack pressed on 132 changes nothing, on
  // 133 or 134 it jumps to 140. Scripts sharing a frame run in the order written, so 596 arms the
  // counter, then ends the presentation. The arming outlasts its frame: a hit on 687 still plays
  // "招21".
  return Body("Tobrask全动作_1", 1421)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 24, "走", "walk cycle",
            {
                at(14, fx::walk()),
                at(22, fx::walk()),
                at(24, mc::loop("走")),
            })
      .span(25, 49, "跑", "dash (the dash slot's default)",
            {
                at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0),
                   fx::dash()),
                at(44, mc::dashStop()),
                at(49, mc::idle()),
            })
      .span(50, 79, "被打", "plain hurt reaction, 30 frames before its idle", {at(79, mc::idle())})
      .span(80, 97, "跳", "jump",
            {
                at(85, mc::setAirMove(true), mc::move(0, -5), mc::damping(0, 0.5)),
                at(93, mc::setSkillAIR("跳招")),
                at(97, mc::idle()),
            })
      .span(98, 115, "跳招", "jump attack (air skill)",
            {
                at(101, mc::isApplyG(false), mc::move(0, -5), mc::damping(0, 0.5)),
                at(115, mc::idle()),
                area("tzatm", 102, 110),
            })
      .span(116, 139, "砍1", "chain step 1",
            {
                at(129, mc::movePercent(0.25, 0)),
                at(132, mc::stopMove()),
                at(133, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()),
                at(139, mc::idle()),
                area("k1atm", 124, 131),
            })
      .span(140, 162, "砍2", "chain step 2",
            {
                at(145, empty()),
                at(147, mc::movePercent(0.5, 0)),
                at(149, mc::stopMove()),
                at(155, mc::setAttack("砍21"), mc::setBisha()),
                at(162, mc::idle()),
            })
      .span(163, 186, "砍21", "chain step 3",
            {
                at(168, mc::movePercent(0.5, 0)),
                at(170, mc::stopMove()),
                at(174, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍41")),
                at(181, mc::endAct()),
                at(186, mc::idle()),
                area("k3atm", 165, 171),
            })
      .span(187, 219, "砍41", "chain step 4",
            {
                at(195, mc::movePercent(1, 0)),
                at(197, mc::stopMove()),
                at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(209, mc::setZhao2(), mc::setSkill2()),
                at(212, mc::endAct()),
                at(219, mc::idle()),
                area("k4atm", 190, 197),
            })
      .span(220, 260, "砍技1", "skill 1, re-enters the chain",
            {
                at(243, mc::setDash()),
                at(244, mc::setBishaSUPER(), mc::setZhao1()),
                at(245, mc::setAttack()),
                at(246, mc::setDash()),
                at(260, mc::idle()),
            })
      .span(261, 294, "砍技2", "skill 2, starts shu10",
            {
                each(276, 280, mc::setJump()),
                at(289, mc::setDash()),
                at(290, mc::setDash()),
                at(291, mc::addAttacker("shu10", kNoGravity)),
                at(292, mc::endAct()),
                at(293, mc::setDash()),
                at(294, mc::idle()),
                area("kj2atm", 266, 272),
                area("kj21atm", 273, 279),
                area("kj22atm", 281, 288),
                clip("shu10", 261, 294, plain(30)),
            })
      .span(295, 363, "招1", "advancing special",
            {
                at(322, mc::addQi(10)),
                at(326, mc::movePercent(1, 0)),
                at(332, mc::dampingPercent(0.05, 0)),
                at(349, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(357, mc::endAct()),
                at(363, mc::idle()),
            })
      .span(364, 401, "招12", "starts bsmc",
            {
                at(381, mc::addAttacker("bsmc", kNoGravity)),
                at(387, mc::endAct()),
                each(389, 394, mc::setDash()),
                at(401, mc::idle()),
                clip("bsmc", 364, 401, plain(40)),
            })
      .span(402, 432, "抓1", "grab, starts wa",
            {
                at(409, mc::addAttacker("wa", kNoGravity)),
                at(420, mc::endAct()),
                at(425, mc::endAct()),
                at(432, mc::idle()),
                area("sh1atm", 405, 409),
                area("sh12atm", 414, 420),
                clip("wa", 402, 432, plain(30)),
            })
      .span(433, 487, "抓2", "grab, starts chishi",
            {
                at(465, mc::addAttacker("chishi", kNoGravity)),
                each(477, 481, mc::setDash()),
                at(487, mc::idle()),
                area("sh2atm", 436, 440),
                area("sh21atm", 450, 456),
                area("sh22atm", 468, 475),
                clip("chishi", 433, 487, plain(36)),
            })
      .span(488, 510, "招2", "qi move", {at(493, mc::addQi(10)), at(510, mc::idle())})
      .span(511, 567, "招3", "qi move", {at(523, mc::addQi(20)), at(567, mc::idle())})
      // A hit on frames 595-597 or 599-686 plays "招21"; frame 598 arms nothing.
      .span(568, 690, "必杀", "counter stance (hurt action \"招21\")",
            {
                at(581, fx::bisha(false, "Tobrask2")),
                at(594, fc::addHp(10)),
                each(595, 597, mc::setHurtAction("招21")),
                at(596, fx::endBisha()),
                at(598, mc::endAct()),
                each(599, 686, mc::setHurtAction("招21")),
                at(690, mc::idle()),
            })
      .span(691, 771, "上必杀", "the hand shou at the opponent's x",
            {
                at(694, fx::bisha(false, "Tobrask1")),
                at(703, mc::addAttacker("shou", atOpponentX()), fx::endBisha()),
                at(770, mc::endAct()),
                at(771, mc::idle()),
                clip("shou", 691, 771, plain(48)),
            })
      .span(772, 1113, "超必杀", "super",
            {
                at(774, fx::bisha(true, "Tobrask2")),
                at(970, fx::endBisha()),
                at(974, mc::movePercent(0.5, 0)),
                at(982, mc::stopMove()),
                at(1060, fx::bisha(true, "Tobrask2")),
                at(1076, fx::endBisha()),
                at(1113, mc::idle()),
                area("cbs1atm", 975, 983),
                area("cbs2atm", 990, 1050),
                area("cbs3atm", 1077, 1095),
            })
      .span(1114, 1186, "招21", "counter follow-up: a short advance",
            {at(1181, mc::movePercent(0.5, 0)), at(1186, mc::idle())})
      .span(1187, 1206, "防御", "guard", {at(1206, mc::idle())})
      .span(1207, 1279, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(1227, "击飞_落"),
                label(1237, "击飞_弹"),
                label(1245, "击飞_倒"),
                label(1257, "击飞_起"),
                label(1265, "起身"),
                at(1279, mc::idle()),
            })
      .span(1280, 1320, "胜利", "end pose", {at(1320, mc::stop())})
      .span(1321, 1348, "胜利2", "end pose", {at(1348, mc::stop())})
      .span(1349, 1372, "砍3", "chain step opening \"砍3\"",
            {
                at(1358, mc::movePercent(0.25, 0)),
                at(1362, mc::stopMove()),
                at(1364, mc::setAttack("砍3")),
                at(1372, mc::idle()),
                area("k3atm", 1353, 1361),
            })
      .span(1373, 1421, "跳砍", "air attack (the engine's attackAIR default)",
            {at(1421, mc::idle()), area("tkatm", 1380, 1390)});
}

}  // namespace

// One form on root frame 2: the table, the four standard portraits, the one cry and the settings.
Movie movie() {
  // The form's set-up runs when the root enters frame 2 with its controllers in place: the moves,
  // the portraits, the cry, the settings, and the binding of the body last. If frame 2 is entered
  // before setFighterCtrler, the body is placed but nothing is defined, and the later setter does
  // not catch up; the root has to leave the frame and enter it again. Each re-entry repeats the
  // whole set-up on the controller handed over last. The 2 given to areasWithoutMove is that same
  // form frame, and the two must agree. An area is named after its move plus "atm", hence kj21atm
  // needs a row kj21.
  return Movie("恢复_恢复_恢复_Tobrask模板")
      .standardSymbols()
      .areasWithoutMove(2, {"kj21atm"},
                        "the second skill carries kj21atm after kj2atm, but this form's table defines no kj21 (the "
                        "second-form set does): drawn, never hitting")
      .form(2, standardSetup(moves(), {.speed = 9, .jumpPower = 15, .heavy = 4}), body());
}

}  // namespace tobrask_template

// The macro stands at global scope, outside the namespace, so the function needs its qualified
// name. It is given movie itself, without parentheses, not a finished Movie. The table and the
// body sit in the unnamed namespace and cannot be named from another source file; they reach the
// engine through movie(), which therefore has to stay outside it. The test loads this fighter as
// the shared module tobrask_template.so and looks its set-up up under the root name passed to
// Movie, so renaming the module or the root means changing kMovie or kRootName there too.
FC_FIGHTER(tobrask_template::movie)
