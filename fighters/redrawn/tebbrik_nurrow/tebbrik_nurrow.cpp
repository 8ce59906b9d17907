// The Tebbrik_Nurrow fighter: two forms on the template root, both bodies drawn and scripted anew.
//
//   root frame 2  form 1  30 moves (19 standard core rows)  speed 5, jumpPower 12, heavy 3   body Tobrask全动作_1
//   root frame 3  form 2  20 moves of its own               speed 16, jumpPower 15, heavy 4,  body
//   TobraskOskrel全动作_12
//                                                          hp 2000, energy 1000
//
// Neither form registers a hurt, hurt-fly or die sound. Both register the same two faces, crossed: "必杀1"
// shows bsface2 and "必杀2" shows bsface1.
//
// Form 1 is a ranged fighter: most of its moves add qi on their first frame and fire a projectile ("马",
// "牙弹", "铁球") or start the clip "i" at the opponent. Its last passage is the transformation: it starts
// the form-change presentation with face "必杀2", ends it itself 31 frames later, pulls the opponent to a
// hold point "必杀" that the body does not have (so nothing moves), and 432 frames after the start switches
// to root frame 3. Form 2 is faster, sets its hit points and energy, carries a one-hit kill that pulls the
// opponent into the hit area "Sirvane冲击", and has no way back and no entrance passage: after the switch
// the engine stands the new body.
#include <string>
#include <vector>

#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/form_switch.hpp"
#include "routines/routines.hpp"

