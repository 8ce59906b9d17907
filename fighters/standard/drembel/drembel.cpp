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
#include <string>

#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/form_sets.hpp"
#include "routines/form_switch.hpp"
#include "routines/routines.hpp"

namespace drembel {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "Drembel";
constexpr const char* kFirstBodyClass = "Tobrask全动作_1";
constexpr const char* kSecondBodyClass = "TobraskOskrel全动作_47";
constexpr const char* kThirdBodyClass = "Wembit全动作_58";
constexpr int kFirstBodyFrames = 1660;
constexpr int kSecondBodyFrames = 1141;
constexpr int kThirdBodyFrames = 1112;

const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// ---- first form ----------------------------------------------------------------------------------------

// The standard move core, whole, with ten rows of the form's own between its rows. The form has no "k4",
// and its "zh1" is its own, not the core's.
const routines::MoveTable& firstFormMoves() {
  static const routines::MoveTable table = routines::MoveList()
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
                                               .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1",
                                                      "bs3", "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

routines::FormSetup firstForm() {
  routines::FormSetup s;
  s.moves = firstFormMoves();
  s.faces = routines::standardFaces();
  routines::oneSound(s, "snd_hurt1");
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  return s;
}

// Records of addAttacker: {moveToTarget, offset} on each axis, never pulled down.
api::AddAttackerOpts placed(bool xAtTarget, double xOffset, bool yAtTarget, double yOffset) {
  return {.x = api::Axis{.moveToTarget = xAtTarget, .offset = xOffset},
          .y = api::Axis{.moveToTarget = yAtTarget, .offset = yOffset},
          .applyG = false};
}

// A clip without scripts that carries one hit area on some of its frames.
display::Factory carrier(int frames, const char* area, int from, int to, const std::string& className) {
  auto t = std::make_shared<Timeline>(frames);
  t->place(area, from, to, routines::box(routines::kHitAreaBox));
  return routines::clipOf(t, className);
}

// 下j_14: the rapid-hit figure of the first form's "下j". On its frames 34 and 45 it gives the opponent a
// white afterimage trail through the opponent's own effect controller; nothing ends that trail.
display::Factory rapidHitFigure() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(50);
    t->place("连打", 5, 45, routines::box(routines::kHitAreaBox));
    auto whiteTrailOnOpponent = [](Clip& c) {
      std::shared_ptr<api::FighterCtrler> owner = routines::attackerCtrler(c).owner_fighter_ctrler();
      if (!owner) display::missing("the owner's fighter controller");
      std::shared_ptr<Clip> target = owner->target();
      if (!target) display::missing("the opponent's root clip");
      target->get(api::member::effect_ctrler).need<api::EffectCtrler>(api::member::effect_ctrler).shadow(255, 255, 255);
    };
    t->at(1, routines::empty()).at(34, whiteTrailOnOpponent).at(45, whiteTrailOnOpponent);
    return t;
  }();
  return routines::attackerClipOf(timeline, "下j_14");
}

