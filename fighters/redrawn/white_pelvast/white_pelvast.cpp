// The fighter 白衣Pelvast: the template root with one form (root frame 2) and no portraits; a body of its own
// under the template's class name Tobrask全动作_1 with figure clips that strike for the fighter, a two-level
// charge on down+U, a counter stance with a hidden super behind it and a special that stops time for one to
// five steps, chosen by pressing special again during the wind-up; its 24-move table.
#include "engine_api/movie.hpp"
#include "engine_api/names.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/routines.hpp"
#include "routines/time_stop.hpp"

namespace white_pelvast {

namespace {

using api::Slot;
using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "白衣Pelvast";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 1332;

const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName).sound("snd_hurt1", 20);
  return lib;
}

// The moves, in definition order. 上u2 is the one hitType with a fraction; 时停结束 is the end hit of the
// time-stop clips.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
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

// ---- Attacker clips ----------------------------------------------------------------------------------

// A motion of the clip itself, through its AttackerCtrler.
display::Script clipMove(double dx, double dy) {
  return [dx, dy](Clip& c) { routines::attackerCtrler(c).move(dx, dy); };
}

// Hit areas of a clip: a name on each span.
struct Area {
  const char* name;
  int from, to;
};
void placeAreas(Timeline& t, std::initializer_list<Area> areas) {
  for (const Area& a : areas) t.place(a.name, a.from, a.to, routines::box(routines::kHitAreaBox));
}

// 普攻3替身_gif_8, the figure of the third chain hit: steps in on frame 4, back on frame 6, plays out.
display::Factory thirdHitFigure() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(20);
    t->at(4, clipMove(3, 0)).at(6, clipMove(-1, 0));
    placeAreas(*t, {{"普攻3", 5, 9}});
    return t;
  }();
  return routines::attackerClipOf(timeline, "普攻3替身_gif_8");
}

// The figures of U and up+U: while one lives its own input is shut on every frame; it leaves as soon as the
// owner's body shows one of the moves that call it off, and nothing is reopened when it ends.
const routines::Cooldown& uFigureRow() {
  static const routines::Cooldown row{
      .handler = "zhao1Ban",
      .slots = {Slot::zhao1},
      .banStart = 1,
      .banEnd = {105},
      .removeWhenOwnerShows = {"砍技2", "招3", "招2", "上必杀", "超必杀", "防御", "跳砍", "砍3"},
      .frames = 110,
  };
  return row;
}

const routines::Cooldown& upUFigureRow() {
  static const routines::Cooldown row{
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
display::Factory uFigure() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::shared_ptr<Timeline> t = routines::cooldownTimeline(uFigureRow());
    t->at(12, clipMove(0.5, 0));
    placeAreas(*t, {{"u", 15, 19}, {"u", 30, 34}, {"u", 45, 49}, {"u", 60, 64}, {"u", 75, 79}, {"u2", 95, 100}});
    return t;
  }();
  return routines::attackerClipOf(timeline, "u1_gif_16");
}

// 上u_gif_28: rises from frame 12 and hits 上u late in its run, so that a hit still counts when the body's
// frame 527 asks for it.
display::Factory upUFigure() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::shared_ptr<Timeline> t = routines::cooldownTimeline(upUFigureRow());
    t->at(12, clipMove(0.5, -0.5));
    placeAreas(*t, {{"上u", 40, 44}, {"上u", 50, 54}, {"上u", 60, 64}});
    return t;
  }();
  return routines::attackerClipOf(timeline, "上u_gif_28");
}

