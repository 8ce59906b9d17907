// The fighter heavenQUENTH: the template root with four form frames. Root frame 2 is the intro form (body
// 影QUENTH_1), which every fight opens in and which ten of its moves leave for the main form on their first
// step; root frame 3 the main form (到达天国的QUENTH_34) with qi drains in its hit branches, super armour in
// its U chain and special, the standing figure, the vanish clip of its super and the time-stop move that adds
// the standing-lock time stop 时停 and switches to root frame 4, the inside-stop form (时停内_168), for as long
// as the stop lasts; the stop's end switches back to root frame 3. Root frame 5 holds the leftover standard
// third-form set, bound to a standing body of its own that no script of the movie leads to.
#include "routines/kit/clip_kit.hpp"

namespace heaven_quenth {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;

// ---- the move tables ------------------------------------------------------------------------------------

// The intro form's 13 moves, each with checkDirect true.
const MoveRows& introMoves() {
  static const MoveRows table = MoveList()
                                    .own("sj1", moveDef(15, 11, -3, 0, 1000, 0, true, true))
                                    .own("sj2", moveDef(15, 2, 0, 0, 1000, 0, true, true))
                                    .own("sj3", moveDef(15, 2, 0, -5, 1000, 0, true, true))
                                    .own("sj4", moveDef(30, 3, 3, -14, 1000, 1, true, true))
                                    .own("j1", moveDef(20, 2, 6, 0, 300, 0, false, true))
                                    .own("u1", moveDef(10, 2, 4, 0, 400, 0, false, true))
                                    .own("u2", moveDef(15, 2, 6, 0, 500, 0, false, true))
                                    .own("i1", moveDef(45, 2, 0, 0, 2000, 0, false, true))
                                    .own("i2", moveDef(45, 2, 0, 0, 2000, 0, true, true))
                                    .own("i3", moveDef(50, 3, 0, 0, 2000, 1, true, true))
                                    .own("wj1", moveDef(35, 8, 5, 0, 2000, 0, false, true))
                                    .own("kj", moveDef(15, 2, 3, -1, 400, 0, false, true))
                                    .own("wi1", moveDef(60, 2, 0, 0, 800, 0, true, true));
  return table;
}

// The main form's 38 moves.
const MoveRows& mainMoves() {
  static const MoveRows table = MoveList()
                                    .own("L1", moveDef(20, 2, 8, 0, 200, 0, false))
                                    .own("j1", moveDef(30, 2, 6, 0, 4000, 0, false))
                                    .own("j2", moveDef(0, 3, 0, 0, 4000, 0, true))
                                    .own("j3", moveDef(100, 0, 15, -3, 4000, 1, true))
                                    .own("sj1", moveDef(14, 2, 3, 0, 800, 0, false))
                                    .own("sj2", moveDef(14, 3, 12, 0, 800, 1, false))
                                    .own("u1", moveDef(30, 2, 5, 0, 700, 0, false))
                                    .own("u11", moveDef(30, 2, 0, 0, 700, 0, false))
                                    .own("u12", moveDef(30, 2, 8, 0, 700, 0, false))
                                    .own("u2", moveDef(45, 3, 5, 0, 900, 0, false))
                                    .own("u3", moveDef(50, 3, 9, 0, 500, 1, false))
                                    .own("wu1", moveDef(50, 3, 5, -5, 500, 0, false))
                                    .own("wu2", moveDef(90, 3, 9, -10, 500, 1, true))
                                    .own("i1", moveDef(100, 3, 3, 0, 2500, 0, true))
                                    .own("i2", moveDef(125, 9, 8, -4, 2500, 0, true))
                                    .own("i3", moveDef(125, 9, 8, -4, 2500, 1, true))
                                    .own("su1", moveDef(75, 9, 4, -2, 600, 0, false))
                                    .own("su2", moveDef(75, 9, 13, -6, 600, 0, false))
                                    .own("kj1", moveDef(45, 3, 5, 7, 800, 0, false))
                                    .own("kj2", moveDef(20, 2, 3, 2, 300, 0, false))
                                    .own("ku", moveDef(10, 2, 0, 0, 600, 0, false))
                                    .own("ku2", moveDef(10, 3, 0, 0, 600, 1, false))
                                    .own("wj1", moveDef(4, 4, 0, 0, 1500, 0, true))
                                    .own("adu1", moveDef(20, 11, 4, 0, 1500, 0, true))
                                    .own("adu2", moveDef(80, 3, 10, 0, 1500, 1, true))
                                    .own("adj1", moveDef(0, 11, 4, 0, 1500, 0, true))
                                    .own("adj2", moveDef(60, 3, 5, 0, 1500, 0, true))
                                    .own("si01", moveDef(30, 2, 14, 0, 1000, 0, false))
                                    .own("si0", moveDef(30, 2, 10, 0, 1000, 0, false))
                                    .own("si1", moveDef(40, 2, 6, 0, 5000, 0, false))
                                    .own("si12", moveDef(30, 3, 2, 0, 5000, 0, true))
                                    .own("si13", moveDef(30, 3, 0, 0, 5000, 0, true))
                                    .own("si2", moveDef(50, 3, 0, 0, 99999, 0, true))
                                    .own("si3", moveDef(1000, 0, 0, 0, 1000, 0, true))
                                    .own("ki1", moveDef(20, 2, 2, 1, 4000, 0, false))
                                    .own("ki2", moveDef(100, 2, 0, 10, 4000, 0, true))
                                    .own("ki21", moveDef(100, 2, 6, 10, 4000, 0, true))
                                    .own("ki3", moveDef(150, 2, 15, -14, 4000, 1, true));
  return table;
}

// The inside-stop form's 34 moves: the main table in its order without the ki moves, with stronger hits.
const MoveRows& insideMoves() {
  static const MoveRows table = [] {
    MoveList list;
    for (const Move& m : mainMoves()) {
      if (m.name.rfind("ki", 0) == 0) continue;
      api::MoveDef d = m.def;
      if (m.name == "su1" || m.name == "su2") d.power = 60;
      if (m.name == "si01") d.hitx = 5;
      if (m.name == "si0" || m.name == "si1") d.hitx = 3;
      if (m.name == "si12") d.power = 100;
      if (m.name == "si13") d.power = 50;
      if (m.name == "si2") d.power = 150;
      if (m.name == "si3") d.power = 99999999;
      list.own(m.name, d);
    }
    return list.table();
  }();
  return table;
}

const std::vector<Face>& faces() {
  static const std::vector<Face> f = {{"天堂QUENTH1", "bsface1"}, {"天堂QUENTH2", "bsface2"}};
  return f;
}

FormSetup introForm() {
  FormSetup s;
  s.moves = introMoves();
  s.faces = {faces()[0]};
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  return s;
}

FormSetup mainForm() {
  FormSetup s;
  s.moves = mainMoves();
  s.faces = faces();
  s.hurtSounds = {"snd_hurt1", "snd_hurt4", "snd_hurt5"};
  s.hurtFlySound = "snd_hurt2";
  s.dieSound = "snd_hurt3";
  s.speed = 13;
  s.jumpPower = 13;
  s.heavy = 6;
  s.defenseType = 1;
  return s;
}

FormSetup insideForm() {
  FormSetup s = mainForm();
  s.moves = insideMoves();
  s.hurtSounds = {"snd_hurt1"};
  return s;
}

// ---- scripts of the bodies ------------------------------------------------------------------------------

// Every clip the bodies add by name runs without gravity.
display::Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }

