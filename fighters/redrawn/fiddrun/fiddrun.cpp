// The fighter Fiddrun: the template root with one form (root frame 2, no portraits, 1200 hit points), a
// body of its own under the template's class name (a five-step chain, a heal stance that counters, two
// rushes, a thrown hamster that bites and drains the opponent, a volley of four feathers) and its 24-move
// table. The body opens few cancel windows: the chain's attack windows and the U-moves' windows into 招1
// and the hamster throw; no special, skill or dash windows.
#include "routines/kit/movie_kit.hpp"

namespace fiddrun {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;

// The moves, in definition order; none of them is a row of the standard move core.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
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

// The standard set-up without its portraits, and the fighter's own hit points after defenseType.
FormSetup form() {
  FormSetup s = standardSetup(moves(), {.speed = 12, .jumpPower = 20, .heavy = 3});
  s.faces.clear();
  s.hp = 1200;
  return s;
}

// ---- attacker clips ------------------------------------------------------------------------------------

// Every clip the body adds runs as an attacker clip without gravity.
display::Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }

display::Script removeSelf() {
  return onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); });
}

// The owner's FighterCtrler, reached from an attacker clip's controller.
api::FighterCtrler& ownerFighter(api::AttackerCtrler& a) {
  std::shared_ptr<api::FighterCtrler> fc = a.owner_fighter_ctrler();
  return display::require(fc, "owner_fighter_ctrler");
}

// 特效1气_5 ("气", "气1" to "气4"): an effect without hit area that removes itself on frame 15.
Maker qiEffect() {
  return attacker(Reel(20).span(1, 20, "", "the effect, which removes itself", {at(15, removeSelf())}))
      .asClass("特效1气_5");
}

// 特效7气_10 ("u技"): the probe u watches for the opponent from frame 2. A touch sends the clip to "切" on
// frame 12, where it stands on the opponent and its hits u1 and u2 play out; a clip that reaches frame 11
// has touched nothing and removes itself there.
Maker slashClip() {
  // Around the clip's own origin, which stands on the opponent's feet once the clip has jumped on it.
  const display::Rect onTarget{-40, -120, 80, 100};
  return attacker(Reel(30)
                      .span(1, 11, "", "the probe, watching for the opponent",
                            {
                                at(2, onAttacker([](api::AttackerCtrler& a) { a.setHitTarget("u", "切"); })),
                                at(11, removeSelf()),
                                area("u", 1, 11),
                            })
                      .span(12, 30, "切", "the slash on the opponent",
                            {
                                at(12, onAttacker([](api::AttackerCtrler& a) { a.moveToTarget(0, 0); })),
                                area("u1", 14, 16, onTarget),
                                area("u2", 22, 24, onTarget),
                            }))
      .asClass("特效7气_10");
}

