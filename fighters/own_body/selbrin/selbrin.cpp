// The fighter Selbrin: the template root with one form (root frame 2, two cut-in faces, 1000 hit points) and
// ten Boolean flags on the root that the body and the attacker clips share as one state machine; the body
// Selbrin全动作_1, whose figure moves send stand figures that lock one another (ts), whose coin, mark and
// grabbing figure wait on the stage until a later move detonates them (zbc, kbl, shang and boss), whose strike
// of 招3 opens the hidden forms of the three specials for five frames (yc1, zhao3yc, js), whose up-special
// sends one skull car at a time (biup) and whose super is a time rewind, allowed at 500 hit points or less
// (cs), that plays the opponent's body backwards; the attacker clips of its figures, charges, summons and
// bombs, and a 42-move table.
#include <cmath>

#include "routines/kit/clip_kit.hpp"

namespace selbrin {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::Script;

// ---- the root ---------------------------------------------------------------------------------------------

// The moves, in set-up order; none carries checkDirect. Urskel技 is the one hitType 13, 重2 the one hitType 0.
const MoveRows& moves() {
  static const MoveRows table = MoveList()
                                    .own("跳砍", moveDef(30, 2, 0, 0, 400, 0, false))
                                    .own("跳招", moveDef(60, 3, 3, 10, 400, 1, true))
                                    .own("普攻1", moveDef(20, 2, 2, 0, 400, 0, false))
                                    .own("普攻2", moveDef(20, 2, 2, 0, 400, 0, false))
                                    .own("普攻3", moveDef(30, 3, 2, -0.5, 500, 0, false))
                                    .own("普攻4", moveDef(30, 2, 3, 0, 500, 0, false))
                                    .own("普攻5", moveDef(50, 3, 5, 0, 400, 1, false))
                                    .own("下j", moveDef(10, 11, 0, 0, 1000, 0, true))
                                    .own("下j2", moveDef(100, 7, 5, 0, 400, 1, false))
                                    .own("爆炸", moveDef(130, 7, 10, -3, 400, 1, true))
                                    .own("重攻5", moveDef(50, 7, 10, -3, 400, 1, true))
                                    .own("重攻1", moveDef(30, 2, 2, 0, 400, 0, false))
                                    .own("重攻2", moveDef(30, 3, 2, 0, 400, 0, false))
                                    .own("重攻3", moveDef(40, 2, 2, -0.5, 400, 0, false))
                                    .own("重攻4", moveDef(50, 2, 2, 0, 400, 0, true))
                                    .own("下u", moveDef(30, 3, 5, 0, 400, 0, false))
                                    .own("下u2", moveDef(130, 7, 2, 20, 400, 1, true))
                                    .own("上u连打", moveDef(10, 2, 0, 0.3, 400, 0, false))
                                    .own("上u插", moveDef(10, 3, 0, 0, 400, 1, true))
                                    .own("上u", moveDef(10, 3, 2, 0, 400, 0, false))
                                    .own("气弹", moveDef(330, 7, 2, -10, 400, 1, true))
                                    .own("骷髅车", moveDef(330, 7, 10, -3, 400, 1, true))
                                    .own("骷髅穿", moveDef(10, 2, 1, 0, 400, 0, false))
                                    .own("第三炸弹爆", moveDef(0, 7, 10, -3, 400, 1, true))
                                    .own("bao1", moveDef(35, 7, -20, -9, 0, 1, true))
                                    .own("bao2", moveDef(50, 7, 0, 50, 0, 1, true))
                                    .own("bao", moveDef(30, 7, 20, -9, 0, 1, true))
                                    .own("炸开", moveDef(330, 7, -20, -4, 0, 1, true))
                                    .own("Lorvand", moveDef(40, 3, 1, 0, 9000, 0, true))
                                    .own("激光", moveDef(80, 7, 12, -4, 990, 0, true))
                                    .own("刀", moveDef(10, 1, 0, -0.1, 11990, 0, true))
                                    .own("Urskel技", moveDef(30, 13, 3, 10, 990, 0, true))
                                    .own("飞刀1", moveDef(30, 1, 0, 0, 990, 0, true))
                                    .own("飞刀2", moveDef(50, 3, 0, 0, 990, 0, true))
                                    .own("猫1", moveDef(0, 11, 0, 0, 11990, 0, true))
                                    .own("猫2", moveDef(50, 7, 6, 0, 990, 0, true))
                                    .own("兔1", moveDef(10, 2, 1, 0, 11990, 0, true))
                                    .own("兔2", moveDef(30, 3, 8, 0, 11990, 1, true))
                                    .own("连打", moveDef(7, 2, 2, 0.1, 11990, 0, false))
                                    .own("连打重击", moveDef(50, 3, 8, 10, 11990, 1, true))
                                    .own("重1", moveDef(350, 3, 0, 0.1, 401110, 0, false))
                                    .own("重2", moveDef(0, 0, 0, 0.1, 401110, 0, true));
  return table;
}

// The set-up after the moves: two faces, the cries, the settings and 1000 hit points.
FormSetup form() {
  FormSetup s;
  s.moves = moves();
  s.faces = {{"特写1", "bsface1"}, {"特写2", "bsface2"}};
  s.hurtSounds = {"snd_hurt1"};
  s.hurtFlySound = "snd_hurt1";
  s.dieSound = "snd_hurt2";
  s.speed = 5.8;
  s.jumpPower = 15;
  s.heavy = 2;
  s.defenseType = 1;
  s.hp = 1000;
  return s;
}

// The root's flags, in declaration order; each holds false until a clip writes it.
constexpr const char* kFlags[] = {"shang", "boss", "yc1", "zhao3yc", "js", "cs", "ts", "kbl", "zbc", "biup"};

// A flag of the fighter's root, read from the body (a child of the root) or from an attacker clip (whose
// owner's root it is).
bool flag(const Clip& c, const char* name) { return holder(c).get(name).truthy(); }
void setFlag(const Clip& c, const char* name, bool on) { holder(c).set(name, on); }

// Writes flags of the root, in the order given.
Script flags(std::initializer_list<const char*> names, bool on) {
  return [names = std::vector<const char*>(names), on](Clip& c) {
    for (const char* n : names) setFlag(c, n, on);
  };
}
// Runs the script when the root's flag is set (or, with `set` false, when it is not).
Script when(const char* name, Script s, bool set = true) {
  return [name, s = std::move(s), set](Clip& c) {
    if (flag(c, name) == set) s(c);
  };
}

// ---- roads of the attacker clips ----------------------------------------------------------------------------

// The opponent's root clip and its controllers, as an attacker clip of the fighter reaches them.
display::Clip& opponentRoot(const Clip& c) {
  return display::require(display::require(attackerCtrler(c).owner_fighter_ctrler(), "owner_fighter_ctrler").target(),
                          "target");
}
api::FighterMcCtrler& opponentMc(const Clip& c) {
  return opponentRoot(c).get(api::member::mc_ctrler).need<api::FighterMcCtrler>(api::member::mc_ctrler);
}
api::FighterCtrler& opponentFc(const Clip& c) {
  return opponentRoot(c).get(api::member::fighter_ctrler).need<api::FighterCtrler>(api::member::fighter_ctrler);
}
api::FighterMcCtrler& ownerMc(const Clip& c) {
  return display::require(attackerCtrler(c).owner_mc_ctrler(), "owner_mc_ctrler");
}
api::FighterCtrler& ownerFc(const Clip& c) {
  return display::require(attackerCtrler(c).owner_fighter_ctrler(), "owner_fighter_ctrler");
}

Script clipMove(double dx, double dy) {
  return onAttacker([dx, dy](api::AttackerCtrler& a) { a.move(dx, dy); });
}
Script clipGoto(std::string label) {
  return onAttacker([label = std::move(label)](api::AttackerCtrler& a) { a.gotoAndPlay(label); });
}
Script removeSelf() {
  return onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); });
}
Script toTarget(double dx, double dy) {
  return onAttacker([dx, dy](api::AttackerCtrler& a) { a.moveToTarget(dx, dy); });
}
// A call on the opponent's clip controller.
Script onOpponent(std::function<void(api::FighterMcCtrler&)> f) {
  return [f = std::move(f)](Clip& c) { f(opponentMc(c)); };
}