// The opponent qi drain: the opponent's qi read and written back lowered by n, with no floor (a drain larger
// than what the opponent holds leaves it below zero, as the move is meant to).
display::Script drainQi(double n) {
  return [n](Clip& c) {
    api::Fighter& opponent = display::require(fighterCtrler(c).getTargetSP(), "getTargetSP");
    opponent.setQi(opponent.qi() - n);
  };
}

display::Script hitTo(const char* move, const char* label) { return mc::justHitToPlay(move, label, false, false); }

// ---- attacker clips -------------------------------------------------------------------------------------

// 天堂Velmora站立_gif_187, the standing figure ("ziyan"): it moves forward at 2 with its watch wj armed on
// each of frames 1 to 287; untouched it slows and leaves on 320, touched it plays "命中", where it strikes
// (wj1) and drains 50 of the opponent's qi on 338, then plays "结束" and leaves on 370.
Maker standingFigure() {
  auto a = [](std::function<void(api::AttackerCtrler&)> f) { return onAttacker(std::move(f)); };
  return attacker(Reel(370)
                      .span(1, 320, "", "moving forward with its watch wj; untouched it slows and leaves",
                            {
                                each(1, 287, a([](api::AttackerCtrler& c) { c.setHitTarget("wj", "命中"); })),
                                at(2, a([](api::AttackerCtrler& c) { c.move(2); })),
                                at(3, a([](api::AttackerCtrler& c) { c.setCrossMap(false); })),
                                at(301, a([](api::AttackerCtrler& c) { c.damping(10); })),
                                at(302, a([](api::AttackerCtrler& c) { c.endAct(); })),
                                at(320, a([](api::AttackerCtrler& c) { c.removeSelf(); })),
                                clip("wj", 1, 287, box({0, -140, 60, 140})),
                            })
                      .span(321, 350, "命中", "touched: the strike wj1 and the qi drain",
                            {
                                at(338, a([](api::AttackerCtrler& c) { c.damping(10); }), drainQi(50)),
                                at(350, a([](api::AttackerCtrler& c) { c.gotoAndPlay(std::string("结束")); })),
                                area("wj1atm", 322, 336),
                            })
                      .span(351, 370, "结束", "the end",
                            {
                                at(351, a([](api::AttackerCtrler& c) { c.damping(10); })),
                                at(352, a([](api::AttackerCtrler& c) { c.endAct(); })),
                                at(370, a([](api::AttackerCtrler& c) { c.removeSelf(); })),
                            }))
      .asClass("天堂Velmora站立_gif_187");
}

