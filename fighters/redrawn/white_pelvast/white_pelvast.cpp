// The fighter 白衣Pelvast: the template root with one form (root frame 2) and no portraits; a body of its own
// under the template's class name Tobrask全动作_1 with figure clips that strike for the fighter, a two-level
// charge on down+U, a counter stance with a hidden super behind it and a special that stops time for one to
// five steps, chosen by pressing special again during the wind-up; its 24-move table.
#include "routines/kit/movie_kit.hpp"

namespace white_pelvast {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;

// The moves, in definition order. 上u2 is the one hitType with a fraction; 时停结束 is the end hit of the
// time-stop clips.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("跳j", moveDef(30, 3, 3, 8, 400, 0, false))
                                    .own("普攻1", moveDef(40, 2, 0, 1, 400, 0, false))
                                    .own("普攻2", moveDef(30, 2, 2, 1, 400, 0, false))
                                    .own("普攻3", moveDef(50, 3, 5, 1, 400, 0, false))
                                    .own("上j", moveDef(50, 3, 4, -2, 2000, 0, false))
                                    .own("下j", moveDef(50, 3, 4, -2, 1000, 1, false))
                                    .own("u", moveDef(5, 2, 1, 1, 1000, 0, false))
                                    .own("u2", moveDef(10, 3, 1, -6, 10, 0, false))
                                    .own("下u", moveDef(70, 3, 2, -3, 10, 1, false))
                                    .own("下u2", moveDef(100, 3, 5, -6, 10, 1, false))
                                    .own("上u", moveDef(6, 2, 0.7, -0.05, 700, 0, false))
                                    .own("上u2", moveDef(10, 2.6, 0.4, 50, 700, 1, false))
                                    .own("抓", moveDef(10, 11, 0, 0, 1000, 0, true))
                                    .own("j投", moveDef(30, 3, 0.4, 0, 800, 0, false))
                                    .own("u投", moveDef(60, 3, 2, -5, 500, 1, false))
                                    .own("时停结束", moveDef(2, 0, 0, 0, 0, 0, false))
                                    .own("上i", moveDef(50, 3, 2, 0, 4000, 0, true))
                                    .own("上i2", moveDef(230, 3, 30, -1, 4000, 1, true))
                                    .own("下i", moveDef(30, 3, 0, 1, 4000, 0, true))
                                    .own("超必杀Bammo", moveDef(5, 2, 0, 1, 4000, 0, true))
                                    .own("超必杀重拳", moveDef(480, 3, 30, -1, 4000, 1, true))
                                    .own("爆炸", moveDef(500, 3, 30, -1, 4000, 1, true))
                                    .own("压", moveDef(30, 3, 0, 0, 4000, 0, true))
                                    .own("压路机", moveDef(0, 0, 0, 0, 4000, 0, true));
  return table;
}

// The standard set-up without its portraits: the fighter never shows a special-move presentation.
FormSetup form() {
  FormSetup s = standardSetup(moves(), {.speed = 8, .jumpPower = 15, .heavy = 3});
  s.faces.clear();
  return s;
}

// ---- attacker clips ------------------------------------------------------------------------------------

// Every clip the body adds runs as an attacker clip without gravity.
display::Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }

// A motion of the clip itself, through its AttackerCtrler.
display::Script clipMove(double dx, double dy) {
  return onAttacker([dx, dy](api::AttackerCtrler& a) { a.move(dx, dy); });
}

// 普攻3替身_gif_8, the figure of the third chain hit: steps in on frame 4, back on frame 6, plays out.
Maker thirdHitFigure() {
  return attacker(Reel(20).span(1, 20, "", "the step in and back, and the hit",
                                {at(4, clipMove(3, 0)), at(6, clipMove(-1, 0)), area("普攻3", 5, 9)}))
      .asClass("普攻3替身_gif_8");
}