// A per-frame handler of the clip (a method of the clip, in the movie's terms): added on a frame, it first runs
// on the next one; adding it again changes nothing; the clip's end ends it.
Script addHandler(const char* key, std::function<void(Clip&)> work) {
  // Shared by the handlers that the script adds: adding one copies no function.
  return [key, work = std::make_shared<const std::function<void(Clip&)>>(std::move(work))](Clip& c) {
    Clip* clip = &c;
    c.addFrameHandler(key, [clip, work] { (*work)(*clip); });
  };
}
Script removeHandlers(std::initializer_list<const char*> keys) {
  return [keys = std::vector<const char*>(keys)](Clip& c) {
    for (const char* k : keys) c.removeFrameHandler(k);
  };
}

// ---- the figures ----------------------------------------------------------------------------------------------

// 下j替身_gif_8, the grabbing figure of 砍技1. A grab that lands by frame 10 sets shang and boss and opens, for
// frames 14 to 18, the special as "砍技2爆炸" and the up-special and the super on their defaults; each consumes
// the figure its own way ("砍技2爆炸" and "全人物" take it away at once, "砍技2炸开" has it hold on in 抓 until the
// body reaches "砍技2炸", where it explodes). Frame 18 closes the special and clears both flags; a grab that
// missed vanishes. The figure clears ts when it leaves, but not when it is consumed at once.
Maker grabFigure() {
  return attacker(
             Reel(61)
                 .span(1, 11, "", "the grab 下j: a hit by frame 10 opens the figure",
                       {
                           at(10,
                              [](Clip& c) {
                                if (ownerFc(c).justHit("下j", false)) attackerCtrler(c).gotoAndPlay("开始");
                              }),
                           at(11, clipGoto("消失"), flags({"ts"}, false)),
                           area("下j", 5, 9),
                       })
                 .span(12, 18, "开始", "the figure open: the three consuming moves watched",
                       {
                           at(12, flags({"shang", "boss"}, true)),
                           at(13, addHandler("bao",
                                             [](Clip& c) {
                                               api::AttackerCtrler& a = attackerCtrler(c);
                                               ownerMc(c).setBisha("砍技2爆炸");
                                               if (ownerShows(a, "砍技2爆炸")) {
                                                 c.removeFrameHandler("bao");
                                                 a.removeSelf();
                                               }
                                               ownerMc(c).setBishaUP();
                                               if (ownerShows(a, "砍技2炸开")) {
                                                 c.removeFrameHandler("bao");
                                                 a.gotoAndPlay("抓");
                                               }
                                               ownerMc(c).setBishaSUPER();
                                               if (ownerShows(a, "全人物")) {
                                                 c.removeFrameHandler("bao");
                                                 a.removeSelf();
                                               }
                                             })),
                           at(
                               18, removeHandlers({"bao"}),
                               [](Clip& c) { display::require(ownerMc(c).getAction(), "getAction").setBisha(nullptr); },
                               flags({"shang", "boss"}, false)),
                           area("下j2", 15, 17),
                       })
                 .span(19, 33, "消失", "a grab that missed vanishes",
                       {at(32, flags({"ts"}, false)), at(33, removeSelf())})
                 .span(34, 48, "抓", "held until the body reaches 砍技2炸",
                       {
                           at(34, addHandler("bao2",
                                             [](Clip& c) {
                                               if (ownerShows(attackerCtrler(c), "砍技2炸"))
                                                 attackerCtrler(c).gotoAndPlay("炸");
                                             })),
                           at(48, clipGoto("抓")),
                       })
                 .span(49, 61, "炸", "the explosion",
                       {
                           at(49, removeHandlers({"bao2"})),
                           at(60, flags({"ts"}, false)),
                           at(61, removeSelf()),
                           area("炸开", 50, 54),
                       }))
      .asClass("下j替身_gif_8");
}