// Labels of the first body. Scripts name "走", "砍2" to "砍4", "反击" and "bisha"; the rest are the engine's
// ("站立", the slot defaults, "跑", "跳", the hurt labels) or name their spans.
//
//   frame  label     span        what plays there
//   1      站立      1           standing
//   2      走        2-24        walk cycle
//   25     跑        25-49       dash
//   50     被打      50-79       plain hurt reaction
//   80     跳        80-107      jump, with the kick figure 跳k
//   108    砍1       108-140     chain step 1, k1atm
//   141    砍2       141-163     chain step 2, 捶
//   164    砍3       164-192     chain step 3, k3atm
//   193    砍4       193-242     chain step 4, 连踢, the far-off figure k4
//   243    砍技1     243-284     skill 1, the rapid-hit figure 下j
//   285    砍技2     285-372     skill 2, kj2atm, kj21atm, the figure 打
//   373    招1       373-415     advancing special, 僵直
//   416    招12      416-462     shot: the clip 射击 and the five-hit bullet 子弹
//   463    招13      463-482     counter stance, arms "反击"
//   483    反击      483-508     counter: the kick 踢 at the opponent
//   509    招14      509-548     rush with the figure 冲, sh1atm, sh12atm
//   549    招2       549-577     qi move, sh2atm
//   578    招3       578-641     qi move, 连打, the figure Drembel at the opponent's x
//   642    必杀      642-742     healing special
//   743    上必杀    743-863     the figure Nappu at the opponent
//   864    超必杀    864-1338    super, arms "bisha"
//   1339   bisha     1339-1424   the super's counter follow-up
//   1425   防御      1425-1439   guard
//   1440   击飞      1440-1520   knocked flying: 击飞_落 1460, 击飞_弹 1470, 击飞_倒 1478, 击飞_起 1490,
//                                起身 1498, ends in standing
//   1521   胜利      1521-1593   end pose
//   1594   胜利2     1594-1660   end pose
void firstLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(50, "被打").label(80, "跳");
  b.label(108, "砍1").label(141, "砍2").label(164, "砍3").label(193, "砍4");
  b.label(243, "砍技1").label(285, "砍技2").label(373, "招1").label(416, "招12").label(463, "招13");
  b.label(483, "反击").label(509, "招14").label(549, "招2").label(578, "招3");
  b.label(642, "必杀").label(743, "上必杀").label(864, "超必杀").label(1339, "bisha").label(1425, "防御");
  b.label(1440, "击飞").label(1460, "击飞_落").label(1470, "击飞_弹").label(1478, "击飞_倒").label(1490, "击飞_起");
  b.label(1498, "起身").label(1521, "胜利").label(1594, "胜利2");
}