// 敌人消失_12 (main body): the opponent hidden 717 frames with a blink on 180; it carries si3 of the form it
// runs in, and si000000atm, which names no move.
Maker vanishWithBlink() {
  return attacker(Reel(719).span(1, 719, "", "the opponent hidden, a blink on 180",
                                 {
                                     vanish({.hideAt = {1, 181}, .showAt = {180}, .endAt = 719}),
                                     area("si000000atm", 30, 40),
                                     area("si3atm", 690, 700),
                                 }))
      .asClass("敌人消失_12");
}

// 敌人消失_230 (inside-stop body): the opponent hidden 536 frames, no blink.
Maker vanishPlain() {
  return attacker(Reel(538).span(1, 538, "", "the opponent hidden",
                                 {vanish({.hideAt = {1, 2}, .showAt = {537}, .endAt = 538})}))
      .asClass("敌人消失_230");
}

// 时停_125, the standing-lock time stop: shiting on the owner's root from frame 2, the opponent locked standing
// without gravity on frames 4 to 274, then "击飞" and root frame 3 on 275, removed on 276.
Maker timeStop() { return standingLockOf({}).asClass("时停_125"); }

// QUENTHsu_8 ("su1"): a summon with the hit area u2.
Maker summonSu() {
  return attacker(Reel(36).span(1, 36, "", "the summon",
                                {
                                    at(1, onAttacker([](api::AttackerCtrler& c) { c.setCrossMap(true); })),
                                    at(28, onAttacker([](api::AttackerCtrler& c) { c.endAct(); })),
                                    at(36, onAttacker([](api::AttackerCtrler& c) { c.removeSelf(); })),
                                    area("u2atm", 10, 20),
                                }))
      .asClass("QUENTHsu_8");
}

// QUENTHu1_7 ("u1"): a summon with the hit area u2 that shuts the owner's three U slots for 40 runs and
// opens none of them again.
Maker summonU() {
  return attacker(Reel(42).span(1, 42, "", "the summon and its ban of the U slots",
                                {
                                    cooldown({
                                        .handler = "uban",
                                        .slots = {Slot::zhao1, Slot::zhao2, Slot::zhao3},
                                        .banStart = 1,
                                        .banEnd = {41},
                                        .removeSelfAt = {42},
                                    }),
                                    at(1, onAttacker([](api::AttackerCtrler& c) { c.setCrossMap(true); })),
                                    at(28, onAttacker([](api::AttackerCtrler& c) { c.endAct(); })),
                                    area("u2atm", 12, 22),
                                }))
      .asClass("QUENTHu1_7");
}

// Tobrask_砍技2_14, shown by the intro body's figure "wu1": it carries sbs and sbs2 (no intro definition) and
// plays out.
Maker figureWu() {
  return attacker(Reel(60).span(1, 60, "", "the figure, playing out",
                                {
                                    at(1, empty()),
                                    at(51, onAttacker([](api::AttackerCtrler& c) { c.endAct(); })),
                                    area("sbsatm", 10, 16),
                                    area("sbs2atm", 30, 36),
                                }))
      .asClass("Tobrask_砍技2_14");
}

// ---- the main-form and inside-stop bodies ---------------------------------------------------------------

