// The fighter Morvallo: the template root with one form (root frame 2) and no portraits, a body of its own
// under the template's class name Tobrask全动作_1 (a five-step chain, a ground trap, a lasso pull, the U
// chain, a special that hides the opponent, a dodge stance and a holding super), four cooldown clips, the
// trap, the stance clip 必杀躲避_34 and a 31-move table whose hit areas are named exactly like the moves.
#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/routines.hpp"
#include "routines/stance.hpp"

namespace morvallo {

namespace {

using api::Slot;
using display::Clip;
using display::Script;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "Morvallo";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 1293;

// The one sound that the form frame names; the movie has no portraits.
const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName).sound("snd_hurt1", 20);
  return lib;
}

// The moves, in definition order; none carries checkDirect. The U chain's fourth step "u4" has no row of
// its own, and "下j" hits from the trap clip.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("拉", moveDef(20, 3, 0, 0, 400, 0, false))
                                               .own("拉回", moveDef(20, 2, -3, -3, 500, 0, false))
                                               .own("手刃", moveDef(30, 2, 1, 3, 800, 0, false))
                                               .own("跳招", moveDef(50, 3, 1, 30, 800, 1, false))
                                               .own("普攻1", moveDef(30, 2, 0, 0, 500, 0, false))
                                               .own("普攻2", moveDef(30, 2, 0, 0, 500, 0, false))
                                               .own("普攻3", moveDef(30, 2, 1, -0.4, 800, 0, false))
                                               .own("普攻4", moveDef(40, 3, 3, 0, 500, 0, false))
                                               .own("普攻5", moveDef(50, 3, 5, -2, 500, 1, false))
                                               .own("下j", moveDef(70, 3, 3, -4, 500, 0, true))
                                               .own("套人", moveDef(50, 2, 2, 0, 1200, 0, true))
                                               .own("Nappu", moveDef(9, 2, 0.5, -0.5, 500, 0, false))
                                               .own("Nappu2", moveDef(9, 3, 3, -2, 500, 1, false))
                                               .own("u3", moveDef(50, 3, 2, -2, 500, 0, false))
                                               .own("u2", moveDef(50, 2, 2, 0.5, 500, 0, false))
                                               .own("u1", moveDef(40, 3, 4, 0.5, 500, 0, false))
                                               .own("下u", moveDef(50, 3, 5, 5, 500, 1, false))
                                               .own("抓", moveDef(10, 11, 0, 0, 500, 0, true))
                                               .own("j投", moveDef(30, 3, 3, 0, 800, 0, true))
                                               .own("u投", moveDef(50, 3, 5, -1, 500, 1, true))
                                               .own("必杀击中", moveDef(20, 3, 0, 0, 1000, 0, true))
                                               .own("放链子", moveDef(50, 3, 0, 0, 50000, 0, true))
                                               .own("必杀攻击", moveDef(10, 0, 0, 0, 5000, 0, true))
                                               .own("必杀最后一击", moveDef(60, 0, 8, -3, 500, 1, true))
                                               .own("必杀Nappu", moveDef(10, 2, 0, 2, 500, 0, true))
                                               .own("超必杀1", moveDef(30, 2, 0, 0, 50000, 0, true))
                                               .own("必杀Nappu2", moveDef(10, 3, 2, 0, 500, 0, true))
                                               .own("击开", moveDef(20, 9, 9, 3, 5000, 0, true))
                                               .own("必杀重拳", moveDef(70, 3, 10, -3, 500, 1, true))
                                               .own("人型Nappu", moveDef(10, 2, 2, 3, 300, 0, false))
                                               .own("上i", moveDef(30, 3, 8, -3, 300, 1, true));
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  routines::oneSound(s, "snd_hurt1");
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  routines::requireSymbols(s, library());
  return s;
}

// ---- clips the body starts ------------------------------------------------------------------------------

// A cooldown clip: from its frame 1 it bans one slot on every frame up to `end`, where the ban ends and the
// slot's setter reopens it if the owner stands; the clip then plays out.
routines::Cooldown lock(const char* handler, Slot slot, int end) {
  return {
      .handler = handler,
      .slots = {slot},
      .banStart = 1,
      .banEnd = {end},
      .restore = {{.frame = end, .reopen = {{.slot = slot}}, .rule = routines::RestoreRule::ifStanding}},
  };
}