// 下u替身_gif_16, the mark of 招2: its strike 下u; once it lands (kk, for the clip's whole life) the mark sits
// on the opponent from 标记 (frame 21), writes kbl on every frame and clears ts; "招22" detonates it at once
// (炸开), and a mark left alone plays on into its detonation. A strike that missed leaves on frame 19.
// The mark explodes once: zzha's jump to 炸开 ends zzha and the kbl writes (hha), so that the detonation plays
// through while the body still shows "招22" and 招22's own clear of kbl stands; a mark that has played on into
// 炸开 is not sent back to its start by a later "招22" either (frame 90 ends zzha).
Maker mark() {
  return attacker(Reel(104)
                      .span(1, 20, "", "the strike 下u, watched for its hit",
                            {
                                at(2, addHandler("kk",
                                                 [](Clip& c) {
                                                   if (ownerFc(c).justHit("下u", false)) {
                                                     attackerCtrler(c).gotoAndPlay("标记");
                                                     setFlag(c, "ts", false);
                                                   }
                                                 })),
                                at(19, flags({"ts"}, false), removeSelf()),
                                at(20, flags({"ts"}, false), removeSelf()),
                                area("下u", 5, 15),
                            })
                      .span(21, 89, "标记", "the mark on the opponent, waiting for 招22",
                            {
                                at(21,
                                   addHandler("zzha",
                                              [](Clip& c) {
                                                if (!ownerShows(attackerCtrler(c), "招22")) return;
                                                c.removeFrameHandler("zzha");
                                                c.removeFrameHandler("hha");
                                                attackerCtrler(c).gotoAndPlay("炸开");
                                              }),
                                   addHandler("hha", [](Clip& c) { setFlag(c, "kbl", true); }),
                                   addHandler("biaoji", [](Clip& c) { attackerCtrler(c).moveToTarget(0, 0); })),
                            })
                      .span(90, 104, "炸开", "the detonation",
                            {
                                at(90, removeHandlers({"zzha"})),
                                at(97, onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("被打"); })),
                                at(102, onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("击飞"); })),
                                at(103, flags({"kbl"}, false)),
                                at(104, removeSelf(), flags({"kbl"}, false)),
                                area("下u2", 98, 101),
                            }))
      .asClass("下u替身_gif_16");
}

// 招连打_13, the figure rush of 招1: four steps, each moving the figure forward for three frames and then
// following the owner's body into its next step (招12, 招122, 招1222) or ending the rush; from frame 50 on
// zhao1 stays shut (a cooldown without restore) until the clip removes itself on frame 61.
Maker figureRush() {
  auto follow = [](const char* bodyLabel, const char* next) -> Script {
    return [bodyLabel, next](Clip& c) {
      if (ownerShows(attackerCtrler(c), bodyLabel)) attackerCtrler(c).gotoAndPlay(next);
    };
  };
  return attacker(
             Reel(61)
                 .span(1, 14, "", "step 1",
                       {at(7, clipMove(3, 0)), at(10, clipMove(0, 0)), at(11, follow("招12", "替身攻击2")),
                        at(14, clipGoto("连招结束")), area("重攻1", 7, 10)})
                 .span(15, 25, "替身攻击2", "step 2",
                       {at(18, clipMove(2, 0)), at(21, clipMove(0, 0)), at(22, follow("招122", "替身攻击3")),
                        at(25, clipGoto("连招结束")), area("重攻2", 18, 21)})
                 .span(26, 36, "替身攻击3", "step 3",
                       {at(30, clipMove(2, 0)), at(33, clipMove(0, 0)), at(34, follow("招1222", "替身攻击4")),
                        at(36, clipGoto("连招结束")), area("重攻3", 30, 33)})
                 .span(37, 49, "替身攻击4", "step 4",
                       {at(41, clipMove(3, 0)), at(44, clipMove(0, 0)), at(49, clipGoto("连招结束")),
                        area("重攻4", 41, 43), area("重攻5", 45, 48)})
                 .span(
                     50, 61, "连招结束", "the end of the rush: zhao1 shut until the clip leaves",
                     {
                         cooldown({.handler = "zhaoBan", .slots = {Slot::zhao1}, .banStart = 50, .removeSelfAt = {61}}),
                         at(50, clipMove(0, 0)),
                         at(60, flags({"ts"}, false)),
                     }))
      .asClass("招连打_13");
}

// 上u替身_gif_19, the holding figure of 招33: rides on the opponent and keeps it in "被打", pushed back, from
// frame 5 to 66; then the opponent stands.
Maker holdingFigure() {
  std::vector<Part> blows;
  for (int f = 5; f <= 55; f += 10) blows.push_back(area("上u连打", f, f + 3));
  return attacker(Reel(77).span(1, 77, "", "the hold, six blows and the thrust",
                                {
                                    at(2, onAttacker([](api::AttackerCtrler& a) { a.setCrossMap(false); })),
                                    at(4, addHandler("qili",
                                                     [](Clip& c) {
                                                       api::FighterMcCtrler& m = opponentMc(c);
                                                       m.gotoAndPlay("被打");
                                                       m.move(-2, 0);
                                                     })),
                                    at(66, removeHandlers({"qili"})),
                                    at(67, onOpponent([](api::FighterMcCtrler& m) {
                                         m.stopMove();
                                         m.idle();
                                       })),
                                    at(76, flags({"ts"}, false)),
                                    at(77, removeSelf()),
                                    group(std::move(blows)),
                                    area("上u插", 62, 65),
                                }))
      .asClass("上u替身_gif_19");
}

// ---- the charges and the bullet -------------------------------------------------------------------------------

// 硬币_gif_10, the coin of 砍技2: thrown forward and down, it lies still from frame 10 with zbc set and explodes
// (大爆炸) when its contact child 硬币1 touches the opponent or the owner's body shows "砍技22"; a coin left
// alone clears zbc on frame 308 and leaves on 309.
Maker coin() {
  return attacker(Reel(334)
                      .span(1, 309, "", "thrown, then lying still",
                            {
                                at(2, clipMove(8, -3), flags({"zbc"}, true),
                                   addHandler("zha",
                                              [](Clip& c) {
                                                if (ownerShows(attackerCtrler(c), "砍技22"))
                                                  attackerCtrler(c).gotoAndPlay("大爆炸");
                                              })),
                                at(5, clipMove(3, 15)),
                                at(7, clipMove(0, 8)),
                                at(10, clipMove(0, 0),
                                   onAttacker([](api::AttackerCtrler& a) { a.setHitTarget("硬币1", "大爆炸"); })),
                                at(308, flags({"zbc"}, false)),
                                at(309, removeSelf()),
                                clip("硬币1", 10, 309, box({-30, -100, 60, 110})),
                            })
                      .span(310, 334, "大爆炸", "the explosion",
                            {
                                at(310, clipMove(0, 0), removeHandlers({"zha"})),
                                at(333, flags({"zbc"}, false)),
                                at(334, removeSelf()),
                                area("爆炸", 312, 320),
                            }))
      .asClass("硬币_gif_10");
}