// The two bodies share one frame table; where the inside-stop body's frames differ, F gives both (main,
// inside). The code names "走", "跳招", "J命中", "U12", "U13", "SU2", "SU3", "SU1命中" to "SU3命中", "SU重置1",
// "SU重置2", "I命中", "SI命中", "脱离" and, inside, "瞬步"; the engine plays the slot defaults ("砍1" J, "砍技1",
// "砍技2", "招1" to "招3", "跳招", "必杀", "上必杀" the time-stop move, "超必杀", its own "跑", "跳", "跳砍" and
// "空中必杀" the air super), "站立" and the hurt labels. The spans 525-539 (main) and 1507-1516 (1460-1469)
// carry no label, and neither does the inside-stop body's last span.
Body stopBody(bool inside) {
  auto F = [inside](int main, int in) { return inside ? in : main; };
  Body b(inside ? "时停内_168" : "到达天国的QUENTH_34", F(2150, 1637));
  if (!inside) b.member("HeavenQUENTH", display::Value(true));
  b.span(1, 1, "站立", "standing, held by the engine", {at(1, empty())})
      .span(2, 60, "走", "walk cycle", {at(60, mc::loop("走"))})
      .span(61, 81, "跑", "dash, opening the three specials",
            {
                at(71, mc::dash(2.3), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER()),
                at(81, mc::dashStop(), mc::idle()),
                area("L1atm", 72, 75),
                area("L2atm", 74, 77),
                area("L3atm", 76, 79),
            })
      .span(82, 106, "跳", "jump", {at(106, mc::idle())})
      .span(107, 132, "落地", "landing", {at(132, mc::idle())})
      .span(133, 164, "跳砍", "air span opening the air skill \"跳招\"",
            {
                at(138, mc::setAirMove(false), mc::isApplyG(false)),
                at(148, mc::setSkillAIR("跳招")),
                at(163, mc::setAirMove(true), mc::isApplyG(true)),
                at(164, mc::idle()),
                area("kj1atm", 140, 146),
                area("kj2atm", 152, 158),
            });
  if (!inside) {
    b.span(165, 262, "跳招", "hover",
           {
               at(169, mc::setAirMove(false), mc::isApplyG(false)),
               at(261, mc::setAirMove(true), mc::isApplyG(true)),
               at(262, mc::idle()),
               area("kuatm", 180, 190),
               area("ku2atm", 230, 240),
           });
  } else {
    b.span(165, 255, "跳招", "hover, ending with gravity still off",
           {
               at(169, mc::setAirMove(false), mc::isApplyG(false)),
               at(255, mc::idle()),
               area("kuatm", 180, 190),
               area("ku2atm", 230, 240),
           })
        .span(256, 262, "", "gravity and air move back on",
              {at(261, mc::setAirMove(true), mc::isApplyG(true)), at(262, mc::idle())});
  }
  b.span(263, F(280, 285), "砍1", "J; its hit plays \"J命中\"",
         {at(271, hitTo("j1", "J命中")), at(F(280, 285), mc::idle()), area("j1atm", 265, 270)})
      .span(F(281, 286), F(335, 320), "J命中", "J hit branch: 10 qi drained",
            {
                at(F(331, 316), drainQi(10)),
                at(F(335, 320), mc::idle()),
                area("j2atm", F(285, 290), F(290, 295)),
                area("j3atm", F(300, 300), F(306, 306)),
            })
      .span(F(336, 321), F(409, 394), "砍技1", "down+J",
            {
                at(F(409, 394), mc::idle()),
                area("sj1atm", F(345, 330), F(350, 335)),
                area("sj2atm", F(360, 345), F(366, 351)),
            })
      .span(F(410, 395), F(456, 441), "砍技2", "the standing figure ziyan",
            {
                at(F(435, 420), add("ziyan")),
                at(F(456, 441), mc::idle()),
                clip("ziyan", F(435, 420), F(435, 420), standingFigure(), {.x = 40}),
            })
      .span(F(457, 442), F(499, 484), "招1", "U chain, first step, under super armour",
            {
                at(F(473, 458), mc::setSteelBody(true, false), mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(F(488, 473), mc::setZhao1("U12")),
                at(F(499, 484), mc::idle()),
                area("u1atm", F(465, 450), F(470, 455)),
            })
      .span(F(500, 485), 524, "U12", "U chain, second step",
            {
                at(F(500, 485), mc::setSteelBody(true, false)),
                at(F(510, 500), mc::setZhao1("U13")),
                at(524, mc::idle()),
                area("u11atm", F(503, 488), F(507, 492)),
                area("u12atm", F(512, 505), F(516, 509)),
            });
  if (!inside) b.span(525, 539, "", "a span no named label enters", {at(539, mc::idle())});
  b.span(F(540, 525), F(595, 580), "U13", "U chain, third step",
         {
             at(F(540, 525), mc::setSteelBody(true, false)),
             at(F(595, 580), mc::idle()),
             area("u2atm", F(545, 530), F(550, 535)),
             area("u3atm", F(560, 545), F(568, 553)),
         })
      .span(F(596, 581), F(629, 614), "招2", "down+U, first step; its hit plays \"SU1命中\"",
            {
                at(F(617, 602), hitTo("su1", "SU1命中")),
                at(F(621, 606), mc::setZhao2("SU2")),
                at(F(629, 614), mc::idle()),
                area("su1atm", F(605, 590), F(612, 597)),
            })
      .span(F(630, 615), F(632, 617), "SU1命中", "first hit branch: 15 qi drained",
            {at(F(631, 616), drainQi(15)), at(F(632, 617), mc::gotoAndPlay("SU重置1"))})
      .span(F(633, 618), F(650, 635), "SU重置1", "after the first hit", {at(F(650, 635), mc::idle())})
      .span(F(651, 636), F(682, 667), "SU2", "down+U, second step; its hit plays \"SU2命中\"",
            {
                at(F(668, 653), hitTo("su1", "SU2命中")),
                at(F(672, 657), mc::setZhao2("SU3")),
                at(F(682, 667), mc::idle()),
                area("su1atm", F(658, 643), F(665, 650)),
            })
      .span(F(683, 668), F(684, 669), "SU2命中", "second hit branch: 15 qi drained",
            {at(F(683, 668), drainQi(15)), at(F(684, 669), mc::gotoAndPlay("SU重置2"))})
      .span(F(685, 670), F(697, 682), "SU重置2", "after the second hit", {at(F(697, 682), mc::idle())})
      .span(F(698, 683), F(728, 713), "SU3", "down+U, third step; its hit plays \"SU3命中\"",
            {
                at(F(716, 701), hitTo("su2", "SU3命中")),
                at(F(728, 713), mc::idle()),
                area("su2atm", F(705, 690), F(712, 697)),
            })
      .span(F(729, 714), F(738, 723), "SU3命中", "third hit branch: 20 qi drained",
            {at(F(729, 714), drainQi(20)), at(F(738, 723), mc::idle())})
      .span(F(739, 724), F(765, 750), "招3", "up+U",
            {
                at(F(765, 750), mc::idle()),
                area("wu1atm", F(745, 730), F(750, 735)),
                area("wu2atm", F(755, 740), F(760, 745)),
            })
      .span(F(766, 751), F(796, 781), "抓", "grab, 5 qi",
            {
                at(F(766, 751), mc::addQi(5)),
                at(F(796, 781), mc::idle()),
                area("adj1atm", F(775, 760), F(778, 763)),
                area("adu1atm", F(780, 765), F(783, 768)),
                area("sh1atm", F(785, 770), F(787, 772)),
                area("sh12atm", F(789, 774), F(791, 776)),
            })
      .span(F(797, 782), F(842, 827), "投", "throw",
            {
                at(F(842, 827), mc::idle()),
                area("adj2atm", F(805, 790), F(810, 795)),
                area("adu2atm", F(815, 800), F(820, 805)),
                area("sh22atm", F(825, 810), F(830, 815)),
            })
      .span(F(843, 828), F(906, 891), "必杀", "special under super armour; i1 tested on two frames",
            {
                at(F(865, 850), mc::setSteelBody(true, false), fx::bisha(false, "天堂QUENTH1")),
                at(F(880, 865), fx::endBisha()),
                at(F(884, 869), hitTo("i1", "I命中")),
                at(F(888, 873), hitTo("i1", "I命中")),
                at(F(906, 891), mc::idle()),
                area("i1atm", F(876, 861), F(888, 873)),
            })
      .span(F(907, 892), F(1005, 990), "I命中", "special hit branch: armour off, 500 qi drained in three",
            {
                at(F(915, 900), mc::setSteelBody(false)),
                at(F(947, 932), drainQi(100)),
                at(F(963, 948), drainQi(100)),
                at(F(982, 967), drainQi(300)),
                at(F(1005, 990), mc::idle()),
                area("i2atm", F(920, 905), F(930, 915)),
                area("i3atm", F(975, 960), F(985, 970)),
            });
  if (!inside) {
    b.span(1006, 1066, "上必杀", "the time-stop move: the clip 时停, then the inside-stop form",
           {
               at(1036, fx::bisha(false, "天堂QUENTH1")),
               at(1054, fx::endBisha()),
               at(1062, add("时停")),
               at(1063, fc::doZarvu()),
               at(1066, mc::idle()),
               clip("时停", 1062, 1062, timeStop()),
           });
  } else {
    // Inside the stop the move shows its presentation only: the body holds no clip 时停 (the running stop
    // goes on), and it asks for no form switch, which would lead to the leftover form.
    b.span(991, 1051, "上必杀", "the time-stop move's presentation; no new stop",
           {
               at(1021, fx::bisha(false, "天堂QUENTH1")),
               at(1039, fx::endBisha()),
               at(1047, add("时停")),
               at(1051, mc::idle()),
           });
  }
  std::vector<Part> super = {
      at(F(1071, 1056), fx::bisha(true, "天堂QUENTH1")), at(F(1102, 1093), fx::endBisha()),
      at(F(1119, 1104), hitTo("si12", "SI命中")),        at(F(1122, 1107), hitTo("si13", "SI命中")),
      area("si01atm", F(1075, 1060), F(1080, 1065)),     area("si0atm", F(1085, 1070), F(1090, 1075)),
      area("si1atm", F(1095, 1080), F(1100, 1085)),      area("si12atm", F(1110, 1095), F(1118, 1103)),
      area("si13atm", F(1115, 1100), F(1121, 1106)),
  };
  if (!inside) super.push_back(at(1125, mc::addQi(100)));
  super.push_back(at(F(1126, 1111), mc::idle()));
  b.span(F(1067, 1052), F(1126, 1111), "超必杀", "super; a miss gives 100 qi in the main form only", super)
      .span(F(1127, 1112), F(1406, 1359), "SI命中", "super hit branch: the opponent vanishes",
            {
                at(F(1343, 1296), fx::shake(20, 5), add("敌人消失")),
                at(F(1406, 1359), mc::idle()),
                area("si2atm", F(1140, 1125), F(1200, 1185)),
                area("si3atm", F(1300, 1260), F(1340, 1290)),
                clip("敌人消失", F(1343, 1296), F(1343, 1296), inside ? vanishPlain() : vanishWithBlink()),
            })
      .span(F(1407, 1360), F(1480, 1433), "", "flung backwards, then \"脱离\"",
            {
                at(F(1416, 1369), mc::hurtFly(-15, -5)),
                at(F(1459, 1412), mc::gotoAndPlay("脱离")),
                label(F(1460, 1413), "脱离"),
                at(F(1480, 1433), mc::idle()),
            })
      .span(F(1481, 1434), F(1502, 1455), "被打", "plain hurt reaction", {at(F(1502, 1455), mc::idle())})
      .span(F(1503, 1456), F(1506, 1459), inside ? "瞬步" : "防御", inside ? "instant step" : "guard",
            {at(F(1506, 1459), mc::idle())})
      .span(F(1507, 1460), F(1516, 1469), "", "no steps", {at(F(1516, 1469), mc::idle())})
      .span(F(1517, 1470), F(1747, 1542), "击飞", "knocked flying, down and up again",
            {
                label(F(1560, 1480), "击飞_落"),
                label(F(1580, 1490), "击飞_弹"),
                label(F(1600, 1500), "击飞_倒"),
                label(F(1700, 1515), "击飞_起"),
                label(F(1720, 1530), "起身"),
                at(F(1747, 1542), mc::idle()),
            })
      .span(F(1748, 1543), F(1776, 1583), "失败", "end pose", {at(F(1776, 1583), mc::stop())});
  if (!inside) {
    b.span(1777, 2150, "空中必杀", "air super: a slow rise, the presentation, a fast rise, the drop from above",
           {
               at(1779, mc::move(0, -2), mc::setAirMove(false), mc::isApplyG(false)),
               at(1868, mc::stopMove(), fx::bisha(true, "天堂QUENTH2")),
               at(1881, fx::endBisha()),
               at(1952, mc::move(0, -6)),
               at(1983, mc::stopMove()),
               at(1984, fc::moveToTarget(0, -500, true), mc::move(0, 20)),
               at(2098, mc::stopMove()),
               at(2150, mc::idle()),
               area("ki1atm", 1885, 1950),
               area("ki2atm", 1990, 2040),
               area("ki21atm", 2041, 2097),
               area("ki3atm", 2099, 2110),
           });
  } else {
    b.span(1584, 1611, "胜利", "end pose", {at(1611, mc::stop())})
        .span(1612, 1637, "", "a pose that plays \"瞬步\"", {at(1637, mc::gotoAndPlay("瞬步"))});
  }
  return b;
}

// ---- the intro body -------------------------------------------------------------------------------------

// 影QUENTH_1. Ten of its moves switch to the main form on their first step; the rest of such a span belongs to
// the replaced body and never plays (the engine's form switch). The code names "走", "跳招", "招2", "跳招3",
// "砍技12", "I命中", "超必杀2", "Fandrel1", "Yavrosk开场" and "继续开场"; the engine plays the slot defaults
// and "站立" and the hurt labels; the opening carries "开场". The summons' spans (348-457), the two spans that
// only add qi (458-561) and the clone (735-783) carry no label of their own. The hurt, landing, guard and
// defeat spans follow the special opening, which never plays into them (its last frame jumps back).
Body introBody() {
  const api::AddAttackerOpts knife{.x = api::Axis{.moveToTarget = true, .followTarget = true, .offset = 0},
                                   .y = api::Axis{.moveToTarget = true, .followTarget = true, .offset = 0},
                                   .applyG = false};
  std::vector<Part> iTests;
  for (int f = 573; f <= 588; ++f) iTests.push_back(at(f, hitTo("i1", "I命中")));

  // The opening's flag test: against an opponent whose body declares HeavenLorvand, the special opening.
  display::Script heavenLorvand = [](Clip& c) {
    Clip& target = display::require(fighterCtrler(c).target(), "target");
    // The root's body member, or on a root that keeps none, its child of that name.
    auto body = target.get(api::member::mc).as<display::DisplayObject>();
    const display::DisplayObject* b = body ? body.get() : target.childByName(api::member::mc);
    if (b != nullptr && b->get("HeavenLorvand").isTrue()) mcCtrler(c).gotoAndPlay(std::string("Yavrosk开场"));
  };

  return Body("影QUENTH_1", 3360)
      .member("HeavenQUENTH", display::Value(true))
      .span(1, 1, "站立", "standing, held by the engine", {at(1, empty())})
      .span(2, 27, "走", "walk cycle", {at(14, fx::walk()), at(22, fx::walk()), at(27, mc::loop("走"))})
      .span(28, 34, "跳", "jump: to the main form", {at(34, fc::doZarvu(), mc::idle())})
      .span(35, 64, "跑", "dash, two frames, opening the three specials",
            {
                at(55, mc::dash(7.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER()),
                at(57, mc::dashStop()),
                at(64, mc::idle()),
            })
      .span(65, 91, "砍1", "J: to the main form", {at(66, fc::doZarvu()), at(91, mc::idle()), area("j1atm", 70, 75)})
      .span(92, 108, "跳砍", "air span opening the air skill \"跳招\"",
            {
                at(97, mc::setAirMove(false)),
                at(104, mc::setSkillAIR("跳招"), mc::endAct()),
                at(108, mc::idle()),
                area("tzatm", 99, 103),
            })
      .span(109, 113, "跳招", "air skill, on to \"招2\"", {at(113, mc::gotoAndPlay("招2"))})
      .span(114, 138, "空中必杀", "air dive, landing on \"跳招3\"",
            {
                at(121, mc::addQi(5), mc::setTouchFloor("跳招3", false), mc::isApplyG(true), mc::movePercent(1.5, 1)),
                at(124, fx::shadow(255, 0, 0)),
                at(131, empty()),
                at(133, fx::endShadow()),
                at(138, mc::idle()),
            })
      .span(139, 156, "砍技1", "down+J: to the main form",
            {
                at(140, fc::doZarvu()),
                at(156, mc::idle()),
                area("kjatm", 142, 146),
                area("kj2atm", 147, 150),
                area("kj21atm", 151, 154),
            })
      .span(157, 172, "砍技2", "up+J: to the main form",
            {
                at(157, fc::doZarvu()),
                at(158, empty()),
                at(161, hitTo("sj1", "砍技12")),
                at(172, mc::idle()),
                area("sj1atm", 158, 160),
            })
      .span(173, 240, "招2", "no steps; \"砍技12\" lies in it",
            {
                label(200, "砍技12"),
                at(240, mc::idle()),
                area("sj2atm", 205, 210),
                area("sj3atm", 215, 220),
                area("sj4atm", 225, 232),
            })
      .span(241, 270, "招1", "U: to the main form", {at(247, fc::doZarvu()), at(270, mc::idle())})
      .span(271, 285, "跳招3", "the air dive's landing; \"I命中\" lies in it",
            {label(278, "I命中"), at(285, mc::idle())})
      .span(286, 347, "招3", "rush, 10 qi",
            {
                at(306, mc::addQi(10)),
                at(310, mc::movePercent(1, 0)),
                at(316, mc::dampingPercent(0.05, 0)),
                at(333, mc::setBishaUP(), mc::setZhao3(), mc::setDash()),
                at(341, mc::endAct()),
                at(347, mc::idle()),
                area("wj1atm", 312, 330),
            })
      .span(348, 368, "", "summon u1: to the main form",
            {
                at(358, fc::doZarvu()),
                at(359, mc::addQi(5)),
                at(364, add("u1")),
                at(368, mc::idle()),
                clip("u1", 364, 364, summonU(), {.x = 60}),
            })
      .span(369, 397, "", "summon su1: to the main form",
            {
                at(387, fc::doZarvu()),
                at(388, mc::addQi(5)),
                at(393, add("su1")),
                at(397, mc::idle()),
                clip("su1", 393, 393, summonSu(), {.x = 60}),
            })
      .span(398, 457, "", "figure wu1: to the main form",
            {
                at(414, empty()),
                at(447, fc::doZarvu()),
                at(448, mc::addQi(5)),
                at(453, add("wu1")),
                at(457, mc::idle()),
                clip("wu1", 453, 453, figureWu(), {.x = 60}),
            })
      .span(458, 497, "", "10 qi",
            {at(478, mc::addQi(10)), at(497, mc::idle()), area("sh1atm", 480, 484), area("sh12atm", 486, 490)})
      .span(498, 561, "", "20 qi",
            {
                at(508, mc::addQi(20)),
                at(561, mc::idle()),
                area("sh2atm", 512, 516),
                area("sh21atm", 520, 524),
                area("sh22atm", 530, 536),
            })
      .span(562, 592, "上必杀", "up+I: to the main form; i1 tested on 16 frames",
            {at(569, fc::doZarvu()), group(iTests), at(592, mc::idle()), area("i1atm", 571, 586)})
      .span(593, 673, "必杀", "special with the presentation SQUENTH1; the knife 飞刀 names no child",
            {
                at(604, fx::bisha(false, "SQUENTH1")),
                at(616, fx::endBisha()),
                at(646, mc::addAttacker("I飞刀", knife)),
                at(673, mc::idle()),
                area("wi1atm", 640, 660),
            })
      .span(674, 734, "超必杀", "down+I: to the main form",
            {
                at(674, fc::doZarvu()),
                at(684, fx::bisha(false, "SQUENTH1")),
                at(707, fx::endBisha()),
                at(734, mc::idle()),
            })
      .span(735, 783, "", "the clone fensheng at the opponent, with gravity",
            {
                at(748, mc::addAttacker("fensheng", atOpponentX(0, 0, true))),
                at(783, mc::idle()),
                clip("fensheng", 748, 748, plain(40)),
            })
      .span(784, 1277, "开场", "the opening: the drop from above, the landing, the switch to the main form",
            {
                at(798, mc::movePercent(0, 1), mc::setTouchFloor("超必杀2", true), fc::moveOnce(0, -150), fx::shine(),
                   fx::shine(0x049FF7)),
                label(805, "Fandrel1"),
                at(814, mc::loop("Fandrel1")),
                label(816, "超必杀2"),
                at(816, fx::shine(), fx::shake(0, 5)),
                at(854, mc::hurtFly(-15, -5)),
                at(885, heavenLorvand),
                label(900, "继续开场"),
                at(982, fx::shake(15, 15)),
                at(1276, fc::doZarvu()),
                at(1277, mc::idle()),
            })
      .span(1278, 3243, "Yavrosk开场", "the special opening, back into the opening",
            {
                at(3243, mc::gotoAndPlay("继续开场")),
                area("cbsatm", 2000, 2010),
                area("cbs3atm", 2500, 2510),
            })
      .span(3244, 3270, "被打", "plain hurt reaction", {at(3270, mc::idle())})
      .span(3271, 3330, "击飞", "knocked flying, down and up again",
            {
                label(3285, "击飞_落"),
                label(3293, "击飞_弹"),
                label(3300, "击飞_倒"),
                label(3312, "击飞_起"),
                label(3320, "起身"),
                at(3330, mc::idle()),
            })
      .span(3331, 3340, "落地", "landing", {at(3340, mc::idle())})
      .span(3341, 3350, "防御", "guard", {at(3350, mc::idle())})
      .span(3351, 3360, "失败", "end pose", {at(3360, mc::stop())});
}

// The body of root frame 5, which no script of the movie leads to: it stands, walks, takes hits and ends.
Body leftoverBody() {
  return Body("heavenQUENTH_5", 60)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 10, "走", "walk cycle", {at(10, mc::loop("走"))})
      .span(11, 20, "被打", "plain hurt reaction", {at(20, mc::idle())})
      .span(21, 50, "击飞", "knocked flying, down and up again",
            {
                label(26, "击飞_落"),
                label(30, "击飞_弹"),
                label(34, "击飞_倒"),
                label(40, "击飞_起"),
                label(45, "起身"),
                at(50, mc::idle()),
            })
      .span(51, 55, "落地", "landing", {at(55, mc::idle())})
      .span(56, 60, "失败", "end pose", {at(60, mc::stop())});
}

}  // namespace

