// The fighter Fiddrun: the template root with one form (root frame 2, no portraits, 1200 hit points), a
// body of its own under the template's class name (a five-step chain, a heal stance that counters, two
// rushes, a thrown hamster that bites and drains the opponent, a volley of four feathers) and its 24-move
// table. The body opens few cancel windows: the chain's attack windows and the U-moves' windows into 招1
// and the hamster throw; no special, skill or dash windows.
#include "engine_api/movie.hpp"
#include "engine_api/names.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/routines.hpp"

namespace fiddrun {

namespace {

using api::Slot;
using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "Fiddrun";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 1222;

// The cry is the only library symbol that the form frame names.
const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName).sound("snd_hurt1", 20);
  return lib;
}

// The moves, in definition order; none of them is a row of the standard move core.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("普攻1", moveDef(20, 2, 1, 0, 400, 0, false))
                                               .own("普攻2", moveDef(30, 2, 3, 0, 400, 0, false))
                                               .own("普攻3", moveDef(30, 3, 1, 0, 400, 0, false))
                                               .own("普攻4", moveDef(30, 2, 1, -2, 400, 0, false))
                                               .own("普攻5", moveDef(50, 6, 3, 10, 400, 1, false))
                                               .own("下u1", moveDef(10, 11, 0, 0, 4000, 0, true))
                                               .own("下u2", moveDef(90, 3, 3, 30, 400, 1, false))
                                               .own("上j1", moveDef(90, 6, 3, -7, 1050, 0, false))
                                               .own("上j2", moveDef(90, 6, 3, 10, 500, 1, false))
                                               .own("u1", moveDef(20, 1, 0, 0, 500, 0, false))
                                               .own("u2", moveDef(60, 6, 3, 10, 500, 1, false))
                                               .own("下u", moveDef(40, 5, 1, -1, 500, 0, true))
                                               .own("上u", moveDef(10, 6, 1, -1, 500, 0, false))
                                               .own("踢", moveDef(30, 3, 2, -1, 1000, 0, false))
                                               .own("抓", moveDef(10, 11, 0, 0, 1000, 0, true))
                                               .own("风", moveDef(8, 1, 3, 0, 500, 0, true))
                                               .own("i", moveDef(14, 1, 0, 0, 500, 0, false))
                                               .own("i2", moveDef(60, 6, 9, -3, 1000, 1, true))
                                               .own("波纹", moveDef(10, 2, 0, 0, 1000, 0, false))
                                               .own("波纹2", moveDef(60, 7, 9, -3, 1000, 1, true))
                                               .own("羽毛1", moveDef(400, 7, 5, -4, 1000, 1, true))
                                               .own("羽毛2", moveDef(400, 7, 5, -4, 1000, 1, true))
                                               .own("羽毛3", moveDef(400, 7, 5, -4, 1000, 1, true))
                                               .own("羽毛4", moveDef(400, 7, 5, -4, 1000, 1, true));
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  routines::oneSound(s, "snd_hurt1");
  s.speed = 12;
  s.jumpPower = 20;
  s.heavy = 3;
  s.defenseType = 1;
  s.hp = 1200;
  routines::requireSymbols(s, library());
  return s;
}

// ---- attacker clips ---------------------------------------------------------------------------------

// A frame script on the clip's own AttackerCtrler.
template <class F>
display::Script onAttacker(F f) {
  return [f = std::move(f)](Clip& c) { f(routines::attackerCtrler(c)); };
}

display::Script removeSelf() {
  return onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); });
}

// The owner's FighterCtrler, reached from an attacker clip's controller.
api::FighterCtrler& ownerFighter(api::AttackerCtrler& a) {
  std::shared_ptr<api::FighterCtrler> fc = a.owner_fighter_ctrler();
  return display::require(fc, "owner_fighter_ctrler");
}

// 特效1气_5 ("气", "气1" to "气4"): an effect without hit area that removes itself on frame 15.
display::Factory qiEffect() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(20);
    t->at(15, removeSelf());
    return t;
  }();
  return routines::attackerClipOf(timeline, "特效1气_5");
}

// 特效7气_10 ("u技"): the probe u watches for the opponent from frame 2. A touch sends the clip to "切" on
// frame 12, where it stands on the opponent and its hits u1 and u2 play out; a clip that reaches frame 11
// has touched nothing and removes itself there.
display::Factory slashClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(30);
    t->label(12, "切");
    t->at(2, onAttacker([](api::AttackerCtrler& a) { a.setHitTarget("u", "切"); }));
    t->at(11, removeSelf());
    t->at(12, onAttacker([](api::AttackerCtrler& a) { a.moveToTarget(0, 0); }));
    t->place("u", 1, 11, routines::box(routines::kHitAreaBox));
    // Around the clip's own origin, which stands on the opponent's feet once the clip has jumped on it.
    const display::Rect onTarget{-40, -120, 80, 100};
    t->place("u1", 14, 16, routines::box(onTarget));
    t->place("u2", 22, 24, routines::box(onTarget));
    return t;
  }();
  return routines::attackerClipOf(timeline, "特效7气_10");
}

