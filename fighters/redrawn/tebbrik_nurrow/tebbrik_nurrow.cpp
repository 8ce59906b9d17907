// The Tebbrik_Nurrow fighter: two forms on the template root, both bodies drawn and scripted anew.
//
//   root frame 2  form 1  30 moves (19 standard core rows)  speed 5, jumpPower 12, heavy 3   body Tobrask全动作_1
//   root frame 3  form 2  20 moves of its own               speed 16, jumpPower 15, heavy 4,  body
//   TobraskOskrel全动作_12
//                                                          hp 2000, energy 1000
//
// Neither form registers a hurt, hurt-fly or die sound. Both register the same two faces, crossed: "必杀1"
// shows bsface2 and "必杀2" shows bsface1.
//
// Form 1 is a ranged fighter: most of its moves add qi on their first frame and fire a projectile ("马",
// "牙弹", "铁球") or start the clip "i" at the opponent. Its last passage is the transformation: it starts
// the form-change presentation with face "必杀2", ends it itself 31 frames later, pulls the opponent to a
// hold point "必杀" that the body does not have (so nothing moves), and 432 frames after the start switches
// to root frame 3. Form 2 is faster, sets its hit points and energy, carries a one-hit kill that pulls the
// opponent into the hit area "Sirvane冲击", and has no way back and no entrance passage: after the switch
// the engine stands the new body.
#include "routines/kit/movie_kit.hpp"
#include "routines/mechanics/form_sets.hpp"