// 特效10炸弹_31, the third bomb that the time rewind rides on the opponent: the opponent's first normal attack
// (action state 10) before frame 300 costs it half its hit points and stands it up (zxc); otherwise the bomb
// leaves without effect on frame 300.
Maker thirdBomb() {
  return attacker(Reel(305)
                      .span(1, 300, "", "waiting for the opponent's normal attack",
                            {
                                at(2, addHandler("cc",
                                                 [](Clip& c) {
                                                   if (ownerFc(c).getTargetState() == api::action_state::normalAttack)
                                                     attackerCtrler(c).gotoAndPlay("zxc");
                                                 })),
                                at(300, removeSelf()),
                            })
                      .span(301, 305, "zxc", "the blast: half the opponent's hit points",
                            {
                                at(
                                    301, [](Clip& c) { opponentFc(c).loseHpPercent(0.5); },
                                    onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("站立"); }),
                                    removeHandlers({"cc"})),
                                at(305, removeSelf()),
                                area("第三炸弹爆", 302, 304),
                            }))
      .asClass("特效10炸弹_31");
}

// 气弹_22, the qi bullet of 必杀: flies forward; while it flies the special stays shut (a cooldown reopened on
// frame 207 whatever the fighter does), and each frame on which its hit is reported sends it back to its hit
// segment 削.
Maker qiBullet() {
  const Cooldown bisi{
      .handler = "bisi",
      .slots = {Slot::bisha},
      .banStart = 2,
      .banEnd = {207},
      .restore = {{.frame = 207, .reopen = {{.slot = Slot::bisha}}, .rule = RestoreRule::always}},
      .removeSelfAt = {208},
  };
  // One span: the cooldown runs across the hit segment.
  return attacker(Reel(208).span(1, 208, "", "the flight, its hit segment 削 from 200",
                                 {
                                     cooldown(bisi),
                                     label(200, "削"),
                                     at(2,
                                        addHandler("jkk",
                                                   [](Clip& c) {
                                                     if (ownerFc(c).justHit("气弹", true))
                                                       attackerCtrler(c).gotoAndPlay("削");
                                                   }),
                                        clipMove(5, 0)),
                                     area("气弹", 3, 199),
                                 }))
      .asClass("气弹_22");
}

// ---- the summons and effects -----------------------------------------------------------------------------------

// A clip of `frames` frames that plays its parts (its hit areas, scripts of its own) and removes itself on its
// last frame.
Maker summon(const char* className, int frames, std::vector<Part> parts) {
  parts.push_back(at(frames, removeSelf()));
  return attacker(Reel(frames).span(1, frames, "", "its hit areas, then it leaves", std::move(parts)))
      .asClass(className);
}

// 隐藏爆炸_33: rides on the opponent and stands it up every six frames while its three blasts strike.
Maker hiddenBlast() {
  std::vector<Part> parts;
  for (int f : {2, 8, 14, 20, 26, 32, 38, 44, 50, 55})
    parts.push_back(at(f, onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("站立"); })));
  parts.push_back(area("bao", 9, 12));
  parts.push_back(area("bao1", 21, 24));
  parts.push_back(area("bao2", 45, 48));
  return summon("隐藏爆炸_33", 58, std::move(parts));
}

// 飞刀技_49: rides on the opponent with its gravity off from frame 2 to 55, then knocks it flying.
Maker flyingKnives() {
  return summon("飞刀技_49", 59,
                {
                    at(1, addHandler("zkii2", [](Clip& c) { opponentMc(c).isApplyG(false); })),
                    at(54, onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("击飞"); })),
                    at(55, removeHandlers({"zkii2"})),
                    at(56, onOpponent([](api::FighterMcCtrler& m) { m.isApplyG(true); })),
                    area("飞刀1", 5, 40),
                    area("飞刀2", 45, 52),
                });
}

// 隐藏替身2技_54: on the opponent; its last blow knocks it away and shakes the screen.
Maker hiddenFigure() {
  return summon("隐藏替身2技_54", 111,
                {
                    at(1, toTarget(0, 0)),
                    at(93,
                       [](Clip& c) {
                         opponentMc(c).hurtFly(-50, -20);
                         holder(c)
                             .get(api::member::effect_ctrler)
                             .need<api::EffectCtrler>(api::member::effect_ctrler)
                             .shake(5, 5);
                       }),
                    area("重1", 10, 90),
                });
}

Maker hiddenBarrage() {
  std::vector<Part> parts;
  for (int f = 10; f <= 160; f += 10) parts.push_back(area("连打", f, f + 3));
  parts.push_back(area("连打重击", 175, 180));
  return summon("隐藏连打技_52", 183, std::move(parts));
}

// ---- the time rewind and the skull car -------------------------------------------------------------------------

// Quelmarn_26, the time rewind of 超必杀: puts the opponent in its defeat pose (frame 3), notes the frame its
// body shows (frame 4) and from frame 5 plays that body backwards, two frames per displayed frame, down to its
// first frames, each time ending its presentation, motion and dash and clearing its guard, dash and air-move
// flags; meanwhile the clip repeats 循环 to frame 18. Done (结, frame 19), it sends the owner's body on to
// "Quelmarn吃土", empties the opponent's qi and fills its hit points (frame 20), stands it (21) and leaves (23).
constexpr const char* kRewindFrame = "quelmarn";  // on the clip: the opponent's body frame to show next
Maker timeRewind() {
  return attacker(Reel(23)
                      .span(1, 5, "", "the opponent down, its body frame noted, the rewind started",
                            {
                                at(3, onOpponent([](api::FighterMcCtrler& m) { m.gotoAndPlay("失败"); })),
                                at(4,
                                   [](Clip& c) {
                                     FreezeTarget opponent = opponentOf(attackerCtrler(c));
                                     c.set(kRewindFrame, opponent.body().currentFrame());
                                   }),
                                // ne: the rewind is done once the frame to show is 0 or less. A frame that was never
                                // read (frame 4's run found no opponent body) counts as done too, so that neither this
                                // clip nor the owner's loop waits for good.
                                at(5,
                                   addHandler("ne",
                                              [](Clip& c) {
                                                if (!(c.get(kRewindFrame).number() > 0))
                                                  attackerCtrler(c).gotoAndPlay("结");
                                              }),
                                   addHandler("nice",
                                              [](Clip& c) {
                                                const double next = c.get(kRewindFrame).number();
                                                if (!(next >= 1)) return;
                                                FreezeTarget opponent = opponentOf(attackerCtrler(c));
                                                opponent.fighter().playBodyFrom(static_cast<int>(next));
                                                opponent.effect().endBisha();
                                                api::FighterMcCtrler& m = opponent.mc();
                                                m.stopMove();
                                                m.dashStop();
                                                resetActionFlags(m, FlagReset::keepHurt);
                                                c.set(kRewindFrame, next - 2);
                                              })),
                            })
                      .span(6, 18, "循环", "the rewind's loop", {at(18, clipGoto("循环"))})
                      .span(19, 23, "结", "done: the owner on, the opponent refilled and stood",
                            {
                                at(19, removeHandlers({"nice", "ne"})),
                                at(
                                    20, removeHandlers({"nice", "ne"}),
                                    [](Clip& c) { ownerMc(c).gotoAndPlay("Quelmarn吃土"); },
                                    onOpponent([](api::FighterMcCtrler& m) { m.addQi(-1000000); }),
                                    [](Clip& c) { opponentFc(c).addHp(100000); }),
                                at(21, onOpponent([](api::FighterMcCtrler& m) { m.idle(); })),
                                at(23, removeSelf()),
                            }))
      .asClass("Quelmarn_26");
}

