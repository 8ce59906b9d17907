// The fighter Morvallo: the template root with one form (root frame 2) and no portraits, a body of its own
// under the template's class name Tobrask全动作_1 (a five-step chain, a ground trap, a lasso pull, the U
// chain, a special that hides the opponent, a dodge stance and a holding super), four cooldown clips, the
// trap, the stance clip 必杀躲避_34 and a 31-move table whose hit areas are named exactly like the moves.
#include "routines/kit/movie_kit.hpp"

namespace morvallo {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::Script;

// The moves, in definition order; none carries checkDirect. The U chain's fourth step "u4" has no row of
// its own, and "下j" hits from the trap clip.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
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

// ---- clips the body starts ------------------------------------------------------------------------------

// A cooldown clip: from its frame 1 it bans one slot on every frame up to `end`, where the ban ends and the
// slot's setter reopens it if the owner stands; the clip then plays out.
display::Factory lock(const char* handler, Slot slot, int end, const char* className) {
  return cooldownClip(
      {
          .handler = handler,
          .slots = {slot},
          .banStart = 1,
          .banEnd = {end},
          .restore = {{.frame = end, .reopen = {{.slot = slot}}, .rule = RestoreRule::ifStanding}},
      },
      className);
}

// The U cooldown: one clip class, started from four frames.
const display::Factory& uLock() {
  static const display::Factory factory = lock("zhao1Ban", Slot::zhao1, 100, "u冷却_24");
  return factory;
}

// The ground trap 拉链2_gif_17. It bans skill1 from frame 1 and watches its touch box 挡 from frame 2: a touch
// sends it to its striking part "放" (322-365), where the hit area 下j strikes. Untouched it removes itself
// on frame 321; either way the ban ends on the frame it reaches, 321 or 365, and skill1 is reopened there if
// the owner stands. After 365 it ends with its frames.
constexpr int kTrapWaitEnd = 321;
constexpr int kTrapStrike = 322;
constexpr int kTrapFrames = 365;

const Cooldown& trapRow() {
  static const Cooldown row{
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

Maker trapClip() {
  // The ban runs over the whole clip, wait and strike: one span, the strike's label a part of it.
  return attacker(Reel(kTrapFrames)
                      .span(1, kTrapFrames, "", "the ban, the wait for a touch and the strike",
                            {
                                cooldown(trapRow()),
                                label(kTrapStrike, "放"),
                                at(2, [](Clip& c) { attackerCtrler(c).setHitTarget("挡", "放"); }),
                                area("挡", 1, kTrapWaitEnd, {-45, -30, 90, 30}),
                                area("下j", 330, 345, {-45, -90, 90, 90}),
                            }))
      .asClass("拉链2_gif_17");
}

// The caption clip: nothing but the controller setter and an empty frame 1; it plays out.
Maker captionClip() {
  return attacker(Reel(40).span(1, 40, "", "the caption, which plays out", {at(1, empty())})).asClass("zubozubo字幕_5");
}

// The dodge stance: on frames 2 to 296 every hit on the owner plays "必杀闪".
const Stance& dodgeStance() {
  static const Stance row{.handler = "dodge", .first = 2, .last = 296, .label = "必杀闪"};
  return row;
}

// The records of the two children started with more than gravity off: 特效6 at the opponent's x (the record
// names no y), and the mark 危险 riding the opponent on both axes.
const api::AddAttackerOpts kAtOpponentX{.x = api::Axis{.moveToTarget = true, .offset = 0}, .applyG = false};
const api::AddAttackerOpts kRiding{.x = api::Axis{.followTarget = true, .offset = 0},
                                   .y = api::Axis{.followTarget = true, .offset = 0},
                                   .applyG = false};

// A child that the body starts as an attacker clip on frame f (by default without gravity): the script and
// the child, which stands on that frame only (the engine runs a fresh instance; the one the body shows
// leaves it at once).
Part starts(const char* name, int f, Maker make, display::Place where = {},
            const api::AddAttackerOpts& opts = kNoGravity) {
  return group({at(f, mc::addAttacker(name, opts)), clip(name, f, f, std::move(make), where)});
}

// An effect of that many frames that the body starts on frame f, 40 ahead and 80 up.
Part effect(const char* name, int f, int frames, const api::AddAttackerOpts& opts = kNoGravity) {
  return starts(name, f, plain(frames), {.x = 40, .y = -80}, opts);
}

// A hold point on frames from..to, `x` ahead of the body: where moveTarget puts the opponent.
Part holdPoint(const char* name, int from, int to, double x) { return clip(name, from, to, box({}), {.x = x}); }

// ---- scripts of the body's own ----------------------------------------------------------------------

// The body plays on from `label` when the hit area `move` has struck in this move; otherwise it plays on.
Script playIfHit(std::string move, std::string label) {
  return [move = std::move(move), label = std::move(label)](Clip& c) {
    if (fighterCtrler(c).justHit(move, true)) mcCtrler(c).gotoAndPlay(label);
  };
}

Script pull(const char* hold, double speed) { return mc::moveTarget({.followmc = hold, .speed = speed}); }

// ---- the body -----------------------------------------------------------------------------------------

// The body, one span per row of its frame table: its hit areas and hold points, then its frames in order.
// The code names "砍2" to "砍5", "跳招2", "抓中", "u2", "u3", "u4", "招3-组合", "遁入", "必杀闪", "超必杀2",
// "胜利" and "输"; the engine plays "站立", "走", the slot defaults (with its own "跑", "跳", "跳砍") and the
// hurt labels; the rest name their passages. The hit areas of the moves that scripts test end before the test
// frames: 套人 before 278, u1 before 308, 必杀击中 before 585, 超必杀1 before 814.
Body body() {
  return Body("Tobrask全动作_1", 1293)
      .span(1, 30, "站立", "standing, held by the engine")
      .span(31, 60, "走", "walk (no script loops it)")
      .span(61, 82, "开场", "pose with the caption zubozubo字幕",
            {starts("zubozubo字幕", 61, captionClip(), {.y = -200}), at(82, mc::idle())})
      .span(83, 100, "跑", "dash",
            {
                effect("喷气", 84, 12),
                effect("kaikou1", 84, 10),
                effect("蓝光", 88, 10),
                at(89, mc::dash(4)),
                at(95, mc::dashStop()),
                effect("kaikou2", 96, 10),
                at(100, mc::idle()),
            })
      .span(101, 127, "跳", "jump", {at(101, fx::jump()), at(127, mc::idle())})
      .span(128, 150, "跳砍", "first air passage (attackAIR), 手刃; opens the air skill on its default label",
            {
                area("手刃", 133, 140),
                at(128, mc::isApplyG(false)),
                effect("特效2", 128, 12),
                at(146, mc::setSkillAIR()),
                at(149, mc::stopMove()),
                at(150, mc::idle()),
            })
      .span(151, 162, "跳招", "second air passage (skillAIR), 跳招; opens \"跳招2\"",
            {area("跳招", 154, 158), at(151, mc::isApplyG(false)), at(159, mc::setSkillAIR("跳招2")),
             at(162, mc::idle())})
      .span(163, 178, "跳招2", "air follow-up",
            {
                at(163, mc::isApplyG(false), mc::move(-0.5, -0.5)),
                effect("特效2", 163, 12),
                effect("黑影1", 165, 12),
                at(169, mc::stopMove()),
                at(176, mc::stopMove()),
                at(178, mc::idle()),
            })
      // The attack chain: each step opens the next; 砍2 and 砍3 slide forward until they open it.
      .span(179, 187, "砍1", "chain step 1, 普攻1",
            {area("普攻1", 181, 184), at(185, mc::setAttack("砍2")), at(187, mc::idle())})
      .span(188, 198, "砍2", "chain step 2, 普攻2",
            {area("普攻2", 192, 195), at(192, mc::move(4, 0)), at(195, mc::setAttack("砍3"), mc::stopMove()),
             at(198, mc::idle())})
      .span(199, 209, "砍3", "chain step 3, 普攻3",
            {area("普攻3", 203, 206), at(202, mc::move(4, 0)), at(205, mc::setAttack("砍4"), mc::stopMove()),
             at(209, mc::idle())})
      .span(210, 224, "砍4", "chain step 4, 普攻4",
            {area("普攻4", 215, 219), effect("特效2", 210, 12), effect("打击特效3_1", 215, 8),
             at(221, mc::setAttack("砍5")), at(224, mc::idle())})
      .span(225, 241, "砍5", "chain step 5, 普攻5",
            {area("普攻5", 229, 234), effect("特效2", 225, 12), effect("打击特效3", 229, 8), at(241, mc::idle())})
      .span(242, 266, "砍技1", "skill1 (down+J): lays the ground trap",
            {effect("特效2", 242, 12), starts("地上拉链", 252, trapClip(), {.x = 90}), at(266, mc::idle())})
      .span(267, 288, "砍技2", "skill2 (up+J): the lasso 套人, locked for 81 frames hit or miss; a catch pulls",
            {
                area("套人", 270, 277),
                starts("上j冷却", 267, lock("skill2Ban", Slot::skill2, 81, "上j冷却_20")),
                at(278, playIfHit("套人", "抓中")),
                at(288, mc::idle()),
            })
      .span(289, 301, "抓中", "the pull, 拉 and 拉回, onto the hold point 收人",
            {
                area("拉", 293, 295),
                area("拉回", 297, 300),
                holdPoint("收人", 289, 301, 60),
                effect("特效6", 289, 14, kAtOpponentX),
                at(292, pull("收人", 20)),
                at(301, mc::idle()),
            })
      // The U chain: a hit of u1 goes on to "u2" at once; "u2" and "u3" hand the zhao1 input the next step;
      // the step where the chain stops starts the one zhao1 cooldown.
      .span(302, 313, "招1", "zhao1 (U): chain step 1, u1",
            {
                area("u1", 304, 307),
                effect("特效2", 302, 12),
                effect("打击特效3_2", 305, 8),
                effect("黑影3", 305, 12),
                at(308, mc::justHitToPlay("u1", "u2", false, false)),
                starts("u冷却", 312, uLock()),
                at(313, mc::idle()),
            })
      .span(314, 326, "u2", "U step 2, u2",
            {area("u2", 317, 320), effect("打击特效3_3", 319, 8), at(323, mc::setZhao1("u3")),
             starts("u冷却", 325, uLock()), at(326, mc::idle())})
      .span(327, 337, "u3", "U step 3, u3",
            {area("u3", 329, 332), effect("打击特效3_4", 329, 8), at(332, mc::setZhao1("u4")),
             starts("u冷却", 336, uLock()), at(337, mc::idle())})
      .span(338, 371, "u4", "U step 4, Nappu and Nappu2",
            {area("Nappu", 340, 360), area("Nappu2", 362, 366), starts("u冷却", 370, uLock()), at(371, mc::idle())})
      .span(372, 402, "招2", "zhao2 (down+U): onto the opponent, 下u",
            {
                area("下u", 388, 395),
                at(387, fc::moveToTarget(20, 0, true)),
                starts("下u冷却", 387, lock("zhao2Ban", Slot::zhao2, 60, "下u冷却_29")),
                at(402, mc::idle()),
            })
      .span(403, 421, "招3", "zhao3 (up+U): a step back; opens its follow-up",
            {
                starts("上u冷却", 403, lock("zhao3Ban", Slot::zhao3, 80, "上u冷却_30")),
                at(403, mc::dash(-2)),
                effect("ll", 403, 18),
                at(408, mc::dashStop()),
                at(409, mc::setAttack("招3-组合")),
                at(421, mc::idle()),
            })
      .span(422, 461, "招3-组合", "up+U follow-up, 抓, j投, u投",
            {area("抓", 428, 432), area("j投", 440, 444), area("u投", 450, 455), at(424, mc::move(5, 0)),
             at(460, mc::stopMove()), at(461, mc::idle())})
      .span(462, 473, "落地", "landing", {at(473, mc::idle())})
      .span(474, 506, "防御", "guard", {at(506, mc::idle())})
      .span(507, 587, "必杀", "special, 必杀击中; on a catch, the hiding",
            {area("必杀击中", 578, 584), at(507, fx::bisha(true)), at(576, fx::endBisha()),
             at(585, playIfHit("必杀击中", "遁入")), at(587, mc::idle())})
      // The opponent is invisible on frames 607 to 725. Cut short before 726 (a hit, another move), the
      // passage shows it again as the body leaves it.
      .span(588, 729, "遁入", "the hiding at the hold point 必杀收回; 必杀攻击 to 必杀最后一击",
            {
                area("必杀攻击", 595, 605),
                area("必杀Nappu", 625, 700),
                area("必杀Nappu2", 703, 712),
                area("必杀重拳", 716, 720),
                area("必杀最后一击", 722, 728),
                holdPoint("必杀收回", 588, 729, 40),
                at(592, pull("必杀收回", 20)),
                at(607, pull("往下", 100), showOpponent(false)),  // no child bears "往下": only the hiding happens
                guard({.handler = "hideGuard", .from = 607, .undoAt = 726, .undo = showOpponent(true)}),
                at(623, fx::startShake(5, 5)),
                at(702, fx::endShake()),
                at(716, fx::shake(10, 10)),
                at(726, showOpponent(true)),
                at(729, mc::idle()),
            })
      // The dodge stance outlives the move.
      .span(730, 789, "上必杀", "up-special: the mark and the dodge stance, 上i",
            {
                area("上i", 760, 768),
                at(730, fx::bisha(true)),
                at(773, fx::endBisha()),
                at(775, mc::addAttacker("危险", kRiding), mc::addAttacker("必杀躲避", kNoGravity)),
                clip("必杀躲避", 775, 775, stanceClip(dodgeStance(), "必杀躲避_34")),
                clip("危险", 775, 775, plain(296), {.y = -180}),
                at(789, mc::idle()),
            })
      .span(790, 803, "必杀闪", "the dodge that a hit during the stance plays", {at(803, mc::idle())})
      .span(804, 822, "超必杀", "super, 超必杀1: no presentation before its hit; on a catch, the hold",
            {area("超必杀1", 808, 813), at(814, playIfHit("超必杀1", "超必杀2")), at(822, mc::idle())})
      .span(823, 1056, "超必杀2", "the super's hold at the hold point 超必杀2; 放链子, 人型Nappu, 击开",
            {
                area("放链子", 837, 845),
                area("人型Nappu", 880, 1020),
                area("击开", 1032, 1040),
                holdPoint("超必杀2", 823, 1056, 70),
                at(823, fx::bisha(true)),
                at(836, pull("超必杀2", 0), fx::endBisha()),
                at(870, fx::startShake(2, 2)),
                at(1031, fx::endShake()),
                at(1056, mc::idle()),
            })
      .span(1057, 1072, "被打", "plain hurt reaction", {at(1072, mc::idle())})
      .span(1073, 1086, "击飞", "knocked flying", {at(1086, mc::idle())})
      .span(1087, 1148, "击飞_落", "falling", {label(1100, "击飞_弹"), label(1115, "击飞_倒"), at(1148, mc::idle())})
      .span(1149, 1228, "击飞_起", "rising, ending in standing", {label(1180, "起身"), at(1228, mc::idle())})
      .span(1229, 1260, "胜利", "win pose, looped", {at(1260, mc::loop("胜利"))})
      .span(1261, 1293, "输", "lose pose, looped", {at(1293, mc::loop("输"))});
}

}  // namespace

// One form on root frame 2: the table, no portraits, the one cry and the settings.
Movie movie() {
  FormSetup setup = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  setup.faces.clear();
  return Movie("Morvallo").sound(kFormSetSound, 20).form(2, setup, body());
}

}  // namespace morvallo

FC_FIGHTER(morvallo::movie)