// The ground trap 拉链2_gif_17. It bans skill1 from frame 1 and watches its touch box 挡 from frame 2: a touch
// sends it to its striking part "放" (322-365), where the hit area 下j strikes. Untouched it removes itself
// on frame 321; either way the ban ends on the frame it reaches, 321 or 365, and skill1 is reopened there if
// the owner stands. After 365 it ends with its frames.
constexpr int kTrapWaitEnd = 321;
constexpr int kTrapStrike = 322;
constexpr int kTrapFrames = 365;

const routines::Cooldown& trapRow() {
  static const routines::Cooldown row{
      .handler = "skill1Ban",
      .slots = {Slot::skill1},
      .banStart = 1,
      .banEnd = {kTrapWaitEnd, kTrapFrames},
      .restore = {{.frame = kTrapWaitEnd, .reopen = {{.slot = Slot::skill1}}},
                  {.frame = kTrapFrames, .reopen = {{.slot = Slot::skill1}}}},
      .removeSelfAt = {kTrapWaitEnd},
      .frames = kTrapFrames,
  };
  return row;
}

display::Factory trapClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::shared_ptr<Timeline> t = routines::cooldownTimeline(trapRow());
    t->label(kTrapStrike, "放");
    t->at(2, [](Clip& c) { routines::attackerCtrler(c).setHitTarget("挡", "放"); });
    t->place("挡", 1, kTrapWaitEnd, routines::box({-45, -30, 90, 30}));
    t->place("下j", 330, 345, routines::box({-45, -90, 90, 90}));
    return t;
  }();
  return routines::attackerClipOf(timeline, "拉链2_gif_17");
}

// The caption clip: nothing but the controller setter and an empty frame 1; it plays out.
display::Factory captionClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(40);
    t->at(1, routines::empty());
    return t;
  }();
  return routines::attackerClipOf(timeline, "zubozubo字幕_5");
}

// The dodge stance: on frames 2 to 296 every hit on the owner plays "必杀闪".
const routines::Stance& dodgeStance() {
  static const routines::Stance row{.handler = "dodge", .first = 2, .last = 296, .label = "必杀闪"};
  return row;
}

display::Factory effect(const char* name, int frames) {
  return routines::plainClip(frames, std::string(kMovieName) + "::" + name);
}

// ---- scripts of the body's own ----------------------------------------------------------------------

// The body plays on from `label` when the hit area `move` has struck in this move; otherwise it plays on.
Script playIfHit(std::string move, std::string label) {
  return [move = std::move(move), label = std::move(label)](Clip& c) {
    if (routines::fighterCtrler(c).justHit(move, true)) routines::mcCtrler(c).gotoAndPlay(label);
  };
}

// Shows or hides the opponent: the visibility of its root clip.
Script showTarget(bool on) {
  return [on](Clip& c) { display::require(routines::fighterCtrler(c).target(), "target").visible = on; };
}

Script pull(const char* hold, double speed) { return mc::moveTarget({.followmc = hold, .speed = speed}); }

// ---- the body -----------------------------------------------------------------------------------------