// 特效9风_13 ("风气"): a gust that carries the hit 下u forward, across the map's sides, and plays out.
display::Factory gustClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(40);
    t->at(1, onAttacker([](api::AttackerCtrler& a) {
            a.move(10, 0);
            a.setCrossMap(true);
          }));
    t->place("下u", 1, 40, routines::box({0, -100, 60, 80}));
    return t;
  }();
  return routines::attackerClipOf(timeline, "特效9风_13");
}

// The hamster 仓鼠_gif_14 ("仓鼠"). Its frame 1 registers one handler that, on every later frame, first
// watches for its bite (the owner's justHit("上u", false) sends it to "咬") and then keeps the owner's
// zhao3 null: a cooldown with no ban end, reopened for one frame on frame 15 and, at the end of a miss on
// frame 16, only if the owner stands. The bite passage begins on frame 18, which registers the drain, and
// ends with removeSelf() on frame 235, which reopens nothing. "咬" stands on frame 18 itself, so that every
// return to it re-enters the frame that registers the drain (once: the key is the same): a hamster held
// at "咬" while the bite keeps landing drains on every frame and never sits on the opponent idle.
constexpr const char* kBiteLabel = "咬";
constexpr const char* kBiteHit = "上u";
constexpr int kHamsterFrames = 240;

void hitWatch(Clip&, api::AttackerCtrler& a) {
  if (ownerFighter(a).justHit(kBiteHit, false)) a.gotoAndPlay(kBiteLabel);
}

const routines::Cooldown& hamsterBan() {
  static const routines::Cooldown row{
      .handler = "zhao3Ban",
      .slots = {Slot::zhao3},
      .banStart = 1,
      .banEnd = {},
      .restore = {{.frame = 15, .reopen = {{Slot::zhao3}}, .rule = routines::RestoreRule::always},
                  {.frame = 16, .reopen = {{Slot::zhao3}}, .rule = routines::RestoreRule::ifStanding}},
      .removeSelfAt = {16, 235},
      .before = hitWatch,
      .frames = kHamsterFrames,
  };
  return row;
}

// One run of the bite drain: the opponent loses 0.7 hit points, without a hurt reaction, and the hamster
// rides on it.
void biteDrain(Clip& hamster) {
  api::AttackerCtrler& a = routines::attackerCtrler(hamster);
  std::shared_ptr<api::Fighter> target = ownerFighter(a).getTargetSP();
  api::Fighter& t = display::require(target, "getTargetSP");
  t.setHp(t.hp() - 0.7);
  a.moveToTarget(0, 0);
}

display::Factory hamsterClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(kHamsterFrames);
    t->at(2, onAttacker([](api::AttackerCtrler& a) { a.move(20, 0.1); }));
    // The end of a miss stops the flight before the row's removeSelf() and its restore.
    t->at(16, onAttacker([](api::AttackerCtrler& a) { a.move(0, 0); }));
    routines::addCooldown(*t, hamsterBan());
    t->label(18, kBiteLabel);
    t->at(18, [](Clip& c) {
      Clip* hamster = &c;  // the handler lives on the clip and ends with it
      c.addFrameHandler("biteDrain", [hamster] { biteDrain(*hamster); });
    });
    t->place(kBiteHit, 1, kHamsterFrames, routines::box({-20, -20, 40, 40}));
    return t;
  }();
  return routines::attackerClipOf(timeline, "仓鼠_gif_14");
}

// A feather: a projectile whose own hit area carries the move of its name.
display::Factory feather(const std::string& name) {
  auto t = std::make_shared<Timeline>(60);
  t->place(name, 1, 60, routines::box({-20, -10, 40, 20}));
  return routines::clipOf(t, std::string(kMovieName) + "::" + name);
}

// ---- body ---------------------------------------------------------------------------------------------

