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
#include <string>
#include <utility>
#include <vector>

#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/form_sets.hpp"
#include "routines/form_switch.hpp"
#include "routines/routines.hpp"

namespace zolbet {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "zolbet";
constexpr const char* kFirstBodyClass = "Tobrask全动作_1";
constexpr const char* kSecondBodyClass = "zolbet全动作_2";
constexpr const char* kThirdBodyClass = "zolbet全动作_3";
constexpr const char* kProjectileClass = "shizi_gif_28";
constexpr int kFirstBodyFrames = 1636;
constexpr int kSecondBodyFrames = 933;
constexpr int kThirdBodyFrames = 780;

// Colours of the first body's flashes.
constexpr api::Rgb kWhite = 16777215;
constexpr api::Rgb kYellow = 16776960;

const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

std::string classOf(const std::string& name) { return std::string(kMovieName) + "::" + name; }

// A clip without scripts that carries one hit area on some of its frames: a figure the body starts, or a
// shot it fires (a shot carries a hit area of its own name, since the engine hits with a clip's children).
display::Factory carrier(int frames, const char* area, int from, int to, const std::string& className) {
  auto t = std::make_shared<Timeline>(frames);
  t->place(area, from, to, routines::box(routines::kHitAreaBox));
  return routines::clipOf(t, className);
}

struct Area {
  const char* name;
  int from, to;
};
void placeAreas(Timeline& b, std::initializer_list<Area> areas) {
  for (const Area& a : areas) b.place(a.name, a.from, a.to, routines::box(routines::kHitAreaBox));
}

// ---- first form ----------------------------------------------------------------------------------------

// The 28 core rows unchanged, with the twelve rows of the form's own between them; "k4" and "zh1" are the
// form's own, not the template's.
const routines::MoveTable& firstFormMoves() {
  static const routines::MoveTable table = routines::MoveList()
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

// The record of every figure the first body starts: `offset` ahead of the fighter, at its level, never
// pulled down.
api::AddAttackerOpts ahead(double offset) {
  return {.x = api::Axis{.moveToTarget = false, .offset = offset},
          .y = api::Axis{.moveToTarget = false, .offset = 0},
          .applyG = false};
}

// The record of every shot the first body fires; only the vertical speed differs.
api::FireOpts shot(double y) { return {.x = {.start = 15, .hit = 3}, .y = y, .hold = 2, .hits = 3}; }

// The super's barrage: 27 shots of "bao2", as (frame, vertical speed). Six irregular shots, then one every
// third frame from 1009 to 1069 with the speeds 0, 12, 0, -12 in turn.
const std::vector<std::pair<int, double>>& barrage() {
  static const std::vector<std::pair<int, double>> shots = [] {
    std::vector<std::pair<int, double>> v = {{992, 0}, {995, 12}, {997, -12}, {1001, 13}, {1004, -22}, {1007, 12}};
    constexpr std::array<double, 4> cycle = {0, 12, 0, -12};
    for (int i = 0; i < 21; ++i) v.emplace_back(1009 + 3 * i, cycle[i % 4]);
    return v;
  }();
  return shots;
}

// shizi_gif_28: flies at 13 along its facing and watches its hit area "shizi"; touching the opponent plays
// "hit", where it slows to 3 and bursts with "gj" and "bao" before it runs out and the engine drops it.
// Until it touches, frame 79 sends it back to "strat" (so spelled), and the flight goes on.
//
//   frames 1-79   flight: label "strat" on 1; 2 sets the speed and the watch; shizi on 2-79; 79 loops
//   frames 80-100 hit: label "hit" on 80, which slows it; gj on 82-88, bao on 90-96
display::Factory projectile() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(100);
    t->label(1, "strat").label(80, "hit");
    t->at(1, routines::empty());
    t->at(2, [](Clip& c) {
      api::AttackerCtrler& a = routines::attackerCtrler(c);
      a.move(13, 0);
      a.setHitTarget("shizi", "hit");
    });
    t->at(79, [](Clip& c) { routines::attackerCtrler(c).gotoAndPlay("strat"); });
    t->at(80, [](Clip& c) { routines::attackerCtrler(c).move(3, 0); });
    placeAreas(*t, {{"shizi", 2, 79}, {"gj", 82, 88}, {"bao", 90, 96}});
    return t;
  }();
  return routines::attackerClipOf(timeline, kProjectileClass);
}

