// The fighter yavrosk, the second of the time-erase lineage: three forms on the template root, each set up in
// full whenever the root shows its frame.
//   - Root frame 2, the first form: 23 moves, the faces "神父1" to "神父4", the body Lorvand_1.
//   - Root frame 3, the inside-erase form: no moves, the standard faces, the body 时删内Urskel_107, a copy of
//     the lineage's inside-erase body without its zhao1 chain and with its end poses earlier.
//   - Root frame 4, the level-two form: 22 moves, energy written before hp, the body 神父LV2_108, whose every
//     frame from 1 to 1804 adds qi as the body enters it.
// No script of the movie changes the form: only the engine's own entry (a start in another form) reaches
// frames 3 and 4. The movie carries no erase clip: both bodies' erase passage asks for the attacker "时删",
// which they do not carry, so it only shakes the screen. The root flag shiting stays false.
//
// The two full bodies share most of their moves at other frame numbers: each shared move is one function of
// its first frame, and the level-two body puts its per-frame qi in front of every frame's own calls.
#include <string>
#include <utility>
#include <vector>

#include "routines/families/time_erase.hpp"
#include "routines/kit/movie_kit.hpp"

namespace yavrosk {

namespace {

using namespace routines;

// ---- the forms --------------------------------------------------------------------------------------------

// The first form's 23 moves, in definition order; k1 to k4, wi and si1 to si4 carry checkDirect.
const MoveRows& firstMoves() {
  static const MoveRows table = MoveList()
                                    .own("k1", moveDef(10, 2, 1, 0, 400, 0, false, false))
                                    .own("k2", moveDef(10, 2, 1, 0, 400, 0, false, false))
                                    .own("k3", moveDef(8, 2, 1, 0, 400, 0, false, false))
                                    .own("k4", moveDef(5, 2, 4, 0, 600, 1, false, false))
                                    .own("L", moveDef(75, 3, 0, -12, 1000, 1, false))
                                    .own("sj", moveDef(45, 2, 5, 0, 300, 0, true))
                                    .own("wj1", moveDef(25, 2, 2, -3, 700, 0, false))
                                    .own("wj2", moveDef(75, 3, 3, -12, 800, 0, false))
                                    .own("wj3", moveDef(5, 2, 3, -3, 500, 0, false))
                                    .own("wj4", moveDef(5, 2, 4, -12, 500, 1, false))
                                    .own("u1", moveDef(25, 2, 2, 0, 500, 1, false))
                                    .own("i1", moveDef(8, 2, 4, 0, 1000, 0, true))
                                    .own("i2", moveDef(10, 3, 14, -6, 1000, 1, true))
                                    .own("wu1", moveDef(8, 2, 1, -1, 600, 0, false))
                                    .own("wu2", moveDef(8, 3, 9, -1, 600, 1, false))
                                    .own("ku1", moveDef(25, 2, 3, 3, 700, 0, false))
                                    .own("ku2", moveDef(75, 3, 7, 8, 800, 1, false))
                                    .own("ku3", moveDef(5, 2, 3, 2, 500, 1, false))
                                    .own("wi", moveDef(7, 2, 1, 0, 3000, 0, false, false))
                                    .own("si1", moveDef(80, 2, 0, 0, 3000, 0, true, true))
                                    .own("si2", moveDef(100, 3, 0, 0, 3000, 1, true, true))
                                    .own("si3", moveDef(280, 3, 0, 0, 99999, 0, true, true))
                                    .own("si4", moveDef(1500, 3, 0, 0, 99999, 1, true, true));
  return table;
}

// The level-two form's 22 moves: the first form's names but wj4, in the same order, every power and hurtTime
// higher, wj3's hity -2.
const MoveRows& levelTwoMoves() {
  static const MoveRows table = MoveList()
                                    .own("k1", moveDef(40, 2, 1, 0, 600, 0, false, false))
                                    .own("k2", moveDef(40, 2, 1, 0, 600, 0, false, false))
                                    .own("k3", moveDef(36, 2, 1, 0, 600, 0, false, false))
                                    .own("k4", moveDef(30, 2, 4, 0, 800, 1, false, false))
                                    .own("L", moveDef(170, 3, 0, -12, 1200, 1, false))
                                    .own("sj", moveDef(110, 2, 5, 0, 800, 0, true))
                                    .own("wj1", moveDef(100, 2, 2, -3, 900, 0, false))
                                    .own("wj2", moveDef(220, 3, 3, -12, 1000, 0, false))
                                    .own("wj3", moveDef(30, 2, 3, -2, 700, 0, false))
                                    .own("u1", moveDef(80, 2, 2, 0, 800, 1, false))
                                    .own("i1", moveDef(45, 2, 4, 0, 1200, 0, true))
                                    .own("i2", moveDef(55, 3, 14, -6, 1200, 1, true))
                                    .own("wu1", moveDef(36, 2, 1, -1, 900, 0, false))
                                    .own("wu2", moveDef(36, 3, 9, -1, 900, 1, false))
                                    .own("ku1", moveDef(100, 2, 3, 3, 900, 0, false))
                                    .own("ku2", moveDef(220, 3, 7, 8, 1000, 1, false))
                                    .own("ku3", moveDef(30, 2, 3, 2, 700, 1, false))
                                    .own("wi", moveDef(35, 2, 1, 0, 3200, 0, false, false))
                                    .own("si1", moveDef(180, 2, 0, 0, 3200, 0, true, true))
                                    .own("si2", moveDef(220, 3, 0, 0, 3200, 1, true, true))
                                    .own("si3", moveDef(580, 3, 0, 0, 999999, 0, true, true))
                                    .own("si4", moveDef(999999999, 3, 0, 0, 999999, 1, true, true));
  return table;
}

// The faces of the first and level-two forms: "神父1" to "神父4" on the four standard pictures.
const std::vector<Face> kPriestFaces = {
    {"神父1", "bsface1"}, {"神父2", "bsface2"}, {"神父3", "bsface3"}, {"神父4", "bsface4"}};

// The first form and the level-two form share their faces and cries (hurt and hurt-fly snd_hurt1, die
// snd_hurt2), jumpPower 16 and heavy 6.
FormSetup priestForm(const MoveRows& moves, double speed, double energy) {
  FormSetup s;
  s.moves = moves;
  s.faces = kPriestFaces;
  s.hurtSounds = {"snd_hurt1"};
  s.hurtFlySound = "snd_hurt1";
  s.dieSound = "snd_hurt2";
  s.speed = speed;
  s.jumpPower = 16;
  s.heavy = 6;
  s.defenseType = 1;
  s.energy = energy;
  return s;
}

FormSetup firstForm() { return priestForm(firstMoves(), 30, 150); }

// The only form that writes hp, and it writes energy first.
FormSetup levelTwoForm() {
  FormSetup s = priestForm(levelTwoMoves(), 35, 300);
  s.hp = 4500;
  s.energyBeforeHp = true;
  return s;
}

// ---- what the two full bodies share ------------------------------------------------------------------------

// The calls that a body makes on entering each frame from..to before the frame's own: none in the first-form
// body, the per-frame qi in the level-two body.
using Gain = std::vector<Part> (*)(int from, int to);

std::vector<Part> noGain(int, int) { return {}; }

// The span with the gain of its frames in front of its own parts.
Body& row(Body& b, Gain gain, int first, int last, std::string label, std::string purpose, std::vector<Part> parts) {
  std::vector<Part> all = gain(first, last);
  for (Part& p : parts) all.push_back(std::move(p));
  return b.span(first, last, std::move(label), std::move(purpose), std::move(all));
}

const api::FireOpts kU1Fire{.x = {.start = 40, .hit = 40}, .y = 0, .hold = 40, .hits = 3};
const api::FireOpts kWiFire{.x = {.start = 20, .hit = 3}, .y = 0, .hold = 20, .hits = 20, .hp = 1000};

// The dash afterimages, pictures that no script names.
Part afterimage(const char* name, int from, int to) { return clip(name, from, to, plain(to - from + 1)); }

// Standing on frame 1 and the walk cycle up to frame 64, whose loop comes before the frame's gain.
Body& standingAndWalk(Body& b, Gain gain) {
  row(b, gain, 1, 1, "站立", "standing, held by the engine", {});
  std::vector<Part> walk = gain(2, 63);
  for (Part p : {at(41, fx::walk()), at(49, fx::walk()), at(64, mc::loop("走"))}) walk.push_back(std::move(p));
  for (Part& p : gain(64, 64)) walk.push_back(std::move(p));
  return b.span(2, 64, "走", "walk cycle", std::move(walk));
}

// The erase passage (routines/families/time_erase.hpp) without armour off and without a form switch: the movie carries
// no erase clip. Its shake is ended also when a hit or another move cuts the passage short before frame 96.

// Frames 65 to 148, alike in both bodies: the short dash, the erase passage, the hurt reaction and the air
// segment, whose window opens the attack slot on the first ground slash.
Body& dashPassageAndAir(Body& b, Gain gain) {
  row(b, gain, 65, 79, "跑", "short dash",
      {at(65, mc::dash(10)), at(66, mc::dashStop()), at(79, mc::idle()), afterimage("冲刺残影", 65, 70)});
  row(b, gain, 80, 102, "Gumbrel",
      "erase passage: asks for the attacker 时删, which the body does not carry, and shakes the screen",
      {
          erasePassage({.start = 83, .shakeEnd = 96, .armourOff = false, .switchAt = std::nullopt}),
          at(102, mc::idle()),
      });
  row(b, gain, 103, 128, "被打", "hurt reaction", {at(128, mc::idle())});
  return row(b, gain, 129, 148, "跳", "air segment",
             {
                 at(134, mc::setAirMove(true), mc::setAttack("砍1")),
                 at(141, mc::setSkillAIR("跳招"), mc::endAct(), mc::addQi(2)),
                 at(148, mc::idle()),
             });
}

// From the gravity-free span to the stance (first frames 258 and 241): gravity off and on, the u1 projectile
// with its window on "Velmora", the air skill, the jump slash that goes on to it, and the hurt-override stance.
Body& projectileAndStance(Body& b, Gain gain, int f) {
  row(b, gain, f, f + 18, "招1", "gravity-free span",
      {
          at(f, mc::isApplyG(false)),
          at(f + 17, mc::isApplyG(true)),
          at(f + 18, mc::idle()),
          area("wu1atm", f + 4, f + 8),
          area("wu2atm", f + 10, f + 14),
      });
  row(b, gain, f + 19, f + 35, "招2", "u1 projectile",
      {
          at(f + 25, mc::addQi(1), mc::setBishaUP("Velmora")),
          firedShot("u1atm", f + 28, kU1Fire),
          at(f + 35, mc::idle()),
      });
  row(b, gain, f + 36, f + 58, "跳招", "air skill",
      {
          at(f + 58, mc::idle()),
          area("ku1atm", f + 40, f + 44),
          area("ku2atm", f + 46, f + 50),
          area("ku3atm", f + 52, f + 55),
      });
  row(b, gain, f + 59, f + 65, "跳砍", "jump slash, goes on to the air skill", {at(f + 65, mc::gotoAndPlay("跳招"))});
  return row(b, gain, f + 66, f + 170, "必杀", "hurt-override stance: a hit plays the erase passage \"Gumbrel\"",
             {at(f + 71, mc::setHurtAction("Gumbrel")), at(f + 170, mc::idle())});
}

// A super-move presentation with that face from `from` to its end on `to`. A hit that cuts the move short
// before `to` plays a hurt reaction that shows no presentation and may end without an idle of the body; a
// passage guard ends the presentation then, so that its backdrop does not stay on the stage.
Part presentation(const char* face, int from, int to) {
  return group({
      at(from, fx::bisha(true, face)),
      guard({.handler = "presentation" + std::to_string(from), .from = from, .undoAt = to, .undo = fx::endBisha()}),
      at(to, fx::endBisha()),
  });
}

// The chase super (first frame 429 or 412): 313 frames on the opponent at offset 8, then offset 30 and the
// step move "瞬步".
Body& chaseSuper(Body& b, Gain gain, int f) {
  return row(b, gain, f, f + 356, "超必杀", "chase super",
             {
                 presentation("神父1", f, f + 41),
                 each(f + 42, f + 354, fc::moveToTarget(8, 0, true)),
                 at(f + 352, fx::endShadow()),
                 at(f + 355, fc::moveToTarget(30, 0, false)),
                 at(f + 356, mc::gotoAndPlay("瞬步")),
                 area("wj1atm", f + 60, f + 64),
                 area("wj2atm", f + 300, f + 304),
             });
}

// The slow-dash super (first frame 878 or 861): a dash of 0.1 for 227 frames. The first-form body hits with
// wj3 and wj4 on the way, the level-two body only with wj3.
Body& slowDashSuper(Body& b, Gain gain, int f, bool wj4) {
  std::vector<Part> parts = {
      presentation("不要", f + 7, f + 46),
      at(f + 49, fc::moveToTarget(22, 0, true)),
      at(f + 50, mc::dash(0.1)),
      at(f + 277, mc::dashStop(), fx::endShadow()),
      at(f + 291, mc::idle()),
      afterimage("冲刺残影3", f + 50, f + 60),
      area("wj3atm", f + 100, f + 104),
  };
  if (wj4) parts.push_back(area("wj4atm", f + 200, f + 204));
  return row(b, gain, f, f + 291, "上必杀", "slow-dash super", std::move(parts));
}

// The si finisher (first frame 1194 or 1177) and the spans after it: if si2 has hit by the test frame the
// body goes on at "命中", else at "未命中". Its presentation ends on `endBisha`.
Body& siFinisher(Body& b, Gain gain, int f, int endBisha) {
  row(b, gain, f, f + 97, "Velmora", "si finisher",
      {
          presentation("神父1", f, endBisha),
          at(f + 93, mc::justHitToPlay("si2", "命中", false, false)),
          at(f + 97, mc::gotoAndPlay("未命中")),
          area("si1atm", f + 60, f + 64),
          area("si2atm", f + 80, f + 86),
      });
  row(b, gain, f + 98, f + 121, "命中", "the finisher's hit",
      {at(f + 121, mc::idle()), area("si3atm", f + 102, f + 106), area("si4atm", f + 112, f + 116)});
  row(b, gain, f + 122, f + 228, "击飞", "knocked flying and its phases",
      {
          label(f + 142, "击飞_倒"),
          label(f + 172, "击飞_落"),
          label(f + 192, "击飞_弹"),
          label(f + 212, "击飞_起"),
          at(f + 228, mc::idle()),
      });
  row(b, gain, f + 229, f + 249, "起身", "getting up", {at(f + 249, mc::idle())});
  row(b, gain, f + 250, f + 250, "防御", "guard, one frame", {at(f + 250, mc::idle())});
  return row(b, gain, f + 251, f + 269, "未命中", "the finisher's miss", {at(f + 269, mc::idle())});
}

// The last spans (first frame 1633 or 1620): three that only idle, the end pose held on its last frame and
// one more; the children named like hit areas of moves that no form defines stand in the third.
Body& tail(Body& b, Gain gain, int f) {
  row(b, gain, f, f + 10, "tail1", "idles", {at(f + 10, mc::idle())});
  row(b, gain, f + 11, f + 14, "tail2", "idles", {at(f + 14, mc::idle())});
  std::vector<Part> third = {at(f + 181, mc::idle())};
  int from = f + 20;
  for (const char* name : {"iatm", "sh2atm", "sh12atm", "sh21atm", "sh22atm", "tk1atm", "tk2atm"}) {
    third.push_back(area(name, from, from + 3));
    from += 10;
  }
  row(b, gain, f + 15, f + 181, "tail3", "idles", std::move(third));
  row(b, gain, f + 182, f + 340, "胜利", "end pose, held", {at(f + 340, mc::stop())});
  return row(b, gain, f + 341, f + 361, "tail4", "idles", {at(f + 361, mc::idle())});
}

// ---- the first-form body ------------------------------------------------------------------------------------

// Lorvand_1: the slash chain with its two skill steps, the projectiles u1 and wi, the stance, the chase,
// slow-dash and si supers and a long presentation move. Labels that no script names stand on spans of
// their own: the engine's ("跑", "跳", "跳砍", the slot defaults, the hurt labels) and names of this body's
// ("tail1" ...), so that every span can be entered.
Body firstBody() {
  const Gain g = noGain;
  Body b("Lorvand_1", 1994);
  standingAndWalk(b, g);
  dashPassageAndAir(b, g);
  b.span(149, 181, "砍1", "first slash",
         {
             at(150, fc::moveToTarget(2, 0, true)),
             at(155, mc::setSkill1("砍技1"), mc::setAttack("砍2")),
             at(165, mc::endAct()),
             at(181, mc::idle()),
             area("k1atm", 156, 160),
         })
      .span(182, 194, "砍2", "second slash",
            {
                at(184, fc::moveToTarget(2, 0, true)),
                at(188, mc::setAttack("砍3")),
                at(194, mc::idle()),
                area("k2atm", 186, 189),
            })
      .span(195, 205, "砍3", "third slash",
            {
                at(195, fc::moveToTarget(2, 0, true)),
                at(200, mc::setAttack("砍4")),
                at(205, mc::idle()),
                area("k3atm", 197, 200),
            })
      .span(206, 218, "砍4", "fourth slash",
            {at(206, fc::moveToTarget(2, 0, true)), at(218, mc::idle()), area("k4atm", 208, 212)})
      .span(219, 235, "砍技1", "skill1 move",
            {
                at(226, mc::setSkill2("砍技2")),
                at(231, mc::endAct()),
                at(235, mc::idle()),
                area("sjatm", 222, 228),
            })
      .span(236, 255, "砍技2", "skill2 move",
            {
                at(243, mc::setZhao2("跳招"), mc::setZhao3("连打")),
                at(251, mc::endAct()),
                at(255, mc::idle()),
                area("Latm", 240, 248),
            })
      .span(256, 257, "落地", "landing", {at(257, mc::idle())});
  projectileAndStance(b, g, 258);
  chaseSuper(b, g, 429);
  b.span(786, 791, "瞬步", "step move", {at(791, mc::idle())})
      .span(792, 808, "连打", "qi move", {at(794, mc::addQi(4)), at(808, mc::idle()), area("i1atm", 796, 800)})
      .span(809, 877, "招3", "qi move", {at(824, mc::addQi(7)), at(877, mc::idle()), area("i2atm", 830, 836)});
  slowDashSuper(b, g, 878, true);
  b.span(1170, 1193, "空中必杀", "placement at the opponent",
         {at(1176, fc::moveToTarget(2, 0, true)), at(1193, mc::idle())});
  siFinisher(b, g, 1194, 1236);
  b.span(1464, 1475, "wi", "wi projectile", {firedShot("wiatm", 1467, kWiFire), at(1475, mc::idle())})
      .span(1476, 1632, "long_super", "long presentation move",
            {
                at(1503, mc::setBishaUP("Velmora")),
                presentation("不要", 1565, 1630),
                at(1631, fx::endBisha()),
                at(1632, mc::idle()),
            });
  return tail(b, g, 1633);
}

// ---- the level-two body -------------------------------------------------------------------------------------

// The qi that the level-two body adds on entering a frame, before the frame's own calls: 1 as a rule, more on
// a few frames, none after frame 1804.
double levelTwoQi(int frame) {
  if (frame > 1804) return 0;
  if (frame == 150) return 3;
  if (frame >= 202 && frame <= 251) return 2;
  if (frame == 265) return 8;
  if (frame == 306) return 5;
  return 1;
}

// The gain of frames from..to, one each() per run of frames with the same qi.
std::vector<Part> levelTwoGain(int from, int to) {
  std::vector<Part> out;
  for (int f = from; f <= to;) {
    const double qi = levelTwoQi(f);
    int last = f;
    while (last < to && levelTwoQi(last + 1) == qi) ++last;
    if (qi > 0) out.push_back(each(f, last, mc::addQi(qi)));
    f = last + 1;
  }
  return out;
}

// 神父LV2_108: the first-form body's moves, most of them 17 frames earlier, with a shorter slash chain whose
// second skill opens "上必杀" and "跳招", the lunge super "脱离" (super armour, offset 55, then the step move)
// and the break-away stance whose hurt override plays it.
Body levelTwoBody() {
  const Gain g = levelTwoGain;
  Body b("神父LV2_108", 1981);
  standingAndWalk(b, g);
  dashPassageAndAir(b, g);
  row(b, g, 149, 162, "砍1", "first slash",
      {
          at(150, fc::moveToTarget(2, 0, true)),
          at(154, mc::setAttack("砍技1"), mc::setSkill1("砍技1")),
          at(160, mc::setAttack("砍2")),
          at(162, mc::idle()),
          area("k1atm", 153, 157),
      });
  row(b, g, 163, 176, "砍2", "second slash",
      {
          at(165, fc::moveToTarget(2, 0, true)),
          at(171, mc::setAttack("砍3")),
          at(176, mc::idle()),
          area("k2atm", 167, 170),
      });
  row(b, g, 177, 188, "砍3", "third slash",
      {
          at(178, fc::moveToTarget(2, 0, true)),
          at(185, mc::setAttack("砍4")),
          at(188, mc::idle()),
          area("k3atm", 180, 183),
      });
  row(b, g, 189, 201, "砍4", "fourth slash",
      {at(189, fc::moveToTarget(2, 0, true)), at(201, mc::idle()), area("k4atm", 192, 196)});
  row(b, g, 202, 218, "砍技1", "skill1 move",
      {
          at(209, mc::setSkill2("砍技2"), mc::setAttack("砍技2")),
          at(214, mc::endAct()),
          at(218, mc::idle()),
          area("sjatm", 205, 211),
      });
  row(b, g, 219, 238, "砍技2", "skill2 move",
      {
          at(226, mc::setBishaUP("上必杀"), mc::setZhao2("跳招"), mc::setAttack("跳招")),
          at(234, mc::endAct()),
          at(238, mc::idle()),
          area("Latm", 223, 231),
      });
  row(b, g, 239, 240, "落地", "landing", {at(240, mc::idle())});
  projectileAndStance(b, g, 241);
  chaseSuper(b, g, 412);
  row(b, g, 769, 774, "瞬步", "step move", {at(774, mc::idle())});
  row(b, g, 775, 776, "to_step1", "goes on to the step move", {at(776, mc::gotoAndPlay("瞬步"))});
  row(b, g, 777, 791, "连打", "qi move", {at(777, mc::addQi(4)), at(791, mc::idle()), area("i1atm", 779, 783)});
  row(b, g, 792, 806, "to_step2", "goes on to the step move", {at(806, mc::gotoAndPlay("瞬步"))});
  row(b, g, 807, 860, "招3", "qi move", {at(807, mc::addQi(7)), at(860, mc::idle()), area("i2atm", 815, 821)});
  slowDashSuper(b, g, 861, false);
  row(b, g, 1153, 1176, "空中必杀", "placement at the opponent",
      {at(1159, fc::moveToTarget(2, 0, true)), at(1176, mc::idle())});
  siFinisher(b, g, 1177, 1228);
  row(b, g, 1447, 1489, "脱离", "lunge super: super armour, offset 55, then the step move",
      {
          presentation("不要", 1447, 1470),
          at(1487, mc::setSteelBody(true)),
          at(1488, fc::moveToTarget(55, 0, true)),
          at(1489, mc::gotoAndPlay("瞬步")),
      });
  row(b, g, 1490, 1619, "break_away", "break-away stance: a hit plays the lunge \"脱离\"",
      {
          // Its presentation needs no guard: a hit from 1508 on plays the lunge, whose own presentation
          // replaces it and ends.
          at(1508, mc::setHurtAction("脱离")),
          at(1519, mc::endAct()),
          at(1552, fx::bisha(true, "不要")),
          at(1617, fx::endBisha()),
          at(1618, fx::endBisha()),
          at(1619, mc::idle()),
          area("wiatm", 1575, 1580),
      });
  return tail(b, g, 1620);
}

// The inside-erase form (root frame 3) is the lineage's, without moves: the shared set-up and the shared
// body 时删内Urskel_107 without the zhao1 ring, its end poses held on 235 and 263.
// The first-form and level-two bodies carry children named like the hit areas of moves that no form defines.
constexpr const char* kNoSuchMoves =
    "named like the areas of i, sh2, sh12, sh21, sh22, tk1 and tk2, moves that no form of the movie defines: drawn, "
    "never hitting";

Movie movie() {
  return Movie("yavrosk")
      .standardSymbols()
      .missingName("时删",
                   "the movie carries no erase clip: both bodies' erase passage asks for it on frame 83 "
                   "and only shakes the screen")
      .sound("snd_hurt2", 30)
      .rootField("shiting", false)
      .areasWithoutMove(kFirstForm, {"iatm", "sh12atm", "sh21atm", "sh22atm", "sh2atm", "tk1atm", "tk2atm"},
                        kNoSuchMoves)
      .areasWithoutMove(4, {"iatm", "sh12atm", "sh21atm", "sh22atm", "sh2atm", "tk1atm", "tk2atm"}, kNoSuchMoves)
      .form(kFirstForm, firstForm(), firstBody())
      .form(kInsideEraseForm, insideEraseSetup(),
            insideEraseBody({.className = "时删内Urskel_107", .zhao1Ring = false, .lostPose = 235, .wonPose = 263}))
      .form(4, levelTwoForm(), levelTwoBody());
}

}  // namespace

}  // namespace yavrosk

FC_FIGHTER(yavrosk::movie)