// 车_24, the skull car of 上必杀: one at a time (biup). It drives across the opponent and back, 7 a frame,
// steering 5 a frame towards the opponent's height and, once level with it, locked to that height; the path
// 开车 / 开车转 when the opponent lies at greater x, its mirror 开车2 / 开车转2 otherwise. Its contact strike
// 骷髅穿 ends the drive: the pierce (骷髅穿心) stands the opponent up, stops it, stops the car and ends every
// handler, and the car leaves.
struct CarPath {
  const char *forward, *back, *chi, *chia, *dd, *chhi, *bbb, *ddd, *lock;
  bool mirrored;                                        // the x tests reversed
  int forwardAt, forwardEnd, backAt, climbAt, backEnd;  // the passes' first and last frames, bbb's frame
};
constexpr CarPath kCarPath{"开车",      "开车转", "chi", "chia", "dd", "chhi", "bbb", "ddd",
                           "levelLock", false,    4,     16,     18,   29,     30};
constexpr CarPath kCarPath2{"开车2",      "开车转2", "chi2", "chia2", "dd2", "chhi2", "bbb2", "ddd2",
                            "levelLock2", true,      36,     49,      51,    63,      64};

double carX(const Clip& c) { return c.x; }
double carY(const Clip& c) { return c.y; }
double opponentX(const Clip& c) { return opponentRoot(c).x; }
double opponentY(const Clip& c) { return opponentRoot(c).y; }

// chi and chhi: steer towards the opponent's height while moving `dx` a frame along the facing.
void steer(Clip& c, double dx) {
  if (carY(c) + 10 < opponentY(c))
    attackerCtrler(c).move(dx, 5);
  else if (carY(c) - 1 > opponentY(c))
    attackerCtrler(c).move(dx, -5);
}
// dd / ddd and their twins: past the opponent, on to the other pass.
bool beyond(const Clip& c, bool mirrored) { return mirrored ? carX(c) < opponentX(c) : carX(c) > opponentX(c); }
bool before(const Clip& c, bool mirrored) { return mirrored ? carX(c) > opponentX(c) : carX(c) < opponentX(c); }

// The forward pass, again from its label at its end, with the strike 骷髅穿 on all but its last frames.
Part forwardPass(const CarPath& p) {
  return group({
      at(p.forwardAt, addHandler(p.chi, [](Clip& c) { steer(c, 7); }), clipMove(7, 0), removeHandlers({p.ddd, p.chhi})),
      at(p.forwardAt + 1,
         addHandler(p.chia,
                    [p](Clip& c) {
                      if (carY(c) != opponentY(c)) return;
                      c.addFrameHandler(p.lock, [clip = &c, bbb = p.bbb] {
                        clip->y = opponentY(*clip);
                        clip->removeFrameHandler(bbb);
                      });
                    }),
         addHandler(p.dd,
                    [p](Clip& c) {
                      if (beyond(c, p.mirrored)) attackerCtrler(c).gotoAndPlay(p.back);
                    })),
      at(p.forwardEnd, clipGoto(p.forward)),
  });
}

// The backward pass, climbing from its climb frame on while the car is lower than the opponent.
Part backPass(const CarPath& p) {
  return group({
      at(p.backAt, addHandler(p.chhi, [](Clip& c) { steer(c, -7); }), clipMove(-7, 0), removeHandlers({p.dd, p.chi})),
      at(
          p.climbAt,
          addHandler(p.bbb,
                     [](Clip& c) {
                       if (carY(c) > opponentY(c)) attackerCtrler(c).move(-7, -5);
                     }),
          [](Clip& c) {
            if (carY(c) < opponentY(c)) attackerCtrler(c).move(-7, 5);
          },
          addHandler(p.ddd,
                     [p](Clip& c) {
                       if (before(c, p.mirrored)) attackerCtrler(c).gotoAndPlay(p.forward);
                     })),
      at(p.backEnd, clipGoto(p.back)),
  });
}

Maker skullCar() {
  return attacker(
             Reel(64)
                 .span(1, 3, "", "one car at a time; the path by the opponent's side",
                       {
                           at(1, when("biup", removeSelf())),
                           at(
                               2, flags({"biup"}, true),
                               [](Clip& c) {
                                 if (carX(c) > opponentX(c)) attackerCtrler(c).gotoAndPlay("开车2");
                               },
                               onAttacker([](api::AttackerCtrler& a) { a.setCrossMap(false); }),
                               addHandler("hch",
                                          [](Clip& c) {
                                            if (ownerFc(c).justHit("骷髅穿", false))
                                              attackerCtrler(c).gotoAndPlay("骷髅穿心");
                                          })),
                       })
                 .span(4, 17, "开车", "the forward pass", {forwardPass(kCarPath), area("骷髅穿", 4, 16)})
                 .span(18, 31, "开车转", "the backward pass", {backPass(kCarPath), area("骷髅穿", 18, 30)})
                 .span(32, 35, "骷髅穿心", "the pierce: the opponent stood and stopped, the car stopped and gone",
                       {
                           at(
                               32, onOpponent([](api::FighterMcCtrler& m) {
                                 m.gotoAndPlay("站立");
                                 m.stopMove();
                               }),
                               [](Clip& c) { c.clearFrameHandlers(); }, clipMove(0, 0)),
                           at(35, flags({"biup"}, false), removeSelf()),
                           area("骷髅车", 33, 34),
                       })
                 .span(36, 50, "开车2", "the mirrored forward pass", {forwardPass(kCarPath2), area("骷髅穿", 36, 49)})
                 .span(51, 64, "开车转2", "the mirrored backward pass", {backPass(kCarPath2), area("骷髅穿", 51, 64)}))
      .asClass("车_24");
}