// The figures of U and up+U: while one lives its own input is shut on every frame; it leaves as soon as the
// owner's body shows one of the moves that call it off, and nothing is reopened when it ends.
const Cooldown& uFigureRow() {
  static const Cooldown row{
      .handler = "zhao1Ban",
      .slots = {Slot::zhao1},
      .banStart = 1,
      .banEnd = {105},
      .removeWhenOwnerShows = {"砍技2", "招3", "招2", "上必杀", "超必杀", "防御", "跳砍", "砍3"},
      .frames = 110,
  };
  return row;
}

const Cooldown& upUFigureRow() {
  static const Cooldown row{
      .handler = "zhao3Ban",
      .slots = {Slot::zhao3},
      .banStart = 1,
      .banEnd = {76},
      .removeWhenOwnerShows = {"砍技2", "招1", "招2", "上必杀", "超必杀", "防御", "跳砍", "砍3"},
      .frames = 80,
  };
  return row;
}

// u1_gif_16: light hits u, then the launcher u2; creeps forward from frame 12.
Maker uFigure() {
  return attacker(Reel(uFigureRow().frames)
                      .span(1, uFigureRow().frames, "", "the ban, the creep and the hits",
                            {
                                cooldown(uFigureRow()),
                                at(12, clipMove(0.5, 0)),
                                area("u", 15, 19),
                                area("u", 30, 34),
                                area("u", 45, 49),
                                area("u", 60, 64),
                                area("u", 75, 79),
                                area("u2", 95, 100),
                            }))
      .asClass("u1_gif_16");
}

// 上u_gif_28: rises from frame 12 and hits 上u late in its run, so that a hit still counts when the body's
// frame 527 asks for it.
Maker upUFigure() {
  return attacker(Reel(upUFigureRow().frames)
                      .span(1, upUFigureRow().frames, "", "the ban, the rise and the late hits",
                            {
                                cooldown(upUFigureRow()),
                                at(12, clipMove(0.5, -0.5)),
                                area("上u", 40, 44),
                                area("上u", 50, 54),
                                area("上u", 60, 64),
                            }))
      .asClass("上u_gif_28");
}

// 蓄力1_21, the charge clip: it watches the owner's body from frame 2 and leaves once the charge has been let
// go ("蓄力攻击") or has reached an attack or the second level; on its frame 48 it raises the charge held so
// long to the second level. A charge is held while the owner shows its hold "蓄力1": one that a hit or another
// move cut short is not raised (the owner, standing again or in another move, is not sent to "蓄力2").
Maker chargeClip() {
  return attacker(Reel(50).span(1, 50, "", "the watch on the owner's charge, and its second level",
                                {
                                    at(1,
                                       [](Clip& c) {
                                         Clip* clip = &c;  // the handler lives on the clip and ends with it
                                         c.addFrameHandler("chargeWatch", [clip] {
                                           api::AttackerCtrler& a = attackerCtrler(*clip);
                                           if (ownerShows(a, "蓄力攻击")) a.removeSelf();
                                           if (ownerShows(a, "蓄力攻击2")) a.removeSelf();
                                           if (ownerShows(a, "蓄力2")) a.removeSelf();
                                         });
                                       }),
                                    at(48, onAttacker([](api::AttackerCtrler& a) {
                                         if (!ownerShows(a, "蓄力1")) return;
                                         display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").gotoAndPlay("蓄力2");
                                       })),
                                    at(50, [](Clip& c) { c.removeFrameHandler("chargeWatch"); }),
                                }))
      .asClass("蓄力1_21");
}

// 上j冷却_13: up+J shut for 59 runs; reopened on frame 59 for that frame, then on 60 if the owner stands.
display::Factory upJCooldown() {
  static const Cooldown row{
      .handler = "skill2Ban",
      .slots = {Slot::skill2},
      .banStart = 1,
      .banEnd = {60},
      .restore = {{.frame = 59, .reopen = {{.slot = Slot::skill2}}, .rule = RestoreRule::always},
                  {.frame = 60, .reopen = {{.slot = Slot::skill2}}, .rule = RestoreRule::ifStanding}},
  };
  return cooldownClip(row, "上j冷却_13");
}

