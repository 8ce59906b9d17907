// The template fighter 恢复_恢复_恢复_Tobrask模板: the template root with one form (root frame 2), the body
// Tobrask全动作_1 in the standard layout, and the template's 30-move table.
#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/routines.hpp"

namespace tobrask_template {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "恢复_恢复_恢复_Tobrask模板";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 1421;

// The pictures and the sound that the form frame names.
const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// The template's moves, in definition order. Eight rows equal the standard move core (zh2, zh32, sh1, sh2,
// bs3, bs, cbs3, cbs); the others are the template's own values.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("tk", moveDef(40, 2, -2, 0, 400, 0, false))
                                               .own("tz", moveDef(65, 3, 10, 10, 400, 1, true))
                                               .own("k1", moveDef(30, 2, 1, 0, 300, 0, false))
                                               .own("k2", moveDef(35, 2, 2, 0, 600, 0, false))
                                               .own("k3", moveDef(40, 3, 3, 0, 650, 0, false))
                                               .own("k4", moveDef(50, 3, 5, 0, 500, 0, true))
                                               .own("kj1", moveDef(60, 5, 8, -1, 0, 1, true))
                                               .own("kj2", moveDef(10, 2, 2, 0, 200, 0, false))
                                               .own("kj22", moveDef(80, 3, 2, -7, 700, 0, true))
                                               .own("kj23", moveDef(20, 2, 2, 0, 600, 0, false))
                                               .own("kj24", moveDef(40, 3, 2, 0, 600, 0, false))
                                               .own("kj25", moveDef(40, 3, -4, 0, 500, 0, false))
                                               .own("zh1", moveDef(10, 2, 1, 0, 350, 0, false))
                                               .core({"zh2"})
                                               .own("zh3", moveDef(100, 6, 3, 0, 500, 1, true))
                                               .core({"zh32", "sh1"})
                                               .own("sh12", moveDef(50, 3, 4, 0, 1000, 0, true))
                                               .core({"sh2"})
                                               .own("sh21", moveDef(60, 3, -6, 0, 500, 0, false))
                                               .own("sh22", moveDef(65, 3, -4, 0, 1000, 1, false))
                                               .own("bs1", moveDef(250, 3, 10, 0, 1000, 0, true))
                                               .core({"bs3", "bs"})
                                               .own("sbs", moveDef(35, 2, 3, 0, 800, 1, false, false))
                                               .own("sbs2", moveDef(30, 3, 0, -2, 700, 0, true, false))
                                               .own("cbs1", moveDef(150, 2, 0, 0, 1000, 0, true))
                                               .own("cbs2", moveDef(300, 3, 25, 0, 2000, 1, false))
                                               .core({"cbs3", "cbs"});
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  s.faces = routines::standardFaces();
  routines::oneSound(s, "snd_hurt1");
  s.speed = 9;
  s.jumpPower = 15;
  s.heavy = 4;
  s.defenseType = 1;
  routines::requireSymbols(s, library());
  return s;
}