namespace tebbrik_nurrow {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "Tebbrik_Nurrow";
constexpr const char* kFirstBodyClass = "Tobrask全动作_1";
constexpr const char* kSecondBodyClass = "TobraskOskrel全动作_12";
constexpr int kFirstBodyFrames = 1229;
constexpr int kSecondBodyFrames = 2218;

const media::Library& library() {
  static const media::Library lib =
      media::Library(kMovieName).picture("bsface1", {0, 0, 400, 240}).picture("bsface2", {0, 0, 400, 240});
  return lib;
}

std::string classOf(const std::string& name) { return std::string(kMovieName) + "::" + name; }

// Both forms register the two faces, crossed.
const std::vector<routines::Face> kFaces = {{"必杀1", "bsface2"}, {"必杀2", "bsface1"}};

// Boxes of the spawned clips' hit areas, in the clips' own coordinates.
constexpr display::Rect kShotBox{-20, -20, 40, 40};
constexpr display::Rect kAtTargetBox{-30, -100, 60, 100};

// A clip without scripts that carries a hit area (or several) of its own: a projectile the body fires or a
// figure it starts. The engine hits with a clip's children, so the hit area sits inside the clip.
struct Area {
  const char* name;
  int from, to;
};
display::Factory carrier(int frames, std::initializer_list<Area> areas, display::Rect box, const std::string& name) {
  auto t = std::make_shared<Timeline>(frames);
  for (const Area& a : areas) t->place(a.name, a.from, a.to, routines::box(box));
  return routines::clipOf(t, classOf(name));
}

void placeAreas(Timeline& b, std::initializer_list<Area> areas) {
  for (const Area& a : areas) b.place(a.name, a.from, a.to, routines::box(routines::kHitAreaBox));
}

// ---- form 1 --------------------------------------------------------------------------------------------

// Nineteen core rows unchanged; "kj25" is the core row with hurtTime 500 instead of 400; ten rows of its own.
const routines::MoveTable& firstFormMoves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("马", moveDef(60, 3, 8, 4, 400, 1, false))
                                               .own("抓", moveDef(80, 11, 1, 1, 400, 1, true))
                                               .own("砍1", moveDef(20, 3, 2, 0, 300, 0, false))
                                               .own("砍2", moveDef(30, 3, 3, 0, 600, 0, false))
                                               .own("牙弹", moveDef(100, 6, 5, 0, 600, 0, false))
                                               .own("铁球", moveDef(50, 3, 5, -7, 500, 1, false))
                                               .own("Bammo", moveDef(24, 1, 0, 1, 0, 0, true))
                                               .core({"kj2", "kj22", "kj23", "kj24"})
                                               .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                               .own("i", moveDef(200, 3, -10, 3, 300, 1, false))
                                               .own("Bammo2", moveDef(20, 3, 10, 4, 300, 1, false))
                                               .own("下爪弹", moveDef(30, 1, 5, 0, 500, 1, false))
                                               .core({"zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3", "bs",
                                                      "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

routines::FormSetup firstForm() {
  routines::FormSetup s;
  s.moves = firstFormMoves();
  s.faces = kFaces;
  s.speed = 5;
  s.jumpPower = 12;
  s.heavy = 3;
  s.defenseType = 1;
  return s;
}

// The records of the first body's projectiles.
api::FireOpts straightShot(double max) {
  return {.x = {.start = 15, .add = 3, .max = max}, .y = 0, .hold = 60, .hits = 1, .hp = 20};
}
const api::FireOpts kRisingShot{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = -2, .add = -0.5, .max = -8}, .hold = 5, .hits = 1};
const api::FireOpts kSinkingShot{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = 3, .add = 1, .max = 4}, .hold = 5, .hits = 1};
// One shot of the fan: only the vertical limit differs.
api::FireOpts fanShot(double maxY) {
  return {
      .x = {.start = 4, .add = 1, .max = 7}, .y = api::Ramp{.start = 2, .add = 1, .max = maxY}, .hold = 5, .hits = 1};
}
// The fan leaves in this order of vertical limits.
constexpr double kFan[] = {6, 5, 4, 3};

// "i" goes to the opponent's x plus 10 along the facing.
const api::AddAttackerOpts kAtTargetX{.x = api::Axis{.moveToTarget = true, .offset = 10}, .applyG = false};

// Labels of the first body. The code names only "走" and "砍2" (and the chain's default "砍1"); the engine
// plays "站立", the slot defaults, "跳" for the jump slot, the hurt labels, and "变身" on the transformation
// input. The body has no dash span: the form has no dash. The other labels name their spans.
//
//   frame  label     span        what plays there
//   1      站立      1           standing, held by the engine
//   2      走        2-61        walk cycle
//   62     跳        62-92       jump that lets "马" go ahead
//   93     被打      93-118      plain hurt reaction
//   119    砍1       119-127     chain step 1, 砍1
//   128    砍2       128-139     chain step 2, 砍2
//   140    砍技1     140-158     grab that heals, 抓
//   159    砍技2     159-189     "牙弹" straight ahead
//   190    招1       190-218     "铁球" straight ahead
//   219    招2       219-293     "牙弹" rising
//   294    招3       294-350     "牙弹" sinking
//   351    防御      351-369     guard
//   370    跳砍      370-385     air attack (the engine's attackAIR default), 下爪弹
//   386    必杀      386-441     special: the clip "i" at the opponent
//   442    上必杀    442-505     special: the fan of four "牙弹"
//   506    超必杀    506-640     special: Bammo three times, then Bammo2
//   641    击飞      641-658     knocked flying; then 击飞_落 659-671, 击飞_弹 672-701, 击飞_倒 702-734,
//                                击飞_起 735-766, 起身 767-796, each back to standing
//   797    变身      797-1229    the transformation passage to form 2
void firstLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(62, "跳").label(93, "被打").label(119, "砍1").label(128, "砍2");
  b.label(140, "砍技1").label(159, "砍技2").label(190, "招1").label(219, "招2").label(294, "招3");
  b.label(351, "防御").label(370, "跳砍").label(386, "必杀").label(442, "上必杀").label(506, "超必杀");
  b.label(641, "击飞").label(659, "击飞_落").label(672, "击飞_弹").label(702, "击飞_倒").label(735, "击飞_起");
  b.label(767, "起身");
  // "变身" goes on with the passage's scripts, below.
}