// ---- the body's own scripts --------------------------------------------------------------------------------------

constexpr double kLowHp = 500;   // at or below: the super is allowed (cs)
constexpr double kHeldHp = 100;  // at or below: the held passage ends (xxe)

// xie, from the body's frame 1 for as long as the body lives: cs is set on every frame on which the fighter's
// hit points are kLowHp or less; nothing here clears it.
Script addLowHpWatch() {
  return [](Clip& c) {
    Clip* body = &c;
    c.addFrameHandler("xie", [body] {
      if (fighterCtrler(*body).hp() <= kLowHp) setFlag(*body, "cs", true);
    });
  };
}

// The held passage's handlers: ohh sends the opponent to "被打" and turns it to the fighter on every frame, xxe
// ends the passage (结束) once the fighter is down to kHeldHp, da costs the fighter 2 hit points a frame.
api::FighterMcCtrler& targetMc(const Clip& body) {
  return display::require(fighterCtrler(body).target(), "target")
      .get(api::member::mc_ctrler)
      .need<api::FighterMcCtrler>(api::member::mc_ctrler);
}
api::FighterCtrler& targetFc(const Clip& body) {
  return display::require(fighterCtrler(body).target(), "target")
      .get(api::member::fighter_ctrler)
      .need<api::FighterCtrler>(api::member::fighter_ctrler);
}
Script addHeldHandlers() {
  return [](Clip& c) {
    Clip* body = &c;
    c.addFrameHandler("ohh", [body] {
      targetMc(*body).gotoAndPlay("被打");
      targetFc(*body).setDirectToTarget();
    });
    c.addFrameHandler("xxe", [body] {
      if (fighterCtrler(*body).hp() <= kHeldHp) mcCtrler(*body).gotoAndPlay("结束");
    });
  };
}
Script addDrain() {
  return [](Clip& c) {
    Clip* body = &c;
    c.addFrameHandler("da", [body] { fighterCtrler(*body).loseHp(2); });
  };
}

// The strike of 招3: when 上u has hit by frame 394, zhao3 opens "招33", the three specials their defaults, and
// yc1, zhao3yc and js are set, so that a special started before frame 399 takes its hidden form.
Script strikeTest(const PassageGuard& window) {
  // The row made once and shared: arming copies nothing.
  return [shared = std::make_shared<const PassageGuard>(window)](Clip& c) {
    if (!fighterCtrler(c).justHit("上u", false)) return;
    api::FighterMcCtrler& m = mcCtrler(c);
    m.setZhao3("招33");
    m.setBisha();
    m.setBishaUP();
    m.setBishaSUPER();
    for (const char* f : {"yc1", "zhao3yc", "js"}) setFlag(c, f, true);
    armGuard(c, shared);
  };
}

// What a passage cut short takes back (routines/mechanics/passage_guard.hpp): each undo is the passage's own closing
// statements. The strike window's flags (394 to 399); the grabbing figure's flags once 砍技2爆炸 has consumed
// it (1082 to 1173) or 全人物 (1220 to 2122); the hidden opponent, the presentation and cs of the time rewind
// (635 to 817); the handlers, the shake and the branch flags of the held passage (2585 to 2980).
const PassageGuard& strikeWindow() {
  static const PassageGuard row{
      .handler = "strikeWindowGuard", .from = 394, .undoAt = 399, .undo = flags({"yc1", "zhao3yc", "js"}, false)};
  return row;
}
const PassageGuard& blastGuard() {
  static const PassageGuard row{.handler = "blastGuard",
                                .from = 1082,
                                .undoAt = 1173,
                                .undo = seq(flags({"ts"}, false), flags({"shang", "boss"}, false))};
  return row;
}
const PassageGuard& summonGuard() {
  static const PassageGuard row{.handler = "summonGuard",
                                .from = 1220,
                                .undoAt = 2122,
                                .undo = seq(flags({"boss", "shang", "ts"}, false), fx::endBisha())};
  return row;
}
const PassageGuard& rewindGuard() {
  static const PassageGuard row{.handler = "rewindGuard",
                                .from = 635,
                                .undoAt = 817,
                                .undo = seq(fx::endBisha(), showOpponent(true), flags({"cs"}, false))};
  return row;
}
Script endHeld() { return seq(removeHandlers({"ohh", "da", "xxe"}), fx::endShake(), flags({"js"}, false)); }
const PassageGuard& heldGuard() {
  static const PassageGuard row{.handler = "heldGuard",
                                .from = 2585,
                                .undoAt = 2980,
                                .undo = seq(endHeld(), flags({"yc1", "zhao3yc", "js"}, false))};
  return row;
}

// addAttacker's record that has the clip ride on the opponent, on x (with an offset when given) and y.
api::AddAttackerOpts riding(std::optional<double> dx = std::nullopt, std::optional<double> dy = std::nullopt) {
  return {.x = api::Axis{.followTarget = true, .offset = dx},
          .y = api::Axis{.followTarget = true, .offset = dy},
          .applyG = false};
}
// A clip that the body adds on frame f, standing on the body on that frame only.
Part starts(const char* name, int f, Maker make, api::AddAttackerOpts opts = kNoGravity) {
  return group({at(f, mc::addAttacker(name, opts)), clip(name, f, f, std::move(make))});
}

// ---- the body -------------------------------------------------------------------------------------------------------