// Body labels. The code names "走", "砍2", "砍21", "砍41", "砍3", "跳招" and "招21"; the engine plays the slot
// defaults, its own labels for the slots without a fixed default ("跑", "跳", "跳砍"), "站立" and the hurt
// labels; the rest name their spans so that every frame reads the label of its own move.
//
//   frame  label     span        what plays there
//   1      站立      1           standing, held by the engine
//   2      走        2-24        walk cycle
//   25     跑        25-49       dash (the dash slot's default)
//   50     被打      50-79       plain hurt reaction, 30 frames before its idle
//   80     跳        80-97       jump
//   98     跳招      98-115      jump attack (air skill), tzatm
//   116    砍1       116-139     chain step 1, k1atm
//   140    砍2       140-162     chain step 2
//   163    砍21      163-186     chain step 3, k3atm
//   187    砍41      187-219     chain step 4, k4atm
//   220    砍技1     220-260     skill 1, re-enters the chain
//   261    砍技2     261-294     skill 2, kj2atm, kj21atm, kj22atm, starts shu10
//   295    招1       295-363     advancing special
//   364    招12      364-401     starts bsmc
//   402    抓1       402-432     grab, sh1atm, sh12atm, starts wa
//   433    抓2       433-487     grab, sh2atm, sh21atm, sh22atm, starts chishi
//   488    招2       488-510     qi move
//   511    招3       511-567     qi move
//   568    必杀      568-690     counter stance (hurt action "招21")
//   691    上必杀    691-771     hand at the opponent, starts shou
//   772    超必杀    772-1113    super, cbs1atm, cbs2atm, cbs3atm
//   1114   招21      1114-1186   counter follow-up: a short advance
//   1187   防御      1187-1206   guard
//   1207   击飞      1207-1226   knocked flying, then 击飞_落 1227, 击飞_弹 1237, 击飞_倒 1245,
//                                击飞_起 1257, 起身 1265-1279 (ends in standing)
//   1280   胜利      1280-1320   end pose
//   1321   胜利2     1321-1348   end pose
//   1349   砍3       1349-1372   chain step opening "砍3", k3atm
//   1373   跳砍      1373-1421   air attack (the engine's attackAIR default), tkatm
void labels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(50, "被打").label(80, "跳").label(98, "跳招");
  b.label(116, "砍1").label(140, "砍2").label(163, "砍21").label(187, "砍41");
  b.label(220, "砍技1").label(261, "砍技2").label(295, "招1").label(364, "招12").label(402, "抓1").label(433, "抓2");
  b.label(488, "招2").label(511, "招3").label(568, "必杀").label(691, "上必杀").label(772, "超必杀");
  b.label(1114, "招21").label(1187, "防御");
  b.label(1207, "击飞").label(1227, "击飞_落").label(1237, "击飞_弹").label(1245, "击飞_倒").label(1257, "击飞_起");
  b.label(1265, "起身").label(1280, "胜利").label(1321, "胜利2").label(1349, "砍3").label(1373, "跳砍");
}

