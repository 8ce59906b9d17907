// The fighter _2q: the template root with one form (root frame 2) and two portraits, the body Timeline_1
// (the standard walk and dash frames, then a four-step chain, a rush with a follow-up onto the opponent,
// two shots and a super that branches on its grab), and a 38-move table on the standard move core.
#include "engine_api/movie.hpp"
#include "platform/media/media.hpp"
#include "routines/routines.hpp"

namespace q2 {

namespace {

using display::Clip;
using display::Timeline;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "_2q";
constexpr const char* kBodyClass = "Timeline_1";
constexpr int kBodyFrames = 943;

// The pictures and the sound that the form frame names.
const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// The moves, in definition order: 22 rows of the standard move core as they are, tk, tz, kj2, kj25 and bs1
// with values of their own, eleven rows of the fighter's own, and no bs3.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .own("tk", moveDef(30, 2, 3, 8, 400, 0, false))
                                               .own("tz", moveDef(80, 3, 10, 10, 400, 1, false))
                                               .core({"k1", "k2", "k3"})
                                               .own("k4", moveDef(50, 3, 10, 0, 500, 0, true))
                                               .core({"kj1"})
                                               .own("kj2", moveDef(50, 5, 3, 0, 250, 0, false))
                                               .core({"kj22", "kj23", "kj24"})
                                               .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                               .own("kj10", moveDef(100, 9, 8, 0, 0, 1, true))
                                               .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                               .own("tw", moveDef(20, 1, 6, 0, 300, 0, false))
                                               .own("tw2", moveDef(20, 11, -10, 0, 300, 0, false))
                                               .own("dazhao", moveDef(20, 11, 0, 0, 1000, 0, false))
                                               .own("huoyan1", moveDef(20, 1, 0, 0, 0, 0, false))
                                               .own("huoyan2", moveDef(20, 7, 0, 0, 0, 1, false))
                                               .own("ol", moveDef(25, 1, 0, 0, 200, 0, false))
                                               .own("ol1", moveDef(20, 5, -20, 0, 0, 1, true))
                                               .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22"})
                                               .own("bs1", moveDef(10, 2, 0, 0, 1000, 0, false))
                                               .own("bs2", moveDef(30, 9, 10, 0, 800, 1, true))
                                               .core({"bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  s.faces = {{"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}};
  routines::oneSound(s, "snd_hurt1");
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  routines::requireSymbols(s, library());
  return s;
}

// Body labels. The code names "走", "跳招", "砍1" to "砍4", "砍技12", "超必杀打" and "狗屁"; the engine plays
// "站立", the slot defaults, its own labels for the dash and the jump, and the hurt labels. One span short
// of a label for every input, the body has no "跳砍" (the air attack without a window): its hit area tkatm
// sits in the air skill "跳招", and an air attack input aloft finds no label.
//
//   frame  label     span       what plays there
//   1      站立      1          standing, held by the engine
//   2      走        2-24       walk cycle
//   25     跑        25-49      dash (the dash slot's default)
//   50     被打      50-79      plain hurt reaction
//   80     跳        80-96      jump; opens "跳招" on 92
//   97     砍1       97-113     chain step 1, k1atm
//   114    砍2       114-136    chain step 2
//   137    砍3       137-165    chain step 3, k3atm
//   166    砍4       166-190    chain step 4, k4atm
//   191    砍技1     191-224    rush, kj10atm; a touch goes to "砍技12", a miss idles on 224
//   225    砍技12    225-246    onto the opponent, olatm, ol1atm
//   247    砍技2     247-317    advancing skill, kj2atm, kj21atm
//   318    招1       318-366    first shot with a thrust, twatm, tw2atm (its projectile zh1atm is not in
//                               the body)
//   367    招2       367-410    second shot: the projectile zh2atm
//   411    招3       411-459    throw and qi, sh1atm, sh12atm
//   460    必杀      460-555    special with the "Tobrask2" cut-in, bs1atm, bs2atm
//   556    超必杀    556-580    super: the grab dazhaoatm, then the branch on 580
//   581    超必杀打  581-690    the super's connected ending (the flames huoyan1 and huoyan2 have no
//                               hit-area child)
//   691    狗屁      691-763    the super's missed ending
//   764    上必杀    764-783    upper special
//   784    击飞      784-803    knocked flying, then 击飞_落 804, 击飞_弹 814, 击飞_倒 822, 击飞_起 834,
//                               起身 842-856 (ends in standing)
//   857    胜利      857-897    end pose
//   898    胜利2     898-925    end pose
//   926    跳招      926-943    air skill, tkatm
void labels(Timeline& b) {
  b.label(1, "站立").label(2, "走").label(25, "跑").label(50, "被打").label(80, "跳");
  b.label(97, "砍1").label(114, "砍2").label(137, "砍3").label(166, "砍4");
  b.label(191, "砍技1").label(225, "砍技12").label(247, "砍技2");
  b.label(318, "招1").label(367, "招2").label(411, "招3").label(460, "必杀");
  b.label(556, "超必杀").label(581, "超必杀打").label(691, "狗屁").label(764, "上必杀");
  b.label(784, "击飞").label(804, "击飞_落").label(814, "击飞_弹").label(822, "击飞_倒").label(834, "击飞_起");
  b.label(842, "起身").label(857, "胜利").label(898, "胜利2").label(926, "跳招");
}

// The super's branch: the connected ending when the grab has hit, else the missed ending. The body goes
// to one of the two in every case, so the super never plays on past this frame by itself.
display::Script superBranch() {
  return [](Clip& body) {
    bool grabbed = routines::fighterCtrler(body).justHit("dazhao");
    routines::mcCtrler(body).gotoAndPlay(grabbed ? "超必杀打" : "狗屁");
  };
}

// Frame scripts, span by span.
void scripts(Timeline& b) {
  // Walk and dash, as in the standard layout.
  b.at(14, fx::walk()).at(22, fx::walk()).at(24, mc::loop("走"));
  b.at(35, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(255, 0, 0), fx::dash())
      .at(44, mc::dashStop())
      .at(49, mc::idle());
  b.at(79, mc::idle());

  // Jump.
  b.at(85, mc::setAirMove(true)).at(92, mc::setSkillAIR("跳招")).at(96, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍3 -> 砍4.
  b.at(101, fx::endShadow())
      .at(107, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(113, mc::idle());
  b.at(119, routines::empty())
      .at(127, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2())
      .at(128, mc::stopMove())
      .at(136, mc::idle());
  b.at(151, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(158, mc::endAct())
      .at(165, mc::idle());
  b.at(169, mc::movePercent(1, 0))
      .at(177, mc::setBishaUP(), mc::setZhao3(), mc::setDash(), mc::stopMove())
      .at(185, mc::endAct())
      .at(190, mc::idle());

  // The rush: when kj10atm touches the opponent the body goes to "砍技12"; a miss idles on 224.
  b.at(195, mc::addQi(10))
      .at(201, mc::movePercent(1.5, 0))
      .at(207, mc::setHitTarget("kj10atm", "砍技12"), fx::shadow(255, 0, 0), fx::dash())
      .at(224, mc::idle());
  // The follow-up puts the fighter on the opponent at once. fenshen (243) and fenshen2 (248) are no
  // children of this body: the engine ignores those calls and the spans play on.
  b.at(225, fc::moveToTarget(0, 0, true), fx::endShadow())
      .at(229, mc::movePercent(0.5, 0))
      .at(238, mc::dampingPercent(0.1, 0))
      .at(243, mc::addAttacker("fenshen"))
      .at(246, mc::idle());
  b.at(248, mc::addAttacker("fenshen2"))
      .at(276, mc::addQi(10))
      .at(280, mc::movePercent(1, 0))
      .at(286, mc::dampingPercent(0.05, 0))
      .at(303, mc::setBishaUP(), mc::setZhao3(), mc::setDash())
      .at(311, mc::endAct())
      .at(317, mc::idle());

  // The two shots. zh1atm is no child of this body, so only the second shot shows.
  b.at(329, mc::addQi(5))
      .at(335, mc::fire("zh1atm", {.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3}))
      .at(338, mc::setZhao2(), mc::setBisha())
      .at(347, mc::endAct())
      .at(356, mc::setAttack("砍1"))
      .at(366, mc::idle());
  b.at(380, mc::addQi(10))
      .at(381, mc::fire("zh2atm", {.x = {.start = 20, .hit = 5}, .y = 0, .hold = 2, .hits = 5, .hp = 200}))
      .at(404, mc::endAct())
      .at(410, mc::idle());

  // Qi move.
  b.at(439, mc::addQi(10)).at(459, mc::idle());

  // Special with the cut-in.
  b.at(469, fx::bisha(false, "Tobrask2")).at(474, fx::endBisha()).at(555, mc::idle());

  // Super and its two endings.
  b.at(557, fx::bisha(true, "Tobrask2"), mc::dampingPercent(0.2, 0)).at(564, fx::endBisha()).at(580, superBranch());
  b.at(684, routines::empty()).at(688, fx::shine(), fx::shine(303095)).at(690, mc::idle());
  b.at(758, mc::movePercent(0.5, 0)).at(763, mc::idle());

  // Unscripted spans, end poses, the last span.
  b.at(783, mc::idle()).at(856, mc::idle());
  b.at(897, mc::stop()).at(925, mc::stop());
  b.at(943, mc::idle());
}

// The projectile that the second shot fires: it flies out of the map (or is spent by its hits) well
// before its last frame; its hit area carries the move zh2.
display::Factory projectile() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    auto t = std::make_shared<Timeline>(40);
    t->place("zh2atm", 1, 40, routines::box({-30, -30, 60, 60}));
    return t;
  }();
  return routines::clipOf(timeline, std::string(kMovieName) + "::zh2atm");
}

// Children: the hurt box and AImain on every frame, hit areas on the active frames of their moves. The
// projectile zh2atm stands in the body only on the frame that fires it, so that it never strikes as a
// hit area of the body itself.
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
      {"k1atm", 102, 106},  {"k3atm", 142, 148},  {"k4atm", 171, 176},     {"kj10atm", 207, 222},
      {"olatm", 230, 237},  {"ol1atm", 240, 245}, {"kj2atm", 282, 290},    {"kj21atm", 292, 300},
      {"twatm", 333, 338},  {"tw2atm", 340, 345}, {"sh1atm", 420, 424},    {"sh12atm", 428, 434},
      {"bs1atm", 476, 500}, {"bs2atm", 530, 540}, {"dazhaoatm", 566, 576}, {"tkatm", 930, 938},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  b.place("zh2atm", 381, 381, projectile(), {.x = 40, .y = -80});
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

}  // namespace q2

FC_MOVIE(api::MovieKind::Fighter, q2::kMovieName, q2::createRoot)
