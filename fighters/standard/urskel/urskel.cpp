// The fighter Urskel: the template root with one form (root frame 2), the body Tobrask全动作_1 with the
// standard opening eleven frames later behind a standing span that can switch to the mask stance, spans
// that start strike clips ahead of the fighter and dismiss live ones, a counter that teleports behind the
// opponent, two presentations and a closing doZarvu(); five self-removing strike clips, the mask stance
// clip 面具_56 and a 39-move table on the standard core.
#include "engine_api/movie.hpp"
#include "engine_api/names.hpp"
#include "platform/media/media.hpp"
#include "routines/cooldown.hpp"
#include "routines/form_switch.hpp"
#include "routines/routines.hpp"

namespace urskel {

namespace {

using api::Slot;
using display::Clip;
using display::Timeline;
using display::Value;
using routines::moveDef;
namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

constexpr const char* kMovieName = "Urskel";
constexpr const char* kBodyClass = "Tobrask全动作_1";
constexpr int kBodyFrames = 2209;

// The root flag that the mask stance clip raises while it runs and the standing span reads.
constexpr const char* kZhanli = "zhanli";
// The label that the body plays on a live strike clip to dismiss it.
constexpr const char* kDismissLabel = "B";

const media::Library& library() {
  static const media::Library lib = media::Library(kMovieName)
                                        .picture("bsface1", {0, 0, 400, 240})
                                        .picture("bsface2", {0, 0, 400, 240})
                                        .picture("bsface3", {0, 0, 400, 240})
                                        .picture("bsface4", {0, 0, 400, 240})
                                        .sound("snd_hurt1", 20);
  return lib;
}

// The moves, in definition order: 27 rows of the standard core, k3 (the core's with hitx 3) and eleven of
// the fighter's own.
const routines::MoveTable& moves() {
  static const routines::MoveTable table = routines::MoveList()
                                               .core({"tk", "tz", "k1"})
                                               .own("血", moveDef(1, 2, 5, 0, 9999, 0, false))
                                               .own("kong", moveDef(0, 10, 0, 0, 9999, 0, true))
                                               .own("穿胸", moveDef(500, 2, 0, 0, 90000, 0, false))
                                               .own("下劈", moveDef(800, 3, 0, 0, 900, 1, false))
                                               .core({"k2"})
                                               .own("k3", moveDef(40, 2, 3, 0, 600, 0, false))
                                               .own("tui", moveDef(20, 2, 3, 0, 600, 0, false))
                                               .own("k", moveDef(20, 3, 2, 0, 600, 0, false))
                                               .own("倒", moveDef(70, 3, 5, 0, 500, 1, false))
                                               .own("冲", moveDef(60, 3, 300, 0, 500, 1, false))
                                               .own("飞", moveDef(100, 3, 5, -7, 500, 1, false))
                                               .core({"kj1"})
                                               .own("连打", moveDef(30, 2, 2, 0, 300, 0, false))
                                               .core({"kj2", "kj22", "kj23", "kj24", "kj25"})
                                               .own("zh1", moveDef(20, 1, 3, 0, 300, 0, false))
                                               .core({"zh2", "zh3", "zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1",
                                                      "bs3", "bs", "sbs", "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

routines::FormSetup form() {
  routines::FormSetup s;
  s.moves = moves();
  s.faces = routines::standardFaces();  // registered; both presentations of the body pass no face
  routines::oneSound(s, "snd_hurt1");
  s.speed = 8;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  routines::requireSymbols(s, library());
  return s;
}

// ---- Attacker clips ----------------------------------------------------------------------------------

// Is the root's zhanli exactly true (a flag never written reads as undefined, which is not).
bool masked(const Clip& body) { return routines::holder(body).get(kZhanli).isTrue(); }

// Writes zhanli on the owner's root clip, reached through the attacker controller's owner.
display::Script setZhanli(bool on) {
  return [on](Clip& clip) {
    std::shared_ptr<api::FighterCtrler> owner = routines::attackerCtrler(clip).owner_fighter_ctrler();
    std::shared_ptr<Clip> root = display::require(owner, "owner_fighter_ctrler").self();
    display::require(root, "self").set(kZhanli, Value(on));
  };
}

// The mask stance 面具_56: 199 runs of its handler (frames 2 to 200) each make every hit on the owner play
// "躲" and keep the up-special closed; the root flag zhanli is up from frame 1 to frame 198, and the slot
// is not reopened.
const routines::Cooldown& maskStance() {
  static const routines::Cooldown row{
      .handler = "maskBan",
      .slots = {Slot::bishaUP},
      .banStart = 1,
      .banEnd = {200},
      .before =
          [](Clip&, api::AttackerCtrler& a) {
            display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").setHurtAction("躲");
          },
  };
  return row;
}

display::Factory maskStanceClip() {
  static const std::shared_ptr<const Timeline> timeline = [] {
    std::shared_ptr<Timeline> t = routines::cooldownTimeline(maskStance());
    t->at(1, setZhanli(true)).at(198, setZhanli(false)).at(200, setZhanli(false));
    return t;
  }();
  return routines::attackerClipOf(timeline, "面具_56");
}

// A strike clip: frame 1 empty, its hit areas, removeSelf() on its last frame and, for those the body
// dismisses, the label "B" on the frames that lead out.
struct Strike {
  const char* name;  // the body's instance name, under which the body starts and dismisses it
  int startAt;       // the body frame that starts it
  const char* className;
  int removeSelfAt;
  int dismissAt;  // frame of "B"; 0: none
  struct Area {
    const char* name;
    int from, to;
  };
  std::vector<Area> areas;
};

display::Factory strikeClip(const Strike& s) {
  auto t = std::make_shared<Timeline>(s.removeSelfAt);
  t->at(1, routines::empty());
  t->at(s.removeSelfAt, [](Clip& c) { routines::attackerCtrler(c).removeSelf(); });
  if (s.dismissAt > 0) t->label(s.dismissAt, kDismissLabel);
  for (const Strike::Area& a : s.areas) t->place(a.name, a.from, a.to, routines::box(routines::kHitAreaBox));
  return routines::attackerClipOf(t, s.className);
}

// The five strike clips:
//   k4   _4_39          the rush (冲)
//   da   lianda_gif_32  four 连打 hits and a knock-down (倒)
//   sp   二段_46        the launcher of the follow-up (飞)
//   下捶 捶地_17        the ground hammer (飞)
//   连击 连击_21        k, tui, then 飞
const std::vector<Strike>& strikes() {
  static const std::vector<Strike> list = {
      {"k4", 207, "_4_39", 46, 0, {{"冲", 6, 12}}},
      {"da",
       416,
       "lianda_gif_32",
       67,
       58,
       {{"连打", 6, 9}, {"连打", 14, 17}, {"连打", 22, 25}, {"连打", 30, 33}, {"倒", 42, 48}}},
      {"sp", 521, "二段_46", 41, 30, {{"飞", 6, 12}}},
      {"下捶", 239, "捶地_17", 40, 30, {{"飞", 8, 14}}},
      {"连击", 303, "连击_21", 85, 70, {{"k", 6, 10}, {"tui", 20, 24}, {"飞", 40, 46}}},
  };
  return list;
}

// ---- Body --------------------------------------------------------------------------------------------

// Starts a child as an attacker clip 25 ahead of the fighter, without gravity.
display::Script start(const char* child) {
  const api::AddAttackerOpts ahead{.x = api::Axis{.moveToTarget = false, .offset = 25},
                                   .y = api::Axis{.moveToTarget = false, .offset = 0},
                                   .applyG = false};
  return mc::addAttacker(child, ahead);
}

// Dismisses the live attacker of that name: it plays its label "B". With none alive the run stops here,
// which costs only this statement: every dismissal is the last statement of its frame.
display::Script dismiss(const char* child) {
  return [name = std::string(child)](Clip& body) {
    std::shared_ptr<api::AttackerCtrler> a = routines::mcCtrler(body).getAttacker(name);
    display::require(a, "getAttacker").gotoAndPlay(api::FrameRef(kDismissLabel));
  };
}

// Body labels. The code names "走", "跳招", "砍2", "砍3", "砍4", "mzm", "二段" and "chi"; the mask stance
// makes hits play "躲"; the engine plays "站立", the slot defaults, "跑", "跳", the hurt labels and "变身";
// the other spans carry names of their own so that every frame reads the label of its own move.
//
//   frame  label     span        what plays there
//   1      站立      1-20        standing; goes to "mzm" while zhanli is true
//   21     走        21-35       walk cycle
//   36     跑        36-60       dash: a one-shot step forward
//   61     躲        61-90       the dodge that a hit during the mask stance plays
//   91     跳        91-107      jump
//   108    跳招      108-137     air skill, tkatm, starts tk
//   138    砍1       138-151     chain step 1, k1atm
//   152    砍2       152-174     chain step 2
//   175    砍3       175-203     chain step 3, k3atm
//   204    砍4       204-228     chain step 4, starts k4
//   229    砍技1     229-285     skill 1: dismisses da and 连击, starts 下捶
//   286    砍技2     286-358     skill 2: 倒, dismisses da, starts 连击
//   359    招1       359-444     dismisses 连击, 下捶, da and sp, starts da
//   445    招12      445-504     sh1atm, sh12atm; dismisses da and 连击, starts hw
//   505    抓1       505-520     the 血 strike; on its hit "二段"
//   521    二段      521-534     follow-up: starts sp
//   535    招2       535-555     qi move
//   556    招3       556-619     qi move
//   620    必杀      620-662     counter stance (hurt action "chi")
//   663    chi       663-975     the counter's answer behind the opponent: kong, 穿胸
//   976    上必杀    976-1027    starts the mask stance 上必 twice, with a presentation
//   1028   后撤      1028-1039   step back
//   1040   超必杀    1040-1459   super: presentation, behind the opponent, starts 下劈1
//   1460   招21      1460-1531   short advance
//   1532   mzm       1532-1551   the masked standing pose; its idle re-enters standing
//   1552   被打      1552-1581   plain hurt reaction, then 击飞 1582, 击飞_落 1602, 击飞_弹 1612,
//                                击飞_倒 1620, 击飞_起 1632, 起身 1640-1964
//   1965   胜利      1965-2028   end pose
//   2029   胜利2     2029-2056   end pose
//   2057   变身      2057-2209   the transformation passage: doZarvu() with no further form frame
void labels(Timeline& b) {
  b.label(1, "站立").label(21, "走").label(36, "跑").label(61, "躲").label(91, "跳").label(108, "跳招");
  b.label(138, "砍1").label(152, "砍2").label(175, "砍3").label(204, "砍4");
  b.label(229, "砍技1").label(286, "砍技2").label(359, "招1").label(445, "招12").label(505, "抓1").label(521, "二段");
  b.label(535, "招2").label(556, "招3").label(620, "必杀").label(663, "chi").label(976, "上必杀").label(1028, "后撤");
  b.label(1040, "超必杀").label(1460, "招21").label(1532, "mzm");
  b.label(1552, "被打").label(1582, "击飞").label(1602, "击飞_落").label(1612, "击飞_弹").label(1620, "击飞_倒");
  b.label(1632, "击飞_起").label(1640, "起身").label(1965, "胜利").label(2029, "胜利2");
}

void scripts(Timeline& b) {
  // Standing: while the mask stance runs, the standing span plays the masked pose instead.
  b.at(1, [](Clip& body) {
    if (masked(body)) routines::mcCtrler(body).gotoAndPlay(api::FrameRef("mzm"));
  });
  b.at(20, [](Clip& body) {
    if (masked(body))
      routines::mcCtrler(body).gotoAndPlay(api::FrameRef("mzm"));
    else
      routines::mcCtrler(body).idle();
  });

  // Walk, dash, the unscripted dodge.
  b.at(25, fx::walk()).at(33, fx::walk()).at(35, mc::loop("走"));
  b.at(53, fc::moveOnce(100, 0)).at(60, mc::idle());
  b.at(90, mc::idle());

  // Jump and air skill.
  b.at(96, mc::setAirMove(false), fx::shadow(255, 0, 0))
      .at(98, mc::movePercent(1.5, 1))
      .at(103, mc::setSkillAIR("跳招"), mc::endAct())
      .at(107, mc::idle());
  b.at(112, mc::isApplyG(false), start("tk")).at(137, mc::idle());

  // The attack chain: 砍1 -> 砍2 -> 砍3 -> 砍4.
  b.at(141, mc::movePercent(0.25, 0))
      .at(145, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove())
      .at(151, mc::idle());
  b.at(157, routines::empty())
      .at(159, mc::movePercent(0.5, 0))
      .at(165, mc::setAttack("砍3"), mc::setZhao1(), mc::setBisha(), mc::setSkill2())
      .at(166, mc::stopMove())
      .at(174, mc::idle());
  b.at(180, mc::movePercent(1.3, 0), mc::dampingPercent(0.1, 0))
      .at(189, mc::setBishaSUPER(), mc::setSkill1(), mc::setZhao2(), mc::setAttack("砍4"))
      .at(196, mc::endAct())
      .at(203, mc::idle());
  b.at(207, start("k4")).at(228, mc::idle());

  // Skills and specials that start strike clips and dismiss live ones, one dismissal per frame.
  b.at(232, dismiss("da")).at(233, mc::addQi(10)).at(234, dismiss("连击")).at(239, start("下捶")).at(285, mc::idle());
  b.at(301, dismiss("da")).at(303, start("连击")).at(358, mc::idle());
  b.at(412, dismiss("连击"))
      .at(413, dismiss("下捶"))
      .at(414, dismiss("da"))
      .at(415, mc::addQi(5), dismiss("sp"))
      .at(416, start("da"))
      .at(444, mc::idle());
  b.at(445, dismiss("da")).at(446, dismiss("连击")).at(447, mc::addQi(10), start("hw")).at(504, mc::idle());

  // The 血 strike and its follow-up.
  b.at(509, mc::justHitToPlay("血", "二段", false, true)).at(520, mc::idle());
  b.at(521, start("sp")).at(534, mc::idle());

  // Qi moves.
  b.at(536, mc::addQi(10)).at(555, mc::idle());
  b.at(566, mc::addQi(20)).at(619, mc::idle());

  // Counter stance and its answer behind the opponent.
  b.at(627, mc::setHurtAction("chi"), mc::move(4, 0), fx::shadow(161, 16, 11)).at(662, mc::idle());
  b.at(663, mc::stopMove(), fx::endShadow()).at(674, fc::moveToTarget(-25, 0, true)).at(975, mc::idle());

  // Up-special: the mask stance, started twice, with a presentation without a face.
  const api::AddAttackerOpts noGravity{.applyG = false};
  b.at(976, mc::addAttacker("上必", noGravity))
      .at(977, fx::bisha(true), mc::addAttacker("上必", noGravity))
      .at(1026, fx::endBisha())
      .at(1027, mc::idle());
  b.at(1028, fc::moveOnce(-120, 0)).at(1039, mc::idle());

  // Super.
  b.at(1041, fx::bisha(true))
      .at(1269, fx::endBisha())
      .at(1287, fc::moveToTarget(-50, 0, true))
      .at(1288, mc::move(2, 0))
      .at(1326, mc::stopMove(), fc::setDirectToTarget())
      .at(1327, start("下劈1"))
      .at(1459, mc::idle());

  // Short advance, the masked pose and the hurt spans, end poses.
  b.at(1526, mc::movePercent(0.5, 0)).at(1531, mc::idle());
  b.at(1551, mc::idle()).at(1964, mc::idle());
  b.at(2028, mc::stop()).at(2056, mc::stop());

  // The closing switch: doZarvu() with no presentation before it. The root has no further form frame, so
  // the body plays on past its last frame into the standing span, whose frame 20 idles.
  routines::addTransformationPassage(b, {.first = 2057, .switchAt = 2209});
}

// Children: the hurt box and AImain on every frame, the hit areas on the active frames of their moves,
// and each child that the body starts as an attacker clip on the frames that start it.
void children(Timeline& b) {
  using routines::box;
  b.place("bdmn", 1, kBodyFrames, box(routines::kHurtBox));
  b.place("AImain", 1, kBodyFrames, box({}));

  struct Area {
    const char* name;
    int from, to;
  };
  static constexpr Area areas[] = {
      {"tkatm", 114, 120},   {"k1atm", 142, 145}, {"k3atm", 182, 188}, {"倒", 296, 300},   {"sh1atm", 450, 453},
      {"sh12atm", 460, 466}, {"血", 506, 508},    {"kong", 676, 680},  {"穿胸", 720, 726},
  };
  for (const Area& a : areas) b.place(a.name, a.from, a.to, box(routines::kHitAreaBox));

  for (const Strike& s : strikes()) b.place(s.name, s.startAt, s.startAt, strikeClip(s));
  b.place("上必", 976, 977, maskStanceClip());

  // Plain clips without scripts: the air skill's trail, the flame of 招12 and the super's falling cleave.
  b.place("tk", 112, 112, routines::plainClip(20, std::string(kMovieName) + "::tk"));
  b.place("hw", 447, 447, routines::plainClip(40, std::string(kMovieName) + "::hw"));
  static const std::shared_ptr<const Timeline> cleave = [] {
    auto t = std::make_shared<Timeline>(60);
    t->place("下劈", 20, 26, box(routines::kHitAreaBox));
    return t;
  }();
  b.place("下劈1", 1327, 1327, routines::clipOf(cleave, std::string(kMovieName) + "::下劈1"));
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

}  // namespace urskel

FC_MOVIE(api::MovieKind::Fighter, urskel::kMovieName, urskel::createRoot)