void firstScripts(Timeline& b) {
  b.at(61, mc::loop("走"));
  b.at(64, mc::setAirMove(true)).at(71, mc::fire("马", straightShot(20))).at(92, mc::idle());
  b.at(118, mc::idle());

  // The chain: 砍1 -> 砍2, the only window either body opens.
  b.at(124, mc::setAttack("砍2")).at(127, mc::idle());
  b.at(139, mc::idle());

  b.at(140, mc::addQi(10), fc::addHp(10)).at(158, mc::idle());
  b.at(159, mc::addQi(10)).at(161, mc::fire("牙弹", straightShot(30))).at(189, mc::idle());
  b.at(190, mc::addQi(10)).at(198, mc::fire("铁球", straightShot(30))).at(218, mc::idle());
  b.at(219, mc::addQi(10)).at(238, mc::fire("牙弹", kRisingShot)).at(293, mc::idle());
  b.at(294, mc::addQi(10)).at(306, mc::fire("牙弹", kSinkingShot)).at(350, mc::idle());
  b.at(369, mc::idle()).at(385, mc::idle());

  // The three specials, each with the face "必杀1".
  b.at(386, fx::bisha(false, "必杀1")).at(403, mc::addAttacker("i", kAtTargetX), fx::endBisha()).at(441, mc::idle());
  b.at(442, fx::bisha(false, "必杀1")).at(454, fx::endBisha());
  for (double maxY : kFan) b.at(454, mc::fire("牙弹", fanShot(maxY)));
  b.at(505, mc::idle());
  b.at(506, fx::bisha(false, "必杀1")).at(529, fx::endBisha()).at(640, mc::idle());

  for (int f : {658, 671, 701, 734, 766, 796}) b.at(f, mc::idle());

  // The transformation: the body ends its own presentation 31 frames after starting it, then pulls the
  // opponent to "必杀", a child it does not hold (the engine moves nothing); the switch comes last, with no
  // idle after it.
  routines::addTransformationPassage(
      b, {.first = 797, .face = "必杀2", .cutIn = 797, .endCutInAt = 828, .switchAt = 1229});
  b.at(828, mc::moveTarget({.followmc = "必杀", .speed = 100}));
}

// Hurt box and AImain on every frame; the body's own hit areas on the active frames of their moves. The
// projectiles and "i" stand on the body on the frame that starts them only, so that none of them, named
// after a move, strikes as a part of the body itself.
void firstChildren(Timeline& b) {
  b.place("bdmn", 1, kFirstBodyFrames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, kFirstBodyFrames, routines::box({}));
  placeAreas(b, {{"砍1", 121, 124},
                 {"砍2", 131, 135},
                 {"抓", 145, 150},
                 {"下爪弹", 374, 380},
                 {"Bammo", 535, 540},
                 {"Bammo", 550, 555},
                 {"Bammo", 565, 570},
                 {"Bammo2", 600, 610}});
  // The drawing of the transformation.
  b.place("变身", 797, kFirstBodyFrames, routines::plainClip(1, classOf("变身")));

  const display::Place muzzle{.x = 40, .y = -80};
  b.place("马", 71, 71, carrier(60, {{"马", 1, 60}}, kShotBox, "马"), muzzle);
  for (int f : {161, 238, 306, 454}) b.place("牙弹", f, f, carrier(60, {{"牙弹", 1, 60}}, kShotBox, "牙弹"), muzzle);
  b.place("铁球", 198, 198, carrier(60, {{"铁球", 1, 60}}, kShotBox, "铁球"), muzzle);
  b.place("i", 403, 403, carrier(38, {{"i", 5, 15}}, kAtTargetBox, "i"));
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

// ---- form 2 --------------------------------------------------------------------------------------------

// All twenty rows are the form's own. "Sirvane冲击" deals 999999999, a one-hit kill; "冲击Bammo" knocks
// back by 1000; "Bammo" redefines the form-1 name with other values.
const routines::MoveTable& secondFormMoves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("新牙弹", moveDef(80, 3, 3, 0, 300, 0, false))
                                               .own("Sirvane冲击", moveDef(999999999, 3, 3, 5, 400, 0, false))
                                               .own("回旋爪牙", moveDef(100, 3, 2, 0, 300, 0, false))
                                               .own("牙三Bammo", moveDef(25, 2, 0, 0, 400, 0, false))
                                               .own("冲击", moveDef(150, 3, 0, 0, 500, 0, false))
                                               .own("Bammo", moveDef(60, 1, 0, 0, 0, 0, false))
                                               .own("大Bammo", moveDef(40, 3, 0, 0, 800, 0, true))
                                               .own("冲击Bammo", moveDef(100, 3, 1000, 0, 800, 1, false))
                                               .own("zh1", moveDef(20, 1, 2, 0, 500, 0, false))
                                               .own("zh11", moveDef(20, 2, -4, 0, 500, 0, false))
                                               .own("zh2", moveDef(60, 3, 10, 0, 0, 1, false))
                                               .own("sh1", moveDef(0, 11, 0, 0, 1000, 0, true))
                                               .own("sh12", moveDef(50, 6, 5, -3, 1000, 0, false))
                                               .own("sh2", moveDef(0, 11, 0, 0, 1000, 0, true))
                                               .own("sh22", moveDef(150, 3, 10, 0, 1000, 1, false))
                                               .own("zh3", moveDef(20, 1, 0, -5, 500, 0, false))
                                               .own("bs1", moveDef(30, 4, 6, 0, 800, 0, false))
                                               .own("bs2", moveDef(130, 5, 10, 0, 0, 1, false))
                                               .own("sbs", moveDef(350, 3, 15, -15, 0, 1, false))
                                               .own("cbs", moveDef(500, 5, 50, 0, 0, 1, false));
  return table;
}