void firstScripts(Timeline& b) {
  // Up to frame 79 the standard layout, but the dash starts no trail.
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::dash())
      .at(44, mc::dashStop())
      .at(49, mc::idle());
  b.at(79, mc::idle());

  b.at(101, mc::addAttacker("跳k", placed(false, 15, false, 15))).at(107, mc::idle());

  // The chain: 砍1 -> 砍2 -> 砍3 -> 砍4.
  b.at(130, mc::movePercent(0.25, 0))
      .at(134, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(140, mc::idle());
  b.at(146, routines::empty())
      .at(148, mc::movePercent(0.5, 0))
      .at(154, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2())
      .at(155, mc::stopMove())
      .at(163, mc::idle());
  b.at(169, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(178, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(185, mc::endAct())
      .at(192, mc::idle());
  // k4 stands far off the fighter's level: 1000 above it.
  b.at(194, mc::addAttacker("k4", placed(false, 25, false, -1000)))
      .at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(242, mc::idle());

  b.at(246, mc::addAttacker("下j", placed(false, 25, false, 0))).at(247, mc::addQi(10)).at(284, mc::idle());
  b.at(315, mc::addAttacker("打", placed(false, 15, false, 0))).at(372, mc::idle());
  b.at(374, mc::addQi(10))
      .at(378, mc::movePercent(1, 0))
      .at(384, mc::dampingPercent(0.05, 0))
      .at(401, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(409, mc::endAct())
      .at(415, mc::idle());

  // The shot: the qi first, then the clip, in one script; the bullet hits up to five times.
  b.at(426, mc::addQi(5), mc::addAttacker("射击", placed(false, 35, false, 0)))
      .at(443, mc::fire("子弹", {.x = {.start = 20, .hit = 5}, .y = 0, .hold = 2, .hits = 5, .hp = 200}))
      .at(462, mc::idle());

  // Counter stance: armed once, on frame 467.
  b.at(467, mc::setHurtAction("反击")).at(482, mc::idle());
  b.at(483, mc::addAttacker("踢", placed(true, 15, true, -25))).at(508, mc::idle());
  b.at(527, mc::addAttacker("冲", placed(false, 15, false, 0))).at(548, mc::idle());
  b.at(558, mc::addQi(10)).at(577, mc::idle());
  b.at(588, mc::addQi(20)).at(592, mc::addAttacker("Drembel", placed(true, 15, false, 0))).at(641, mc::idle());

  // Healing special. Frame 668 names ULBR, which the body does not hold: the engine adds nothing.
  b.at(649, fx::bisha(true, "Tobrask2"))
      .at(668, mc::addAttacker("ULBR", placed(false, 15, false, 0)))
      .at(691, fc::addHp(200))
      .at(739, fx::endBisha())
      .at(742, mc::idle());
  b.at(754, fx::bisha(true, "Tobrask2"))
      .at(785, mc::addAttacker("Nappu", placed(true, 15, true, -25)), fx::endBisha())
      .at(863, mc::idle());

  // Super; arms "bisha" once, on frame 878. The trail begun at 1035 is never ended by this movie.
  b.at(878, mc::setHurtAction("bisha"))
      .at(909, mc::move(-2, 0), fx::shadow(0, 123, 14))
      .at(943, mc::stopMove(), fx::bisha(true, "Tobrask2"), fx::endShadow())
      .at(1035, fx::endBisha(), fx::shadow(177, 128, 255))
      .at(1178, fx::bisha(true, "Tobrask2"))
      .at(1209, fx::endBisha())
      .at(1338, mc::idle());

  b.at(1423, mc::movePercent(0.5, 0)).at(1424, mc::idle());
  b.at(1439, mc::idle()).at(1520, mc::idle());
  b.at(1593, mc::stop());
  // The last end pose neither stops nor idles.
  b.at(1655, mc::move(1, 0)).at(1660, mc::stopMove());
}

// Hurt box and AImain on every frame; hit areas on the active frames of their moves; the clips that the
// body runs as attacker clips from the frame that starts them to the end of their span; the bullet on the
// frame that fires it only.
void firstChildren(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kFirstBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kFirstBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  // kj21atm has no first-form definition; the engine decides what such an area does.
  static constexpr Area areas[] = {
      {"k1atm", 125, 133},   {"捶", 148, 153},      {"k3atm", 170, 177}, {"连踢", 210, 220},
      {"kj2atm", 320, 326},  {"kj21atm", 330, 340}, {"僵直", 385, 392},  {"sh1atm", 515, 520},
      {"sh12atm", 535, 541}, {"sh2atm", 560, 566},  {"连打", 600, 615},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  const std::string cls = std::string(kMovieName) + "::";
  struct Figure {
    const char* name;
    int from, to;
    display::Factory make;
  };
  const Figure figures[] = {
      {"跳k", 101, 107, carrier(20, "跳k", 3, 10, cls + "跳k")},
      {"k4", 194, 242, routines::plainClip(40, cls + "k4")},
      {"下j", 246, 284, rapidHitFigure()},
      {"打", 315, 372, carrier(60, "da", 10, 20, cls + "打")},
      {"射击", 426, 462, routines::plainClip(20, cls + "射击")},
      {"子弹", 443, 443, carrier(60, "子弹", 1, 60, cls + "子弹")},
      {"踢", 483, 508, carrier(30, "反捶", 5, 12, cls + "踢")},
      {"冲", 527, 548, carrier(30, "zh1", 3, 12, cls + "冲")},
      {"Drembel", 592, 641, carrier(50, "Pravell神拳", 10, 20, cls + "Drembel")},
      {"Nappu", 785, 863, carrier(80, "bs", 20, 40, cls + "Nappu")},
  };
  for (const Figure& f : figures) b.place(f.name, f.from, f.to, f.make);
}

display::Factory firstBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kFirstBodyFrames);
    firstLabels(*b);
    firstScripts(*b);
    firstChildren(*b);
    return b;
  }();
  return routines::clipOf(timeline, kFirstBodyClass);
}

// ---- later forms ---------------------------------------------------------------------------------------

// The hit areas of a body: one placement per span of frames.
struct Area {
  const char* name;
  int from, to;
};
void placeAreas(Timeline& b, std::initializer_list<Area> areas) {
  for (const Area& a : areas) b.place(a.name, a.from, a.to, routines::box(routines::kHitAreaBox));
}

// Second body. Scripts name "走", "砍2" to "砍4", "跳招", "跳招loop" and "落地".
//
//   1 站立; 2 走 (2-26); 27 跑 (27-50); 51-81 the hurt labels (被打 51, 击飞 55, 击飞_落 59, 击飞_弹 63,
//   击飞_倒 67, 击飞_起 71, 起身 75) and the dive's landing 落地 (78-81); 82 跳 (82-101); 102 跳招 (102-125),
//   跳招loop 113 (the dive repeats from after its set-up on 112 until it lands); 126 砍1; 147 砍2; 170 砍3;
//   199 砍4; 221 砍技1; 243 砍技2; 300 招1 (re-opens "砍1"); 336 招12; 360 招13; 406 招2; 427 招3; 456 必杀;
//   557 上必杀; 613 超必杀; 735 招21; 825 出场 (825-990, the form entrance passage); 991 胜利; 1032 胜利2;
//   1060 变身 (1060-1141, the transformation passage to the third form).
void secondLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(27, "跑");
  b.label(51, "被打").label(55, "击飞").label(59, "击飞_落").label(63, "击飞_弹").label(67, "击飞_倒");
  b.label(71, "击飞_起").label(75, "起身").label(78, "落地");
  b.label(82, "跳").label(102, "跳招").label(113, "跳招loop");
  b.label(126, "砍1").label(147, "砍2").label(170, "砍3").label(199, "砍4");
  b.label(221, "砍技1").label(243, "砍技2").label(300, "招1").label(336, "招12").label(360, "招13");
  b.label(406, "招2").label(427, "招3").label(456, "必杀").label(557, "上必杀").label(613, "超必杀");
  b.label(735, "招21").label(991, "胜利").label(1032, "胜利2");
}