// Frame scripts, span by span.
void scripts(Timeline& b) {
  const api::AddAttackerOpts noGravity{.applyG = false};

  // Walk and dash.
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0), fx::dash())
      .at(44, mc::dashStop())
      .at(49, mc::idle());
  b.at(79, mc::idle());

  // Jump and jump attack.
  b.at(85, mc::setAirMove(true), mc::move(0, -5), mc::damping(0, 0.5))
      .at(93, mc::setSkillAIR("跳招"))
      .at(97, mc::idle());
  b.at(101, mc::isApplyG(false), mc::move(0, -5), mc::damping(0, 0.5)).at(115, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍21 -> 砍41.
  b.at(129, mc::movePercent(0.25, 0))
      .at(132, mc::stopMove())
      .at(133, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha())
      .at(139, mc::idle());
  b.at(145, routines::empty())
      .at(147, mc::movePercent(0.5, 0))
      .at(149, mc::stopMove())
      .at(155, mc::setAttack("砍21"), mc::setBisha())
      .at(162, mc::idle());
  b.at(168, mc::movePercent(0.5, 0))
      .at(170, mc::stopMove())
      .at(174, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍41"))
      .at(181, mc::endAct())
      .at(186, mc::idle());
  b.at(195, mc::movePercent(1, 0))
      .at(197, mc::stopMove())
      .at(204, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(209, mc::setZhao2(), mc::setSkill2())
      .at(212, mc::endAct())
      .at(219, mc::idle());

  // A move that re-enters the chain.
  b.at(243, mc::setDash())
      .at(244, mc::setBishaSUPER(), mc::setZhao1())
      .at(245, mc::setAttack())
      .at(246, mc::setDash())
      .at(260, mc::idle());

  // The move that starts shu10.
  b.each(276, 280, mc::setJump());
  b.at(289, mc::setDash())
      .at(290, mc::setDash())
      .at(291, mc::addAttacker("shu10", noGravity))
      .at(292, mc::endAct())
      .at(293, mc::setDash())
      .at(294, mc::idle());

  // Advancing move.
  b.at(322, mc::addQi(10))
      .at(326, mc::movePercent(1, 0))
      .at(332, mc::dampingPercent(0.05, 0))
      .at(349, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(357, mc::endAct())
      .at(363, mc::idle());

  // The moves that start bsmc, wa and chishi.
  b.at(381, mc::addAttacker("bsmc", noGravity)).at(387, mc::endAct());
  b.each(389, 394, mc::setDash());
  b.at(401, mc::idle());
  b.at(409, mc::addAttacker("wa", noGravity)).at(420, mc::endAct()).at(425, mc::endAct()).at(432, mc::idle());
  b.at(465, mc::addAttacker("chishi", noGravity));
  b.each(477, 481, mc::setDash());
  b.at(487, mc::idle());

  // Qi moves.
  b.at(493, mc::addQi(10)).at(510, mc::idle());
  b.at(523, mc::addQi(20)).at(567, mc::idle());

  // Counter stance: a hit on frames 595-597 or 599-686 plays "招21"; frame 598 arms nothing.
  b.at(581, fx::bisha(false, "Tobrask2")).at(594, fc::addHp(10));
  b.each(595, 597, mc::setHurtAction("招21"));
  b.at(596, fx::endBisha());
  b.at(598, mc::endAct());
  b.each(599, 686, mc::setHurtAction("招21"));
  b.at(690, mc::idle());

  // The hand at the opponent's x.
  const api::AddAttackerOpts atTargetX{.x = api::Axis{.moveToTarget = true, .offset = 0},
                                       .y = api::Axis{.moveToTarget = false, .offset = 0},
                                       .applyG = false};
  b.at(694, fx::bisha(false, "Tobrask1"))
      .at(703, mc::addAttacker("shou", atTargetX), fx::endBisha())
      .at(770, mc::endAct())
      .at(771, mc::idle());

  // Super.
  b.at(774, fx::bisha(true, "Tobrask2"))
      .at(970, fx::endBisha())
      .at(974, mc::movePercent(0.5, 0))
      .at(982, mc::stopMove())
      .at(1060, fx::bisha(true, "Tobrask2"))
      .at(1076, fx::endBisha())
      .at(1113, mc::idle());

  // Short advance, unscripted spans, end poses.
  b.at(1181, mc::movePercent(0.5, 0)).at(1186, mc::idle());
  b.at(1206, mc::idle()).at(1279, mc::idle());
  b.at(1320, mc::stop()).at(1348, mc::stop());

  // The chain step that opens "砍3", and the last span.
  b.at(1358, mc::movePercent(0.25, 0)).at(1362, mc::stopMove()).at(1364, mc::setAttack("砍3")).at(1372, mc::idle());
  b.at(1421, mc::idle());
}

// Children: the hurt box and AImain on every frame, hit areas on the active frames of their moves, and the
// clips that the body runs as attacker clips on the span that starts them.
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
      {"tzatm", 102, 110},   {"k1atm", 124, 131},    {"k3atm", 165, 171},     {"k4atm", 190, 197},
      {"kj2atm", 266, 272},  {"kj21atm", 273, 279},  {"kj22atm", 281, 288},   {"sh1atm", 405, 409},
      {"sh12atm", 414, 420}, {"sh2atm", 436, 440},   {"sh21atm", 450, 456},   {"sh22atm", 468, 475},
      {"cbs1atm", 975, 983}, {"cbs2atm", 990, 1050}, {"cbs3atm", 1077, 1095}, {"k3atm", 1353, 1361},
      {"tkatm", 1380, 1390},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  struct Spawned {
    const char* name;
    int from, to, frames;
  };
  static constexpr Spawned spawned[] = {
      {"shu10", 261, 294, 30},  {"bsmc", 364, 401, 40}, {"wa", 402, 432, 30},
      {"chishi", 433, 487, 36}, {"shou", 691, 771, 48},
  };
  for (const Spawned& s : spawned)
    b.place(s.name, s.from, s.to, routines::plainClip(s.frames, std::string(kMovieName) + "::" + s.name));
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

}  // namespace tobrask_template

FC_MOVIE(api::MovieKind::Fighter, tobrask_template::kMovieName, tobrask_template::createRoot)