// Labels of the first body. Scripts name "走", "跳招", "砍2", "砍3", "砍4" and "招32"; the rest are the
// engine's ("站立", the slot defaults, "跑", "跳", the hurt labels) or name their spans.
//
//   frame  label     span        what plays there
//   1      站立      1           standing
//   2      走        2-24        walk cycle
//   25     跑        25-49       dash
//   50     被打      50-79       plain hurt reaction
//   80     跳        80-96       jump
//   97     跳招      97-130      air skill, tkatm
//   131    砍1       131-143     chain step 1, k1atm
//   144    砍2       144-166     chain step 2, lianda
//   167    砍3       167-195     chain step 3, k3atm
//   196    砍4       196-220     chain step 4, k4atm
//   221    砍技1     221-265     skill 1, starts da (lianda1)
//   266    砍技2     266-331     skill 2, starts sd, the projectile shizi_gif_28
//   332    招1       332-429     fires the shot zh1atm
//   430    招12      430-472     starts an (shao)
//   473    招13      473-582     white flash, sh1atm, dao
//   583    招2       583-604     qi move
//   605    招3       605-668     qi move
//   669    必杀      669-693     grab attempt: pd watched for "招32"; a miss ends in standing
//   694    招32      694-748     grab pin at sh1, sh12atm
//   749    上必杀    749-891     presentation without a face, starts juf (shang)
//   892    超必杀    892-1081    super presentation without a face, the barrage of bao2, bao
//   1082   招21      1082-1184   short advance (kept from the standard layout; nothing here arms it)
//   1185   防御      1185-1204   guard
//   1205   击飞      1205-1370   knocked flying: 击飞_落 1235, 击飞_弹 1260, 击飞_倒 1280, 击飞_起 1320,
//                                起身 1340, ends in standing
//   1371   胜利      1371-1455   end pose
//   1456   胜利2     1456-1483   end pose
//   1484   变身      1484-1636   the transformation passage to the second form
// Nothing of this movie plays the air attack "跳砍": this body has no such span.
void firstLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(50, "被打").label(80, "跳").label(97, "跳招");
  b.label(131, "砍1").label(144, "砍2").label(167, "砍3").label(196, "砍4");
  b.label(221, "砍技1").label(266, "砍技2").label(332, "招1").label(430, "招12").label(473, "招13");
  b.label(583, "招2").label(605, "招3").label(669, "必杀").label(694, "招32").label(749, "上必杀");
  b.label(892, "超必杀").label(1082, "招21").label(1185, "防御");
  b.label(1205, "击飞").label(1235, "击飞_落").label(1260, "击飞_弹").label(1280, "击飞_倒").label(1320, "击飞_起");
  b.label(1340, "起身").label(1371, "胜利").label(1456, "胜利2");
  // "变身" goes on with the passage's scripts, below.
}