void secondScripts(Timeline& b) {
  b.at(18, fx::walk()).at(22, fx::walk()).at(26, mc::loop("走"));
  b.at(38, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0), fx::dash())
      .at(46, mc::dashStop())
      .at(50, mc::idle());
  b.at(81, mc::idle());

  // Jump, and the diving jump move that lands on "落地".
  b.at(90, mc::setAirMove(true)).at(97, mc::setSkillAIR("跳招")).at(101, mc::idle());
  b.at(106, mc::move(-2, -2))
      .at(112, mc::movePercent(2, 1), mc::setTouchFloor("落地", true), fx::shadow(255, 0, 0))
      .at(125, mc::loop("跳招loop"));

  // The chain.
  b.at(134, mc::movePercent(0.3, 0), mc::dampingPercent(0.03, 0))
      .at(138, mc::setAttack("砍2"), mc::setBisha())
      .at(146, mc::idle());
  b.at(154, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0))
      .at(159, mc::setAttack("砍3"), mc::setBisha())
      .at(167, mc::endAct())
      .at(169, mc::idle());
  b.at(175, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(181, mc::setAttack("砍4"), mc::setBishaSUPER(), mc::setSkill1(), mc::setSkill2(), mc::setZhao2())
      .at(191, mc::endAct())
      .at(198, mc::idle());
  b.at(202, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0))
      .at(210, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(220, mc::idle());

  // Skills and specials.
  b.at(225, mc::addQi(10)).at(229, mc::movePercent(1.5, 0)).at(235, mc::dampingPercent(0.1, 0)).at(242, mc::idle());
  b.at(255, mc::addQi(10))
      .at(263, fx::shine(16257056))
      .at(279, mc::movePercent(1.5, 0), mc::dampingPercent(0.15, 0))
      .at(286, mc::endAct())
      .at(299, mc::idle());
  b.at(312, mc::addQi(5))
      .at(315, fx::shine(16257056))
      .at(324, mc::setAttack("砍1"))
      .at(331, mc::endAct())
      .at(335, mc::idle());
  b.at(340, mc::addQi(10)).at(346, fx::shine(16257056)).at(353, mc::endAct()).at(359, mc::idle());
  b.at(377, mc::addQi(5)).at(385, fx::shine(15652400)).at(405, mc::idle());
  b.at(412, mc::addQi(10)).at(426, mc::idle());
  b.at(437, mc::addQi(20)).at(455, mc::idle());

  b.at(469, fx::bisha(false, "Tobrask3"))
      .at(491, fx::endBisha())
      .at(496, mc::movePercent(2, 0))
      .at(501, mc::movePercent(0.5, 0))
      .at(531, fx::shine(39160))
      .at(537, mc::dampingPercent(0.05, 0), fx::shine())
      .at(542, mc::endAct())
      .at(556, mc::idle());
  b.at(566, fx::bisha(false, "Tobrask4"))
      .at(582, fx::endBisha())
      .at(586, fx::shake(0, 5))
      .at(591, fx::shine())
      .at(592, fx::shine(6291480))
      .at(603, mc::endAct())
      .at(612, mc::idle());
  b.at(631, fx::bisha(true, "Tobrask4"))
      .at(635, fx::shine())
      .at(679, fx::endBisha())
      .at(683, fx::shine())
      .at(684, fx::shine(6621708))
      .at(720, mc::endAct())
      .at(734, mc::idle());
  b.at(820, mc::movePercent(0.5, 0)).at(824, mc::idle());

  // The entrance of this form; the second endShake finds no shake running.
  routines::addEntrancePassage(
      b, {.first = 825, .startShakeAt = 875, .endShakeAt = {929, 974}, .endCutInAt = 980, .idleAt = 990});
  b.at(1031, mc::stop()).at(1059, mc::stop());
  // After the two end poses, the passage to the third form.
  routines::addTransformationPassage(
      b, {.first = 1060, .face = "Tobrask4", .cutIn = 1069, .shakeAt = 1091, .switchAt = 1141});
}