Movie movie() {
  return Movie("heavenQUENTH")
      .standardSymbols()
      .missingName("I飞刀",
                   "the intro body's special asks for its knife on frame 646; the body holds no such "
                   "clip, so the special throws nothing")
      .missingName("时停",
                   "inside the stop the time-stop move shows its presentation only: the inside-stop body "
                   "holds no clip 时停, so no new stop starts and the running one goes on")
      .sound("snd_hurt2", 20)
      .sound("snd_hurt3", 20)
      .sound("snd_hurt4", 20)
      .sound("snd_hurt5", 20)
      .areasWithoutMove(
          2, {"cbs3atm", "cbsatm", "kj21atm", "kj2atm", "sh12atm", "sh1atm", "sh21atm", "sh22atm", "sh2atm", "tzatm"},
          "areas of the drawing that the intro's 13-move form does not define: drawn, never hitting")
      .areasWithoutMove(2, {"sbs2atm", "sbsatm"}, "the figure wu1's sbs and sbs2, which the intro form does not define")
      .areasWithoutMove(2, {"su1", "wu1"}, "the summons su1 and wu1, named like moves of the main form")
      .areasWithoutMove(3, {"L2atm", "L3atm", "sh12atm", "sh1atm", "sh22atm"},
                        "areas that the main form does not define: drawn, never hitting")
      .areasWithoutMove(3, {"si000000atm"}, "the main body's vanish clip, named like a hit area")
      .areasWithoutMove(4, {"L2atm", "L3atm", "sh12atm", "sh1atm", "sh22atm"},
                        "areas that the inside-stop form does not define: drawn, never hitting")
      .form(2, introForm(), introBody())
      .form(3, mainForm(), stopBody(false))
      .form(4, insideForm(), stopBody(true))
      .form(5, standardThirdFormSet(), leftoverBody());
}

}  // namespace heaven_quenth

FC_FIGHTER(heaven_quenth::movie)
