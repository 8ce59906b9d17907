// The fighter tobrask: the template root with one form (root frame 2), the body Tobrask全动作_1 with the
// standard opening and spans of its own, two cooldown clips, two clips that hold the zhao1 input on
// follow-up labels, and a 30-move table of its own values.
#include "routines/kit/movie_kit.hpp"

namespace tobrask {

namespace {

using namespace routines;
using api::Slot;

// The moves, in the standard table's order. Twelve rows equal the standard move core; zh1 hits for 750.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(30, 2, 3, 4, 500, 0, false))
                                    .own("tz", moveDef(95, 3, 10, 10, 500, 1, true))
                                    .own("k1", moveDef(30, 2, 2, 0, 400, 0, false))
                                    .own("k2", moveDef(45, 2, 3, 0, 610, 0, false))
                                    .own("k3", moveDef(95, 7, 5, 0, 600, 1, true))
                                    .own("k4", moveDef(65, 3, 5, -7, 610, 0, false))
                                    .own("kj1", moveDef(20, 2, 0, 0, 500, 0, false))
                                    .core({"kj2", "kj22", "kj23", "kj24"})
                                    .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                    .own("zh1", moveDef(750, 7, 6, 0, 800, 1, true))
                                    .own("zh2", moveDef(20, 2, 5, 0, 300, 1, false))
                                    .core({"zh3", "zh32", "sh1"})
                                    .own("sh12", moveDef(50, 3, 3, 0, 1000, 0, false))
                                    .core({"sh2"})
                                    .own("sh21", moveDef(85, 3, 5, 0, 1000, 1, false))
                                    .own("sh22", moveDef(15, 2, 0, 0, 1000, 0, false))
                                    .own("bs1", moveDef(40, 2, 6, 0, 1000, 1, false))
                                    .core({"bs3", "bs", "sbs"})
                                    .own("sbs2", moveDef(55, 3, 1, -6, 500, 0, false, false))
                                    .own("cbs1", moveDef(40, 2, 0, -4, 1000, 0, false))
                                    .own("cbs2", moveDef(45, 7, 3, -5, 500, 1, false))
                                    .own("cbs3", moveDef(70, 3, 2, 0, 1000, 0, true))
                                    .core({"cbs"});
  return table;
}

// ---- clips the body starts ------------------------------------------------------------------------------

// The cooldown clips: ZHENG3_25 locks zhao1 for seven frames, zheng_34 locks zhao3 for nineteen; each
// reopens its slot on its last frame if the owner stands, and plays out.
const Cooldown& zheng3_25() {
  static const Cooldown row{
      .handler = "zhao1Ban",
      .slots = {Slot::zhao1},
      .banStart = 2,
      .banEnd = {9},
      .restore = {{.frame = 9, .reopen = {{.slot = Slot::zhao1}}, .rule = RestoreRule::ifStanding}},
  };
  return row;
}

const Cooldown& zheng_34() {
  static const Cooldown row{
      .handler = "zhao3Ban",
      .slots = {Slot::zhao3},
      .banStart = 2,
      .banEnd = {21},
      .restore = {{.frame = 21, .reopen = {{.slot = Slot::zhao3}}, .rule = RestoreRule::ifStanding}},
  };
  return row;
}

// A box centred on the clip's origin: the follow-up clips stand at the opponent.
constexpr display::Rect kAtOrigin{-45, -110, 90, 70};

// KA233_26 and ka2345_27: on each of frames 2 to 43 the zhao1 input plays the follow-up label; the k3atm
// child hits. They keep no controller: the owner's root, their holder in the fight layer, has "$mc_ctrler".
Maker followUpClip(const char* label, const char* className) {
  return own(Reel(43).span(1, 43, "", "the follow-up input and the strike",
                           {
                               each(2, 43, mc::setZhao1(label)),
                               area("k3atm", 8, 14, kAtOrigin),
                           }))
      .asClass(className);
}

// The projectile that frame 821 fires: the zh1atm hit area flies.
constexpr display::Rect kShotBox{-30, -90, 60, 50};

// The body, one span per row of its frame table. The code names "走", "砍2", "砍3", "招31", "kj12", "跳招",
// "砍技22", "kj234", "招123" and "招1232"; the engine plays "站立", the slot defaults (with its own "跑", "跳",
// "跳砍") and the hurt labels. The clips the body starts stand on it on the frame that starts them (the
// engine runs a fresh instance; the one the body shows leaves it at once); sdd and zhao22 are drawings that no
// code names. kj21atm has no definition in the table; the engine decides what a hit area without one does.
Body body() {
  return Body("Tobrask全动作_1", 1181)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 25, "走", "walk cycle",
            {
                at(16, fx::walk()),
                at(24, fx::walk()),
                at(25, mc::loop("走")),
            })
      .span(26, 51, "跑", "dash, with a red-tinted trail",
            {
                at(37, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(355, 0, 0),
                   fx::dash()),
                at(46, mc::dashStop()),
                at(51, mc::idle()),
            })
      .span(52, 81, "被打", "plain hurt reaction", {at(81, mc::idle())})
      .span(82, 100, "跳", "jump",
            {
                at(87, mc::setAirMove(true)),
                at(97, mc::setSkillAIR("跳招")),
                at(100, mc::idle()),
            })
      .span(101, 120, "跳招", "air skill, gravity off",
            {
                at(103, mc::isApplyG(false)),
                at(120, mc::idle()),
                area("tzatm", 105, 112),
            })
      .span(121, 148, "砍1", "chain step 1 (opens \"砍2\")",
            {
                at(138, mc::movePercent(0.25, 0)),
                at(141, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha()),
                at(142, mc::stopMove()),
                at(148, mc::idle()),
                area("k1atm", 139, 142),
            })
      .span(149, 172, "砍2", "chain step 2 (opens \"砍3\")",
            {
                at(154, mc::movePercent(0.25, 0)),
                at(157, mc::stopMove()),
                at(164, mc::setAttack("砍3"), mc::setZhao2(), mc::setBisha(), mc::setSkill2(), mc::setSkill1("kj12")),
                at(172, mc::idle()),
            })
      .span(173, 192, "砍3", "chain step 3 (opens no attack)",
            {
                at(176, mc::movePercent(0.25, 0)),
                at(178, mc::stopMove()),
                at(184, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao3("招31")),
                at(188, mc::endAct()),
                at(192, mc::idle()),
                area("k3atm", 179, 183),
            })
      .span(193, 232, "砍技1", "skill 1",
            {
                at(197, mc::stopMove()),
                at(198, mc::addQi(10)),
                at(222, mc::setZhao3("招31")),
                at(227, mc::setDash()),
                at(228, mc::setBishaUP()),
                at(232, mc::idle()),
                area("kj1atm", 200, 206),
            })
      .span(233, 298, "砍技2", "the grab: a touch of sh1atm sends the body to \"砍技22\"",
            {
                at(276, mc::setHitTarget("sh1atm", "砍技22")),
                at(298, mc::idle()),
                area("sh1atm", 277, 285),
            })
      .span(299, 366, "砍技22", "the grab's follow-up, an advancing strike",
            {
                at(325, mc::addQi(10)),
                at(329, mc::movePercent(1, 0)),
                at(335, mc::dampingPercent(0.05, 0)),
                at(352, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(360, mc::endAct()),
                at(366, mc::idle()),
                area("sh12atm", 330, 336),
            })
      .span(367, 401, "招1", "starts za1, za2 and the zhao1 cooldown NIYANG, in this order",
            {
                at(378, mc::addQi(5)),
                at(394, mc::addAttacker("za1", kNoGravity), mc::addAttacker("za2", kNoGravity),
                   mc::addAttacker("NIYANG", kNoGravity)),
                at(401, mc::idle()),
                clip("za1", 394, 394, plain(30), {.x = 40, .y = -60}),
                clip("za2", 394, 394, plain(30), {.x = 70, .y = -60}),
                clip("NIYANG", 394, 394, cooldownClip(zheng3_25(), "ZHENG3_25")),
            })
      .span(402, 440, "招2", "counter stance: a hit on frames 409 to 437 plays \"kj234\"",
            {
                at(406, mc::endAct()),
                at(407, mc::addQi(10)),
                each(409, 437, mc::setHurtAction("kj234")),
                at(440, mc::idle()),
                clip("zhao22", 402, 440, plain(39)),
            })
      .span(441, 494, "招3", "starts zhao at the opponent (zhao1 plays \"招123\") and the zhao3 cooldown nc",
            {
                at(467, mc::addQi(5)),
                at(476, mc::addAttacker("zhao", atOpponent())),
                at(477, mc::addAttacker("nc", kNoGravity)),
                at(482, mc::setDash()),
                at(483, mc::setDash()),
                at(494, mc::idle()),
                clip("zhao", 476, 476, followUpClip("招123", "KA233_26")),
                clip("nc", 477, 477, cooldownClip(zheng_34(), "zheng_34")),
            })
      .span(495, 520, "招31", "zhao3 follow-up",
            {
                at(502, mc::addQi(10)),
                at(507, mc::movePercent(0.25, 0)),
                at(509, mc::stopMove()),
                at(520, mc::idle()),
            })
      .span(521, 571, "kj12", "skill 1 follow-up",
            {
                at(532, mc::addQi(20)),
                at(571, mc::idle()),
                area("kj2atm", 540, 546),
                area("kj21atm", 550, 556),
            })
      .span(572, 683, "必杀", "presentation, then diyi at the opponent's x (zhao1 plays \"招1232\")",
            {
                at(584, fx::bisha(false, "Tobrask1")),
                at(590, fx::endBisha()),
                at(591, mc::addAttacker("diyi", atOpponentX())),
                at(683, mc::idle()),
                area("bs1atm", 600, 610),
                clip("diyi", 591, 591, followUpClip("招1232", "ka2345_27")),
            })
      .span(684, 786, "上必杀", "presentation",
            {
                at(688, fx::bisha(false, "Tobrask1")),
                at(700, fx::endBisha()),
                at(786, mc::idle()),
                area("sbs2atm", 705, 725),
            })
      .span(787, 879, "超必杀", "super presentation, then the zh1atm projectile",
            {
                at(800, fx::bisha(true, "Tobrask2")),
                at(814, fx::endBisha()),
                at(821, mc::fire("zh1atm", {.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3})),
                at(879, mc::idle()),
                area("cbs1atm", 815, 820),
                area("cbs2atm", 830, 850),
                clip("zh1atm", 821, 821, carrier(60, {{"zh1atm", 1, 60}}, kShotBox), {.x = 60, .y = -70}),
                clip("sdd", 800, 814, plain(15)),
            })
      .span(880, 952, "kj234", "the counter's strike, a short advance",
            {
                at(947, mc::movePercent(0.5, 0)),
                at(952, mc::idle()),
                area("k4atm", 948, 951),
            })
      .span(953, 972, "跳砍", "air attack", {at(972, mc::idle()), area("tkatm", 956, 964)})
      .span(973, 1045, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(993, "击飞_落"),
                label(1003, "击飞_弹"),
                label(1011, "击飞_倒"),
                label(1023, "击飞_起"),
                label(1031, "起身"),
                at(1045, mc::idle()),
            })
      .span(1046, 1086, "胜利", "end pose", {at(1086, mc::stop())})
      .span(1087, 1114, "胜利2", "end pose", {at(1114, mc::stop())})
      .span(1115, 1154, "招123", "zhao1 follow-up",
            {
                at(1154, mc::idle()),
                area("sh2atm", 1120, 1125),
                area("sh21atm", 1130, 1136),
            })
      .span(1155, 1181, "招1232", "zhao1 follow-up",
            {
                at(1166, mc::setSkill1("kj12")),
                at(1181, mc::idle()),
                area("sh22atm", 1160, 1165),
            });
}

}  // namespace

// One form on root frame 2: the table, the four standard portraits (the body shows Tobrask1 and Tobrask2
// only), the one cry and the settings.
Movie movie() {
  return Movie("tobrask")
      .standardSymbols()
      .areasWithoutMove(2, {"kj21atm"},
                        "the second skill carries kj21atm after kj2atm, but this form's table defines no kj21 (the "
                        "second-form set does): drawn, never hitting")
      .form(2, standardSetup(moves(), {.speed = 9, .jumpPower = 15, .heavy = 3}), body());
}

}  // namespace tobrask

FC_FIGHTER(tobrask::movie)
