// The fighter testurskel: the template root with two form frames. Root frame 2 is the first form (body
// Urskel_1): a dash that re-arms the three specials with labels of its own, a first strike that holds the
// opponent and goes on only when it hits, a three-step skill chain, an armoured counter stance and a plain one,
// a creeping grab, and the erase passage that adds the erase clip 时删 and switches to root frame 3, the
// inside-erase form (时删内Urskel_148, a body that no hit reaches). The erase clip locks the opponent standing
// for 163 frames and switches the fighter back to root frame 2 (routines/families/time_erase.hpp).
#include "routines/families/time_erase.hpp"

namespace testurskel {

namespace {

using namespace routines;

// The red glow of the armoured spans.
constexpr api::Rgb kRedGlow = 0xFF2400;

// ---- the move tables ------------------------------------------------------------------------------------

// The first form's 59 moves; only sbs and sbs2 carry checkDirect (false).
const MoveRows& firstMoves() {
  // Rows are defined in the order of this chain, and core() puts the shared row of each named move
  // at its own place, so tz comes third with the shared values 50 3 3 5 400 0 false. The first
  // number of a row is the power and the sixth the hurtType: cbs has power 200 and hurtType 100,
  // the one value here other than 0 or 1. A row is tied to the areas of firstBody() by name, the
  // area adding "atm": k1atm strikes with row k1. Renaming a row without its area, or the area
  // without its row, breaks that tie.
  static const MoveRows table = MoveList()
                                    .own("tk1", moveDef(10, 2, 4, 3, 300, 0, false))
                                    .own("tk2", moveDef(15, 2, 4, 3, 300, 0, false))
                                    .core({"tz"})
                                    .own("wu", moveDef(85, 3, 8, -7, 1600, 1, true))
                                    .own("以血蒙眼", moveDef(1, 0, 0, 0, 4000, 0, false))
                                    .own("sj1", moveDef(10, 2, 1, 0, 500, 0, false))
                                    .own("sj2", moveDef(10, 2, 0, -1, 500, 0, false))
                                    .own("sj3", moveDef(20, 2, 3, 0, 600, 1, false))
                                    .own("i", moveDef(650, 3, 20, 0, 1600, 1, true))
                                    .own("k1", moveDef(10, 11, 0, 0, 400, 0, true))
                                    .own("k2", moveDef(85, 3, 10, 0, 600, 1, false))
                                    .own("k3", moveDef(40, 2, 1, 0, 600, 0, false))
                                    .own("d1", moveDef(15, 3, 5, 0, 500, 0, false))
                                    .own("d2", moveDef(15, 3, 5, 0, 500, 0, false))
                                    .own("d3", moveDef(15, 3, 5, 0, 500, 0, false))
                                    .own("d4", moveDef(15, 3, 5, 0, 500, 0, false))
                                    .own("d5", moveDef(15, 3, 5, 0, 500, 1, true))
                                    .own("ku1", moveDef(85, 3, -1, 4, 800, 1, false))
                                    .own("ku2", moveDef(20, 3, -2, -2, 500, 1, false))
                                    .own("chongfeng1", moveDef(25, 2, 9, 0, 500, 0, false))
                                    .own("chongfeng2", moveDef(50, 2, 3, 0, 500, 0, false))
                                    .own("chongfeng3", moveDef(120, 3, 8, -1, 500, 1, true))
                                    .own("kj10", moveDef(10, 2, 1, 0, 100, 0, false))
                                    .own("kj11", moveDef(20, 3, 3, 0, 100, 1, false))
                                    .own("wj1", moveDef(40, 2, 1, -2, 400, 0, false))
                                    .own("wj12", moveDef(10, 2, 0, 0, 400, 0, false))
                                    .own("wj2", moveDef(95, 3, 2, -3, 500, 1, false))
                                    .own("wj21", moveDef(50, 3, 2, 0, 1000, 1, false))
                                    .own("kj2", moveDef(30, 2, -1, -3, 100, 0, false))
                                    .core({"kj22", "kj23", "kj24", "kj25"})
                                    .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                    .core({"zh2"})
                                    .own("zh3", moveDef(35, 2, 2, 0, 500, 0, false))
                                    .own("zh31", moveDef(45, 2, 5, -2, 500, 1, false))
                                    .own("zh32", moveDef(35, 2, 2, -1, 500, 0, false))
                                    .core({"sh1"})
                                    .own("sh12", moveDef(10, 11, 1, 0, 1000, 0, true))
                                    .core({"sh2"})
                                    .own("sh21", moveDef(125, 3, 2, -3, 1000, 1, true))
                                    .own("sh22", moveDef(20, 2, 0, 0, 1000, 1, false))
                                    .own("bs1", moveDef(200, 4, 3, 0, 1000, 1, false))
                                    .core({"bs3", "bs", "sbs", "sbs2"})
                                    .own("cbs1", moveDef(20, 2, 5, -5, 1000, 0, false))
                                    .own("cbs2", moveDef(10, 2, 0, 0, 1000, 0, false))
                                    .own("cbs21", moveDef(10, 2, 0, 1, 1000, 0, false))
                                    .own("cbs22", moveDef(10, 2, 0, -2, 1000, 0, false))
                                    .own("cbs3", moveDef(50, 3, 6, -7, 1000, 1, false))
                                    .own("cbs", moveDef(200, 5, 20, 0, 0, 100, false))
                                    .own("heaven", moveDef(1000, 2, 0, 0, 0, 0, true))
                                    .own("si1", moveDef(290, 3, 0, 0, 10000, 0, true))
                                    .own("si2", moveDef(440, 3, 0, 0, 10000, 0, true))
                                    .own("si3", moveDef(140, 2, 14, 0, 10000, 1, true))
                                    .own("si0", moveDef(0, 0, 0, 0, 10000, 0, true));
  // The table is a function-local static: it is built on the first call, and the reference stays
  // valid after the return. Later calls give back the same rows, so nothing that depends on the
  // match may go into them. Root frame 2 defines all 59 rows each time it is entered, at load and
  // again when an erase ends, which is how tk1 gets its power of 10 back after the inside-erase
  // form has set it to 45.
  return table;
}

// The inside-erase form's 47 moves: ten new names (world1 to world8, xixue1, xixue2), 37 redefined.
const MoveRows& insideMoves() {
  // The names shared with firstMoves() are redefined on the same fighter, so a row here replaces
  // the first form's values while root frame 3 is up: tk1 goes from power 10 to 45. Each own() row
  // has 0 as its third and fourth numbers, where most rows of the first form have a push; of the
  // shared rows, sbs keeps 0 2 and cbs3 keeps 0 10. sbs2 is written out here instead of taken from
  // core(), so it must state checkDirect itself: the eighth argument, false. Without that argument
  // the record would lack the key, as the other own() rows do.
  static const MoveRows table = MoveList()
                                    .own("tk1", moveDef(45, 2, 0, 0, 300, 0, false))
                                    .own("tk2", moveDef(15, 2, 0, 0, 300, 0, true))
                                    .own("tz", moveDef(25, 3, 0, 0, 400, 0, false))
                                    .own("k1", moveDef(10, 2, 0, 0, 300, 0, false))
                                    .own("world1", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world2", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world3", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world4", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world5", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world6", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world7", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("world8", moveDef(5, 2, 0, 0, 200, 0, false))
                                    .own("k2", moveDef(15, 2, 0, 0, 600, 0, false))
                                    .own("k3", moveDef(20, 2, 0, 0, 600, 0, false))
                                    .own("d1", moveDef(30, 3, 0, 0, 500, 0, false))
                                    .own("d2", moveDef(30, 3, 0, 0, 500, 0, false))
                                    .own("d3", moveDef(30, 3, 0, 0, 500, 0, false))
                                    .own("d4", moveDef(30, 3, 0, 0, 500, 0, false))
                                    .own("d5", moveDef(30, 3, 0, 0, 500, 0, true))
                                    .own("xixue1", moveDef(30, 3, 0, 0, 800, 0, false))
                                    .own("xixue2", moveDef(55, 3, 0, 0, 500, 0, true))
                                    .own("chongfeng1", moveDef(10, 2, 0, 0, 500, 0, false))
                                    .own("chongfeng2", moveDef(10, 2, 0, 0, 500, 0, false))
                                    .own("kj10", moveDef(20, 3, 0, 0, 100, 0, false))
                                    .own("kj2", moveDef(10, 2, 0, 0, 100, 0, false))
                                    .own("kj22", moveDef(10, 2, 0, 0, 400, 0, false))
                                    .own("kj23", moveDef(10, 2, 0, 0, 300, 0, false))
                                    .own("kj24", moveDef(20, 3, 0, 0, 400, 0, false))
                                    .own("kj25", moveDef(20, 3, 0, 0, 400, 0, false))
                                    .own("zh1", moveDef(10, 1, 0, 0, 300, 0, false))
                                    .own("zh2", moveDef(10, 1, 0, 0, 300, 0, false))
                                    .own("zh3", moveDef(25, 1, 0, 0, 500, 0, false))
                                    .own("zh32", moveDef(25, 3, 0, 0, 0, 0, false))
                                    .core({"sh1"})
                                    .own("sh12", moveDef(25, 3, 0, 0, 1000, 0, false))
                                    .core({"sh2"})
                                    .own("sh21", moveDef(10, 4, 0, 0, 1000, 0, false))
                                    .own("sh22", moveDef(10, 4, 0, 0, 1000, 0, false))
                                    .own("bs1", moveDef(100, 4, 0, 0, 1000, 0, false))
                                    .core({"bs3"})
                                    .own("bs", moveDef(100, 5, 0, 0, 0, 0, true))
                                    .core({"sbs"})
                                    .own("sbs2", moveDef(30, 1, 0, 0, 0, 0, false, false))
                                    .core({"cbs1"})
                                    .own("cbs2", moveDef(20, 1, 0, 0, 2000, 0, false))
                                    .core({"cbs3"})
                                    .own("cbs", moveDef(200, 5, 0, 0, 0, 0, false));
  // movie() hands these rows to insideEraseSetup(), which supplies the faces, sounds and settings
  // of the form around them. The switch on frame 90 of the erase passage defines all 47 in one go,
  // so a row added or dropped here also changes the count and the row list that the tests expect.
  return table;
}

// Collects what root frame 2 gives the fighter besides its body. It is applied more than once in a
// match: at load, and again when the erase clip calls doZarvu(2) on its frame 167, even if the
// passage was cut off before it ever switched to root frame 3. Values set here therefore act as
// reset values and overwrite what the fighter had at that moment. The inside-erase form does not
// read them, as its setup comes from insideEraseSetup().
FormSetup firstForm() {
  FormSetup s;
  // On entry to the root frame the moves are defined first, then the faces, the sounds, the
  // settings and last the energy, before the body is bound. The tests compare this sequence call
  // by call.
  s.moves = firstMoves();
  // Both forms define the same standard faces, so the switch to the inside-erase form and back
  // leaves the pictures as they are.
  s.faces = standardFaces();
  // The setting is a list, here with a single entry, which gives one defineHurtSound call. The
  // names snd_hurt2 and snd_hurt3 are the two that movie() adds with sound(), so a rename here
  // needs the same rename there. The inside-erase form uses snd_hurt1 for hurt, hurt-fly and death
  // alike; the return to root frame 2 brings these sounds back.
  s.hurtSounds = {"snd_hurt2"};
  s.hurtFlySound = "snd_hurt3";
  s.dieSound = "snd_hurt1";
  // The inside-erase form runs at speed 8, so the fighter goes from 6 to 8 on the switch and back
  // to 6 when the erase ends.
  s.speed = 6;
  // The jump power, heavy and defenseType values (15, 3 and 1) are the same in both forms, so an
  // erase does not alter them. A new value here reaches the first form alone and would make the
  // fighter change with each switch.
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  // Entering root frame 3 writes energy 5 and coming back writes 50, whatever was left at that
  // point. An erase thus ends with the energy at 50, also when the passage was interrupted and
  // only the clip ran to its end.
  s.energy = 50;
  return s;
}

// ---- scripts of the first-form body ----------------------------------------------------------------------

// The hold of the first strike: the opponent put at the body's point "k1" at once.
display::Script holdAtK1() { return mc::moveTarget({.followmc = "k1", .speed = 0}); }
// The first strike's test: a hit of k1 sends play to "砍2".
display::Script ifK1Hit() { return mc::justHitToPlay("k1", "砍2", false, true); }
// The creeping grab's watch: shitatm touching the opponent sends play to "抓到".
display::Script grabWatch() { return mc::setHitTarget("shitatm", "抓到"); }

// The probe of the creeping grab: watched, never hitting.
inline constexpr display::Rect kGrabProbe{0, -120, 60, 100};

// ---- the first-form body --------------------------------------------------------------------------------

// Urskel_1. The code fixes "走" (41), "Gumbrel" (76), "砍2" (166), "SJ2" (204) and "SJ3" (217); the body lays
// out the rest: the hurt labels and the guard on 2-40 (no script), the landing "落地" in the jump's last frames
// (a landing, and the end of an opponent's erase, play it through to the jump's idle), the slot defaults ("砍1",
// "砍技1", "砍技2", "招1" to "招3", "必杀", "上必杀", "超必杀", "跳招", the engine's "跑", "跳", "跳砍", "空中必杀")
// and the labels that the armed slots and hurt actions name. Frame 221 of "SJ3" stays without script: the jump to
// "砍技12" that it names goes to a controller a body does not hold and takes no effect, so the step plays on.
Body firstBody() {
  // Spans join without gaps from 1 to 1772, the length given here, and frame numbers are absolute,
  // so lengthening one span shifts every later number. In "砍1" the hold runs on even frames 146 to
  // 156 and the test on odd frames 147 to 155, then on 158: a hit on 148 is seen on 149, and one
  // on 157 only by the test on 158, the last frame of k1atm. In "Velmora" the watch is repeated on
  // each frame from 678 to 872, exactly the life of shitatm, so a touch on 872 still plays "抓到";
  // 873 ends the move.
  return Body("Urskel_1", 1772)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 6, "被打", "no script")
      .span(7, 12, "击飞", "no script")
      .span(13, 17, "击飞_落", "no script")
      .span(18, 22, "击飞_弹", "no script")
      .span(23, 27, "击飞_倒", "no script")
      .span(28, 32, "击飞_起", "no script")
      .span(33, 37, "起身", "no script")
      .span(38, 40, "防御", "no script")
      .span(41, 60, "走", "walk cycle", {at(41, fx::walk()), at(49, fx::walk()), at(60, mc::loop("走"))})
      .span(61, 75, "跑", "dash re-arming the three specials",
            {
                at(61, fx::dash(), mc::setBisha("以血蒙眼"), mc::setBishaUP("Gumbrel"), mc::setBishaSUPER("I防反"),
                   mc::dash(1.9)),
                at(74, mc::dashStop()),
                at(75, mc::idle()),
            })
      .span(76, 95, "Gumbrel", "erase passage: the erase clip, the shake, armour off, the inside-erase form",
            {
                clip(kEraseClip, 76, 76, eraseClip()),
                erasePassage({.start = 76, .shakeEnd = 89, .switchAt = 90}),
                at(95, mc::idle()),
            })
      .span(96, 121, "跳", "jump, then the landing", {label(114, "落地"), at(121, mc::idle())})
      .span(122, 141, "跳砍", "airborne span arming \"跳招\", then \"ku2\" on the air skill",
            {
                at(127, mc::setAirMove(true), mc::setZhao1("跳招"), mc::setSkillAIR("跳招")),
                at(134, mc::setSkillAIR("ku2"), mc::endAct(), mc::addQi(2)),
                at(141, mc::idle()),
            })
      .span(142, 165, "砍1", "holding first strike: on to \"砍2\" only when k1 hits",
            {
                every(146, 156, 2, holdAtK1()),
                every(147, 155, 2, ifK1Hit()),
                at(158, ifK1Hit()),
                at(165, mc::idle()),
                area("k1atm", 146, 158),
            })
      .span(166, 190, "砍2", "second step, the opponent held once more",
            {at(166, holdAtK1()), at(170, mc::addQi(3)), at(190, mc::idle()), area("k2atm", 172, 178)})
      .span(191, 203, "砍技1", "skill chain step 1, arming \"SJ2\"",
            {at(191, mc::addQi(4)), at(195, mc::setSkill1("SJ2")), at(203, mc::idle()), area("sj1atm", 196, 200)})
      .span(204, 216, "SJ2", "skill chain step 2, arming \"SJ3\"",
            {at(205, mc::addQi(4)), at(210, mc::setSkill1("SJ3")), at(216, mc::idle()), area("sj2atm", 206, 209)})
      .span(217, 237, "SJ3", "skill chain step 3",
            {at(222, mc::addQi(4)), at(237, mc::idle()), area("sj3atm", 224, 230)})
      .span(238, 259, "砍技2", "",
            {
                at(248, mc::addQi(3)),
                at(259, mc::idle(), mc::stopMove()),
                area("wj1atm", 244, 249),
                area("wj12atm", 251, 255),
            })
      .span(260, 277, "招1", "arming \"WJ21\", \"招3\" and \"Gumbrel连打\"",
            {
                at(260, mc::addQi(1)),
                at(268, mc::setSkill2("WJ21"), mc::setZhao3("招3"), mc::setBishaUP("Gumbrel连打")),
                at(277, mc::idle()),
                area("tk1atm", 262, 265),
                area("tk2atm", 270, 274),
            })
      .span(278, 297, "WJ21", "",
            {at(278, mc::addQi(5)), at(297, mc::idle()), area("wj2atm", 282, 286), area("wj21atm", 288, 292)})
      .span(298, 338, "招3", "arming \"Velmora\"",
            {
                at(305, mc::addQi(2), mc::setBishaUP("Velmora")),
                at(338, mc::idle()),
                area("zh3atm", 300, 304),
                area("zh30atm", 306, 308),
                area("zh31atm", 310, 316),
                area("zh32atm", 320, 326),
            })
      .span(339, 407, "招2", "armoured counter stance: hurt action, bisha and bishaUP lead into the erase",
            {
                at(346, mc::addQi(8)),
                at(347, mc::setBishaUP("Gumbrel"), mc::setBisha("Gumbrel"), mc::setHurtAction("Gumbrel"),
                   mc::setSteelBody(true, false), fx::startGlow(kRedGlow)),
                at(392, mc::setHurtAction("当身结束"), mc::setSteelBody(false)),
                at(407, mc::idle()),
                area("翻书防反atm", 350, 390),
            })
      .span(408, 492, "必杀", "armoured span with a light shake",
            {
                at(408, mc::setSteelBody(true, false), fx::startGlow(kRedGlow)),
                at(409, mc::addQi(2)),
                at(422, fx::startShake(1, 1)),
                at(482, fx::endShake(), mc::setSteelBody(false)),
                at(492, mc::idle()),
                area("wuatm", 440, 450),
            })
      .span(493, 509, "以血蒙眼", "", {at(495, mc::addQi(5)), at(509, mc::idle()), area("以血蒙眼atm", 498, 502)})
      .span(
          510, 547, "上必杀", "warp strike",
          {at(525, mc::addQi(10)), at(534, fc::moveToTarget(2, 0, true)), at(547, mc::idle()), area("iatm", 536, 540)})
      .span(548, 629, "超必杀", "counter stance: a hit plays \"I防反\"",
            {at(554, mc::setHurtAction("I防反")), at(629, mc::idle())})
      .span(630, 653, "I防反", "warp strike",
            {at(636, fc::moveToTarget(2, 0, true)), at(653, mc::idle()), area("sh2atm", 638, 641),
             area("sh21atm", 644, 648)})
      .span(654, 896, "Velmora", "creeping grab: a touch of shitatm plays \"抓到\"",
            {
                at(654, fx::startShake(7, 7)),
                at(665, fx::endShake()),
                at(678, grabWatch(), mc::move(1.3, 0)),
                each(679, 872, grabWatch()),
                at(873, mc::endAct(), mc::stopMove()),
                at(886, mc::addQi(150)),
                at(896, mc::idle()),
                area("shitatm", 678, 872, kGrabProbe),
            })
      .span(897, 1050, "抓到", "the grab's catch",
            {at(900, mc::stopMove()), at(1010, fc::moveToTarget(40, 0, true)), at(1050, mc::idle()),
             area("sh12atm", 1012, 1016)})
      .span(1051, 1075, "跳招", "hover: gravity off on 1051 to 1073",
            {
                at(1051, mc::addQi(5), mc::setAirMove(false), mc::isApplyG(false)),
                at(1074, mc::isApplyG(true)),
                at(1075, mc::idle()),
                area("ku1atm", 1055, 1060),
            })
      .span(1076, 1170, "ku2", "", {at(1131, mc::addQi(4)), at(1170, mc::idle()), area("ku2atm", 1100, 1105)})
      .span(1171, 1190, "当身结束", "",
            {at(1171, mc::addQi(70)), at(1177, fc::moveToTarget(4, 0, false)), at(1190, mc::idle())})
      .span(1191, 1285, "Gumbrel连打", "arming \"Velmora\"",
            {
                at(1210, mc::setBishaUP("Velmora")),
                at(1284, mc::addQi(15)),
                at(1285, mc::idle()),
                area("chongfeng1atm", 1195, 1200),
                area("chongfeng2atm", 1220, 1225),
                area("chongfeng3atm", 1260, 1266),
            })
      .span(1286, 1310, "", "reached by no label",
            {at(1305, fc::moveToTarget(3, 0, true), mc::addQi(15)), at(1310, mc::idle())})
      .span(1311, 1407, "空中必杀", "",
            {
                at(1407, mc::idle()),
                area("si0atm", 1320, 1324),
                area("si1atm", 1330, 1334),
                area("si2atm", 1345, 1349),
                area("si3atm", 1360, 1366),
            })
      .span(1408, 1606, "胜利", "held end pose", {at(1408, mc::addQi(100)), at(1606, mc::stop())})
      .span(1607, 1772, "失败", "held end pose", {at(1772, mc::stop())});
}

}  // namespace

// Ties the two forms into one fighter. Control passes between them through the erase: body frame
// 76 of "Gumbrel" adds the clip, whose frame 1 falls on that same frame, so the switch to root
// frame 3 on body frame 90 is clip frame 15. Clip frame 167 sends the opponent to "落地" and the
// fighter back to root frame 2, which makes 167 - 15 = 152 frames in the inside-erase form. The
// switch replaces the body, so the idle on 95 is not reached in a full passage. The return rests
// on the clip, not on the inside-erase body, which makes no form change itself.
Movie movie() {
  // The root field shiting starts as a real false, so it reads as a bool before the first erase;
  // the erase clip sets it to true on its frame 2 and to false on frame 167. The
  // areasWithoutMove() entries name the three areas of firstBody() that have no row in
  // firstMoves(), each with its reason, and have to follow any change to those areas. The form
  // constants decide which root frame gets which setup and body, so a setup and its body must stay
  // paired.
  return Movie("testurskel")
      .standardSymbols()
      .sound("snd_hurt2", 20)
      .sound("snd_hurt3", 20)
      .rootField("shiting", display::Value(false))
      .areasWithoutMove(kFirstForm, {"shitatm"}, "the check clip of its creeping grab, watched with setHitTarget")
      .areasWithoutMove(kFirstForm, {"zh30atm", "翻书防反atm"},
                        "no definition of either form names them: drawn, never hitting")
      .form(kFirstForm, firstForm(), firstBody())
      .form(kInsideEraseForm, insideEraseSetup(insideMoves()), insideEraseBody({.className = "时删内Urskel_148"}));
}

}  // namespace testurskel

// Hands the module's entry macro the function that builds the fighter. The line stands outside the
// namespace, hence the qualified name. The move tables, firstForm() and firstBody() sit in the
// unnamed namespace and cannot be named from other source files, so movie() is the one function
// here that others can reach.
FC_FIGHTER(testurskel::movie)