// One <name>atm hit area for each of the 20 names of the second-form set.
void secondChildren(Timeline& b) {
  b.place("bdmn", 1, kSecondBodyFrames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, kSecondBodyFrames, routines::box({}));
  placeAreas(b, {{"tkatm", 93, 99},     {"tzatm", 113, 125},   {"k1atm", 134, 140},   {"k2atm", 154, 160},
                 {"k3atm", 176, 184},   {"kj1atm", 203, 209},  {"kj2atm", 229, 233},  {"kj21atm", 234, 240},
                 {"zh1atm", 263, 270},  {"zh11atm", 279, 286}, {"zh2atm", 315, 322},  {"sh1atm", 340, 344},
                 {"sh12atm", 346, 352}, {"sh2atm", 377, 381},  {"sh22atm", 385, 392}, {"zh3atm", 412, 418},
                 {"bs1atm", 496, 500},  {"bs2atm", 531, 540},  {"sbsatm", 586, 592},  {"cbsatm", 684, 700}});
}

display::Factory secondBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kSecondBodyFrames);
    secondLabels(*b);
    secondScripts(*b);
    secondChildren(*b);
    return b;
  }();
  return routines::clipOf(timeline, kSecondBodyClass);
}

// Third body. Scripts name "走", "砍2" to "砍4", "跳招", "跳招loop" and "落地".
//
//   1 站立; 2 走 (2-26); 27 跑 (27-43); 44-80 the hurt labels (被打 44, 击飞 49, 击飞_落 54, 击飞_弹 59,
//   击飞_倒 64, 击飞_起 69, 起身 73) and 落地 (77-80); 81 跳 (81-101); 102 跳招 (102-121), 跳招loop 111;
//   122 砍1; 145 砍2; 168 砍3; 193 砍4 (the hand shou at the opponent's x); 235 砍技1; 273 砍技2 (rush);
//   346 招1 (decelerating shot); 402 招12; 427 招13 (the six-frame window); 482 招2; 503 招3;
//   531 必杀 (six shots); 637 上必杀; 719 超必杀; 848 招21; 942 防御; 957 出场 (957-1043, the form
//   entrance passage); 1044 胜利; 1085 胜利2.
void thirdLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(27, "跑");
  b.label(44, "被打").label(49, "击飞").label(54, "击飞_落").label(59, "击飞_弹").label(64, "击飞_倒");
  b.label(69, "击飞_起").label(73, "起身").label(77, "落地");
  b.label(81, "跳").label(102, "跳招").label(111, "跳招loop");
  b.label(122, "砍1").label(145, "砍2").label(168, "砍3").label(193, "砍4");
  b.label(235, "砍技1").label(273, "砍技2").label(346, "招1").label(402, "招12").label(427, "招13");
  b.label(482, "招2").label(503, "招3").label(531, "必杀").label(637, "上必杀").label(719, "超必杀");
  b.label(848, "招21").label(942, "防御").label(1044, "胜利").label(1085, "胜利2");
}