// The body, one span per row of its frame table. The code names "走", "砍2" to "砍5", "砍技22", "招12", "招122",
// "招1222", "招22", "招33", "砍技2爆炸", "砍技2炸开", "砍技2炸", "全人物", "招3隐藏", "隐藏招3", "lummet",
// "结束", "Quelmarn" and "Quelmarn吃土"; the engine plays "站立", the slot defaults with its own "跑", "跳" and
// "跳砍", and the hurt, guard, landing, defeat and win labels. Each label stands on its span's first frame, so
// that a move the engine starts runs its first scripted frame at once: 必杀 (481), 上必杀 (511) and 超必杀 (549)
// read the strike window's flags before the window's guard takes them back.
Body body() {
  return Body("Selbrin全动作_1", 2982)
      .span(1, 1, "站立", "standing: the low-hit-point watch xie", {at(1, addLowHpWatch())})
      .span(2, 64, "走", "walk cycle", {at(64, mc::loop("走"))})
      .span(65, 77, "跑", "dash",
            {at(65, fx::dash(), fx::shadow(255, 255, 255)), at(67, mc::dash(3)), at(76, mc::dashStop()),
             at(77, mc::idle())})
      .span(78, 108, "跳", "jump, then the landing", {label(100, "落地"), at(108, mc::idle())})
      .span(109, 122, "跳砍", "air attack: opens \"跳招\"",
            {at(109, fx::shake(1, 1), mc::isApplyG(false)), at(117, mc::setSkillAIR()), at(122, mc::idle()),
             area("跳砍", 112, 116)})
      .span(123, 139, "跳招", "the jump figure, refused while a figure is out",
            {
                at(123, when("ts", mc::idle())),
                at(124, mc::isApplyG(false)),
                starts("跳招替身", 126,
                       summon("跳招替身_gif_6", 20,
                              {at(7, clipMove(20, 10)), at(10, clipMove(0, 0)), area("跳招", 8, 12)})),
                at(130, fx::shake(1, 1)),
                at(139, mc::idle()),
            })
      .span(140, 151, "砍2", "chain step 2",
            {at(142, mc::move(3, 0), fx::shake(1, 1)), at(146, mc::stopMove(), mc::setAttack("砍3")),
             at(151, mc::idle()), area("普攻2", 142, 145)})
      .span(152, 164, "砍1", "chain step 1",
            {at(158, fx::shake(1, 1)), at(162, mc::setAttack("砍2")), at(164, mc::idle()), area("普攻1", 157, 160)})
      .span(
          165, 179, "砍3", "chain step 3: zhao3 and zhao2 from 173",
          {at(168, mc::move(3, 0), fx::shake(1, 1)), at(171, mc::stopMove()),
           at(173, mc::setAttack("砍4"), mc::setZhao3(), mc::setZhao2()), at(179, mc::idle()), area("普攻3", 168, 171)})
      .span(180, 198, "砍4", "chain step 4: zhao2, zhao3 and skill1 from 189",
            {at(184, mc::move(3, 0), fx::shake(1, 1)), at(187, mc::stopMove()),
             at(189, mc::setAttack("砍5"), mc::setZhao2(), mc::setZhao3(), mc::setSkill1()), at(198, mc::idle()),
             area("普攻4", 184, 187)})
      .span(199, 217, "砍5", "chain step 5: zhao2 from 207",
            {at(204, mc::move(6, 0), fx::shake(3, 3)), at(207, mc::stopMove(), mc::setZhao2()), at(217, mc::idle()),
             area("普攻5", 204, 207)})
      .span(218, 250, "砍技1", "the grabbing figure",
            {
                at(218, when("ts", mc::idle())),
                starts("下j替身", 219, grabFigure()),
                at(219, flags({"ts"}, true), mc::addQi(20)),
                at(250, mc::idle()),
            })
      .span(251, 274, "砍技2", "the coin; with a coin out its detonation 砍技22",
            {
                at(251, when("ts", mc::idle()), when("zbc", mc::gotoAndPlay("砍技22"))),
                at(252, mc::addQi(20)),
                starts("硬币", 267, coin()),
                starts("特效2消", 273, summon("特效2消失_11", 7, {})),
                at(274, mc::idle()),
            })
      .span(275, 290, "砍技22", "the coin's detonation",
            {at(275, mc::addQi(20)), at(289, flags({"zbc"}, false)), at(290, mc::idle())})
      .span(291, 306, "招1", "the figure rush; its follow-up 招12 from 304",
            {
                // A field of the body's own that nothing reads: the root's ts keeps its value.
                at(296, [](Clip& c) { c.set("ts", false); }),
                at(297, when("ts", mc::idle())),
                starts("替身攻击", 298, figureRush()),
                starts("替身攻击消失", 298, plain(12)),
                at(298, flags({"ts"}, true), mc::addQi(10)),
                at(304, mc::setZhao1("招12"), fx::shake(1, 1)),
                at(306, mc::idle()),
            })
      .span(307, 317, "招12", "rush step 2",
            {at(307, mc::addQi(10)), at(315, mc::setZhao1("招122"), fx::shake(4, 4)), at(317, mc::idle())})
      .span(318, 331, "招122", "rush step 3",
            {at(318, mc::addQi(10)), at(326, mc::setZhao1("招1222"), fx::shake(1, 1)), at(331, mc::idle())})
      .span(332, 349, "招1222", "rush step 4", {at(332, mc::addQi(10)), at(336, fx::shake(1, 1)), at(349, mc::idle())})
      .span(350, 372, "招2", "the mark; with a mark placed its detonation 招22",
            {
                at(350, when("ts", mc::idle()), when("kbl", mc::gotoAndPlay("招22"))),
                starts("下u标记", 351, mark()),
                starts("下u标记消失", 351, plain(12)),
                at(351, flags({"ts"}, true)),
                at(372, mc::idle()),
            })
      .span(373, 388, "招22", "the mark's detonation",
            {at(373, mc::addQi(40)), at(387, flags({"kbl"}, false)), at(388, mc::idle())})
      .span(389, 401, "招3", "the strike 上u: its hit opens the hidden forms for frames 394 to 398",
            {
                at(394, strikeTest(strikeWindow())),
                at(
                    399, [](Clip& c) { disarmGuard(c, strikeWindow()); }, flags({"yc1", "zhao3yc", "js", "cs"}, false)),
                at(401, mc::idle()),
                area("上u", 390, 393),
            })
      .span(402, 480, "招33", "the holding figure",
            {
                at(402, flags({"yc1", "zhao3yc", "js"}, false), when("ts", mc::idle())),
                starts("上u替身", 403, holdingFigure(), riding(-40)),
                at(403, flags({"ts"}, true), mc::addQi(30)),
                at(480, mc::idle()),
            })
      .span(481, 510, "必杀", "the qi bullet; in the strike window 招3隐藏",
            {at(481, when("yc1", mc::gotoAndPlay("招3隐藏"))), starts("气弹", 495, qiBullet()), at(510, mc::idle())})
      .span(511, 548, "上必杀", "the skull car; 砍技2炸开 on a grab, 隐藏招3 in the strike window",
            {
                at(511, when("shang", mc::gotoAndPlay("砍技2炸开")), when("zhao3yc", mc::gotoAndPlay("隐藏招3"))),
                at(513, when("biup", mc::addQi(100)), fx::bisha(false)),
                at(531, fc::setDirectToTarget(), fx::endBisha()),
                starts("穿心", 532, skullCar()),
                at(532, fc::setDirectToTarget()),
                at(548, mc::idle()),
            })
      .span(549, 818, "超必杀", "the time rewind; 全人物 on a grab, lummet in the strike window",
            {
                at(549, when("boss", mc::gotoAndPlay("全人物")), when("js", mc::gotoAndPlay("lummet"))),
                at(550, when("cs", seq(mc::idle(), mc::addQi(300)), false)),
                starts("Quelmorn吃土", 552, timeRewind()),
                label(553, "Quelmarn"),
                at(633, mc::loop("Quelmarn")),
                label(634, "Quelmarn吃土"),
                at(635, fx::bisha(true), showOpponent(false)),
                guard(rewindGuard()),
                at(638, fc::addHp(1000000), mc::addQi(-100000)),
                starts("第三炸弹", 816, thirdBomb(), riding(0)),
                at(817, fx::endBisha(), showOpponent(true), flags({"cs"}, false)),
                at(818, mc::idle()),
            })
      .span(819, 887, "被打", "hurt, then guarding", {label(850, "防御"), at(887, mc::idle())})
      .span(888, 983, "击飞", "knocked flying, down and up again",
            {label(900, "击飞_落"), label(915, "击飞_弹"), label(930, "击飞_倒"), label(950, "击飞_起"),
             label(965, "起身"), at(983, mc::idle())})
      .span(984, 1048, "失败", "defeat pose", {at(1048, mc::idle())})
      .span(1049, 1081, "胜利", "win pose", {at(1081, mc::loop("走"))})
      .span(1082, 1174, "砍技2爆炸", "the grab's detonation by the special",
            {
                at(1082, fx::bisha(false, "特写1")),
                guard(blastGuard()),
                at(1109, fx::endBisha()),
                starts("爆", 1110, hiddenBlast(), riding()),
                at(1172, flags({"ts"}, false)),
                at(1173, flags({"shang", "boss"}, false)),
                at(1174, mc::idle()),
            })
      .span(1175, 1219, "砍技2炸开", "the grab's detonation by the up-special: the figure explodes at 砍技2炸",
            {
                at(1175, mc::move(5, 0), fx::shadow(255, 255, 255)),
                at(1205, mc::stopMove(), fc::setDirectToTarget()),
                label(1206, "砍技2炸"),
                at(1217, flags({"shang", "boss"}, false)),
                at(1218, flags({"shang", "boss"}, false)),
                at(1219, mc::idle()),
            })
      .span(1220, 2123, "全人物", "the summoning passage",
            {
                guard(summonGuard()),
                at(1223, fx::bisha(true)),
                at(1301, fx::endBisha()),
                at(1303, fx::shake(5, 5), fx::bisha(false)),
                at(1417, fx::shake(5, 5)),
                at(1553, fx::shake(5, 5)),
                at(1594, fx::shake(5, 5)),
                at(1689, fx::shake(5, 5)),
                at(1745, fx::shake(5, 5)),
                at(1817, fx::shake(5, 5)),
                at(1850, fx::endBisha()),
                starts("Lorvand招", 1851, summon("Lorvand技_44", 25, {at(2, toTarget(20, 0)), area("Lorvand", 8, 14)})),
                starts("Obbrin招", 1865, summon("Obbrin技_45", 25, {at(2, toTarget(50, 0)), area("激光", 8, 16)})),
                starts("Fiddrun招", 1883, summon("Fiddrun技_47", 60, {area("刀", 10, 50)}), riding()),
                starts("飞刀招", 1949, flyingKnives(), riding()),
                at(
                    2014, [](Clip& c) { targetMc(c).gotoAndPlay("站立"); },
                    mc::moveTarget({.followmc = "sbs", .speed = 0})),
                starts("大猫猫", 2041, summon("Nidvar技_50", 82, {area("兔1", 10, 50), area("兔2", 60, 70)}), riding()),
                at(2122, flags({"boss", "shang", "ts"}, false), fx::endBisha()),
                at(2123, mc::idle()),
                area("猫1", 2045, 2055),
                area("猫2", 2070, 2078),
                clip("sbs", 1220, 2123, box({}), {.x = 60}),
            })
      .span(2124, 2335, "招3隐藏", "the special's hidden form",
            {
                at(2125, fx::bisha(true)),
                at(2151, fx::endBisha()),
                starts("TozzekOmbriel连打", 2154, hiddenBarrage(), riding(-10, 0)),
                at(2333, flags({"yc1", "zhao3yc", "js"}, false)),
                at(2334, flags({"yc1"}, false)),
                at(2335, mc::idle()),
            })
      .span(2336, 2463, "隐藏招3", "the up-special's hidden form",
            {
                at(2337, fx::bisha(false, "特写2")),
                at(2366, fx::endBisha()),
                starts("隐藏替身2招", 2367, hiddenFigure()),
                at(2461, flags({"yc1", "zhao3yc", "js"}, false)),
                at(2462, flags({"zhao3yc"}, false)),
                at(2463, mc::idle()),
                area("重2", 2370, 2380),
            })
      .span(2464, 2982, "lummet", "the super's hidden form: the opponent held in its hurt pose, the fighter drained",
            {
                at(2467, fc::moveToTarget(-50, 0, true), flags({"cs"}, false)),
                at(2468, fx::bisha(true)),
                at(2584, fx::endBisha()),
                at(2585, addHeldHandlers()),
                guard(heldGuard()),
                at(2767, addDrain(), fx::startShake(5, 5)),
                label(2980, "结束"),
                at(2980, endHeld()),
                at(2981, flags({"yc1", "zhao3yc", "js"}, false)),
                at(2982, mc::hurtFly(10, 0)),
            });
}

}  // namespace

// One form on root frame 2; the ten flags on the root, false from its creation.
Movie movie() {
  Movie m("Selbrin");
  m.picture("bsface1").picture("bsface2").sound("snd_hurt1", 20).sound("snd_hurt2", 30);
  for (const char* f : kFlags) m.rootField(f, false);
  return m.form(2, form(), body());
}

}  // namespace selbrin

FC_FIGHTER(selbrin::movie)