// Labels. The code names "砍2" to "砍5", "跳招2", "抓中", "u2", "u3", "u4", "招3-组合", "遁入", "必杀闪",
// "超必杀2", "胜利" and "输"; the engine plays "站立", "走", the slot defaults (with its own "跑", "跳",
// "跳砍") and the hurt labels; the rest name their passages.
//
//   frame  label      passage     what plays there
//   1      站立       1-30        standing, held by the engine
//   31     走         31-60       walk (no script loops it)
//   61     开场       61-82       pose with the caption zubozubo字幕
//   83     跑         83-100      dash
//   101    跳         101-127     jump
//   128    跳砍       128-150     first air passage (attackAIR), 手刃; opens the air skill
//   151    跳招       151-162     second air passage (skillAIR), 跳招; opens "跳招2"
//   163    跳招2      163-178     air follow-up
//   179    砍1        179-187     chain step 1, 普攻1
//   188    砍2        188-198     chain step 2, 普攻2
//   199    砍3        199-209     chain step 3, 普攻3
//   210    砍4        210-224     chain step 4, 普攻4
//   225    砍5        225-241     chain step 5, 普攻5
//   242    砍技1      242-266     skill1 (down+J): lays the ground trap
//   267    砍技2      267-288     skill2 (up+J): the lasso, 套人
//   289    抓中       289-301     the pull, 拉 and 拉回, hold point 收人
//   302    招1        302-313     zhao1 (U): chain step 1, u1
//   314    u2         314-326     U step 2, u2
//   327    u3         327-337     U step 3, u3
//   338    u4         338-371     U step 4, Nappu and Nappu2
//   372    招2        372-402     zhao2 (down+U): onto the opponent, 下u
//   403    招3        403-421     zhao3 (up+U): a step back
//   422    招3-组合   422-461     up+U follow-up, 抓, j投, u投
//   462    落地       462-473     landing
//   474    防御       474-506     guard
//   507    必杀       507-587     special, 必杀击中
//   588    遁入       588-729     the hiding, hold point 必杀收回; 必杀攻击, 必杀Nappu, 必杀Nappu2, 必杀重拳,
//                                 必杀最后一击
//   730    上必杀     730-789     up-special: the dodge stance, 上i
//   790    必杀闪     790-803     the dodge that a hit during the stance plays
//   804    超必杀     804-822     super, 超必杀1
//   823    超必杀2    823-1056    the super's hold, hold point 超必杀2; 放链子, 人型Nappu, 击开
//   1057   被打       1057-1072   plain hurt reaction
//   1073   击飞       1073-1086   knocked flying
//   1087   击飞_落    1087-1148   falling, then 击飞_弹 1100, 击飞_倒 1115
//   1149   击飞_起    1149-1228   rising, then 起身 1180 (ends in standing)
//   1229   胜利       1229-1260   win pose, looped
//   1261   输         1261-1293   lose pose, looped
void labels(Timeline& b) {
  b.label(1, "站立").label(31, "走").label(61, "开场").label(83, "跑").label(101, "跳").label(128, "跳砍");
  b.label(151, "跳招").label(163, "跳招2").label(179, "砍1").label(188, "砍2").label(199, "砍3");
  b.label(210, "砍4").label(225, "砍5").label(242, "砍技1").label(267, "砍技2").label(289, "抓中");
  b.label(302, "招1").label(314, "u2").label(327, "u3").label(338, "u4").label(372, "招2").label(403, "招3");
  b.label(422, "招3-组合").label(462, "落地").label(474, "防御").label(507, "必杀").label(588, "遁入");
  b.label(730, "上必杀").label(790, "必杀闪").label(804, "超必杀").label(823, "超必杀2");
  b.label(1057, "被打").label(1073, "击飞").label(1087, "击飞_落").label(1100, "击飞_弹").label(1115, "击飞_倒");
  b.label(1149, "击飞_起").label(1180, "起身").label(1229, "胜利").label(1261, "输");
}

