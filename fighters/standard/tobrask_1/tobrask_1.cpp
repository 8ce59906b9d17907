// The tobrask_1 fighter: two forms on the template root.
//
//   root frame 2  first form   38 moves of its own table (27 standard core rows)  body Tobrask全动作_1
//   root frame 3  second form  the standard second-form set                        body TobraskOskrel全动作_32
//
// The first body keeps the standard frame plan with moves of its own: a blink to the opponent in place of
// the dash, two thrown knives, an explosion at the opponent, a trap, three moves with the "Danvoss"
// presentation, and one span that switches to the second form with no presentation at all. The second body
// only returns to standing; one of its spans switches back to the first form. Neither body has an entrance
// passage, so after each switch the engine stands the new body.
#include <string>

#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/form_sets.hpp"
#include "routines/form_switch.hpp"
#include "routines/routines.hpp"

namespace tobrask_1 {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "tobrask_1";
constexpr const char* kFirstBodyClass = "Tobrask全动作_1";
constexpr const char* kSecondBodyClass = "TobraskOskrel全动作_32";
constexpr const char* kTrapClass = "陷阱_21";
constexpr int kFirstBodyFrames = 1614;
constexpr int kSecondBodyFrames = 1039;

constexpr api::Rgb kWhite = 16777215;

// The portraits and the cry. The second-form set registers bsface1 as well, so the library holds it.
const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("Danvoss2", {0, 0, 400, 240})
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// ---- first form ----------------------------------------------------------------------------------------

// Every standard core row but "kj22", with eleven rows of the form's own between them.
const routines::MoveTable& firstFormMoves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .core({"tk", "tz", "k1", "k2", "k3"})
                                               .own("k4", moveDef(50, 3, 5, 0, 500, 0, false))
                                               .own("一段", moveDef(100, 1, 5, 0, 600, 0, false))
                                               .own("二段", moveDef(100, 3, 5, 0, 500, 1, false))
                                               .core({"kj1", "kj2"})
                                               .own("破", moveDef(10, 1, 3, 0, 400, 0, true))
                                               .own("bisha", moveDef(30, 1, 1, 0, 400, 0, false))
                                               .own("倒", moveDef(50, 1, 1, 0, 400, 1, false))
                                               .own("刺", moveDef(50, 1, 1, 0, 400, 1, false))
                                               .core({"kj23", "kj24", "kj25"})
                                               .own("飞刀", moveDef(20, 1, 3, 0, 300, 0, false))
                                               .own("飞刀3", moveDef(400, 1, 0, 0, 300, 1, false))
                                               .own("爆", moveDef(30, 3, 5, -5, 300, 1, true))
                                               .own("刀2", moveDef(20, 1, 3, 0, 300, 1, false))
                                               .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1",
                                                      "bs3", "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// The body shows only "Danvoss"; the form registers no "Tobrask1".
routines::FormSetup firstForm() {
  routines::FormSetup s;
  s.moves = firstFormMoves();
  s.faces = {{"Danvoss", "Danvoss2"}, {"Tobrask2", "bsface2"}, {"Tobrask3", "bsface3"}, {"Tobrask4", "bsface4"}};
  routines::oneSound(s, "snd_hurt1");
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  return s;
}

// The blink: the fighter is put at once at the opponent, 4 ahead along its facing.
display::Script blink() { return fc::moveToTarget(4, 0, true); }

// The spawns of the first body, with the records they pass.
const api::FireOpts kKnifeDown{.x = {.start = 15, .hit = 3}, .y = 15, .hold = 2, .hits = 1, .hp = 100};
const api::FireOpts kKnife{.x = {.start = 20, .hit = 3}, .y = 0, .hold = 2, .hits = 1, .hp = 100};
const api::AddAttackerOpts kExplosionAtTarget{.x = api::Axis{.moveToTarget = true, .offset = -30},
                                              .y = api::Axis{.moveToTarget = true, .offset = -50},
                                              .applyG = false};
const api::AddAttackerOpts kTrapAhead{.x = api::Axis{.moveToTarget = false, .offset = 50},
                                      .y = api::Axis{.moveToTarget = false, .offset = 0},
                                      .applyG = true};
const api::AddAttackerOpts kAtTarget{.x = api::Axis{.moveToTarget = true, .offset = 0},
                                     .y = api::Axis{.moveToTarget = true, .offset = 0},
                                     .applyG = false};

// Body labels. The code names "走", "砍2", "砍3", "砍4" and "跳招"; the engine plays "站立", the slot
// defaults ("跑", "跳" and "跳砍" for the slots without a fixed one), the hurt labels and "变身" on the
// transformation input. The body has no span for "空中必杀". The other labels name their spans.
//
//   frame  label     span        what plays there
//   1      站立      1           standing, held by the engine
//   2      走        2-24        walk cycle
//   25     跑        25-41       blink to the opponent (the dash slot's default)
//   42     被打      42-79       plain hurt reaction
//   80     跳        80-96       jump
//   97     跳招      97-114      knife "刀2" thrown downward (air skill)
//   115    砍1       115-140     chain step 1, k1atm
//   141    砍2       141-163     chain step 2, 破
//   164    砍3       164-192     chain step 3, k3atm
//   193    砍4       193-217     chain step 4, k4atm
//   218    砍技1     218-237     blink and strike, kj1atm
//   238    砍技2     238-274     braked slide, kj2atm, kj21atm
//   275    投刀      275-313     knife "飞刀" thrown ahead
//   314    招1       314-391     rush in two hits, 一段, 二段
//   392    变身      392-422     switch to the second form
//   423    爆炸      423-462     explosion "爆" at the opponent
//   463    布阵      463-503     trap "陷阱" laid ahead
//   504    招2       504-541     grab, sh1atm, sh12atm
//   542    招3       542-605     blink and grab, sh2atm, sh21atm, sh22atm
//   606    必杀      606-688     presentation, then four blinks, each with a "bisha" strike
//   689    上必杀    689-768     presentation, then "飞刀3" at the opponent
//   769    超必杀    769-1192    long presentation, then cbsatm, cbs3atm
//   1193   反震      1193-1337   shine, shake and a strike (倒), then the recoil: hurtFly
//   1338   跳砍      1338-1358   air attack (the engine's attackAIR default), tkatm
//   1359   击飞      1359-1398   knocked flying, then 击飞_落 1399, 击飞_弹 1419, 击飞_倒 1435,
//                                击飞_起 1459, 起身 1475-1504 (ends in standing)
//   1505   胜利      1505-1528   end pose
//   1529   胜利2     1529-1614   end pose
void firstLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(42, "被打").label(80, "跳").label(97, "跳招");
  b.label(115, "砍1").label(141, "砍2").label(164, "砍3").label(193, "砍4");
  b.label(218, "砍技1").label(238, "砍技2").label(275, "投刀").label(314, "招1");
  b.label(423, "爆炸").label(463, "布阵").label(504, "招2").label(542, "招3");
  b.label(606, "必杀").label(689, "上必杀").label(769, "超必杀").label(1193, "反震").label(1338, "跳砍");
  b.label(1359, "击飞").label(1399, "击飞_落").label(1419, "击飞_弹").label(1435, "击飞_倒").label(1459, "击飞_起");
  b.label(1475, "起身").label(1505, "胜利").label(1529, "胜利2");
}