namespace tebbrik_nurrow {

namespace {

using namespace routines;

// Both forms register the two faces, crossed.
const std::vector<Face> kFaces = {{"必杀1", "bsface2"}, {"必杀2", "bsface1"}};

// Boxes of the spawned clips' hit areas, in the clips' own coordinates.
constexpr display::Rect kShotBox{-20, -20, 40, 40};
constexpr display::Rect kAtTargetBox{-30, -100, 60, 100};

// Where the projectiles leave the body.
constexpr display::Place kMuzzle{.x = 40, .y = -80};

// A projectile of that many frames named after its move, whose hit area it carries on all its frames; it
// stands on the body on the frame that fires it only, so that it never strikes as a part of the body.
Part shot(const char* move, int frame, int frames) {
  return clip(move, frame, frame, carrier(frames, {{move, 1, frames}}, kShotBox), kMuzzle);
}

// Fires one such projectile on frame f: the script and the projectile.
Part fires(const char* move, int f, const api::FireOpts& opts, int frames = 60) {
  return group({at(f, mc::fire(move, opts)), shot(move, f, frames)});
}

// ---- form 1 --------------------------------------------------------------------------------------------

// Nineteen core rows unchanged; "kj25" is the core row with hurtTime 500 instead of 400; ten rows of its own.
const MoveRows& firstFormMoves() {
  static const MoveRows table = MoveList()
                                    .own("马", moveDef(60, 3, 8, 4, 400, 1, false))
                                    .own("抓", moveDef(80, 11, 1, 1, 400, 1, true))
                                    .own("砍1", moveDef(20, 3, 2, 0, 300, 0, false))
                                    .own("砍2", moveDef(30, 3, 3, 0, 600, 0, false))
                                    .own("牙弹", moveDef(100, 6, 5, 0, 600, 0, false))
                                    .own("铁球", moveDef(50, 3, 5, -7, 500, 1, false))
                                    .own("Bammo", moveDef(24, 1, 0, 1, 0, 0, true))
                                    .core({"kj2", "kj22", "kj23", "kj24"})
                                    .own("kj25", moveDef(40, 3, 4, -7, 500, 0, false))
                                    .own("i", moveDef(200, 3, -10, 3, 300, 1, false))
                                    .own("Bammo2", moveDef(20, 3, 10, 4, 300, 1, false))
                                    .own("下爪弹", moveDef(30, 1, 5, 0, 500, 1, false))
                                    .core({"zh32", "sh1", "sh12", "sh2", "sh21", "sh22", "bs1", "bs3", "bs", "sbs",
                                           "sbs2", "cbs1", "cbs2", "cbs3", "cbs"});
  return table;
}

// The records of the first body's projectiles.
api::FireOpts straightShot(double max) {
  return {.x = {.start = 15, .add = 3, .max = max}, .y = 0, .hold = 60, .hits = 1, .hp = 20};
}
const api::FireOpts kRisingShot{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = -2, .add = -0.5, .max = -8}, .hold = 5, .hits = 1};
const api::FireOpts kSinkingShot{
    .x = {.start = 5, .add = 1, .max = 15}, .y = api::Ramp{.start = 3, .add = 1, .max = 4}, .hold = 5, .hits = 1};
// One shot of the fan: only the vertical limit differs.
display::Script fanShot(double maxY) {
  return mc::fire(
      "牙弹",
      {.x = {.start = 4, .add = 1, .max = 7}, .y = api::Ramp{.start = 2, .add = 1, .max = maxY}, .hold = 5, .hits = 1});
}

// "i" goes to the opponent's x plus 10 along the facing.
const api::AddAttackerOpts kAtTargetX{.x = api::Axis{.moveToTarget = true, .offset = 10}, .applyG = false};

// The first body, one span per row of its frame table. The code names only "走" and "砍2" (and the chain's
// default "砍1"); the engine plays "站立", the slot defaults, "跳" for the jump slot, the hurt labels, and
// "变身" on the transformation input. The body has no dash span: the form has no dash. The other labels
// name their spans.
Body firstBody() {
  return Body("Tobrask全动作_1", 1229)
      .span(1, 1, "站立", "standing, held by the engine")
      .span(2, 61, "走", "walk cycle", {at(61, mc::loop("走"))})
      .span(62, 92, "跳", "jump that lets \"马\" go ahead",
            {at(64, mc::setAirMove(true)), fires("马", 71, straightShot(20)), at(92, mc::idle())})
      .span(93, 118, "被打", "plain hurt reaction", {at(118, mc::idle())})
      // The chain: 砍1 -> 砍2, the only window either body opens.
      .span(119, 127, "砍1", "chain step 1, 砍1",
            {at(124, mc::setAttack("砍2")), at(127, mc::idle()), area("砍1", 121, 124)})
      .span(128, 139, "砍2", "chain step 2, 砍2", {at(139, mc::idle()), area("砍2", 131, 135)})
      .span(140, 158, "砍技1", "grab that heals, 抓",
            {at(140, mc::addQi(10), fc::addHp(10)), at(158, mc::idle()), area("抓", 145, 150)})
      .span(159, 189, "砍技2", "\"牙弹\" straight ahead",
            {at(159, mc::addQi(10)), fires("牙弹", 161, straightShot(30)), at(189, mc::idle())})
      .span(190, 218, "招1", "\"铁球\" straight ahead",
            {at(190, mc::addQi(10)), fires("铁球", 198, straightShot(30)), at(218, mc::idle())})
      .span(219, 293, "招2", "\"牙弹\" rising",
            {at(219, mc::addQi(10)), fires("牙弹", 238, kRisingShot), at(293, mc::idle())})
      .span(294, 350, "招3", "\"牙弹\" sinking",
            {at(294, mc::addQi(10)), fires("牙弹", 306, kSinkingShot), at(350, mc::idle())})
      .span(351, 369, "防御", "guard", {at(369, mc::idle())})
      .span(370, 385, "跳砍", "air attack (the engine's attackAIR default), 下爪弹",
            {at(385, mc::idle()), area("下爪弹", 374, 380)})
      // The three specials, each with the face "必杀1".
      .span(386, 441, "必杀", "special: the clip \"i\" at the opponent",
            {
                at(386, fx::bisha(false, "必杀1")),
                at(403, mc::addAttacker("i", kAtTargetX), fx::endBisha()),
                at(441, mc::idle()),
                clip("i", 403, 403, carrier(38, {{"i", 5, 15}}, kAtTargetBox)),
            })
      .span(442, 505, "上必杀", "special: the fan of four \"牙弹\", vertical limits 6, 5, 4 and 3 in that order",
            {
                at(442, fx::bisha(false, "必杀1")),
                at(454, fx::endBisha(), fanShot(6), fanShot(5), fanShot(4), fanShot(3)),
                at(505, mc::idle()),
                shot("牙弹", 454, 60),
            })
      .span(506, 640, "超必杀", "special: Bammo three times, then Bammo2",
            {
                at(506, fx::bisha(false, "必杀1")),
                at(529, fx::endBisha()),
                at(640, mc::idle()),
                area("Bammo", 535, 540),
                area("Bammo", 550, 555),
                area("Bammo", 565, 570),
                area("Bammo2", 600, 610),
            })
      .span(641, 658, "击飞", "knocked flying, back to standing", {at(658, mc::idle())})
      .span(659, 671, "击飞_落", "falling, back to standing", {at(671, mc::idle())})
      .span(672, 701, "击飞_弹", "bouncing, back to standing", {at(701, mc::idle())})
      .span(702, 734, "击飞_倒", "lying, back to standing", {at(734, mc::idle())})
      .span(735, 766, "击飞_起", "rising, back to standing", {at(766, mc::idle())})
      .span(767, 796, "起身", "getting up, back to standing", {at(796, mc::idle())})
      // The body ends its own presentation 31 frames after starting it, then pulls the opponent to "必杀", a
      // child it does not hold (the engine moves nothing); the switch comes last, with no idle after it.
      .span(797, 1229, "变身", "the transformation passage to form 2, with its drawing 变身",
            {
                transformation({.first = 797, .face = "必杀2", .cutIn = 797, .endCutInAt = 828, .switchAt = 1229}),
                at(828, mc::moveTarget({.followmc = "必杀", .speed = 100})),
                clip("变身", 797, 1229, plain(1)),
            });
}

// ---- form 2 --------------------------------------------------------------------------------------------

// Eight rows of the form's own, then twelve of the standard second-form set. "Sirvane冲击" deals 999999999, a one-hit
// kill; "冲击Bammo" knocks back by 1000; "Bammo" redefines the form-1 name with other values.
const MoveRows& secondFormMoves() {
  static const MoveRows table = MoveList()
                                    .own("新牙弹", moveDef(80, 3, 3, 0, 300, 0, false))
                                    .own("Sirvane冲击", moveDef(999999999, 3, 3, 5, 400, 0, false))
                                    .own("回旋爪牙", moveDef(100, 3, 2, 0, 300, 0, false))
                                    .own("牙三Bammo", moveDef(25, 2, 0, 0, 400, 0, false))
                                    .own("冲击", moveDef(150, 3, 0, 0, 500, 0, false))
                                    .own("Bammo", moveDef(60, 1, 0, 0, 0, 0, false))
                                    .own("大Bammo", moveDef(40, 3, 0, 0, 800, 0, true))
                                    .own("冲击Bammo", moveDef(100, 3, 1000, 0, 800, 1, false))
                                    .from(standardSecondFormMoves(), {"zh1", "zh11", "zh2", "sh1", "sh12", "sh2",
                                                                      "sh22", "zh3", "bs1", "bs2", "sbs", "cbs"});
  return table;
}

const api::FireOpts kImpactShot{.x = {.start = 15, .hit = 3}, .y = 0, .hold = 2, .hits = 1, .hp = 100};
// "zz" rides along with the opponent, 10 behind and 10 above it along both axes.
const api::AddAttackerOpts kRidingTarget{.x = api::Axis{.followTarget = true, .offset = -10},
                                         .y = api::Axis{.followTarget = true, .offset = -10},
                                         .applyG = false};
// "hx" starts at the opponent's position, offset -2 on both axes.
const api::AddAttackerOpts kAtTarget{.x = api::Axis{.moveToTarget = true, .offset = -2},
                                     .y = api::Axis{.moveToTarget = true, .offset = -2},
                                     .applyG = false};

// The second body, one span per row of its frame table. The code names only "走"; the engine plays the rest.
Body secondBody() {
  return Body("TobraskOskrel全动作_12", 2218)
      .span(1, 1, "站立", "standing")
      .span(2, 31, "走", "walk cycle with step dust", {at(10, fx::walk()), at(31, mc::loop("走"))})
      .span(32, 54, "跑", "dash", {at(37, mc::dash(3)), at(53, mc::dashStop()), at(54, mc::idle())})
      .span(55, 81, "跳", "jump", {at(81, mc::idle())})
      .span(82, 119, "砍1", "新牙弹", {at(84, mc::addQi(10)), at(119, mc::idle()), area("新牙弹", 90, 100)})
      .span(120, 147, "砍技1", "starts \"zz\" riding the opponent: zh1, then zh11",
            {
                at(120, mc::addQi(10)),
                at(136, mc::addAttacker("zz", kRidingTarget)),
                at(147, mc::idle()),
                clip("zz", 136, 136, carrier(20, {{"zh1", 3, 8}, {"zh11", 12, 17}})),
            })
      .span(148, 177, "砍技2", "starts \"hx\" at the opponent: 回旋爪牙",
            {
                at(148, mc::addQi(10)),
                at(158, mc::addAttacker("hx", kAtTarget)),
                at(177, mc::idle()),
                clip("hx", 158, 158, carrier(20, {{"回旋爪牙", 4, 14}})),
            })
      .span(178, 225, "招1", "牙三Bammo, then 牙三Bammi (a part without a definition)",
            {
                at(178, mc::addQi(10)),
                at(225, mc::idle()),
                area("牙三Bammo", 185, 195),
                area("牙三Bammi", 196, 205),
            })
      .span(226, 250, "招2", "fires \"冲击\"",
            {at(226, mc::addQi(10)), fires("冲击", 234, kImpactShot, 40), at(250, mc::idle())})
      .span(251, 289, "招3", "Bammo", {at(251, mc::addQi(10)), at(289, mc::idle()), area("Bammo", 260, 270)})
      .span(290, 532, "必杀", "special: 大Bammo three times, then 冲击Bammo",
            {
                at(290, fx::bisha(false, "必杀2")),
                at(319, fx::endBisha()),
                at(532, mc::idle()),
                area("大Bammo", 330, 340),
                area("大Bammo", 370, 380),
                area("大Bammo", 410, 420),
                area("冲击Bammo", 500, 510),
            })
      // The opponent is pulled at speed 200 to the hit area of the move that deals 999999999. That area is
      // also the hold point: ahead of the fighter, clear of the distance at which the engine pushes two
      // fighters apart, from the frame of the pull on.
      .span(533, 651, "超必杀", "the one-hit kill: pulls the opponent into Sirvane冲击",
            {
                at(533, fx::bisha(false, "必杀2")),
                at(569, fx::endBisha()),
                at(605, mc::moveTarget({.followmc = "Sirvane冲击", .speed = 200})),
                at(643, fx::shake(10, 10)),
                at(651, mc::idle()),
                area("Sirvane冲击", 605, 615, kHitAreaBox, {.x = 80}),
            })
      .span(652, 675, "被打", "plain hurt reaction", {at(675, mc::idle())})
      .span(676, 715, "防御", "guard", {at(715, mc::idle())})
      .span(716, 774, "击飞", "knocked flying, down and up again, ending in standing",
            {
                label(736, "击飞_落"),
                label(746, "击飞_弹"),
                label(752, "击飞_倒"),
                label(760, "击飞_起"),
                label(766, "起身"),
                at(774, mc::idle()),
            })
      .span(775, 2218, "胜利", "end pose, back to standing at its end", {at(2218, mc::idle())});
}

// A form's set-up: its table, the two crossed faces, no sounds, and its settings.
FormSetup setup(const MoveRows& moves, const Settings& settings) {
  return {.moves = moves,
          .faces = kFaces,
          .speed = settings.speed,
          .jumpPower = settings.jumpPower,
          .heavy = settings.heavy,
          .defenseType = settings.defenseType};
}

}  // namespace

// Form 1 on root frame 2, form 2 on root frame 3 with its hit points and energy.
Movie movie() {
  FormSetup second = setup(secondFormMoves(), {.speed = 16, .jumpPower = 15, .heavy = 4});
  second.hp = 2000;
  second.energy = 1000;
  return Movie("Tebbrik_Nurrow")
      .picture("bsface1")
      .picture("bsface2")
      .form(2, setup(firstFormMoves(), {.speed = 5, .jumpPower = 12, .heavy = 3}), firstBody())
      .form(3, second, secondBody());
}

}  // namespace tebbrik_nurrow

FC_FIGHTER(tebbrik_nurrow::movie)