void scripts(Timeline& b) {
  const api::AddAttackerOpts noGravity{.applyG = false};
  auto spawn = [&](const char* child) { return mc::addAttacker(child, noGravity); };

  // Caption pose, dash, jump.
  b.at(61, spawn("zubozubo字幕")).at(82, mc::idle());
  b.at(84, spawn("喷气"), spawn("kaikou1"))
      .at(88, spawn("蓝光"))
      .at(89, mc::dash(4))
      .at(95, mc::dashStop())
      .at(96, spawn("kaikou2"))
      .at(100, mc::idle());
  b.at(101, fx::jump()).at(127, mc::idle());

  // The air passages: the first opens the air skill on its default label, the second opens "跳招2".
  b.at(128, mc::isApplyG(false), spawn("特效2")).at(146, mc::setSkillAIR()).at(149, mc::stopMove()).at(150, mc::idle());
  b.at(151, mc::isApplyG(false)).at(159, mc::setSkillAIR("跳招2")).at(162, mc::idle());
  b.at(163, mc::isApplyG(false), mc::move(-0.5, -0.5), spawn("特效2"))
      .at(165, spawn("黑影1"))
      .at(169, mc::stopMove())
      .at(176, mc::stopMove())
      .at(178, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍3 -> 砍4 -> 砍5; 砍2 and 砍3 slide forward until they open the next step.
  b.at(185, mc::setAttack("砍2")).at(187, mc::idle());
  b.at(192, mc::move(4, 0)).at(195, mc::setAttack("砍3"), mc::stopMove()).at(198, mc::idle());
  b.at(202, mc::move(4, 0)).at(205, mc::setAttack("砍4"), mc::stopMove()).at(209, mc::idle());
  b.at(210, spawn("特效2")).at(215, spawn("打击特效3_1")).at(221, mc::setAttack("砍5")).at(224, mc::idle());
  b.at(225, spawn("特效2")).at(229, spawn("打击特效3")).at(241, mc::idle());

  // Down+J lays the trap; up+J throws the lasso (locked for 81 frames, hit or miss) and pulls on a catch.
  b.at(242, spawn("特效2")).at(252, spawn("地上拉链")).at(266, mc::idle());
  b.at(267, spawn("上j冷却")).at(278, playIfHit("套人", "抓中")).at(288, mc::idle());
  const api::AddAttackerOpts atTargetX{.x = api::Axis{.moveToTarget = true, .offset = 0}, .applyG = false};
  b.at(289, mc::addAttacker("特效6", atTargetX)).at(292, pull("收人", 20)).at(301, mc::idle());

  // The U chain: a hit of u1 goes on to "u2" at once; "u2" and "u3" hand the zhao1 input the next step; the
  // step where the chain stops starts the one zhao1 cooldown.
  b.at(302, spawn("特效2"))
      .at(305, spawn("打击特效3_2"), spawn("黑影3"))
      .at(308, mc::justHitToPlay("u1", "u2", false, false))
      .at(312, spawn("u冷却"))
      .at(313, mc::idle());
  b.at(319, spawn("打击特效3_3")).at(323, mc::setZhao1("u3")).at(325, spawn("u冷却")).at(326, mc::idle());
  b.at(329, spawn("打击特效3_4")).at(332, mc::setZhao1("u4")).at(336, spawn("u冷却")).at(337, mc::idle());
  b.at(370, spawn("u冷却")).at(371, mc::idle());

  // Down+U onto the opponent; up+U steps back and opens its follow-up.
  b.at(387, fc::moveToTarget(20, 0, true), spawn("下u冷却")).at(402, mc::idle());
  b.at(403, spawn("上u冷却"), mc::dash(-2), spawn("ll"))
      .at(408, mc::dashStop())
      .at(409, mc::setAttack("招3-组合"))
      .at(421, mc::idle());
  b.at(424, mc::move(5, 0)).at(460, mc::stopMove()).at(461, mc::idle());
  b.at(473, mc::idle()).at(506, mc::idle());

  // Special: on a catch, the hiding. The opponent is invisible on frames 607 to 725.
  b.at(507, fx::bisha(true)).at(576, fx::endBisha()).at(585, playIfHit("必杀击中", "遁入")).at(587, mc::idle());
  b.at(592, pull("必杀收回", 20))
      .at(607, pull("往下", 100), showTarget(false))  // no child bears "往下": only the hiding happens
      .at(623, fx::startShake(5, 5))
      .at(702, fx::endShake())
      .at(716, fx::shake(10, 10))
      .at(726, showTarget(true))
      .at(729, mc::idle());

  // Up-special: the mark that rides the opponent and the dodge stance, which outlives the move.
  const api::AddAttackerOpts riding{.x = api::Axis{.followTarget = true, .offset = 0},
                                    .y = api::Axis{.followTarget = true, .offset = 0},
                                    .applyG = false};
  b.at(730, fx::bisha(true))
      .at(773, fx::endBisha())
      .at(775, mc::addAttacker("危险", riding), spawn("必杀躲避"))
      .at(789, mc::idle());
  b.at(803, mc::idle());

  // Super: no presentation before its hit; on a catch, the hold.
  b.at(814, playIfHit("超必杀1", "超必杀2")).at(822, mc::idle());
  b.at(823, fx::bisha(true))
      .at(836, pull("超必杀2", 0), fx::endBisha())
      .at(870, fx::startShake(2, 2))
      .at(1031, fx::endShake())
      .at(1056, mc::idle());

  // Hurt passages and end poses.
  b.at(1072, mc::idle()).at(1086, mc::idle()).at(1148, mc::idle()).at(1228, mc::idle());
  b.at(1260, mc::loop("胜利")).at(1293, mc::loop("输"));
}

// Children: the hurt box and AImain on every frame, the hit areas on the active frames of their moves, the
// hold points over the passages that pull the opponent to them, and the clips that the body starts on the
// frame that starts them (the engine runs a fresh instance; the one the body shows leaves it at once).
void children(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  // The hit areas of the moves that scripts test end before the test frames: 套人 before 278, u1 before 308,
  // 必杀击中 before 585, 超必杀1 before 814.
  static constexpr Area areas[] = {
      {"手刃", 133, 140},         {"跳招", 154, 158},      {"普攻1", 181, 184},      {"普攻2", 192, 195},
      {"普攻3", 203, 206},        {"普攻4", 215, 219},     {"普攻5", 229, 234},      {"套人", 270, 277},
      {"拉", 293, 295},           {"拉回", 297, 300},      {"u1", 304, 307},         {"u2", 317, 320},
      {"u3", 329, 332},           {"Nappu", 340, 360},     {"Nappu2", 362, 366},     {"下u", 388, 395},
      {"抓", 428, 432},           {"j投", 440, 444},       {"u投", 450, 455},        {"必杀击中", 578, 584},
      {"必杀攻击", 595, 605},     {"必杀Nappu", 625, 700}, {"必杀Nappu2", 703, 712}, {"必杀重拳", 716, 720},
      {"必杀最后一击", 722, 728}, {"上i", 760, 768},       {"超必杀1", 808, 813},    {"放链子", 837, 845},
      {"人型Nappu", 880, 1020},   {"击开", 1032, 1040},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  // Hold points: where moveTarget puts the opponent.
  b.place("收人", 289, 301, box({}), {.x = 60});
  b.place("必杀收回", 588, 729, box({}), {.x = 40});
  b.place("超必杀2", 823, 1056, box({}), {.x = 70});

  // The clips the body starts.
  b.place("zubozubo字幕", 61, 61, captionClip(), {.y = -200});
  b.place("地上拉链", 252, 252, trapClip(), {.x = 90});
  b.place("上j冷却", 267, 267, routines::cooldownClip(lock("skill2Ban", Slot::skill2, 81), "上j冷却_20"));
  const display::Factory uLock = routines::cooldownClip(lock("zhao1Ban", Slot::zhao1, 100), "u冷却_24");
  for (int f : {312, 325, 336, 370}) b.place("u冷却", f, f, uLock);
  b.place("下u冷却", 387, 387, routines::cooldownClip(lock("zhao2Ban", Slot::zhao2, 60), "下u冷却_29"));
  b.place("上u冷却", 403, 403, routines::cooldownClip(lock("zhao3Ban", Slot::zhao3, 80), "上u冷却_30"));
  b.place("必杀躲避", 775, 775, routines::stanceClip(dodgeStance(), "必杀躲避_34"));
  b.place("危险", 775, 775, effect("危险", 296), {.y = -180});

  struct Effect {
    const char* name;
    int at, frames;
  };
  static constexpr Effect effects[] = {
      {"喷气", 84, 12},        {"kaikou1", 84, 10},     {"蓝光", 88, 10},        {"kaikou2", 96, 10},
      {"特效2", 128, 12},      {"特效2", 163, 12},      {"黑影1", 165, 12},      {"特效2", 210, 12},
      {"打击特效3_1", 215, 8}, {"特效2", 225, 12},      {"打击特效3", 229, 8},   {"特效2", 242, 12},
      {"特效6", 289, 14},      {"特效2", 302, 12},      {"打击特效3_2", 305, 8}, {"黑影3", 305, 12},
      {"打击特效3_3", 319, 8}, {"打击特效3_4", 329, 8}, {"ll", 403, 18},
  };
  for (const Effect& e : effects) b.place(e.name, e.at, e.at, effect(e.name, e.frames), {.x = 40, .y = -80});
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

}  // namespace morvallo

FC_MOVIE(api::MovieKind::Fighter, morvallo::kMovieName, morvallo::createRoot)
