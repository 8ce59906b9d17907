// The fighter tobrask: the template root with one form (root frame 2), the body Tobrask全动作_1 with the
// standard opening and spans of its own, two cooldown clips, two clips that hold the zhao1 input on
// follow-up labels, and a 30-move table of its own values.
#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/routines.hpp"

namespace tobrask {

namespace {

using api::Slot;
using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;

constexpr const char* kMovieName = "tobrask";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 1181;

const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// The moves, in the standard table's order. Twelve rows equal the standard move core; zh1 hits for 750.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("tk", moveDef(30, 2, 3, 4, 500, 0, false))
                                               .own("tz", moveDef(95, 3, 10, 10, 500, 1, true))
                                               .own("k1", moveDef(30, 2, 2, 0, 400, 0, false))
                                               .own("k2", moveDef(45, 2, 3, 0, 610, 0, false))
                                               .own("k3", moveDef(95, 7, 5, 0, 600, 1, true))
                                               .own("k4", moveDef(65, 3, 5, -7, 610, 0, false))
                                               .own("kj1", moveDef(20, 2, 0, 0, 500, 0, false))
                                               .core({"kj2", "kj22", "kj23", "kj24"})
                                               .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                               .own("zh1", moveDef(750, 7, 6, 0, 800, 1, true))
                                               .own("zh2", moveDef(20, 2, 5, 0, 300, 1, false))
                                               .core({"zh3", "zh32", "sh1"})
                                               .own("sh12", moveDef(50, 3, 3, 0, 1000, 0, false))
                                               .core({"sh2"})
                                               .own("sh21", moveDef(85, 3, 5, 0, 1000, 1, false))
                                               .own("sh22", moveDef(15, 2, 0, 0, 1000, 0, false))
                                               .own("bs1", moveDef(40, 2, 6, 0, 1000, 1, false))
                                               .core({"bs3", "bs", "sbs"})
                                               .own("sbs2", moveDef(55, 3, 1, -6, 500, 0, false, false))
                                               .own("cbs1", moveDef(40, 2, 0, -4, 1000, 0, false))
                                               .own("cbs2", moveDef(45, 7, 3, -5, 500, 1, false))
                                               .own("cbs3", moveDef(70, 3, 2, 0, 1000, 0, true))
                                               .core({"cbs"});
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  s.faces = routines::standardFaces();  // the body shows Tobrask1 and Tobrask2 only
  routines::oneSound(s, "snd_hurt1");
  s.speed = 9;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  routines::requireSymbols(s, library());
  return s;
}

// ---- clips the body starts ------------------------------------------------------------------------------

// The cooldown clips: ZHENG3_25 locks zhao1 for seven frames, zheng_34 locks zhao3 for nineteen; each
// reopens its slot on its last frame if the owner stands, and plays out.
const routines::Cooldown& zheng3_25() {
  static const routines::Cooldown row{
      .handler = "zhao1Ban",
      .slots = {Slot::zhao1},
      .banStart = 2,
      .banEnd = {9},
      .restore = {{.frame = 9, .reopen = {{.slot = Slot::zhao1}}, .rule = routines::RestoreRule::ifStanding}},
  };
  return row;
}

const routines::Cooldown& zheng_34() {
  static const routines::Cooldown row{
      .handler = "zhao3Ban",
      .slots = {Slot::zhao3},
      .banStart = 2,
      .banEnd = {21},
      .restore = {{.frame = 21, .reopen = {{.slot = Slot::zhao3}}, .rule = routines::RestoreRule::ifStanding}},
  };
  return row;
}

// A box centred on the clip's origin: the follow-up clips stand at the opponent.
constexpr display::Rect kAtOrigin{-45, -110, 90, 70};

// KA233_26 and ka2345_27: on each of frames 2 to 43 the zhao1 input plays the follow-up label; the k3atm
// child hits. They keep no controller: the owner's root, their holder in the fight layer, has "$mc_ctrler".
display::Factory followUpClip(const char* label, const char* className) {
  auto t = std::make_shared<Timeline>(43);
  t->each(2, 43, mc::setZhao1(label));
  t->place("k3atm", 8, 14, routines::box(kAtOrigin));
  return routines::clipOf(std::move(t), className);
}

// The projectile that frame 821 fires: the zh1atm hit area flies.
display::Factory zh1Shot() {
  auto t = std::make_shared<Timeline>(60);
  t->place("zh1atm", 1, 60, routines::box({-30, -90, 60, 50}));
  return routines::clipOf(std::move(t), std::string(kMovieName) + "::zh1atm");
}

display::Factory plain(const char* name, int frames) {
  return routines::plainClip(frames, std::string(kMovieName) + "::" + name);
}

// ---- the body -----------------------------------------------------------------------------------------

// Labels. Code names "走", "砍2", "砍3", "招31", "kj12", "跳招", "砍技22", "kj234", "招123" and "招1232"; the
// engine plays "站立", the slot defaults (with its own "跑", "跳", "跳砍") and the hurt labels.
//
//   frame  label     span        what plays there
//   1      站立      1           standing, held by the engine
//   2      走        2-25        walk cycle
//   26     跑        26-51       dash
//   52     被打      52-81       plain hurt reaction
//   82     跳        82-100      jump
//   101    跳招      101-120     air skill, gravity off, tzatm
//   121    砍1       121-148     chain step 1 (opens "砍2"), k1atm
//   149    砍2       149-172     chain step 2 (opens "砍3")
//   173    砍3       173-192     chain step 3 (opens no attack), k3atm
//   193    砍技1     193-232     skill 1, kj1atm
//   233    砍技2     233-298     the grab, sh1atm: a touch sends the body to "砍技22"
//   299    砍技22    299-366     the grab's follow-up, an advancing strike, sh12atm
//   367    招1       367-401     starts za1, za2 and the zhao1 cooldown NIYANG
//   402    招2       402-440     counter stance: a hit plays "kj234"
//   441    招3       441-494     starts zhao (zhao1 plays "招123") and the zhao3 cooldown nc
//   495    招31      495-520     zhao3 follow-up
//   521    kj12      521-571     skill 1 follow-up, kj2atm, kj21atm
//   572    必杀      572-683     presentation, then diyi at the opponent (zhao1 plays "招1232"), bs1atm
//   684    上必杀    684-786     presentation, sbs2atm
//   787    超必杀    787-879     super presentation, then the zh1atm projectile, cbs1atm, cbs2atm
//   880    kj234     880-952     the counter's strike, k4atm
//   953    跳砍      953-972     air attack, tkatm
//   973    击飞      973-992     knocked flying, then 击飞_落 993, 击飞_弹 1003, 击飞_倒 1011, 击飞_起 1023,
//                                起身 1031-1045 (ends in standing)
//   1046   胜利      1046-1086   end pose
//   1087   胜利2     1087-1114   end pose
//   1115   招123     1115-1154   zhao1 follow-up, sh2atm, sh21atm
//   1155   招1232    1155-1181   zhao1 follow-up, sh22atm
void labels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(26, "跑").label(52, "被打").label(82, "跳").label(101, "跳招");
  b.label(121, "砍1").label(149, "砍2").label(173, "砍3").label(193, "砍技1").label(233, "砍技2");
  b.label(299, "砍技22").label(367, "招1").label(402, "招2").label(441, "招3").label(495, "招31");
  b.label(521, "kj12").label(572, "必杀").label(684, "上必杀").label(787, "超必杀").label(880, "kj234");
  b.label(953, "跳砍").label(973, "击飞").label(993, "击飞_落").label(1003, "击飞_弹").label(1011, "击飞_倒");
  b.label(1023, "击飞_起").label(1031, "起身").label(1046, "胜利").label(1087, "胜利2");
  b.label(1115, "招123").label(1155, "招1232");
}