// 下u冷却_23: down+U shut for 15 runs; reopened with the plain zhao2() if the owner stands on frame 16.
display::Factory downUCooldown() {
  static const Cooldown row{
      .handler = "zhao2Ban",
      .slots = {Slot::zhao2},
      .banStart = 1,
      .banEnd = {16},
      .restore = {{.frame = 16,
                   .reopen = {{.slot = Slot::zhao2, .plainMethod = true}},
                   .rule = RestoreRule::ifStanding}},
  };
  return cooldownClip(row, "下u冷却_23");
}

// A box that covers the whole map around the clip, wherever the owner and the opponent stand.
constexpr display::Rect kEverywhere{-2000, -1500, 4000, 3000};

// A time-stop clip: the pause freeze without release, the special shut on every run, until the freeze is
// removed on `lastRun` after its run there; then the end hit 时停结束 reaches the held opponent and sets it
// going again.
Maker timeStop(const char* className, int lastRun) {
  return attacker(Reel(lastRun + 3)
                      .span(1, lastRun + 3, "", "the freeze, then its end hit",
                            {
                                routines::timeStop({.ownerSlots = {Slot::bisha},
                                                    .freezeStart = 1,
                                                    .freezeEnd = lastRun,
                                                    .frames = lastRun + 3}),
                                area("时停结束", lastRun + 1, lastRun + 3, kEverywhere),
                            }))
      .asClass(className);
}

// A step of the time-stop ladder: its special window to the next step, then on the stop frame its own stop
// clip with the effect 必杀特效, and the jump to the pose "时停" on the frame after.
struct Window {
  int frame;
  const char* label;
  int qi;
};
struct Stop {
  int frame;
  const char* instance;
  const char* className;
  int lastRun;
};
Part ladderStep(Window w, Stop s) {
  return group({
      at(w.frame, mc::setBisha(w.label, w.qi)),
      at(s.frame, add(s.instance), add("必杀特效")),
      at(s.frame + 1, mc::gotoAndPlay("时停")),
      clip("必杀特效", s.frame, s.frame, plain(30)),
      clip(s.instance, s.frame, s.frame, timeStop(s.className, s.lastRun)),
  });
}

// The eight light hits of the beating, each a new instance.
Part beating() {
  std::vector<Part> hits;
  for (int f = 840; f <= 910; f += 10) hits.push_back(area("超必杀Bammo", f, f + 2));
  return group(std::move(hits));
}

// ---- body ----------------------------------------------------------------------------------------------