// 蓄力1_21, the charge clip: it watches the owner's body from frame 2 and leaves once the charge has been let
// go ("蓄力攻击") or has reached an attack or the second level; on its frame 48 it raises the charge held so
// long to the second level.
display::Factory chargeClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(50);
    t->at(1, [](Clip& c) {
      Clip* clip = &c;  // the handler lives on the clip and ends with it
      c.addFrameHandler("chargeWatch", [clip] {
        api::AttackerCtrler& a = routines::attackerCtrler(*clip);
        if (routines::ownerShows(a, "蓄力攻击")) a.removeSelf();
        if (routines::ownerShows(a, "蓄力攻击2")) a.removeSelf();
        if (routines::ownerShows(a, "蓄力2")) a.removeSelf();
      });
    });
    t->at(48, [](Clip& c) {
      display::require(routines::attackerCtrler(c).owner_mc_ctrler(), "owner_mc_ctrler").gotoAndPlay("蓄力2");
    });
    t->at(50, [](Clip& c) { c.removeFrameHandler("chargeWatch"); });
    return t;
  }();
  return routines::attackerClipOf(timeline, "蓄力1_21");
}

// 上j冷却_13: up+J shut for 59 runs; reopened on frame 59 for that frame, then on 60 if the owner stands.
const routines::Cooldown& upJCooldown() {
  static const routines::Cooldown row{
      .handler = "skill2Ban",
      .slots = {Slot::skill2},
      .banStart = 1,
      .banEnd = {60},
      .restore = {{.frame = 59, .reopen = {{.slot = Slot::skill2}}, .rule = routines::RestoreRule::always},
                  {.frame = 60, .reopen = {{.slot = Slot::skill2}}, .rule = routines::RestoreRule::ifStanding}},
  };
  return row;
}

// 下u冷却_23: down+U shut for 15 runs; reopened with the plain zhao2() if the owner stands on frame 16.
const routines::Cooldown& downUCooldown() {
  static const routines::Cooldown row{
      .handler = "zhao2Ban",
      .slots = {Slot::zhao2},
      .banStart = 1,
      .banEnd = {16},
      .restore = {{.frame = 16,
                   .reopen = {{.slot = Slot::zhao2, .plainMethod = true}},
                   .rule = routines::RestoreRule::ifStanding}},
  };
  return row;
}

// A box that covers the whole map around the clip, wherever the owner and the opponent stand.
constexpr display::Rect kEverywhere{-2000, -1500, 4000, 3000};

// The five time-stop clips: the pause freeze without release, the special shut on every run; after the
// last run the end hit 时停结束 reaches the held opponent and sets it going again.
struct Stop {
  const char* instance;
  const char* className;
  int lastRun;  // the frame that removes the freeze, after its run there
};
constexpr Stop kStops[] = {
    {"一秒时停", "一秒时停_31", 43},  {"二秒时停", "二秒时停_33", 72},  {"三秒时停", "三秒时停_34", 105},
    {"四秒时停", "四秒时停_35", 140}, {"五秒时停", "五秒时停_36", 184},
};

display::Factory timeStopClip(const Stop& s) {
  auto t = routines::timeStopTimeline(
      {.ownerSlots = {Slot::bisha}, .freezeStart = 1, .freezeEnd = s.lastRun, .frames = s.lastRun + 3});
  t->place("时停结束", s.lastRun + 1, s.lastRun + 3, routines::box(kEverywhere));
  return routines::attackerClipOf(std::move(t), s.className);
}

display::Factory plain(const char* name, int frames) {
  return routines::plainClip(frames, std::string(kMovieName) + "::" + name);
}

// ---- Body --------------------------------------------------------------------------------------------