void scripts(Timeline& b) {
  const api::AddAttackerOpts noGravity{.applyG = false};

  // Walk, dash (with a red-tinted trail), an unscripted span, jump and the air skill.
  b.at(16, fx::walk()).at(24, fx::walk()).at(25, mc::loop("走"));
  b.at(37, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(355, 0, 0), fx::dash())
      .at(46, mc::dashStop())
      .at(51, mc::idle());
  b.at(81, mc::idle());
  b.at(87, mc::setAirMove(true)).at(97, mc::setSkillAIR("跳招")).at(100, mc::idle());
  b.at(103, mc::isApplyG(false)).at(120, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍3; the third step opens no further attack.
  b.at(138, mc::movePercent(0.25, 0))
      .at(141, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha())
      .at(142, mc::stopMove())
      .at(148, mc::idle());
  b.at(154, mc::movePercent(0.25, 0))
      .at(157, mc::stopMove())
      .at(164, mc::setAttack("砍3"), mc::setZhao2(), mc::setBisha(), mc::setSkill2(), mc::setSkill1("kj12"))
      .at(172, mc::idle());
  b.at(176, mc::movePercent(0.25, 0))
      .at(178, mc::stopMove())
      .at(184, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao3("招31"))
      .at(188, mc::endAct())
      .at(192, mc::idle());

  b.at(197, mc::stopMove())
      .at(198, mc::addQi(10))
      .at(222, mc::setZhao3("招31"))
      .at(227, mc::setDash())
      .at(228, mc::setBishaUP())
      .at(232, mc::idle());

  // The grab and its follow-up.
  b.at(276, mc::setHitTarget("sh1atm", "砍技22")).at(298, mc::idle());
  b.at(325, mc::addQi(10))
      .at(329, mc::movePercent(1, 0))
      .at(335, mc::dampingPercent(0.05, 0))
      .at(352, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(360, mc::endAct())
      .at(366, mc::idle());

  // Three children, in this order.
  b.at(378, mc::addQi(5))
      .at(394, mc::addAttacker("za1", noGravity), mc::addAttacker("za2", noGravity),
          mc::addAttacker("NIYANG", noGravity))
      .at(401, mc::idle());

  // Counter stance: a hit on frames 409 to 437 plays "kj234".
  b.at(406, mc::endAct()).at(407, mc::addQi(10));
  b.each(409, 437, mc::setHurtAction("kj234"));
  b.at(440, mc::idle());

  // Two children: one at the opponent, one where the fighter stands.
  const api::AddAttackerOpts atTarget{.x = api::Axis{.moveToTarget = true, .offset = 0},
                                      .y = api::Axis{.moveToTarget = true, .offset = 0},
                                      .applyG = false};
  b.at(467, mc::addQi(5))
      .at(476, mc::addAttacker("zhao", atTarget))
      .at(477, mc::addAttacker("nc", noGravity))
      .at(482, mc::setDash())
      .at(483, mc::setDash())
      .at(494, mc::idle());

  b.at(502, mc::addQi(10)).at(507, mc::movePercent(0.25, 0)).at(509, mc::stopMove()).at(520, mc::idle());
  b.at(532, mc::addQi(20)).at(571, mc::idle());

  // The three presentation spans.
  const api::AddAttackerOpts atTargetX{.x = api::Axis{.moveToTarget = true, .offset = 0},
                                       .y = api::Axis{.moveToTarget = false, .offset = 0},
                                       .applyG = false};
  b.at(584, fx::bisha(false, "Tobrask1"))
      .at(590, fx::endBisha())
      .at(591, mc::addAttacker("diyi", atTargetX))
      .at(683, mc::idle());
  b.at(688, fx::bisha(false, "Tobrask1")).at(700, fx::endBisha()).at(786, mc::idle());
  b.at(800, fx::bisha(true, "Tobrask2"))
      .at(814, fx::endBisha())
      .at(821, mc::fire("zh1atm", {.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3}))
      .at(879, mc::idle());

  // The rest: short advance, unscripted spans, end poses, the follow-ups.
  b.at(947, mc::movePercent(0.5, 0)).at(952, mc::idle());
  b.at(972, mc::idle()).at(1045, mc::idle());
  b.at(1086, mc::stop()).at(1114, mc::stop());
  b.at(1154, mc::idle());
  b.at(1166, mc::setSkill1("kj12")).at(1181, mc::idle());
}

// Children: the hurt box and AImain on every frame, hit areas on the active frames of their moves, and the
// clips that the body starts on the frame that starts them (the engine runs a fresh instance; the one the
// body shows leaves it at once). sdd and zhao22 are drawings that no code names.
void children(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  // kj21atm has no definition in the table; the engine decides what a hit area without one does.
  static constexpr Area areas[] = {
      {"tzatm", 105, 112},     {"k1atm", 139, 142},   {"k3atm", 179, 183},    {"kj1atm", 200, 206},
      {"sh1atm", 277, 285},    {"sh12atm", 330, 336}, {"kj2atm", 540, 546},   {"kj21atm", 550, 556},
      {"bs1atm", 600, 610},    {"sbs2atm", 705, 725}, {"cbs1atm", 815, 820},  {"cbs2atm", 830, 850},
      {"k4atm", 948, 951},     {"tkatm", 956, 964},   {"sh2atm", 1120, 1125}, {"sh21atm", 1130, 1136},
      {"sh22atm", 1160, 1165},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  b.place("za1", 394, 394, plain("za1", 30), {.x = 40, .y = -60});
  b.place("za2", 394, 394, plain("za2", 30), {.x = 70, .y = -60});
  b.place("NIYANG", 394, 394, routines::cooldownClip(zheng3_25(), "ZHENG3_25"));
  b.place("zhao", 476, 476, followUpClip("招123", "KA233_26"));
  b.place("nc", 477, 477, routines::cooldownClip(zheng_34(), "zheng_34"));
  b.place("diyi", 591, 591, followUpClip("招1232", "ka2345_27"));
  b.place("zh1atm", 821, 821, zh1Shot(), {.x = 60, .y = -70});
  b.place("sdd", 800, 814, plain("sdd", 15));
  b.place("zhao22", 402, 440, plain("zhao22", 39));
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

}  // namespace tobrask

FC_MOVIE(api::MovieKind::Fighter, tobrask::kMovieName, tobrask::createRoot)