void firstScripts(Timeline& b) {
  // Walk and dash, as in the standard layout.
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0), fx::dash())
      .at(44, mc::dashStop())
      .at(49, mc::idle());
  b.at(79, mc::idle());

  // Jump and air skill.
  b.at(85, mc::setAirMove(false)).at(92, mc::setSkillAIR("跳招"), mc::endAct()).at(96, mc::idle());
  b.at(101, mc::isApplyG(false)).at(130, mc::idle());

  // The chain: 砍1 -> 砍2 -> 砍3 -> 砍4.
  b.at(133, mc::movePercent(0.25, 0))
      .at(137, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(143, mc::idle());
  b.at(149, routines::empty())
      .at(151, mc::movePercent(0.5, 0))
      .at(157, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2())
      .at(158, mc::stopMove())
      .at(166, mc::idle());
  b.at(172, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(181, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(188, mc::endAct())
      .at(195, mc::idle());
  b.at(199, mc::movePercent(1, 0))
      .at(207, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::stopMove())
      .at(215, mc::endAct())
      .at(220, mc::idle());

  // Skills: the figures da and sd (the projectile).
  b.at(225, mc::addQi(10)).at(226, mc::addAttacker("da", ahead(25))).at(265, mc::idle());
  b.at(298, mc::addAttacker("sd", ahead(25))).at(331, mc::idle());

  // The shot, then a window into 招2 and 必杀.
  b.at(405, mc::addQi(5))
      .at(411, mc::fire("zh1atm", shot(0)))
      .at(414, mc::setZhao2(), mc::setBisha())
      .at(423, mc::endAct())
      .at(429, mc::idle());
  b.at(434, mc::addQi(10)).at(435, mc::addAttacker("an", ahead(10))).at(472, mc::idle());
  b.at(493, fx::shine(kWhite)).at(495, mc::addQi(5)).at(582, mc::idle());
  b.at(585, mc::addQi(10)).at(604, mc::idle());
  b.at(615, mc::addQi(20)).at(668, mc::idle());

  // The grab: when pd touches the opponent the body goes to 招32, which pins the opponent at sh1 once.
  b.at(688, mc::setHitTarget("pd", "招32")).at(693, mc::idle());
  b.at(694, mc::moveTarget({.followmc = "sh1", .speed = 0})).at(748, mc::idle());

  // The two presentations without a cut-in face.
  b.at(787, fx::bisha(false)).at(817, fx::endBisha()).at(823, mc::addAttacker("juf", ahead(25))).at(891, mc::idle());
  b.at(911, fx::bisha(true)).at(988, fx::endBisha());
  for (const auto& [frame, y] : barrage()) b.at(frame, mc::fire("bao2", shot(y)));
  b.at(1081, mc::idle());

  // Short advance, unscripted spans, end poses.
  b.at(1179, mc::movePercent(0.5, 0)).at(1184, mc::idle());
  b.at(1204, mc::idle()).at(1370, mc::idle());
  b.at(1455, mc::stop()).at(1483, mc::stop());

  // The transformation passage: cut-in face "Tobrask3", then the yellow flash with the shake, and the
  // switch to the next form frame. The presentation and the shake run on into the second body.
  routines::addTransformationPassage(
      b, {.first = 1484, .face = "Tobrask3", .cutIn = 1499, .shakeAt = 1521, .shine = kYellow, .switchAt = 1636});
}

// Hurt box and AImain on every frame; hit areas on the active frames of their moves; the grab's check clip
// and pin point on their spans. Figures and shots stand on the body on the frame that starts them only, so
// that none of them strikes as a part of the body itself.
void firstChildren(Timeline& b) {
  b.place("bdmn", 1, kFirstBodyFrames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, kFirstBodyFrames, routines::box({}));
  placeAreas(b, {{"tkatm", 104, 115},
                 {"k1atm", 134, 137},
                 {"lianda", 150, 156},
                 {"k3atm", 173, 180},
                 {"k4atm", 200, 207},
                 {"sh1atm", 494, 498},
                 {"dao", 505, 512},
                 {"sh12atm", 705, 712},
                 {"bao", 1072, 1080}});
  // The check clip covers the watch's frames; the pin point stands ahead of the fighter, clear of the
  // distance at which the engine pushes two fighters apart.
  b.place("pd", 680, 693, routines::box(routines::kHitAreaBox));
  b.place("sh1", 694, 748, routines::box({}), {.x = 60});

  b.place("da", 226, 226, carrier(40, "lianda1", 5, 20, classOf("da")));
  b.place("sd", 298, 298, projectile());
  b.place("zh1atm", 411, 411, carrier(60, "zh1atm", 1, 60, classOf("zh1atm")));
  b.place("an", 435, 435, carrier(37, "shao", 5, 20, classOf("an")));
  b.place("juf", 823, 823, carrier(60, "shang", 10, 40, classOf("juf")));
  for (const auto& [frame, y] : barrage()) b.place("bao2", frame, frame, carrier(60, "bao2", 1, 60, classOf("bao2")));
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

// The second and third bodies share one layout; they differ in their hit areas (the names of their form
// sets) and in the end: the second goes on with a passage to the third form.
//
//   frame  label     span       scripted frames
//   1      站立      1
//   2      走        2-24       14, 22 step dust; 24 loop("走")
//   25     跑        25-44      30 dash with the super windows; 40 dashStop; 44 idle
//   45     被打      45-64      64 idle
//   65     跳        65-84      70 setAirMove(true); 78 setSkillAIR("跳招"); 84 idle
//   85     跳招      85-100     88 isApplyG(false); 100 idle
//   101    跳砍      101-114    114 idle
//   115    砍1       115-130    120 advance; 124 setAttack("砍2"), setZhao1, setBisha, stopMove; 130 idle
//   131    砍2       131-148    136 advance; 141 setAttack("砍3"), setSkill1, setBisha, stopMove; 148 idle
//   149    砍3       149-170    154 advance; 162 setBishaUP, setBishaSUPER, setZhao2; 165 endAct; 170 idle
//   171    砍技1 .. 招3         171-300, five qi moves of 25 frames
//   301    抓1, 331 抓2         the grabs, 301-360
//   361    必杀      361-420    365 bisha(false, "Tobrask1"); 380 endBisha; 420 idle
//   421    上必杀    421-480    425 bisha(false, "Tobrask2"); 440 endBisha; 480 idle
//   481    超必杀    481-580    485 bisha(true, "Tobrask4"); 520 endBisha; 580 idle
//   581    防御      581-600    600 idle
//   601    击飞      601-660    击飞_落 611, 击飞_弹 619, 击飞_倒 625, 击飞_起 635, 起身 641; 660 idle
//   661    出场      661-710    the form entrance: 690 endShake; 700 endZarvu; 710 idle
//   711    胜利      711-750    750 stop
//   751    胜利2     751-780    780 stop
//   781    变身      781-933    second body only: the passage to the third form, timed as the first body's
void laterLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(45, "被打").label(65, "跳").label(85, "跳招");
  b.label(101, "跳砍").label(115, "砍1").label(131, "砍2").label(149, "砍3");
  b.label(171, "砍技1").label(196, "砍技2").label(226, "招1").label(251, "招2").label(276, "招3");
  b.label(301, "抓1").label(331, "抓2").label(361, "必杀").label(421, "上必杀").label(481, "超必杀");
  b.label(581, "防御").label(601, "击飞").label(611, "击飞_落").label(619, "击飞_弹").label(625, "击飞_倒");
  b.label(635, "击飞_起").label(641, "起身").label(711, "胜利").label(751, "胜利2");
}

void laterScripts(Timeline& b) {
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(30, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::dash())
      .at(40, mc::dashStop())
      .at(44, mc::idle());
  b.at(64, mc::idle());
  b.at(70, mc::setAirMove(true)).at(78, mc::setSkillAIR("跳招")).at(84, mc::idle());
  b.at(88, mc::isApplyG(false)).at(100, mc::idle());
  b.at(114, mc::idle());

  b.at(120, mc::movePercent(0.3, 0))
      .at(124, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(130, mc::idle());
  b.at(136, mc::movePercent(0.5, 0))
      .at(141, mc::setAttack("砍3"), mc::setSkill1(), mc::setBisha(), mc::stopMove())
      .at(148, mc::idle());
  b.at(154, mc::movePercent(1, 0), mc::dampingPercent(0.1, 0))
      .at(162, mc::setBishaUP(), mc::setBishaSUPER(), mc::setZhao2())
      .at(165, mc::endAct())
      .at(170, mc::idle());

  b.at(175, mc::addQi(10)).at(195, mc::idle());
  b.at(200, mc::addQi(10)).at(225, mc::idle());
  b.at(230, mc::addQi(10)).at(250, mc::idle());
  b.at(255, mc::addQi(10)).at(275, mc::idle());
  b.at(280, mc::addQi(20)).at(300, mc::idle());
  b.at(330, mc::idle()).at(360, mc::idle());

  b.at(365, fx::bisha(false, "Tobrask1")).at(380, fx::endBisha()).at(420, mc::idle());
  b.at(425, fx::bisha(false, "Tobrask2")).at(440, fx::endBisha()).at(480, mc::idle());
  b.at(485, fx::bisha(true, "Tobrask4")).at(520, fx::endBisha()).at(580, mc::idle());
  b.at(600, mc::idle()).at(660, mc::idle());

  // The entrance ends the shake and the presentation that the passage of the body before began.
  routines::addEntrancePassage(b, {.first = 661, .endShakeAt = {690}, .endCutInAt = 700, .idleAt = 710});
  b.at(750, mc::stop()).at(780, mc::stop());
}

void laterCommon(Timeline& b, int frames) {
  laterLabels(b);
  laterScripts(b);
  b.place("bdmn", 1, frames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, frames, routines::box({}));
  // The names that both form sets define.
  placeAreas(b, {{"tzatm", 90, 98},
                 {"tkatm", 104, 110},
                 {"k1atm", 121, 124},
                 {"k2atm", 137, 141},
                 {"k3atm", 155, 162},
                 {"kj1atm", 178, 186},
                 {"zh1atm", 233, 237},
                 {"zh2atm", 258, 265},
                 {"zh3atm", 283, 287},
                 {"sh1atm", 305, 309},
                 {"sh12atm", 315, 321},
                 {"sh2atm", 335, 339},
                 {"sh22atm", 345, 351},
                 {"bs1atm", 400, 408},
                 {"sbsatm", 445, 455},
                 {"cbsatm", 565, 575}});
}

display::Factory secondBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kSecondBodyFrames);
    laterCommon(*b, kSecondBodyFrames);
    placeAreas(*b, {{"kj2atm", 203, 207}, {"kj21atm", 212, 218}, {"zh11atm", 240, 245}, {"bs2atm", 385, 392}});
    routines::addTransformationPassage(
        *b, {.first = 781, .face = "Tobrask3", .cutIn = 796, .shakeAt = 818, .shine = kYellow, .switchAt = 933});
    return b;
  }();
  return routines::clipOf(timeline, kSecondBodyClass);
}

display::Factory thirdBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kThirdBodyFrames);
    laterCommon(*b, kThirdBodyFrames);
    placeAreas(*b, {{"kj2atm", 203, 210},
                    {"zh32atm", 288, 292},
                    {"zh33atm", 293, 297},
                    {"bsatm", 385, 392},
                    {"cbs2atm", 525, 540},
                    {"cbs3atm", 545, 560}});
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

}  // namespace zolbet

FC_MOVIE(api::MovieKind::Fighter, zolbet::kMovieName, zolbet::createRoot)