// Labels. The code names "走", "砍2", "砍3", "砍技12", "隐藏超必杀", "蓄力1" to "蓄力3", "蓄力攻击", "蓄力攻击2",
// "Lanvish", "两秒" to "五秒", "时停", "打", "超必杀2", "超必杀3" and "失败"; the figure clips test "砍技2",
// "招1" to "招3", "上必杀", "超必杀", "防御", "跳砍" and "砍3", the cooldowns "站立"; the engine plays the slot
// defaults, "站立", "跑", "跳", "跳砍" and the hurt labels.
//
//   frame  label        span        what plays there
//   1      站立         1           standing, held by the engine
//   2      走           2-70        walk cycle, zubozubo on 66
//   71     跑           71-82       dash
//   83     被打         83-109      plain hurt reaction
//   110    跳砍         110-125     jump attack, 跳j
//   126    砍1          126-135     chain step 1, 普攻1 (opens "砍2")
//   136    砍2          136-147     chain step 2, 普攻2 (opens "砍技12", "砍3")
//   148    砍3          148-167     chain step 3: the figure 普攻3替身
//   168    砍技1        168-218     counter stance: a hit plays "砍技12"; down+I plays "隐藏超必杀" from 177
//   219    砍技12       219-235     counter strike, 下j
//   236    砍技2        236-251     up+J, 上j, cooldown 上j冷却
//   252    招1          252-360     U: the figure u替身; down+U then plays "蓄力攻击2"
//   361    招2          361-363     down+U: the charge clip 蓄力
//   364    蓄力1        364-373     the charge hold, repeated by down+U from 372
//   374    蓄力2        374-375     the second level
//   376    蓄力3        376-393     its hold, repeated by down+U from 392
//   394    蓄力攻击     394-426     first-level attack, 下u
//   427    蓄力攻击2    427-459     second-level attack, 下u2
//   460    招3          460-528     up+U: the figure 上u
//   529    Lanvish      529-553     its follow-up, 上u2, the landing effect at the opponent
//   554    抓           554-565     grab, 抓
//   566    投           566-586     throw, j投 then u投
//   587    必杀         587-603     special: the time-stop wind-up
//   604    两秒 ... 五秒 604-670     the four extension steps (621 三秒, 639 四秒, 656 五秒)
//   671    时停         671-693     the time-stop pose
//   694    上必杀       694-716     up+I, 上i
//   717    打           717-766     its follow-up, 上i2
//   767    超必杀       767-794     down+I, 下i
//   795    超必杀2      795-832     the super's dash, probe 检测
//   833    超必杀3      833-1022    the super's beating, 超必杀Bammo then 超必杀重拳
//   1023   隐藏超必杀   1023-1115   the hidden super, 压路机, 压, 爆炸
//   1116   击飞         1116-1204   knocked flying: 击飞_落 1136, 击飞_弹 1150, 击飞_倒 1160, 击飞_起 1176,
//                                   起身 1188
//   1205   跳           1205-1272   jump, 落地 1245
//   1273   防御         1273-1302   guard, 胜利 1288
//   1303   失败         1303-1332   defeat pose, looped
void labels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(71, "跑").label(83, "被打").label(110, "跳砍").label(126, "砍1");
  b.label(136, "砍2").label(148, "砍3").label(168, "砍技1").label(219, "砍技12").label(236, "砍技2");
  b.label(252, "招1").label(361, "招2").label(364, "蓄力1").label(374, "蓄力2").label(376, "蓄力3");
  b.label(394, "蓄力攻击").label(427, "蓄力攻击2").label(460, "招3").label(529, "Lanvish").label(554, "抓");
  b.label(566, "投").label(587, "必杀").label(604, "两秒").label(621, "三秒").label(639, "四秒").label(656, "五秒");
  b.label(671, "时停").label(694, "上必杀").label(717, "打").label(767, "超必杀").label(795, "超必杀2");
  b.label(833, "超必杀3").label(1023, "隐藏超必杀").label(1116, "击飞").label(1136, "击飞_落").label(1150, "击飞_弹");
  b.label(1160, "击飞_倒").label(1176, "击飞_起").label(1188, "起身").label(1205, "跳").label(1245, "落地");
  b.label(1273, "防御").label(1288, "胜利").label(1303, "失败");
}