// 特效9风_13 ("风气"): a gust that carries the hit 下u forward, across the map's sides, and plays out.
Maker gustClip() {
  return attacker(Reel(40).span(1, 40, "", "the gust and its hit",
                                {
                                    at(1, onAttacker([](api::AttackerCtrler& a) {
                                         a.move(10, 0);
                                         a.setCrossMap(true);
                                       })),
                                    area("下u", 1, 40, {0, -100, 60, 80}),
                                }))
      .asClass("特效9风_13");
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

const Cooldown& hamsterBan() {
  static const Cooldown row{
      .handler = "zhao3Ban",
      .slots = {Slot::zhao3},
      .banStart = 1,
      .banEnd = {},
      .restore = {{.frame = 15, .reopen = {{Slot::zhao3}}, .rule = RestoreRule::always},
                  {.frame = 16, .reopen = {{Slot::zhao3}}, .rule = RestoreRule::ifStanding}},
      .removeSelfAt = {16, 235},
      .before = hitWatch,
      .frames = kHamsterFrames,
  };
  return row;
}

// One run of the bite drain: the opponent loses 0.7 hit points, without a hurt reaction, and the hamster
// rides on it.
void biteDrain(Clip& hamster) {
  api::AttackerCtrler& a = attackerCtrler(hamster);
  std::shared_ptr<api::Fighter> target = ownerFighter(a).getTargetSP();
  api::Fighter& t = display::require(target, "getTargetSP");
  t.setHp(t.hp() - 0.7);
  a.moveToTarget(0, 0);
}

Maker hamsterClip() {
  // The ban runs from frame 1 to the bite's end: one span, the bite's label a part of it.
  return attacker(Reel(kHamsterFrames)
                      .span(1, kHamsterFrames, "", "the flight, the ban and the bite",
                            {
                                at(2, onAttacker([](api::AttackerCtrler& a) { a.move(20, 0.1); })),
                                // The end of a miss stops the flight before the row's removeSelf() and its
                                // restore.
                                at(16, onAttacker([](api::AttackerCtrler& a) { a.move(0, 0); })),
                                cooldown(hamsterBan()),
                                label(18, kBiteLabel),
                                at(18,
                                   [](Clip& c) {
                                     Clip* hamster = &c;  // the handler lives on the clip and ends with it
                                     c.addFrameHandler("biteDrain", [hamster] { biteDrain(*hamster); });
                                   }),
                                area(kBiteHit, 1, kHamsterFrames, {-20, -20, 40, 40}),
                            }))
      .asClass("仓鼠_gif_14");
}

// A qi effect 特效1气_5 added on `frame` and shown at the chest.
Part qi(const char* name, int frame) {
  return group({at(frame, add(name)), clip(name, frame, frame, qiEffect(), {.x = 0, .y = -80})});
}

// The feather volley on one frame, in firing order: each fired with hold 2, one hit and 100 durability, a
// projectile whose own hit area carries the move of its name.
Part featherVolley(int frame) {
  struct Feather {
    const char* name;
    api::Ramp x;
    api::NumberOrRamp y;
  };
  const Feather feathers[] = {
      {"羽毛2", {.start = 20}, 0},
      {"羽毛4", {.start = 18}, api::Ramp{.start = 3}},
      {"羽毛1", {.start = 18}, api::Ramp{.start = -0.5}},
      {"羽毛3", {.start = 14}, api::Ramp{.start = 1}},
  };
  std::vector<display::Script> fires;
  for (const Feather& f : feathers)
    fires.push_back(mc::fire(f.name, {.x = f.x, .y = f.y, .hold = 2, .hits = 1, .hp = 100}));
  std::vector<Part> parts{at(frame, std::move(fires))};
  for (const Feather& f : feathers)
    parts.push_back(
        clip(f.name, frame, frame, carrier(60, {{f.name, 1, 60}}, {-20, -10, 40, 20}), {.x = 50, .y = -90}));
  return group(std::move(parts));
}

// ---- body ----------------------------------------------------------------------------------------------

// The body, one span per row of its frame table. The code names "走", "砍2" to "砍5", "砍技12", "扔仓鼠",
// "赢" and "输"; the engine plays "站立", the slot defaults, its own labels for the dash, the jump and the
// air attack, and the hurt labels. Each attacker clip and feather stands on the body on the frame that
// starts it only, so that none of them strikes as a part of the body itself.
Body body() {
  return Body("Tobrask全动作_1", 1222)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 53, "走", "walk cycle, with the qi effects of frames 30 to 48",
            {qi("气", 30), qi("气2", 36), qi("气3", 42), qi("气4", 48), at(53, mc::loop("走"))})
      .span(54, 66, "跑", "dash (the dash slot's default)",
            {at(54, mc::dash(2), fx::dash()), at(65, mc::dashStop()), at(66, mc::idle())})
      .span(67, 97, "被打", "plain hurt reaction", {at(97, mc::idle())})
      .span(98, 108, "砍1", "chain step 1, the attack slot's move",
            {
                at(101, mc::move(3, 0)),
                at(103, mc::stopMove()),
                at(104, mc::setAttack("砍2")),
                at(108, mc::idle()),
                area("普攻1", 102, 103),
            })
      .span(109, 121, "砍2", "chain step 2",
            {
                at(112, mc::move(3, 0)),
                at(114, mc::stopMove()),
                at(116, mc::setAttack("砍3")),
                at(121, mc::idle()),
                area("普攻2", 113, 115),
            })
      .span(122, 133, "砍3", "chain step 3",
            {
                at(122, mc::move(3, 0)),
                at(127, mc::move(3, 0)),
                at(129, mc::stopMove()),
                at(131, mc::setAttack("砍4")),
                at(133, mc::idle()),
                area("普攻3", 127, 129),
            })
      .span(134, 146, "砍4", "chain step 4, its motion kept to the end of the step",
            {at(137, mc::move(3, 0)), at(141, mc::setAttack("砍5")), at(146, mc::idle()), area("普攻4", 138, 140)})
      .span(147, 167, "砍5", "chain step 5, with a trail",
            {
                at(147, fx::shadow(25, 25, 25)),
                at(152, mc::move(6, 0)),
                at(156, mc::stopMove()),
                at(164, fx::endShadow()),
                at(167, mc::idle()),
                area("普攻5", 153, 157),
            })
      .span(168, 275, "砍技1", "heal stance (down+J): 0.5 hit points a frame to 266, the counter armed from 169",
            {each(168, 266, fc::addHp(0.5)), at(169, mc::setHurtAction("砍技12")), at(275, mc::idle())})
      .span(276, 291, "砍技12", "counter strike, behind the opponent",
            {at(276, mc::addQi(20)), at(281, fc::moveToTarget(40, 0, true)), at(291, mc::idle()), area("踢", 283, 287)})
      .span(292, 301, "砍技2", "rising rush (up+J)",
            {
                at(292, fx::shadow(25, 25, 25), mc::isApplyG(false), mc::addQi(20)),
                at(295, mc::move(10, -20)),
                at(300, mc::stopMove(), fx::endShadow()),
                at(301, mc::idle()),
                area("上j1", 295, 297),
                area("上j2", 298, 300),
            })
      .span(302, 319, "跳砍", "diving rush (the air attack)",
            {
                at(302, mc::isApplyG(false)),
                at(307, mc::move(20, 25)),
                at(310, fx::endShadow()),
                at(319, mc::idle()),
                area("风", 308, 314),
            })
      .span(320, 379, "招1", "U: a short dash with the qi effects and u技",
            {
                at(320, mc::addQi(20)),
                qi("气2", 322),
                qi("气1", 322),
                at(322, add("u技"), mc::dash(1.4)),
                at(330, mc::dashStop()),
                at(379, mc::idle()),
                clip("u技", 322, 322, slashClip(), {.x = 40, .y = 0}),
            })
      .span(380, 407, "招2", "down+U: grab and hold, then the gust 风气; windows to 招1 and the throw",
            {
                at(380, mc::addQi(10)),
                at(388, add("风气")),
                at(393, mc::setZhao1()),
                at(399, mc::setZhao3("扔仓鼠")),
                at(407, mc::idle()),
                area("下u1", 382, 384),
                area("下u2", 385, 387),
                clip("风气", 388, 388, gustClip(), {.x = 40, .y = 0}),
            })
      .span(408, 444, "扔仓鼠", "the hamster throw",
            {
                at(408, mc::addQi(10)),
                at(441, add("仓鼠")),
                at(444, mc::idle()),
                clip("仓鼠", 441, 441, hamsterClip(), {.x = 40, .y = -60}),
            })
      .span(445, 459, "招3", "grab, then a window to the throw",
            {at(445, mc::addQi(10)), at(456, mc::setZhao3("扔仓鼠")), at(459, mc::idle()), area("抓", 448, 451)})
      .span(460, 540, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(480, "击飞_落"),
                label(490, "击飞_弹"),
                label(498, "击飞_倒"),
                label(515, "击飞_起"),
                label(525, "起身"),
                at(540, mc::idle()),
            })
      .span(541, 689, "必杀", "special passage onto the opponent, the presentation without a portrait",
            {
                at(541, fx::bisha(false)),
                at(556, fx::endBisha(), fc::moveToTarget(0, 0, true)),
                at(689, mc::idle()),
                area("i", 558, 566),
                area("i2", 640, 648),
            })
      .span(690, 981, "超必杀", "super", {at(981, mc::idle()), area("波纹", 720, 730), area("波纹2", 940, 950)})
      .span(982, 1049, "跳", "jump, the landing pose from 落地", {label(1036, "落地"), at(1049, mc::idle())})
      .span(1050, 1129, "防御", "guard", {at(1129, mc::idle())})
      .span(1130, 1168, "赢", "win pose, looped", {at(1168, mc::loop("赢"))})
      .span(1169, 1199, "输", "defeat pose, looped", {at(1199, mc::loop("输"))})
      .span(1200, 1222, "上必杀", "feather volley: four projectiles on one frame",
            {at(1200, fx::bisha(false)), at(1210, fx::endBisha()), featherVolley(1211), at(1222, mc::idle())});
}

}  // namespace

// One form on root frame 2: the table, no portraits, the one cry, the settings and 1200 hit points.
Movie movie() { return Movie("Fiddrun").sound("snd_hurt1", 20).form(2, form(), body()); }

}  // namespace fiddrun

FC_FIGHTER(fiddrun::movie)