// The body, one span per row of its frame table. The code names "走", "砍2", "砍3", "砍技12", "隐藏超必杀",
// "蓄力1" to "蓄力3", "蓄力攻击", "蓄力攻击2", "Lanvish", "两秒" to "五秒", "时停", "打", "超必杀2", "超必杀3" and
// "失败"; the figure clips test "砍技2", "招1" to "招3", "上必杀", "超必杀", "防御", "跳砍" and "砍3", the
// cooldowns "站立"; the engine plays the slot defaults, "站立", "跑", "跳", "跳砍" and the hurt labels. Each
// clip the body adds stands on the body on the frame that adds it only.
//
// The time-stop ladder (587-693): the wind-up and each extension step open a special window to the next
// step, add their own stop clip (with the effect 必杀特效, but for the last step) and jump to the pose
// "时停". The step the input leaves never reaches the frame that adds its clip, so one use adds exactly one
// clip, that of the last step reached.
Body body() {
  return Body("Tobrask全动作_1", 1332)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 70, "走", "walk cycle, zubozubo on 66",
            {at(66, add("zubozubo")), at(70, mc::loop("走")), clip("zubozubo", 66, 66, plain(20))})
      .span(71, 82, "跑", "dash", {at(71, fx::dash(), mc::dash(2)), at(81, mc::dashStop()), at(82, mc::idle())})
      .span(83, 109, "被打", "plain hurt reaction", {at(109, mc::idle())})
      .span(110, 125, "跳砍", "jump attack",
            {
                at(110, mc::isApplyG(false)),
                at(113, mc::move(2, 2), fx::shake(1, 1)),
                at(117, mc::stopMove()),
                at(125, mc::idle()),
                area("跳j", 113, 117),
            })
      .span(126, 135, "砍1", "chain step 1, the attack slot's move",
            {at(129, fx::shake(1, 1)), at(131, mc::setAttack("砍2")), at(135, mc::idle()), area("普攻1", 129, 131)})
      .span(136, 147, "砍2", "chain step 2",
            {
                at(139, mc::move(3, 0), fx::shake(1, 1)),
                at(142, mc::stopMove(), mc::setSkill1("砍技12")),
                at(144, mc::setAttack("砍3")),
                at(147, mc::idle()),
                area("普攻2", 139, 142),
            })
      .span(148, 167, "砍3", "chain step 3: the figure 普攻3替身 strikes",
            {
                at(148, add("普攻3替身")),
                at(162, mc::setZhao1(), mc::setSkill2()),
                at(167, mc::idle()),
                clip("普攻3替身", 148, 148, thirdHitFigure(), {.x = 50}),
            })
      .span(168, 218, "砍技1", "counter stance (down+J): a hit plays \"砍技12\", down+I from 177 \"隐藏超必杀\"",
            {
                at(168, mc::setHurtAction("砍技12"), fc::setDirectToTarget(), mc::addQi(30)),
                at(177, mc::setBishaSUPER("隐藏超必杀")),
                at(218, mc::idle()),
            })
      .span(219, 235, "砍技12", "counter strike", {at(235, mc::idle()), area("下j", 223, 229)})
      .span(236, 251, "砍技2", "up+J, with its cooldown",
            {
                at(236, add("上j冷却"), mc::addQi(10)),
                at(251, mc::idle()),
                area("上j", 240, 246),
                clip("上j冷却", 236, 236, upJCooldown()),
            })
      .span(252, 360, "招1", "U: the figure u替身; down+U at its end plays \"蓄力攻击2\"",
            {
                at(252, mc::addQi(10), mc::addQi(10)),
                at(255, add("u替身")),
                at(357, mc::setZhao2("蓄力攻击2")),
                at(360, mc::idle()),
                clip("u替身", 255, 255, uFigure(), {.x = 60}),
            })
      .span(361, 373, "招2", "down+U: the charge clip, then the hold \"蓄力1\", repeated by down+U from 372",
            {
                at(361, mc::addQi(10)),
                at(363, add("蓄力")),
                label(364, "蓄力1"),
                at(372, mc::setZhao2("蓄力1")),
                at(373, mc::gotoAndPlay("蓄力攻击")),
                clip("蓄力", 363, 363, chargeClip()),
            })
      .span(374, 375, "蓄力2", "the second level",
            {
                at(374, add("蓄力特效"), fx::shake(2, 2)),
                at(375, mc::gotoAndPlay("蓄力3")),
                clip("蓄力特效", 374, 374, plain(15)),
            })
      .span(376, 393, "蓄力3", "its hold, repeated by down+U from 392",
            {at(392, mc::setZhao2("蓄力3")), at(393, mc::gotoAndPlay("蓄力攻击2"))})
      .span(394, 426, "蓄力攻击", "first-level attack",
            {
                at(394, add("下u冷"), fx::shake(3, 3)),
                at(426, mc::idle()),
                area("下u", 396, 402),
                clip("下u冷", 394, 394, downUCooldown()),
            })
      .span(427, 459, "蓄力攻击2", "second-level attack",
            {
                at(427, add("下u冷"), add("地裂"), add("地开"), fx::shake(3, 6), mc::addQi(10)),
                at(459, mc::idle()),
                area("下u2", 430, 438),
                clip("下u冷", 427, 427, downUCooldown()),
                clip("地裂", 427, 427, plain(30), {.x = 80}),
                clip("地开", 427, 427, plain(30), {.x = 80}),
            })
      .span(460, 528, "招3", "up+U: the figure 上u; its hit by 527 plays \"Lanvish\"",
            {
                at(460, add("上u"), mc::addQi(20)),
                at(527, mc::justHitToPlay("上u", "Lanvish", true, false)),
                at(528, mc::idle()),
                clip("上u", 460, 460, upUFigure(), {.x = 40}),
            })
      .span(529, 553, "Lanvish", "its follow-up, the landing effect at the opponent",
            {
                at(541, mc::addAttacker("落地特效", atOpponent())),
                at(553, mc::idle()),
                area("上u2", 532, 538),
                clip("落地特效", 541, 541, plain(20)),
            })
      .span(554, 565, "抓", "grab", {at(565, mc::idle()), area("抓", 556, 559)})
      .span(566, 586, "投", "throw", {at(586, mc::idle()), area("j投", 570, 574), area("u投", 578, 582)})
      .span(587, 603, "必杀", "special (I): the wind-up, 40 qi",
            {at(587, mc::addQi(40)), ladderStep({597, "两秒", 20}, {602, "一秒时停", "一秒时停_31", 43})})
      .span(604, 620, "两秒", "extension 1", {ladderStep({613, "三秒", 10}, {619, "二秒时停", "二秒时停_33", 72})})
      .span(621, 638, "三秒", "extension 2", {ladderStep({631, "四秒", 20}, {637, "三秒时停", "三秒时停_34", 105})})
      .span(639, 655, "四秒", "extension 3", {ladderStep({648, "五秒", 40}, {654, "四秒时停", "四秒时停_35", 140})})
      .span(656, 670, "五秒", "extension 4, the last: no window, no effect",
            {
                at(669, add("五秒时停")),
                at(670, mc::gotoAndPlay("时停")),
                clip("五秒时停", 669, 669, timeStop("五秒时停_36", 184)),
            })
      .span(671, 693, "时停", "the time-stop pose", {at(693, mc::idle())})
      .span(694, 716, "上必杀", "up+I; its hit plays \"打\"",
            {at(715, mc::justHitToPlay("上i", "打", false, false)), at(716, mc::idle()), area("上i", 700, 710)})
      .span(717, 766, "打", "its follow-up", {at(766, mc::idle()), area("上i2", 725, 740)})
      .span(767, 794, "超必杀", "down+I; its hit plays the dash \"超必杀2\"",
            {at(793, mc::justHitToPlay("下i", "超必杀2", false, false)), at(794, mc::idle()), area("下i", 775, 785)})
      .span(795, 832, "超必杀2", "the super's dash: its probe 检测 touching the opponent plays \"超必杀3\"",
            {
                at(795, mc::move(8, 0)),
                at(796, mc::setHitTarget("检测", "超必杀3")),
                at(832, mc::idle()),
                area("检测", 796, 832),
            })
      .span(833, 1022, "超必杀3", "the super's beating",
            {at(833, mc::stopMove()), at(1022, mc::idle()), beating(), area("超必杀重拳", 990, 1000)})
      .span(1023, 1115, "隐藏超必杀", "the hidden super: onto the opponent, knocked away by its own blast",
            {
                at(1026, fc::moveToTarget(0, 0, true)),
                at(1113, mc::hurtFly(-10, 0)),
                at(1115, mc::idle()),
                area("压路机", 1030, 1040),
                area("压", 1050, 1060),
                area("爆炸", 1095, 1105),
            })
      .span(1116, 1204, "击飞", "knocked flying, down and up again",
            {
                label(1136, "击飞_落"),
                label(1150, "击飞_弹"),
                label(1160, "击飞_倒"),
                label(1176, "击飞_起"),
                label(1188, "起身"),
                at(1204, mc::idle()),
            })
      .span(1205, 1272, "跳", "jump", {label(1245, "落地"), at(1272, mc::idle())})
      .span(1273, 1302, "防御", "guard, then the win pose", {label(1288, "胜利"), at(1302, mc::idle())})
      .span(1303, 1332, "失败", "defeat pose, looped", {at(1332, mc::loop("失败"))});
}

}  // namespace

// One form on root frame 2: the table, no portraits, the one cry and the settings.
Movie movie() { return Movie("白衣Pelvast").sound("snd_hurt1", 20).form(2, form(), body()); }

}  // namespace white_pelvast

FC_FIGHTER(white_pelvast::movie)