void scripts(Timeline& b) {
  const api::AddAttackerOpts noG{.applyG = false};
  auto add = [&](const char* child) { return mc::addAttacker(child, noG); };

  // Walk, dash, the hurt reaction.
  b.at(66, add("zubozubo")).at(70, mc::loop("走"));
  b.at(71, fx::dash(), mc::dash(2)).at(81, mc::dashStop()).at(82, mc::idle());
  b.at(109, mc::idle());

  // Jump attack.
  b.at(110, mc::isApplyG(false)).at(113, mc::move(2, 2), fx::shake(1, 1)).at(117, mc::stopMove()).at(125, mc::idle());

  // The chain: 砍1 -> 砍2 -> 砍3, whose figure strikes on.
  b.at(129, fx::shake(1, 1)).at(131, mc::setAttack("砍2")).at(135, mc::idle());
  b.at(139, mc::move(3, 0), fx::shake(1, 1))
      .at(142, mc::stopMove(), mc::setSkill1("砍技12"))
      .at(144, mc::setAttack("砍3"))
      .at(147, mc::idle());
  b.at(148, add("普攻3替身")).at(162, mc::setZhao1(), mc::setSkill2()).at(167, mc::idle());

  // Counter stance and its strike.
  b.at(168, mc::setHurtAction("砍技12"), fc::setDirectToTarget(), mc::addQi(30))
      .at(177, mc::setBishaSUPER("隐藏超必杀"))
      .at(218, mc::idle());
  b.at(235, mc::idle());

  // up+J.
  b.at(236, add("上j冷却"), mc::addQi(10)).at(251, mc::idle());

  // U and its figure.
  b.at(252, mc::addQi(10), mc::addQi(10)).at(255, add("u替身")).at(357, mc::setZhao2("蓄力攻击2")).at(360, mc::idle());

  // The charge ladder.
  b.at(361, mc::addQi(10)).at(363, add("蓄力")).at(372, mc::setZhao2("蓄力1")).at(373, mc::gotoAndPlay("蓄力攻击"));
  b.at(374, add("蓄力特效"), fx::shake(2, 2)).at(375, mc::gotoAndPlay("蓄力3"));
  b.at(392, mc::setZhao2("蓄力3")).at(393, mc::gotoAndPlay("蓄力攻击2"));
  b.at(394, add("下u冷"), fx::shake(3, 3)).at(426, mc::idle());
  b.at(427, add("下u冷"), add("地裂"), add("地开"), fx::shake(3, 6), mc::addQi(10)).at(459, mc::idle());

  // up+U, its figure and the follow-up that lands at the opponent.
  b.at(460, add("上u"), mc::addQi(20)).at(527, mc::justHitToPlay("上u", "Lanvish", true, false)).at(528, mc::idle());
  const api::AddAttackerOpts atTarget{.x = api::Axis{.moveToTarget = true, .offset = 0},
                                      .y = api::Axis{.moveToTarget = true, .offset = 0},
                                      .applyG = false};
  b.at(541, mc::addAttacker("落地特效", atTarget)).at(553, mc::idle());

  // Grab and throw.
  b.at(565, mc::idle()).at(586, mc::idle());

  // The time-stop ladder: each step opens a window to the next; the step the input leaves never reaches
  // the frame that adds its clip, so one use adds exactly one clip, that of the last step reached.
  b.at(587, mc::addQi(40)).at(597, mc::setBisha("两秒", 20)).at(602, add("一秒时停"), add("必杀特效"));
  b.at(603, mc::gotoAndPlay("时停"));
  b.at(613, mc::setBisha("三秒", 10)).at(619, add("二秒时停"), add("必杀特效")).at(620, mc::gotoAndPlay("时停"));
  b.at(631, mc::setBisha("四秒", 20)).at(637, add("三秒时停"), add("必杀特效")).at(638, mc::gotoAndPlay("时停"));
  b.at(648, mc::setBisha("五秒", 40)).at(654, add("四秒时停"), add("必杀特效")).at(655, mc::gotoAndPlay("时停"));
  b.at(669, add("五秒时停")).at(670, mc::gotoAndPlay("时停"));
  b.at(693, mc::idle());

  // up+I and its follow-up.
  b.at(715, mc::justHitToPlay("上i", "打", false, false)).at(716, mc::idle());
  b.at(766, mc::idle());

  // The super: a hit of 下i leads to the dash, whose probe touching the opponent leads to the beating.
  b.at(793, mc::justHitToPlay("下i", "超必杀2", false, false)).at(794, mc::idle());
  b.at(795, mc::move(8, 0)).at(796, mc::setHitTarget("检测", "超必杀3")).at(832, mc::idle());
  b.at(833, mc::stopMove()).at(1022, mc::idle());

  // The hidden super: onto the opponent, and knocked away by its own blast at the end.
  b.at(1026, fc::moveToTarget(0, 0, true)).at(1113, mc::hurtFly(-10, 0)).at(1115, mc::idle());

  // Knock-down, jump, guard and win, defeat.
  b.at(1204, mc::idle()).at(1272, mc::idle()).at(1302, mc::idle());
  b.at(1332, mc::loop("失败"));
}