routines::FormSetup secondForm() {
  routines::FormSetup s;
  s.moves = secondFormMoves();
  s.faces = kFaces;
  s.speed = 16;
  s.jumpPower = 15;
  s.heavy = 4;
  s.defenseType = 1;
  s.hp = 2000;
  s.energy = 1000;
  return s;
}

const api::FireOpts kImpactShot{.x = {.start = 15, .hit = 3}, .y = 0, .hold = 2, .hits = 1, .hp = 100};
// "zz" rides along with the opponent, 10 behind and 10 above it along both axes.
const api::AddAttackerOpts kRidingTarget{.x = api::Axis{.followTarget = true, .offset = -10},
                                         .y = api::Axis{.followTarget = true, .offset = -10},
                                         .applyG = false};
// "hx" starts at the opponent's position, offset -2 on both axes.
const api::AddAttackerOpts kAtTarget{.x = api::Axis{.moveToTarget = true, .offset = -2},
                                     .y = api::Axis{.moveToTarget = true, .offset = -2},
                                     .applyG = false};

// Labels of the second body. The code names only "走"; the engine plays the rest.
//
//   frame  label     span        what plays there
//   1      站立      1           standing
//   2      走        2-31        walk cycle with step dust
//   32     跑        32-54       dash
//   55     跳        55-81       jump
//   82     砍1       82-119      新牙弹
//   120    砍技1     120-147     starts "zz" riding the opponent: zh1, then zh11
//   148    砍技2     148-177     starts "hx" at the opponent: 回旋爪牙
//   178    招1       178-225     牙三Bammo, then 牙三Bammi (a part without a definition)
//   226    招2       226-250     fires "冲击"
//   251    招3       251-289     Bammo
//   290    必杀      290-532     special: 大Bammo three times, then 冲击Bammo
//   533    超必杀    533-651     the one-hit kill: pulls the opponent into Sirvane冲击
//   652    被打      652-675     plain hurt reaction
//   676    防御      676-715     guard
//   716    击飞      716-774     knocked flying: 击飞_落 736, 击飞_弹 746, 击飞_倒 752, 击飞_起 760,
//                                起身 766, ends in standing
//   775    胜利      775-2218    end pose, back to standing at its end
void secondLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(32, "跑").label(55, "跳").label(82, "砍1").label(120, "砍技1");
  b.label(148, "砍技2").label(178, "招1").label(226, "招2").label(251, "招3").label(290, "必杀");
  b.label(533, "超必杀").label(652, "被打").label(676, "防御").label(716, "击飞").label(736, "击飞_落");
  b.label(746, "击飞_弹").label(752, "击飞_倒").label(760, "击飞_起").label(766, "起身").label(775, "胜利");
}