// Body labels. The code names "走", "砍2" to "砍5", "砍技12", "扔仓鼠", "赢" and "输"; the engine plays "站立",
// the slot defaults, its own labels for the dash, the jump and the air attack, and the hurt labels.
//
//   frame  label     span        what plays there
//   1      站立      1           standing, held by the engine
//   2      走        2-53        walk cycle, with the qi effects of frames 30 to 48
//   54     跑        54-66       dash (the dash slot's default)
//   67     被打      67-97       plain hurt reaction
//   98     砍1       98-108      chain step 1, 普攻1
//   109    砍2       109-121     chain step 2, 普攻2
//   122    砍3       122-133     chain step 3, 普攻3
//   134    砍4       134-146     chain step 4, 普攻4
//   147    砍5       147-167     chain step 5, 普攻5
//   168    砍技1     168-275     heal stance (down+J), counter armed from 169
//   276    砍技12    276-291     counter strike behind the opponent, 踢
//   292    砍技2     292-301     rising rush (up+J), 上j1, 上j2
//   302    跳砍      302-319     diving rush (the air attack), 风
//   320    招1       320-379     dash with the qi effects and u技
//   380    招2       380-407     grab and hold, 下u1, 下u2, then the gust 风气; windows to 招1 and the throw
//   408    扔仓鼠    408-444     the hamster throw
//   445    招3       445-459     grab 抓, then a window to the throw
//   460    击飞      460-479     knocked flying, then 击飞_落 480, 击飞_弹 490, 击飞_倒 498, 击飞_起 515,
//                                起身 525-540 (ends in standing)
//   541    必杀      541-689     special passage onto the opponent, i, i2
//   690    超必杀    690-981     super, 波纹, 波纹2
//   982    跳        982-1049    jump, landing pose from 落地 1036
//   1050   防御      1050-1129   guard
//   1130   赢        1130-1168   win pose, looped
//   1169   输        1169-1199   defeat pose, looped
//   1200   上必杀    1200-1222   feather volley
void labels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(54, "跑").label(67, "被打");
  b.label(98, "砍1").label(109, "砍2").label(122, "砍3").label(134, "砍4").label(147, "砍5");
  b.label(168, "砍技1").label(276, "砍技12").label(292, "砍技2").label(302, "跳砍");
  b.label(320, "招1").label(380, "招2").label(408, "扔仓鼠").label(445, "招3");
  b.label(460, "击飞").label(480, "击飞_落").label(490, "击飞_弹").label(498, "击飞_倒").label(515, "击飞_起");
  b.label(525, "起身").label(541, "必杀").label(690, "超必杀").label(982, "跳").label(1036, "落地");
  b.label(1050, "防御").label(1130, "赢").label(1169, "输").label(1200, "上必杀");
}

// The feather volley, in firing order: each with hold 2, one hit and 100 durability.
struct Feather {
  const char* name;
  api::Ramp x;
  api::NumberOrRamp y;
};
const std::vector<Feather>& feathers() {
  static const std::vector<Feather> list = {
      {"羽毛2", {.start = 20}, 0},
      {"羽毛4", {.start = 18}, api::Ramp{.start = 3}},
      {"羽毛1", {.start = 18}, api::Ramp{.start = -0.5}},
      {"羽毛3", {.start = 14}, api::Ramp{.start = 1}},
  };
  return list;
}