void firstScripts(Timeline& b) {
  // Walk, and the blink in place of the dash: no dash, no windows, no trail, no dust.
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(36, blink()).at(41, mc::idle());
  b.at(79, mc::idle());

  // Jump: air movement off; the acting part ends together with the air-skill window.
  b.at(85, mc::setAirMove(false)).at(92, mc::setSkillAIR("跳招"), mc::endAct()).at(96, mc::idle());
  b.at(105, mc::fire("刀2", kKnifeDown)).at(114, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍3 -> 砍4, moving 0.25, 0.5, 1.3 (braked at 0.1) and 1.
  b.at(130, mc::movePercent(0.25, 0))
      .at(134, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(140, mc::idle());
  b.at(146, routines::empty())
      .at(148, mc::movePercent(0.5, 0))
      .at(154, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2())
      .at(155, mc::stopMove())
      .at(163, mc::idle());
  b.at(169, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(171, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(185, mc::endAct())
      .at(192, mc::idle());
  b.at(196, mc::movePercent(1, 0))
      .at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::setSkill2(), mc::setSkill1(), mc::stopMove())
      .at(212, mc::endAct())
      .at(217, mc::idle());

  // Blink with qi, the braked slide (its endShadow finds no trail of this movie), the knife thrown ahead.
  b.at(227, blink(), mc::addQi(10)).at(237, mc::idle());
  b.at(252, mc::dampingPercent(0.2, 0), fx::endShadow()).at(274, mc::idle());
  b.at(295, mc::fire("飞刀", kKnife), mc::addQi(5)).at(313, mc::idle());

  // The rush, with the standard advancing move's calls.
  b.at(350, mc::addQi(10))
      .at(353, mc::movePercent(1, 0))
      .at(359, mc::dampingPercent(0.05, 0))
      .at(377, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(385, mc::endAct())
      .at(391, mc::idle());

  // The switch to the second form, with no presentation before it. The body leaves with the form frame,
  // so the idle on 422 plays only for a body that outlives the switch.
  routines::addTransformationPassage(b, {.first = 392, .switchAt = 415});
  b.at(422, mc::idle());

  // Explosion at the opponent, the trap, two qi moves.
  b.at(437, mc::addAttacker("爆", kExplosionAtTarget), mc::addQi(20)).at(462, mc::idle());
  b.at(494, mc::addAttacker("陷阱", kTrapAhead)).at(503, mc::idle());
  b.at(522, mc::addQi(10)).at(541, mc::idle());
  b.at(552, mc::addQi(20)).at(569, blink()).at(605, mc::idle());

  // The three moves with the "Danvoss" presentation.
  b.at(612, fx::shine(kWhite), fx::bisha(false, "Danvoss"))
      .at(628, fx::endBisha(), blink())
      .at(638, blink())
      .at(653, blink())
      .at(665, blink())
      .at(688, mc::idle());
  b.at(723, fx::shine(kWhite), fx::bisha(false, "Danvoss"))
      .at(748, mc::addAttacker("飞刀3", kAtTarget), fx::endBisha())
      .at(768, mc::idle());
  b.at(841, fx::shine(kWhite), fx::bisha(false, "Danvoss")).at(1092, fx::endBisha()).at(1192, mc::idle());

  // Shine, shake and the recoil.
  b.at(1215, fx::shine(), fx::shake(0, 5))
      .at(1254, mc::hurtFly(-15, -5))
      .at(1332, mc::movePercent(0.5, 0))
      .at(1337, mc::idle());

  // Air attack, knocked flying, end poses.
  b.at(1358, mc::idle()).at(1504, mc::idle());
  b.at(1528, mc::stop()).at(1614, mc::stop());
}

// Boxes of the spawned clips, in their own coordinates.
constexpr display::Rect kKnifeBox{-20, -10, 40, 20};
constexpr display::Rect kBlastBox{-60, -50, 120, 100};
constexpr display::Rect kAtTargetBox{-40, -120, 80, 120};
constexpr display::Rect kTrapTouchBox{-40, -20, 80, 20};
constexpr display::Rect kSpikeBox{-30, -100, 60, 100};
// A hit area at chest height on both sides of the body.
constexpr display::Rect kAroundBox{-90, -110, 180, 70};

// A clip without scripts whose hit area, named after its move definition, stands on frames from..to.
display::Factory strike(const char* move, int frames, int from, int to, display::Rect box) {
  auto t = std::make_shared<Timeline>(frames);
  t->place(move, from, to, routines::box(box));
  return routines::clipOf(t, std::string(kMovieName) + "::" + move);
}

// The trap 陷阱_21: it holds on frame 2 with a watch on its touch area "陷阱"; when the opponent touches it,
// the clip plays its stab from "刺", whose "刺" hit area strikes, and plays out.
display::Factory trap() {
  auto t = std::make_shared<Timeline>(24);
  t->at(1, routines::empty());
  t->at(2, [](Clip& c) {
    api::AttackerCtrler& a = routines::attackerCtrler(c);
    a.stop();
    a.setHitTarget("陷阱", "刺");
  });
  t->label(3, "刺");
  t->place("陷阱", 1, 2, routines::box(kTrapTouchBox));
  t->place("刺", 6, 14, routines::box(kSpikeBox));
  return routines::attackerClipOf(t, kTrapClass);
}

// Children: the hurt box and AImain on every frame, hit areas on the active frames of their moves, and
// the spawned clips on the frame that spawns them only, so that none of them, named after a move, strikes
// from the body before it leaves it.
void firstChildren(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kFirstBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kFirstBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  // kj21atm has no definition in the first form; the engine decides what a hit area without one does.
  static constexpr Area areas[] = {
      {"k1atm", 124, 132},  {"破", 148, 153},      {"k3atm", 170, 177},    {"k4atm", 197, 204},
      {"kj2atm", 253, 258}, {"kj21atm", 262, 268}, {"一段", 354, 359},     {"二段", 362, 370},
      {"sh1atm", 524, 527}, {"sh12atm", 530, 536}, {"cbsatm", 1095, 1140}, {"cbs3atm", 1150, 1165},
      {"倒", 1216, 1222},   {"tkatm", 1342, 1350},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));
  // The strikes that follow a blink. The blink lands the fighter on the opponent, 4 past it along its
  // facing, and the two are pushed apart from there: the fighter ends up beyond the opponent, still facing
  // on, with the opponent behind it. These areas reach to both sides of the body so that they find it.
  static constexpr Area afterBlink[] = {
      {"kj1atm", 228, 233}, {"sh2atm", 572, 575}, {"sh21atm", 580, 585}, {"sh22atm", 590, 596},
      {"bisha", 629, 633},  {"bisha", 639, 643},  {"bisha", 654, 658},   {"bisha", 666, 670},
  };
  for (const Area& a : afterBlink) b.place(a.name, a.from, a.to, box(kAroundBox));

  b.place("刀2", 105, 105, strike("刀2", 20, 1, 20, kKnifeBox), {.x = 30, .y = -60});
  b.place("飞刀", 295, 295, strike("飞刀", 30, 1, 30, kKnifeBox), {.x = 40, .y = -90});
  b.place("爆", 437, 437, strike("爆", 25, 3, 10, kBlastBox));
  b.place("陷阱", 494, 494, trap());
  b.place("飞刀3", 748, 748, strike("飞刀3", 20, 2, 8, kAtTargetBox));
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

// ---- second form ---------------------------------------------------------------------------------------

// Labels of the second body: its spans only return to standing, so every slot's input, taken from
// standing, plays a span that idles. The seven short spans 751-818 carry the hurt labels.
//
//   1 站立; 2 走 (2-26); 27 跑 (27-44, blink); 45 防御 (45-50); 51 跳 (51-81);
//   82 变身 (82-321, back to the first form); 322 跳招; 337 砍1; 340 砍技1; 377 砍技2; 412 招1; 437 招2;
//   466 招3; 564 必杀; 565 上必杀; 630 超必杀 (630-750); 751 被打; 758 击飞; 775 击飞_落; 788 击飞_弹;
//   795 击飞_倒; 804 击飞_起; 811 起身 (811-818); 819 跳砍; 850 空中必杀; 876 胜利; 1009 胜利2 (1009-1039)
void secondLabels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(27, "跑").label(45, "防御").label(51, "跳");
  b.label(322, "跳招").label(337, "砍1").label(340, "砍技1").label(377, "砍技2").label(412, "招1");
  b.label(437, "招2").label(466, "招3").label(564, "必杀").label(565, "上必杀").label(630, "超必杀");
  b.label(751, "被打").label(758, "击飞").label(775, "击飞_落").label(788, "击飞_弹").label(795, "击飞_倒");
  b.label(804, "击飞_起").label(811, "起身").label(819, "跳砍").label(850, "空中必杀").label(876, "胜利");
  b.label(1009, "胜利2");
}

void secondScripts(Timeline& b) {
  b.at(18, fx::walk()).at(22, fx::walk()).at(26, mc::loop("走"));
  b.at(39, blink()).at(44, mc::idle());
  // The span back to the first form carries no other script.
  routines::addTransformationPassage(b, {.first = 82, .switchAt = 321, .toForm = 2});
  for (int f : {50,  81,  336, 339, 376, 411, 436, 465, 563, 564,  629, 750,
                757, 774, 787, 794, 803, 810, 818, 849, 875, 1008, 1039})
    b.at(f, mc::idle());
}

// The second body's only named child is AImain: no hit area and no hurt box of its own.
display::Factory secondBody() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto b = std::make_shared<Timeline>(kSecondBodyFrames);
    secondLabels(*b);
    secondScripts(*b);
    b->place("AImain", 1, kSecondBodyFrames, routines::box({}));
    return b;
  }();
  return routines::clipOf(timeline, kSecondBodyClass);
}

// ---- root ----------------------------------------------------------------------------------------------

std::shared_ptr<Clip> createRoot() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::vector<routines::Form> forms = {
        {.frame = 2, .setup = firstForm(), .body = firstBody()},
        routines::standardSecondForm(secondBody()),
    };
    for (const routines::Form& f : forms) routines::requireSymbols(f.setup, library());
    return routines::templateRootTimeline(std::move(forms));
  }();
  return routines::newTemplateRoot(timeline, kMovieName);
}

}  // namespace

}  // namespace tobrask_1

FC_MOVIE(api::MovieKind::Fighter, tobrask_1::kMovieName, tobrask_1::createRoot)