void secondScripts(Timeline& b) {
  b.at(10, fx::walk()).at(31, mc::loop("走"));
  b.at(37, mc::dash(3)).at(53, mc::dashStop()).at(54, mc::idle());
  b.at(81, mc::idle());
  b.at(84, mc::addQi(10)).at(119, mc::idle());
  b.at(120, mc::addQi(10)).at(136, mc::addAttacker("zz", kRidingTarget)).at(147, mc::idle());
  b.at(148, mc::addQi(10)).at(158, mc::addAttacker("hx", kAtTarget)).at(177, mc::idle());
  b.at(178, mc::addQi(10)).at(225, mc::idle());
  b.at(226, mc::addQi(10)).at(234, mc::fire("冲击", kImpactShot)).at(250, mc::idle());
  b.at(251, mc::addQi(10)).at(289, mc::idle());

  b.at(290, fx::bisha(false, "必杀2")).at(319, fx::endBisha()).at(532, mc::idle());
  // The one-hit kill: the opponent is pulled at speed 200 to the hit area of the move that deals 999999999.
  b.at(533, fx::bisha(false, "必杀2"))
      .at(569, fx::endBisha())
      .at(605, mc::moveTarget({.followmc = "Sirvane冲击", .speed = 200}))
      .at(643, fx::shake(10, 10))
      .at(651, mc::idle());

  for (int f : {675, 715, 774, 2218}) b.at(f, mc::idle());
}

void secondChildren(Timeline& b) {
  b.place("bdmn", 1, kSecondBodyFrames, routines::box(routines::kHurtBox));
  b.place("AImain", 1, kSecondBodyFrames, routines::box({}));
  placeAreas(b, {{"新牙弹", 90, 100},
                 {"牙三Bammo", 185, 195},
                 {"牙三Bammi", 196, 205},
                 {"Bammo", 260, 270},
                 {"大Bammo", 330, 340},
                 {"大Bammo", 370, 380},
                 {"大Bammo", 410, 420},
                 {"冲击Bammo", 500, 510}});
  // The hold point of the one-hit kill, which is also its hit area: ahead of the fighter, clear of the
  // distance at which the engine pushes two fighters apart, from the frame of the pull on.
  b.place("Sirvane冲击", 605, 615, routines::box(routines::kHitAreaBox), {.x = 80});

  b.place("zz", 136, 136, carrier(20, {{"zh1", 3, 8}, {"zh11", 12, 17}}, routines::kHitAreaBox, "zz"));
  b.place("hx", 158, 158, carrier(20, {{"回旋爪牙", 4, 14}}, routines::kHitAreaBox, "hx"));
  b.place("冲击", 234, 234, carrier(40, {{"冲击", 1, 40}}, kShotBox, "冲击"), {.x = 40, .y = -80});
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

// ---- root ----------------------------------------------------------------------------------------------

std::shared_ptr<Clip> createRoot() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::vector<routines::Form> forms = {
        {.frame = 2, .setup = firstForm(), .body = firstBody()},
        {.frame = 3, .setup = secondForm(), .body = secondBody()},
    };
    for (const routines::Form& f : forms) routines::requireSymbols(f.setup, library());
    return routines::templateRootTimeline(std::move(forms));
  }();
  return routines::newTemplateRoot(timeline, kMovieName);
}

}  // namespace

}  // namespace tebbrik_nurrow

FC_MOVIE(api::MovieKind::Fighter, tebbrik_nurrow::kMovieName, tebbrik_nurrow::createRoot)