// Frame scripts, span by span.
void scripts(Timeline& b) {
  const api::AddAttackerOpts noGravity{.applyG = false};
  const auto effect = [&](const char* name) { return mc::addAttacker(name, noGravity); };

  // Walk, with the qi effects, and dash.
  b.at(30, effect("气")).at(36, effect("气2")).at(42, effect("气3")).at(48, effect("气4")).at(53, mc::loop("走"));
  b.at(54, mc::dash(2), fx::dash()).at(65, mc::dashStop()).at(66, mc::idle());
  b.at(97, mc::idle());

  // The chain: 砍1 -> 砍2 -> 砍3 -> 砍4 -> 砍5.
  b.at(101, mc::move(3, 0)).at(103, mc::stopMove()).at(104, mc::setAttack("砍2")).at(108, mc::idle());
  b.at(112, mc::move(3, 0)).at(114, mc::stopMove()).at(116, mc::setAttack("砍3")).at(121, mc::idle());
  b.at(122, mc::move(3, 0))
      .at(127, mc::move(3, 0))
      .at(129, mc::stopMove())
      .at(131, mc::setAttack("砍4"))
      .at(133, mc::idle());
  // Step 4 keeps its motion to the end of the step.
  b.at(137, mc::move(3, 0)).at(141, mc::setAttack("砍5")).at(146, mc::idle());
  b.at(147, fx::shadow(25, 25, 25))
      .at(152, mc::move(6, 0))
      .at(156, mc::stopMove())
      .at(164, fx::endShadow())
      .at(167, mc::idle());

  // Heal stance: 0.5 hit points on each of frames 168 to 266; from 169 a hit plays the counter strike.
  b.each(168, 266, fc::addHp(0.5));
  b.at(169, mc::setHurtAction("砍技12"));
  b.at(275, mc::idle());

  // Counter strike, behind the opponent.
  b.at(276, mc::addQi(20)).at(281, fc::moveToTarget(40, 0, true)).at(291, mc::idle());

  // Rising and diving rush.
  b.at(292, fx::shadow(25, 25, 25), mc::isApplyG(false), mc::addQi(20))
      .at(295, mc::move(10, -20))
      .at(300, mc::stopMove(), fx::endShadow())
      .at(301, mc::idle());
  b.at(302, mc::isApplyG(false)).at(307, mc::move(20, 25)).at(310, fx::endShadow()).at(319, mc::idle());

  // 招1: the qi effects and u技 with a short dash.
  b.at(320, mc::addQi(20))
      .at(322, effect("气2"), effect("气1"), effect("u技"), mc::dash(1.4))
      .at(330, mc::dashStop())
      .at(379, mc::idle());

  // 招2: the gust, then windows into 招1 and the throw.
  b.at(380, mc::addQi(10))
      .at(388, effect("风气"))
      .at(393, mc::setZhao1())
      .at(399, mc::setZhao3("扔仓鼠"))
      .at(407, mc::idle());

  // The hamster throw, and 招3 with its window to the throw.
  b.at(408, mc::addQi(10)).at(441, effect("仓鼠")).at(444, mc::idle());
  b.at(445, mc::addQi(10)).at(456, mc::setZhao3("扔仓鼠")).at(459, mc::idle());

  // Knock-down passage.
  b.at(540, mc::idle());

  // Special passage: the presentation without a portrait, then onto the opponent.
  b.at(541, fx::bisha(false)).at(556, fx::endBisha(), fc::moveToTarget(0, 0, true)).at(689, mc::idle());

  // Super, jump and guard: no scripts but their ends.
  b.at(981, mc::idle()).at(1049, mc::idle()).at(1129, mc::idle());

  // End poses.
  b.at(1168, mc::loop("赢")).at(1199, mc::loop("输"));

  // Feather volley: four projectiles on one frame.
  b.at(1200, fx::bisha(false)).at(1210, fx::endBisha());
  for (const Feather& f : feathers())
    b.at(1211, mc::fire(f.name, {.x = f.x, .y = f.y, .hold = 2, .hits = 1, .hp = 100}));
  b.at(1222, mc::idle());
}

// Children: the hurt box and AImain on every frame, the hit areas on the active frames of their moves, and
// each attacker clip and feather on the frame that starts it only, so that none of them strikes as a part
// of the body itself.
void children(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  static constexpr Area areas[] = {
      {"普攻1", 102, 103}, {"普攻2", 113, 115}, {"普攻3", 127, 129}, {"普攻4", 138, 140},
      {"普攻5", 153, 157}, {"踢", 283, 287},    {"上j1", 295, 297},  {"上j2", 298, 300},
      {"风", 308, 314},    {"下u1", 382, 384},  {"下u2", 385, 387},  {"抓", 448, 451},
      {"i", 558, 566},     {"i2", 640, 648},    {"波纹", 720, 730},  {"波纹2", 940, 950},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  const display::Place chest{.x = 0, .y = -80};
  b.place("气", 30, 30, qiEffect(), chest);
  b.place("气2", 36, 36, qiEffect(), chest);
  b.place("气3", 42, 42, qiEffect(), chest);
  b.place("气4", 48, 48, qiEffect(), chest);
  b.place("气2", 322, 322, qiEffect(), chest);
  b.place("气1", 322, 322, qiEffect(), chest);
  b.place("u技", 322, 322, slashClip(), {.x = 40, .y = 0});
  b.place("风气", 388, 388, gustClip(), {.x = 40, .y = 0});
  b.place("仓鼠", 441, 441, hamsterClip(), {.x = 40, .y = -60});
  for (const Feather& f : feathers()) b.place(f.name, 1211, 1211, feather(f.name), {.x = 50, .y = -90});
}

display::Factory body() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kBodyFrames);
    labels(*b);
    scripts(*b);
    children(*b);
    return b;
  }();
  return routines::clipOf(timeline, kBodyClass);
}

std::shared_ptr<Clip> createRoot() {
  static const std::shared_ptr<const Timeline> timeline =
      routines::templateRootTimeline({{.frame = 2, .setup = form(), .body = body()}});
  return routines::newTemplateRoot(timeline, kMovieName);
}

}  // namespace

}  // namespace fiddrun

FC_MOVIE(api::MovieKind::Fighter, fiddrun::kMovieName, fiddrun::createRoot)