// The third form's projectiles: a speed ramp along the facing, one hit each.
api::FireOpts slowingShot(double start, double add, double min) {
  return {.x = {.start = start, .add = add, .min = min}, .y = 0, .hold = 60, .hits = 1};
}

void thirdScripts(Timeline& b) {
  b.at(18, fx::walk()).at(24, fx::walk()).at(26, mc::loop("走"));
  b.at(33, mc::dash(3), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255), fx::dash())
      .at(40, fx::endShadow())
      .at(41, mc::dashStop())
      .at(43, mc::idle());
  b.at(80, mc::idle());

  b.at(90, mc::setAirMove(true)).at(97, mc::setSkillAIR("跳招")).at(101, mc::idle());
  b.at(106, mc::move(0, -12), fx::shadow(255, 0, 0))
      .at(110, mc::movePercent(2, 1), mc::setTouchFloor("落地", true))
      .at(121, mc::loop("跳招loop"));

  b.at(132, mc::movePercent(0.3, 0), mc::dampingPercent(0.03, 0))
      .at(136, mc::setAttack("砍2"), mc::setBisha(), mc::setZhao1())
      .at(144, mc::idle());
  b.at(152, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0))
      .at(161, mc::setAttack("砍3"), mc::setBisha(), mc::setZhao1())
      .at(164, mc::endAct())
      .at(167, mc::idle());
  b.at(173, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(179, mc::setBishaSUPER(), mc::setSkill1(), mc::setSkill2(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(185, mc::endAct())
      .at(192, mc::idle());
  b.at(200, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0))
      .at(208, mc::addAttacker("shou", placed(true, 0, false, 0)))
      .at(222, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(229, mc::endAct())
      .at(234, mc::idle());

  b.at(241, mc::addQi(10)).at(247, fx::shake(0, 3)).at(261, mc::endAct()).at(272, mc::idle());

  // Rush: back off, then from 150 behind the opponent's position rush in at slow motion.
  b.at(311, mc::addQi(10))
      .at(312, mc::movePercent(-3, 0), fx::dash(), fx::shadow())
      .at(318, mc::stopMove())
      .at(324, fc::moveToTarget(-150, 0, true))
      .at(325, mc::movePercent(3, 0), fx::slowDown(0.5))
      .at(333, mc::dampingPercent(0.2, 0), fx::endShadow())
      .at(338, mc::endAct())
      .at(345, mc::idle());

  // Decelerating shot: 35, 0.5 less each frame, never below 10.
  b.at(385, mc::addQi(10)).at(389, mc::fire("zh1atm", slowingShot(35, -0.5, 10))).at(401, mc::idle());
  b.at(404, mc::addQi(10)).at(410, fx::shine(16257056)).at(421, mc::endAct(), mc::setDash()).at(426, mc::idle());
  // The zhao2 and dash window: opened on 460, closed again with null on 466.
  b.at(441, mc::addQi(10))
      .at(460, mc::setZhao2(), mc::setDash())
      .at(466, mc::setZhao2(nullptr), mc::setDash(nullptr))
      .at(475, mc::endAct())
      .at(481, mc::idle());
  b.at(489, mc::addQi(10)).at(502, mc::idle());
  b.at(512, mc::addQi(20)).at(530, mc::idle());

  // Six shots, 6 frames apart: five from bsatm, the sixth from bs1atm.
  b.at(550, fx::bisha(false, "Tobrask4")).at(576, fx::endBisha());
  for (int f = 577; f <= 607; f += 6)
    b.at(f, mc::movePercent(-0.5, 0), mc::dampingPercent(0.1, 0), fx::shine(6621708),
         mc::fire(f < 607 ? "bsatm" : "bs1atm", slowingShot(30, -1, 15)));
  b.at(620, mc::endAct()).at(636, mc::idle());

  b.at(667, fx::bisha(false, "Tobrask4"))
      .at(688, fx::endBisha(), fx::shake(0, 5))
      .at(693, fx::shine())
      .at(694, fx::shine(6291480))
      .at(708, mc::endAct())
      .at(718, mc::idle());
  b.at(733, fx::bisha(false, "Tobrask4"))
      .at(801, fx::endBisha())
      .at(805, fx::shine())
      .at(806, fx::shine(6621708))
      .at(832, mc::endAct())
      .at(847, mc::idle());
  b.at(934, mc::movePercent(0.5, 0)).at(941, mc::idle());
  b.at(956, mc::idle());

  routines::addEntrancePassage(
      b, {.first = 957, .startShakeAt = 971, .endShakeAt = {1025}, .endCutInAt = 1033, .idleAt = 1043});
  b.at(1084, mc::stop()).at(1112, mc::stop());
}

// A projectile of the third form: the hit area leaves the body as a clip that carries a hit area of the
// same name. It stands on the body on the frames that fire it only.
display::Factory shot(const char* name, int frames) {
  return carrier(frames, name, 1, frames, std::string(kMovieName) + "::" + name);
}

void thirdChildren(Timeline& b) {
  b.place("bdmn", 1, kThirdBodyFrames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, kThirdBodyFrames, routines::box({}));
  placeAreas(b, {{"tkatm", 92, 99},
                 {"tzatm", 111, 121},
                 {"k1atm", 132, 137},
                 {"k2atm", 152, 158},
                 {"kj1atm", 173, 179},
                 {"kj2atm", 200, 206},
                 {"zh2atm", 247, 253},
                 {"zh3atm", 325, 329},
                 {"zh32atm", 330, 333},
                 {"zh33atm", 334, 338},
                 {"sh1atm", 404, 408},
                 {"sh12atm", 410, 415},
                 {"sh22atm", 441, 447},
                 {"sbsatm", 688, 694},
                 {"cbs2atm", 801, 810},
                 {"cbs3atm", 811, 820}});
  b.place("shou", 208, 234, routines::plainClip(30, std::string(kMovieName) + "::shou"));
  b.place("zh1atm", 389, 389, shot("zh1atm", 120));
  for (int f = 577; f < 607; f += 6) b.place("bsatm", f, f, shot("bsatm", 60));
  b.place("bs1atm", 607, 607, shot("bs1atm", 60));
}

display::Factory thirdBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kThirdBodyFrames);
    thirdLabels(*b);
    thirdScripts(*b);
    thirdChildren(*b);
    return b;
  }();
  return routines::clipOf(timeline, kThirdBodyClass);
}

// ---- root ----------------------------------------------------------------------------------------------

std::shared_ptr<Clip> createRoot() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::vector<routines::Form> forms = {
        {.frame = 2, .setup = firstForm(), .body = firstBody()},
        routines::standardSecondForm(secondBody()),
        routines::standardThirdForm(thirdBody()),
    };
    for (const routines::Form& f : forms) routines::requireSymbols(f.setup, library());
    return routines::templateRootTimeline(std::move(forms));
  }();
  return routines::newTemplateRoot(timeline, kMovieName);
}

}  // namespace

}  // namespace drembel

FC_MOVIE(api::MovieKind::Fighter, drembel::kMovieName, drembel::createRoot)