// Children: the hurt box and AImain on every frame, the hit areas on the active frames of their moves, the
// probe of the super's dash, and the clips the body runs as attacker clips on the frame that starts them.
void children(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kBodyFrames, box({}));

  placeAreas(b, {{"跳j", 113, 117},
                 {"普攻1", 129, 131},
                 {"普攻2", 139, 142},
                 {"下j", 223, 229},
                 {"上j", 240, 246},
                 {"下u", 396, 402},
                 {"下u2", 430, 438},
                 {"上u2", 532, 538},
                 {"抓", 556, 559},
                 {"j投", 570, 574},
                 {"u投", 578, 582},
                 {"上i", 700, 710},
                 {"上i2", 725, 740},
                 {"下i", 775, 785},
                 {"超必杀重拳", 990, 1000},
                 {"压路机", 1030, 1040},
                 {"压", 1050, 1060},
                 {"爆炸", 1095, 1105}});
  // The beating: eight light hits, each a new instance.
  for (int f = 840; f <= 910; f += 10) b.place("超必杀Bammo", f, f + 2, box(routines::kHitAreaBox));
  b.place("检测", 796, 832, box(routines::kHitAreaBox));

  // The clips started with addAttacker, each on its frame.
  b.place("zubozubo", 66, 66, plain("zubozubo", 20));
  b.place("普攻3替身", 148, 148, thirdHitFigure(), {.x = 50});
  b.place("上j冷却", 236, 236, routines::cooldownClip(upJCooldown(), "上j冷却_13"));
  b.place("u替身", 255, 255, uFigure(), {.x = 60});
  b.place("蓄力", 363, 363, chargeClip());
  b.place("蓄力特效", 374, 374, plain("蓄力特效", 15));
  b.place("下u冷", 394, 394, routines::cooldownClip(downUCooldown(), "下u冷却_23"));
  b.place("下u冷", 427, 427, routines::cooldownClip(downUCooldown(), "下u冷却_23"));
  b.place("地裂", 427, 427, plain("地裂", 30), {.x = 80});
  b.place("地开", 427, 427, plain("地开", 30), {.x = 80});
  b.place("上u", 460, 460, upUFigure(), {.x = 40});
  b.place("落地特效", 541, 541, plain("落地特效", 20));
  const int effectAt[] = {602, 619, 637, 654};
  for (int f : effectAt) b.place("必杀特效", f, f, plain("必杀特效", 30));
  const int stopAt[] = {602, 619, 637, 654, 669};
  for (int i = 0; i < 5; ++i) b.place(kStops[i].instance, stopAt[i], stopAt[i], timeStopClip(kStops[i]));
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

}  // namespace white_pelvast

FC_MOVIE(api::MovieKind::Fighter, white_pelvast::kMovieName, white_pelvast::createRoot)
