// The fighter pelvast_6P: a plain root (its form frames call defineAction on the fighter controller itself)
// with two forms and the fields its clips share. Root frame 2 is the first form (body Timeline_1): most of
// its moves call a stand, an attacker clip that throws the move's blows and leaves through its label "B";
// before calling one the body sends the stands still out to "B", one a frame (the stand hand-over). Its
// skill1 stops time with sj, its up-special adds two cooldowns and, against an opponent whose root declares
// QUENTH, the hold tswi; its super adds the puppet VI and the form timer ohhhh and switches to root frame 3,
// the puppet form (body Timeline_77): the fighter is pinned to its anchor while the puppet fights for it,
// until the timer, a knock-out or the way back ends the form.
#include <cmath>
#include <limits>

#include "routines/families/second_template.hpp"
#include "routines/kit/clip_kit.hpp"

namespace pelvast_6p {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;
using display::Value;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- the move tables ------------------------------------------------------------------------------------

const MoveRows& firstMoves() {
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(60, 6, 4, 5, 400, 0, false))
                                    .own("tz", moveDef(10, 2, 1.7, 0, 300, 0, false))
                                    .own("tz2", moveDef(20, 3, 1, -2, 300, 1, false))
                                    .own("k1", moveDef(40, 2, 1, 0, 300, 0, false))
                                    .own("k2", moveDef(40, 2, 4, 0, 400, 0, false))
                                    .own("k3", moveDef(50, 3, 2, 0, 600, 0, false))
                                    .own("k4", moveDef(50, 3, 7, 0, 600, 0, false))
                                    .own("k5", moveDef(70, 3, 7, -6, 600, 1, false))
                                    .own("k52", moveDef(70, 3, 7, -6, 600, 1, false))
                                    .own("kj1", moveDef(80, 3, 3, 0, 400, 0, false))
                                    .own("kj2", moveDef(50, 3, 2, 0, 500, 0, false))
                                    .own("kj22", moveDef(50, 3, 2, -0.0, 500, 0, false))
                                    .own("kj23", moveDef(50, 3, 4, -6, 500, 0, false))
                                    .own("zh1", moveDef(10, 2, 1.7, 0, 300, 0, false))
                                    .own("zh12", moveDef(30, 3, 7, -2, 300, 1, false))
                                    .own("zh2", moveDef(90, 6, 10, -3, 600, 1, false))
                                    .own("zh3", moveDef(10, 2, 1.5, -1.5, 300, 0, false))
                                    .own("zh32", moveDef(20, 6, 3, -3, 300, 1, false))
                                    .from(second_template::firstFormRows(), {"sh1", "sh12", "sh2"})
                                    .own("sh22", moveDef(50, 10, 17, 0, 300, 0, false))
                                    .own("sh23", moveDef(50, 10, 17, 2, 0, 1, false))
                                    .own("bs1", moveDef(30, 3, 3.5, 0, 1000, 0, true))
                                    .own("bs2", moveDef(10, 2, 0, 0, 200, 0, false))
                                    .own("bs3", moveDef(50, 3, 10, 0, 0, 1, false))
                                    .from(second_template::firstFormRows(), {"sbs", "cbs"})
                                    .own("ssz", moveDef(60, 3, 2, 0, 600, 0, false));
  return table;
}

const MoveRows& puppetMoves() {
  static const MoveRows table =
      MoveList()
          .from(second_template::secondFormMoves(), {"tk", "tz"})
          .own("k1", moveDef(30, 3, 4, 0, 300, 0, false))
          .own("k12", moveDef(30, 3, -4, 0, 300, 0, false))
          .own("k2", moveDef(30, 3, 4, 0, 400, 0, false))
          .own("k22", moveDef(30, 3, -4, 0, 400, 0, false))
          .own("k3", moveDef(40, 3, 0, -7, 400, 0, false))
          .own("k32", moveDef(40, 3, 0, -7, 400, 0, false))
          .from(second_template::secondFormMoves(), {"kj1", "kj21", "kj2"})
          .own("zh1", moveDef(20, 2, 0, 0, 500, 0, false))
          .own("zh11", moveDef(50, 3, 2, 0, 500, 1, false))
          .own("zh12", moveDef(20, 2, 0, 0, 500, 0, false))
          .own("zh211", moveDef(50, 3, -2, 0, 500, 1, false))
          .from(second_template::secondFormMoves(), {"zh2"})
          .own("zh3", moveDef(20, 2, 0, -0.5, 300, 0, false))
          .own("zh31", moveDef(90, 3, 5, -2, 0, 1, false))
          .own("zh32", moveDef(90, 3, -5, -2, 0, 1, false))
          .from(second_template::secondFormMoves(), {"sh1", "sh12", "sh2", "sh22", "bs", "sbs", "sbs2", "cbs"});
  return table;
}

const std::vector<Face>& faces() {
  static const std::vector<Face> f = {
      {"Savrek1", "bsface"}, {"Savrek2", "bsface2"}, {"SavrekZarvo", "bsface"}, {"SavrekZarvo1", "bsface2"}};
  return f;
}

FormSetup firstForm() {
  FormSetup s;
  s.moves = firstMoves();
  s.faces = faces();
  s.speed = 7;
  s.jumpPower = 15;
  s.heavy = 3;
  s.defenseType = 1;
  return s;
}

// The puppet form's set-up writes its root fields between its faces and its settings: four steps on cswzx,
// each a change and a copy of the new value, then a and b.
FormSetup puppetForm() {
  FormSetup s;
  s.moves = puppetMoves();
  s.faces = faces();
  s.beforeSettings = [](Clip& root) {
    const std::pair<double, const char*> steps[] = {{100, "cswz1"}, {-100, "cswz2"}, {10, "cswz3"}, {-50, "cswz4"}};
    for (auto [change, copy] : steps) {
      root.set("cswzx", Value(root.get("cswzx").number() + change));
      root.set(copy, root.get("cswzx"));
    }
    root.set("a", Value(1));
    root.set("b", Value(1));
  };
  s.speed = 0;
  s.jumpPower = 0;
  s.heavy = 7;
  s.defenseType = 1;
  s.energy = 170;
  return s;
}

// ---- what the clips share -------------------------------------------------------------------------------

// Every clip the bodies add runs without gravity.
display::Script add(const char* child) { return mc::addAttacker(child, kNoGravity); }

// The fighter's root clip, as its fighter controller's self (the body's parent, an attacker clip's owner).
Clip& ownRoot(Clip& c) { return display::require(fighterCtrler(c).self(), "self"); }

// The fighter's own Fighter: the opponent's current target.
api::Fighter& ownFighter(api::FighterCtrler& fc) {
  api::Fighter& opponent = display::require(fc.getTargetSP(), "getTargetSP");
  return display::require(opponent.getCurrentTarget(), "getCurrentTarget");
}

// The forms end when either fighter's hit points are 0.
bool endCondition(api::FighterCtrler& fc) {
  return fc.hp() == 0 || display::require(fc.getTargetSP(), "getTargetSP").hp() == 0;
}

// A send to "B": the live attacker of that name plays its exit; none, nothing.
display::Script send(const char* stand) {
  return [stand](Clip& c) {
    if (auto a = mcCtrler(c).getAttacker(stand)) a->gotoAndPlay(std::string("B"));
  };
}

// ---- stand clips ----------------------------------------------------------------------------------------

// A stand's first frame: the other stands named are sent to "B", in order.
Part sends(std::vector<const char*> stands) {
  std::vector<Part> parts;
  for (const char* other : stands) parts.push_back(at(1, send(other)));
  return group(std::move(parts));
}

// The clip removes itself on each frame given.
Part leaves(std::vector<int> frames) {
  std::vector<Part> parts;
  for (int f : frames) parts.push_back(at(f, onAttacker([](api::AttackerCtrler& a) { a.removeSelf(); })));
  return group(std::move(parts));
}

display::Script moveBy(double dx, std::optional<double> dy = std::nullopt) {
  return onAttacker([dx, dy](api::AttackerCtrler& a) { a.move(dx, dy); });
}

display::Script writeWj(bool on) {
  return [on](Clip& c) { ownRoot(c).set("wj", Value(on)); };
}

// kzts (Timeline_7), the stand of "跳招": tz, tz2; drifts forward; ends wj on 45.
Maker kzts() {
  return attacker(Reel(46)
                      .span(1, 35, "", "the blows tz and tz2, drifting forward",
                            {
                                sends({"wu", "kj2tsgj", "zh2tsgj", "su"}),
                                at(2, moveBy(1.3)),
                                area("tzatm", 6, 10),
                                area("tz2atm", 16, 20),
                            })
                      .span(36, 46, "B", "the exit", {leaves({46}), at(45, writeWj(false))}))
      .asClass("Timeline_7");
}

// kj2tsgj (Timeline_23), the stand of skill2: kj2, kj22, kj23; raises wj on 2.
Maker kj2tsgj() {
  return attacker(Reel(36)
                      .span(1, 27, "", "the blows kj2, kj22 and kj23",
                            {
                                sends({"wu", "zh2tsgj", "su", "kzts"}),
                                at(2, writeWj(true)),
                                area("kj2atm", 5, 8),
                                area("kj22atm", 11, 14),
                                area("kj23atm", 18, 22),
                            })
                      .span(28, 36, "B", "the exit", {leaves({36})}))
      .asClass("Timeline_23");
}

// zh2tsgj (Timeline_25), the stand of zhao1: zh1, zh12; sends kj2tsgj only while wj is raised.
Maker zh2tsgj() {
  return attacker(Reel(56)
                      .span(1, 44, "", "the blows zh1 and zh12",
                            {
                                at(1,
                                   [](Clip& c) {
                                     if (ownRoot(c).get("wj").isTrue()) send("kj2tsgj")(c);
                                   }),
                                sends({"su", "kzts", "wu"}),
                                at(2, moveBy(1.3)),
                                at(41, moveBy(2)),
                                area("zh1atm", 6, 10),
                                area("zh12atm", 20, 26),
                            })
                      .span(45, 56, "B", "the exit", {leaves({55, 56})}))
      .asClass("Timeline_25");
}

// su (su_27), the stand of zhao2: rushes forward with its check area d2atm out (frames 3 to 14); the check
// touching the opponent plays "2d", the strike: frame 15, whose slow-down stops the rush where it touched,
// and its hit area zh2atm on 15 to 21. A rush that touches nothing plays on into the same strike.
Maker su() {
  return attacker(Reel(31)
                      .span(1, 14, "", "the rush with its check area",
                            {
                                sends({"wu", "kj2tsgj", "zh2tsgj", "kzts"}),
                                at(2, moveBy(20)),
                                at(3, onAttacker([](api::AttackerCtrler& a) { a.setHitTarget("d2atm", "2d"); })),
                                clip("d2atm", 3, 14, box()),
                            })
                      .span(15, 23, "2d", "the strike", {at(15, moveBy(1.3)), area("zh2atm", 15, 21)})
                      .span(24, 31, "B", "the exit", {leaves({30, 31})}))
      .asClass("su_27");
}

// wu (wu_30), the stand of zhao3: zh3, zh32; rises forward; sends nothing.
Maker wu() {
  return attacker(Reel(57)
                      .span(1, 47, "", "the blows zh3 and zh32, rising forward",
                            {at(3, moveBy(1.3, -1.3)), area("zh3atm", 8, 14), area("zh32atm", 24, 30)})
                      .span(48, 57, "B", "the exit", {leaves({57})}))
      .asClass("wu_30");
}

// sh2tsgj (Timeline_31), the throw's finish: sh22, sh23; its ban of zhao1, skill2 and skillAIR has no end of
// its own and lasts as long as the clip, which plays out (the engine drops it, and the ban ends with it).
Maker sh2tsgj() {
  return attacker(Reel(40).span(1, 40, "", "the blows sh22 and sh23 under the ban",
                                {
                                    cooldown({.handler = "ban",
                                              .slots = {Slot::zhao1, Slot::skill2, Slot::skillAIR},
                                              .banStart = 1,
                                              .frames = 40}),
                                    area("sh22atm", 4, 8),
                                    area("sh23atm", 14, 18),
                                }))
      .asClass("Timeline_31");
}

// ---- hit-area and cooldown clips ------------------------------------------------------------------------

// A clip of `frames` frames that plays its parts (its hit areas, a script of its own) and nothing more.
Maker hitAreaClip(const char* className, int frames, std::vector<Part> parts) {
  return attacker(Reel(frames).span(1, frames, "", "its hit areas", std::move(parts))).asClass(className);
}

// wicd (wicd_52): skill1 shut for 150 runs, reopened on its last frame if the owner stands.
Maker wicd() {
  return cooldownOf({.handler = "ban",
                     .slots = {Slot::skill1},
                     .banStart = 1,
                     .banEnd = {151},
                     .restore = {{.frame = 151, .reopen = {{.slot = Slot::skill1}}}}})
      .asClass("wicd_52");
}

// wicd2 (wicd2_54): bishaUP shut for 240 runs; nothing reopens it.
Maker wicd2() {
  return cooldownOf({.handler = "ban", .slots = {Slot::bishaUP}, .banStart = 1, .banEnd = {241}}).asClass("wicd2_54");
}

// ---- time-stop clips ------------------------------------------------------------------------------------

// The release of the pause freeze with release (sj and shting): to standing from "站立", "走", "落地" and a
// label that begins with "防御", played on from anything but the first five hurt-state labels; tswi runs it on
// every frame.
const FreezeRelease kRelease{.guard = FreezeRelease::Guard::beginsWith, .spares = HurtList::firstFive};

// A time-stop clip of the row's frames (its freeze end when it gives none), with what the movie adds after the
// row's statements.
Maker stopClip(const char* className, TimeStop row, std::vector<Part> after = {}) {
  const int frames = row.frames > 0 ? row.frames : std::max(1, row.freezeEnd);
  std::vector<Part> parts{timeStop(std::move(row))};
  parts.insert(parts.end(), after.begin(), after.end());
  return attacker(Reel(frames).span(1, frames, "", "the stop", std::move(parts))).asClass(className);
}

// sj (Timeline_18): the pause freeze with release, frames 4 to 60, removed on 62.
Maker sj() { return stopClip("Timeline_18", pauseFreezeWithRelease(60, 62), {leaves({62})}); }

// shting (shting_84): the same over frames 4 to 150; it plays out.
Maker shting() { return stopClip("shting_84", pauseFreezeWithRelease(150)); }

// tswi (teshuwi_58), the hold-in-idle freeze: on frames 2 to 91 the release (no removal), then the pause freeze
// sparing the first five hurt-state labels, each run; idle on 91; it plays out.
Maker tswi() {
  return stopClip("teshuwi_58",
                  {.freezeStart = 1,
                   .freezeEnd = 91,
                   .step = inTurn({releaseStep(kRelease), pauseFreezeStep({.spares = HurtList::firstFive})}),
                   .release = idleStep(),
                   .frames = 91});
}

// ---- the puppet and the form timer ----------------------------------------------------------------------

// The puppet's own label chosen by the own fighter's facing: the right-facing one, or its "2" label.
std::string byFacing(const std::string& label, bool right) { return right ? label : label + "2"; }

// The puppet's end check: with either fighter's hit points at 0, the flag down, the way back to the first form
// and the puppet gone.
void puppetEndCheck(Clip& c) {
  api::AttackerCtrler& a = attackerCtrler(c);
  api::FighterCtrler& owner = display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
  if (!endCondition(owner)) return;
  display::require(owner.self(), "self").set("truvell_rembik_xz", Value(false));
  owner.doZarvu(2);
  a.removeSelf();
}

void ownFacing(Clip& c, int direct) {
  ownFighter(display::require(attackerCtrler(c).owner_fighter_ctrler(), "owner_fighter_ctrler")).setDirect(direct);
}

void rearm(Clip& c) { display::require(attackerCtrler(c).getTargetSP(), "getTargetSP").setIsAllowBeHit(true); }

void shutOwnerZhao1(Clip& c) {
  api::FighterMcCtrler& owner = display::require(attackerCtrler(c).owner_mc_ctrler(), "owner_mc_ctrler");
  display::require(owner.getAction(), "getAction").setZhao1(nullptr);
}

void halt(Clip& c) { attackerCtrler(c).damping(1000, 0); }

void playOwn(Clip& c, const std::string& label) { attackerCtrler(c).gotoAndPlay(label); }

// The puppet turns the own fighter to that facing on frames from..to.
Part facing(int from, int to, int direct) {
  return each(from, to, [direct](Clip& c) { ownFacing(c, direct); });
}

// The script on each frame given.
Part onEach(std::vector<int> frames, display::Script s) {
  std::vector<Part> parts;
  for (int f : frames) parts.push_back(at(f, s));
  return group(std::move(parts));
}

// VI_61: the puppet, one span per label. Most labels run the end check on their first scripted frame and go
// back to "站立" on their last; 招1 and 招12 shut the owner's zhao1 once and halt the puppet before their end
// check, 跳 and 跳2 halt it.
Maker puppet() {
  auto back = [](const char* label) -> display::Script { return [label](Clip& c) { playOwn(c, label); }; };
  auto flag = [](const char* field, bool v) -> display::Script {
    return [field, v](Clip& c) { ownRoot(c).set(field, Value(v)); };
  };
  const display::Script check = puppetEndCheck;
  return attacker(
             Reel(198)
                 .span(1, 4, "站立", "standing",
                       {at(1, halt, flag("truvell_rembik_xz", true), flag("sj", false), check), at(4, back("站立"))})
                 .span(5, 8, "站立2", "standing, the other facing",
                       {at(5, halt, flag("truvell_rembik_xz", true), check), at(8, back("站立2"))})
                 .span(9, 11, "走", "walking", {at(9, check), at(11, back("走"))})
                 .span(12, 14, "走2", "walking, the other facing", {at(12, check), at(14, back("走2"))})
                 .span(15, 20, "瞬步", "the instant step", {at(15, check), at(20, back("站立"))})
                 .span(21, 26, "瞬步2", "the instant step, the other facing", {at(21, check), at(26, back("站立"))})
                 .span(27, 39, "砍1", "k1", {at(27, check), at(39, back("站立")), area("k1", 30, 33)})
                 .span(40, 54, "砍2", "k2", {at(41, check), at(54, back("站立")), area("k2", 44, 48)})
                 .span(55, 71, "砍3", "k3, facing right",
                       {at(57, check), facing(59, 63, 1), at(71, back("站立")), area("k3", 60, 64)})
                 .span(
                     72, 87, "砍12", "k12, facing right then left",
                     {at(74, check), facing(76, 78, 1), facing(79, 79, -1), at(87, back("站立")), area("k12", 76, 78)})
                 .span(
                     88, 101, "砍22", "k22, facing right then left",
                     {at(88, check), facing(91, 93, 1), facing(94, 94, -1), at(101, back("站立")), area("k22", 91, 93)})
                 .span(102, 118, "砍32", "k32", {at(104, check), at(118, back("站立")), area("k32", 106, 110)})
                 .span(119, 138, "招1", "zh1 and zh11, facing right; the opponent hittable again",
                       {
                           at(121, shutOwnerZhao1, halt, check),
                           facing(123, 134, 1),
                           facing(137, 137, 1),
                           onEach({132, 133, 134, 137}, rearm),
                           at(138, back("站立")),
                           area("zh1", 124, 128),
                           area("zh11", 132, 135),
                       })
                 .span(139, 155, "招12", "zh12 and zh211, facing right; the opponent hittable again",
                       {
                           at(139, shutOwnerZhao1, halt, check),
                           facing(141, 153, 1),
                           onEach({151, 152}, rearm),
                           at(155, back("站立")),
                           area("zh12", 142, 146),
                           area("zh211atm", 150, 153),
                       })
                 .span(156, 171, "跳", "zh3 and zh31 in the air",
                       {
                           at(156, halt, check),
                           at(160, halt),
                           onEach({166, 167}, rearm),
                           facing(170, 170, 1),
                           at(171, back("站立")),
                           area("zh3atm", 162, 165),
                           area("zh31atm", 166, 168),
                       })
                 .span(172, 187, "跳2", "zh32 in the air",
                       {
                           at(172, halt, check),
                           at(176, halt),
                           onEach({181, 182}, rearm),
                           at(187, back("站立")),
                           area("zh32atm", 178, 182),
                       })
                 .span(188, 198, "删除", "the exit",
                       {at(188, flag("truvell_rembik_xz", false)),
                        at(198, [](Clip& c) { attackerCtrler(c).removeSelf(); })}))
      .asClass("VI_61");
}

// XXIII_60: the form timer. On its frame 2, with either fighter at 0 hit points, and on its frame 902: the
// owner's body to "removeXZ", the flag down, the timer gone.
Maker formTimer() {
  return attacker(
             Reel(902).span(
                 1, 902, "", "the form's time",
                 {
                     at(2,
                        [](Clip& c) {
                          api::AttackerCtrler& a = attackerCtrler(c);
                          api::FighterCtrler& owner =
                              display::require(a.owner_fighter_ctrler(), "owner_fighter_ctrler");
                          if (!endCondition(owner)) return;
                          display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").gotoAndPlay(std::string("removeXZ"));
                          a.removeSelf();
                          ownRoot(c).set("truvell_rembik_xz", Value(false));
                        }),
                     at(902,
                        [](Clip& c) {
                          api::AttackerCtrler& a = attackerCtrler(c);
                          display::require(a.owner_mc_ctrler(), "owner_mc_ctrler").gotoAndPlay(std::string("removeXZ"));
                          ownRoot(c).set("truvell_rembik_xz", Value(false));
                          a.removeSelf();
                        }),
                 }))
      .asClass("XXIII_60");
}

// ---- the first-form body --------------------------------------------------------------------------------

// The hand-over of a move: the sends on consecutive frames from `first`, the qi gain in the frame of the
// second send before it, and the new clip on frame `addAt`.
Part handOver(int first, std::vector<const char*> sends, double qi, const char* added, int addAt, Maker make) {
  std::vector<Part> parts;
  for (size_t i = 0; i < sends.size(); ++i) {
    const int f = first + static_cast<int>(i);
    if (i == 1 && qi != 0)
      parts.push_back(at(f, mc::addQi(qi), send(sends[i])));
    else
      parts.push_back(at(f, send(sends[i])));
  }
  parts.push_back(at(addAt, add(added)));
  parts.push_back(clip(added, addAt, addAt, std::move(make), {.x = 40}));
  return group(std::move(parts));
}

// The puppet sent to its exit ("删除") if it is out.
display::Script puppetAway() {
  return [](Clip& c) {
    if (auto vi = mcCtrler(c).getAttacker("VI")) vi->gotoAndPlay(std::string("删除"));
  };
}

// Timeline_1, the first-form body. The code names "走", "跳招", "砍2" to "砍5", "k5bz", "kj1bz", "bs2", "tssbs",
// "西捏，Pelvast！" and "Vostrenal"; the engine plays the slot defaults ("砍1", "砍技1", "砍技2", "招1" to "招3",
// "跳招", "必杀", "上必杀", "超必杀"), its own "跑", "跳" and "跳砍", "站立", the hurt labels and the
// transformation passage "变身". The spans the frame table leaves open carry "被打" (58-86), "跳" (the air
// span), "抓" (qi and a push), "投" (the throw's finish), "必杀2" (the special with the Savrek1 cut-in), "击飞"
// (the span with the hit-point test, down and up again), "落地", "胜利" and "失败" (the end poses).
// A span whose row gives its first frame begins there, with its label, so that a move runs its first script
// on the frame it starts; the frames between it and the span before carry no label and are never shown. The
// rows that give only a last frame ("被打", "kj1bz", "bs2", "tssbs", "落地" and the end poses) begin right
// after the span before. The jump is the exception: "跳" begins at 87, seven frames before the air span's
// first script, because frame 94 switches gravity off and so stops the fighter where it is: the jump rises on
// 87 to 93 and then holds that height (started on 94, it would hold the fighter on the floor).
Body firstBody() {
  const api::FireOpts zh3{.x = {.start = 5, .add = 1, .max = 15},
                          .y = api::Ramp{.start = -2, .add = -0.5, .max = -8},
                          .hold = 5,
                          .hits = 1};
  display::Script rangeBranch = [](Clip& c) {
    if (fighterCtrler(c).targetInRange({-300, 300}, {-300, 300})) mcCtrler(c).gotoAndPlay(std::string("k5bz"));
  };
  display::Script bs1Branch = [](Clip& c) {
    if (fighterCtrler(c).justHit("bs1")) mcCtrler(c).gotoAndPlay(std::string("bs2"));
  };
  display::Script quenthBranch = [](Clip& c) {
    Clip& target = display::require(fighterCtrler(c).target(), "target");
    if (target.get("QUENTH").isTrue()) mcCtrler(c).gotoAndPlay(std::string("tssbs"));
  };
  display::Script hpBranch = [](Clip& c) {
    if (fighterCtrler(c).hp() <= 0) mcCtrler(c).gotoAndPlay(std::string("西捏，Pelvast！"));
  };
  display::Script faceRight = [](Clip& c) { ownFighter(fighterCtrler(c)).setDirect(1); };

  return Body("Timeline_1", 1906)
      .member("pelvast", Value(true))
      .span(1, 19, "站立", "standing: the puppet, if out, to its exit", {at(1, puppetAway())})
      .span(20, 34, "走", "walk cycle",
            {at(20, fx::walk()), at(26, fx::walk()), at(32, fx::walk()), at(34, mc::loop("走"))})
      .span(43, 57, "跑", "dash, opening the three specials",
            {
                at(43, mc::dash(2.5), mc::setBisha(), mc::setBishaUP(), mc::setBishaSUPER(), fx::shadow(0, 0, 255),
                   fx::dash()),
                at(54, mc::dashStop()),
                at(57, mc::idle()),
            })
      .span(58, 86, "被打", "plain hurt reaction", {at(86, mc::idle())})
      // The jump's air span carries the jump strike tk: a hurt reaction that struck would hit back whoever
      // hits the fighter at close range.
      .span(87, 105, "跳", "the rise, then the air span with the jump strike tk, opening the air skill \"跳招\"",
            {
                at(94, mc::setAirMove(true), mc::isApplyG(false)),
                at(99, fx::shine(0x0000FF)),
                at(101, mc::setSkillAIR("跳招")),
                at(105, mc::idle()),
                area("tkatm", 95, 100),
            })
      .span(110, 137, "跳招", "air skill: the stand kzts",
            {
                at(110, send("wu")),
                at(111, mc::isApplyG(false), mc::addQi(5), send("kj2tsgj"), mc::move(0, -5), mc::damping(0, 0.5)),
                at(112, send("zh2tsgj")),
                at(113, send("su")),
                at(114, add("kzts")),
                at(137, mc::idle()),
                clip("kzts", 114, 114, kzts(), {.x = 40}),
            })
      .span(140, 151, "砍1", "chain step 1",
            {
                at(140, mc::movePercent(0.25, 0)),
                at(146, mc::setAttack("砍2"), mc::setZhao1(), mc::setBisha(), mc::stopMove()),
                at(151, mc::idle()),
                area("k1atm", 141, 145),
            })
      .span(158, 175, "砍2", "chain step 2",
            {
                at(158, mc::movePercent(0.5, 0)),
                at(164, mc::setSkill2(), mc::setAttack("砍3"), mc::setBishaSUPER(), mc::setZhao2(), mc::stopMove()),
                at(171, mc::endAct()),
                at(175, mc::idle()),
                area("k2atm", 159, 163),
            })
      .span(176, 204, "砍3", "chain step 3: the clip k3",
            {
                at(176, add("k3")),
                at(190, mc::setZhao1(), mc::setDash(), mc::setAttack("砍4")),
                at(191, mc::endAct()),
                at(192, mc::setBisha(), mc::setZhao1(), mc::setDash()),
                at(204, mc::idle()),
                clip("k3", 176, 176, hitAreaClip("Timeline_10", 20, {area("k3atm", 4, 9)}), {.x = 40}),
            })
      .span(205, 230, "砍4", "chain step 4: the clip k4 (tsgj2 names no child)",
            {
                at(205, add("k4")),
                at(206, add("tsgj2")),
                at(212, mc::setAttack("砍5")),
                at(213, mc::setZhao2()),
                at(229, mc::idle()),
                clip("k4", 205, 205,
                     hitAreaClip(
                         "Timeline_12", 20,
                         {area("k4atm", 4, 9), at(3, [](Clip& c) { effectCtrler(c).shine(api::Rgb{0x0000FF}); })}),
                     {.x = 40}),
            })
      .span(231, 251, "砍5", "chain step 5: near the opponent \"k5bz\", else the clip k5",
            {
                at(231, rangeBranch),
                at(232, add("k5")),
                at(251, mc::idle()),
                clip("k5", 232, 232, hitAreaClip("k5_14", 20, {area("k5atm", 4, 9)}), {.x = 40}),
                area("k5satm", 240, 244),
            })
      .span(252, 272, "k5bz", "the clip k5bz on the opponent",
            {
                at(253, mc::addAttacker("k5bz", atOpponent(-52, -49))),
                at(272, mc::idle()),
                clip("k5bz", 253, 253, hitAreaClip("k5bz_16", 20, {area("k52atm", 4, 9)})),
            })
      .span(274, 340, "砍技1", "skill1: every stand sent out, the time stop sj, then onto the opponent",
            {
                handOver(274, {"wu", "kj2tsgj", "zh2tsgj", "su", "kzts"}, 10, "sj", 279, sj()),
                at(339, fc::moveToTarget(-20, 0, true)),
                at(340, mc::gotoAndPlay("kj1bz")),
            })
      .span(341, 360, "kj1bz", "skill1's strike",
            {at(351, mc::setZhao1(), mc::setBisha()), at(360, mc::idle()), area("kj1atm", 342, 348)})
      .span(371, 401, "砍技2", "skill2: the stand kj2tsgj",
            {
                handOver(371, {"wu", "zh2tsgj", "su", "kzts"}, 10, "kj2tsgj", 377, kj2tsgj()),
                at(383, fx::shine(0x93F6F6)),
                at(387, mc::endAct()),
                at(390, mc::setBisha()),
                at(395, mc::setBisha(), mc::setJump(), mc::setZhao3()),
                at(401, mc::idle()),
            })
      .span(429, 476, "招1", "zhao1: the stand zh2tsgj",
            {
                handOver(429, {"wu", "kj2tsgj", "su", "kzts"}, 5, "zh2tsgj", 435, zh2tsgj()),
                at(436, fx::shine(0x93F6F6)),
                at(439, mc::endAct()),
                at(476, mc::idle()),
            })
      .span(498, 531, "招2", "zhao2: the stand su",
            {handOver(498, {"wu", "kj2tsgj", "zh2tsgj", "kzts"}, 10, "su", 503, su()), at(531, mc::idle())})
      .span(555, 606, "招3", "zhao3: the stand wu, then the fire of zh3atm (no such child)",
            {
                handOver(555, {"kj2tsgj", "zh2tsgj", "su", "kzts"}, 5, "wu", 559, wu()),
                at(560, fx::shine(0x93F6F6)),
                at(562, mc::fire("zh3atm", zh3)),
                at(570, mc::endAct(), mc::setDash()),
                at(606, mc::idle()),
            })
      .span(608, 625, "抓", "qi and a push",
            {
                at(608, mc::addQi(10)),
                at(613, mc::movePercent(1), mc::dampingPercent(0.2)),
                at(625, mc::idle()),
                area("sh1atm", 614, 616),
                area("sh12atm", 618, 621),
            })
      .span(650, 668, "投", "the throw's finish: the stand sh2tsgj",
            {
                at(650, mc::addQi(20)),
                at(657, add("sh2tsgj")),
                at(668, mc::idle()),
                area("sh2atm", 651, 655),
                clip("sh2tsgj", 657, 657, sh2tsgj(), {.x = 40}),
            })
      .span(688, 736, "必杀", "special: bs1's hit plays \"bs2\"",
            {
                at(688, send("kj2tsgj")),
                at(689, fx::bisha(false, "Savrek1")),
                at(706, fx::endBisha()),
                at(721, bs1Branch),
                at(736, mc::idle()),
                area("bs1atm", 710, 718),
            })
      .span(737, 848, "bs2", "the special's follow-up",
            {at(782, mc::endAct()), at(848, mc::idle()), area("bs2atm", 745, 760), area("bs3atm", 770, 780)})
      .span(866, 1163, "必杀2", "the special with the Savrek1 cut-in",
            {
                at(866, fx::bisha(false, "Savrek1")),
                at(879, fx::endBisha()),
                at(883, fx::shine(0x93F6F6)),
                at(907, mc::endAct()),
                at(1163, mc::idle()),
                area("sszatm", 885, 890),
                area("cbsatm", 895, 905),
            })
      .span(1167, 1211, "上必杀", "up-special: two cooldowns, then wi, or against QUENTH \"tssbs\"",
            {
                at(1167, add("wicd")),
                at(1169, fx::bisha(false, "Savrek1")),
                at(1181, add("wicd2")),
                at(1185, quenthBranch, fx::endBisha()),
                at(1186, add("wi")),
                at(1187, fx::shine(0x93F6F6)),
                at(1201, mc::endAct()),
                at(1211, mc::idle()),
                clip("wicd", 1167, 1167, wicd()),
                clip("wicd2", 1181, 1181, wicd2()),
                clip("wi", 1186, 1186, hitAreaClip("wi_56", 30, {area("sbsatm", 5, 15)}), {.x = 40}),
            })
      .span(1212, 1229, "tssbs", "the hold tswi",
            {at(1215, add("tswi")), at(1229, mc::idle()), clip("tswi", 1215, 1215, tswi())})
      .span(1355, 1380, "超必杀", "super: the puppet VI and the timer ohhhh, then the puppet form",
            {
                at(1355, faceRight),
                at(1356, fx::bisha(true, "Savrek2")),
                at(1372, fx::endBisha()),
                at(1373, add("VI"), add("ohhhh")),
                at(1375, fc::doZarvu()),
                at(1377, fx::shine(0x93F6F6), fx::shine()),
                at(1380, mc::idle()),
                clip("VI", 1373, 1373, puppet(), {.x = 60}),
                clip("ohhhh", 1373, 1373, formTimer()),
            })
      .span(1402, 1514, "击飞", "knocked flying, down and up again; at 0 hit points \"西捏，Pelvast！\"",
            {
                at(1402, mc::endAct()),
                label(1430, "击飞_落"),
                label(1440, "击飞_弹"),
                label(1450, "击飞_倒"),
                label(1470, "击飞_起"),
                label(1485, "起身"),
                at(1496, hpBranch),
                at(1514, mc::idle()),
            })
      .span(1637, 1637, "西捏，Pelvast！", "the defeat, on to \"Vostrenal\"", {at(1637, mc::gotoAndPlay("Vostrenal"))})
      .span(1638, 1649, "Vostrenal", "a push forward",
            {at(1638, mc::move(3)), at(1643, mc::damping(2)), at(1649, mc::idle())})
      .span(1650, 1703, "落地", "landing", {at(1703, mc::idle())})
      .span(1704, 1785, "胜利", "end pose", {at(1785, mc::stop())})
      .span(1786, 1806, "失败", "end pose", {at(1806, mc::stop())})
      .span(1821, 1906, "变身", "transformation passage, to the puppet form without a puppet",
            {transformation({.first = 1821,
                             .label = std::nullopt,
                             .face = "SavrekZarvo",
                             .cutIn = 1821,
                             .shakeAt = 1886,
                             .shine = 0x93F6F6,
                             .switchAt = 1906})});
}

// ---- the puppet-form body -------------------------------------------------------------------------------

// A puppet command: the live puppet (none: skipped) told by the own fighter's facing.
display::Script puppetDo(std::function<void(api::AttackerCtrler&, bool right)> command) {
  return [command](Clip& c) {
    std::shared_ptr<api::AttackerCtrler> vi = mcCtrler(c).getAttacker("VI");
    if (!vi) return;
    command(*vi, ownFighter(fighterCtrler(c)).direct() == 1);
  };
}

display::Script puppetPlays(const char* label, double motion = 0, double damp = 0) {
  return puppetDo([label = std::string(label), motion, damp](api::AttackerCtrler& vi, bool right) {
    vi.gotoAndPlay(byFacing(label, right));
    if (motion != 0) vi.move(right ? motion : -motion, 0);
    if (damp != 0) vi.damping(damp, 0);
  });
}

// The position hold: the own fighter written back onto the anchor (cswzx, cswzy) on every displayed frame,
// while the body that registered it is the fighter's body. The hold is bound to that body: it ends with it,
// so that it never outlives the form. An anchor never recorded (NaN) is not written: it would put the
// fighter nowhere.
constexpr const char* kLocation = "Location";

void registerLocation(Clip& body) {
  display::Stage* stage = body.stage();
  if (stage == nullptr) return;
  std::weak_ptr<display::Object> weak = body.weak_from_this();
  stage->addFrameHandler(
      kLocation,
      [weak] {
        auto b = std::dynamic_pointer_cast<Clip>(weak.lock());
        if (!b) return;
        display::DisplayObject& root = holder(*b);
        const double x = root.get("cswzx").number(), y = root.get("cswzy").number();
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        api::Fighter& own = ownFighter(fighterCtrler(*b));
        own.setX(x);
        own.setY(y);
      },
      &body);
}

// Body frame 1, on every return to standing: the anchor (on the ground), the hold, the puppet to its idle, the
// end check (the way back, the puppet away, and nothing more), then super armour and braking.
void standingFrame(Clip& body) {
  api::FighterCtrler& fc = fighterCtrler(body);
  api::Fighter& own = ownFighter(fc);
  if (!own.isInAir()) {
    Clip& root = ownRoot(body);
    root.set("cswzx", Value(own.x()));
    root.set("cswzy", Value(own.y()));
  }
  registerLocation(body);
  static const Script puppetIdle = puppetPlays("站立");  // made once: this frame comes back all match long
  puppetIdle(body);
  if (endCondition(fc)) {
    fc.doZarvu(2);
    if (auto vi = mcCtrler(body).getAttacker("VI")) vi->gotoAndPlay(std::string("删除"));
    return;
  }
  mcCtrler(body).setSteelBody(true);
  mcCtrler(body).damping(0, 3);
}

// Timeline_77, the puppet-form body. The code names "走", "removeXZ", "砍2", "砍3", "招12", "tuiduan",
// "西捏，Pelvast！" and "Vostrenal"; the engine plays the slot defaults, "跑", "站立", the hurt labels, the
// entrance "出场" after the switch and the transformation passage "变身". The passages the table leaves open
// carry "被打" (35-37), "防御" (38-68), "砍技1" (the summoning), "砍技2", "招2" (the puppet jump), "招3", "投",
// "落地", "击飞" (the hit-point test, down and up again), "胜利" and "失败"; "tuiduan" lies in the summoning's
// last frames.
Body puppetBody() {
  display::Script summonUnlessRun = [](Clip& c) {
    ownFighter(fighterCtrler(c)).setDirect(1);
    // A puppet has run for this root: sj written false (never written is not false).
    const Value sj = ownRoot(c).get("sj");
    if (sj.isBool() && !sj.isTrue()) mcCtrler(c).gotoAndPlay(std::string("tuiduan"));
  };
  auto ifPuppetOut = [](display::Script then) {
    return [then](Clip& c) {
      if (ownRoot(c).get("truvell_rembik_xz").isTrue()) then(c);
    };
  };
  display::Script hpBranch = [](Clip& c) {
    if (fighterCtrler(c).hp() <= 0) mcCtrler(c).gotoAndPlay(std::string("西捏，Pelvast！"));
  };
  display::Script faceAndIdle = seq(fc::setDirectToTarget(), puppetPlays("站立"));
  display::Script awayAndBack = [](Clip& c) {
    fighterCtrler(c).doZarvu(2);
    if (auto vi = mcCtrler(c).getAttacker("VI")) vi->gotoAndPlay(std::string("删除"));
  };
  // The way back, cut short before its frame 33 (a window of the move that the timer's goto broke into, or a
  // hit's reaction that ends in standing), still takes the fighter back: the form never outlives its timer.
  const PassageGuard wayBack{.handler = "wayBack", .from = 23, .undoAt = 33, .undo = awayAndBack};
  display::Script walkPuppet = puppetDo([](api::AttackerCtrler& vi, bool right) {
    vi.gotoAndStop(byFacing("走", right));
    vi.move(right ? 9 : -9, 0);
  });

  return Body("Timeline_77", 1102)
      .member("pelvast_feldrosk", Value(true))
      .span(1, 12, "站立", "standing: the anchor, the hold, the puppet idle, the end check",
            {at(1, standingFrame), at(3, mc::setSteelBody(true)), at(10, mc::setSteelBody(true))})
      .span(13, 14, "走", "walk: the puppet walks",
            {at(13, walkPuppet, mc::setSteelBody(true)), at(14, mc::loop("走"))})
      .span(15, 22, "跑", "dash: the puppet's instant step", {at(17, puppetPlays("瞬步", 35)), at(22, mc::idle())})
      .span(23, 34, "removeXZ", "the way back to the first form",
            {guard(wayBack), at(33, awayAndBack), at(34, mc::idle())})
      .span(35, 37, "被打", "hurt: facing the opponent", {at(37, faceAndIdle, mc::idle())})
      .span(38, 68, "防御", "guard", {at(68, mc::idle()), area("kj2atm", 40, 44), area("kj21atm", 50, 54)})
      .span(69, 90, "砍1", "chain step 1 by the puppet",
            {at(76, puppetPlays("砍1", 5, 1)), at(86, mc::setAttack("砍2")), at(90, mc::idle())})
      .span(91, 111, "砍2", "chain step 2 by the puppet",
            {at(95, puppetPlays("砍2", 30, 4)), at(104, mc::setAttack("砍3")), at(111, mc::idle())})
      .span(
          112, 135, "砍3", "chain step 3 by the puppet",
          {at(115, puppetPlays("砍3")), at(124, mc::setBishaUP(), mc::setZhao3(), mc::setDash()), at(135, mc::idle())})
      .span(136, 145, "砍技1", "summoning: a puppet and a timer, unless one has run (\"tuiduan\")",
            {
                at(137, summonUnlessRun),
                at(138, fx::shake(0, 3), add("VI"), add("ohhhh")),
                label(140, "tuiduan"),
                at(144, mc::endAct()),
                at(145, mc::idle()),
                clip("VI", 138, 138, puppet(), {.x = 60}),
                clip("ohhhh", 138, 138, formTimer()),
            })
      .span(146, 193, "砍技2", "qi and a shine",
            {at(172, mc::addQi(10)), at(174, fx::shine(0x0A0A8F)), at(193, mc::idle()), area("zh2atm", 176, 182)})
      .span(194, 237, "招1", "zhao1: with a puppet out, its 招1 and the body's \"招12\"",
            {at(207, ifPuppetOut(seq(puppetPlays("招1"), mc::gotoAndPlay("招12")))), at(208, mc::addQi(5)),
             at(237, mc::idle()), area("zh1atm", 200, 205)})
      .span(238, 276, "招12", "the rush after the puppet's 招1",
            {
                at(251, mc::addQi(10)),
                at(256, mc::movePercent(6.5, 0), fx::shine(0x120D26), fx::shadow(-200, -200, -200), fx::dash()),
                at(259, mc::endAct(), mc::dampingPercent(1, 0)),
                at(264, fx::endShadow()),
                at(276, mc::idle()),
            })
      .span(277, 342, "招2", "the puppet's jump attack",
            {at(330, ifPuppetOut(puppetPlays("跳"))), at(331, mc::addQi(5)), at(342, mc::idle())})
      .span(343, 379, "招3", "qi and a push",
            {at(364, mc::addQi(10)), at(368, mc::movePercent(1), mc::dampingPercent(0.2)), at(379, mc::idle()),
             area("sh1atm", 369, 372), area("sh12atm", 374, 377)})
      .span(380, 418, "投", "qi and a rush",
            {
                at(393, mc::addQi(20)),
                at(397, mc::movePercent(4, 0), fx::shadow(-200, -200, -200)),
                at(402, mc::dampingPercent(0.5)),
                at(409, fx::endShadow()),
                at(418, mc::idle()),
                area("sh2atm", 398, 401),
                area("sh22atm", 403, 408),
            })
      .span(419, 478, "必杀", "special: the time stop shting",
            {
                at(437, fx::bisha(false, "Savrek1")),
                at(457, fx::endBisha()),
                at(459, add("shting")),
                at(472, mc::endAct()),
                at(478, mc::idle()),
                clip("shting", 459, 459, shting()),
            })
      .span(479, 589, "上必杀", "up-special",
            {
                at(506, fx::bisha(false, "Savrek2")),
                at(515, mc::isApplyG(false), fx::endBisha()),
                at(516, mc::movePercent(1, -1)),
                at(519, fx::shine()),
                at(524, mc::stopMove()),
                at(525, fx::shadow(-200, -200, -200)),
                at(530, fx::shine()),
                at(544, fx::shine()),
                at(555, fx::shine()),
                at(564, fx::shine()),
                at(575, mc::endAct(), fx::endShadow()),
                at(589, mc::idle()),
                area("sbsatm", 526, 540),
                area("sbs2atm", 560, 566),
            })
      .span(590, 694, "超必杀", "super",
            {
                at(602, fx::bisha(true, "SavrekZarvo1")),
                at(611, fx::startShake(0, 3)),
                at(623, fx::endBisha()),
                at(625, fx::shadow(-200, -200, -200)),
                at(627, fx::shine(0x120D26), fx::shine()),
                at(628, fx::endShake()),
                at(656, fx::endShadow()),
                at(658, mc::endAct()),
                at(694, mc::idle()),
                area("cbsatm", 629, 650),
            })
      .span(695, 739, "落地", "landing: facing the opponent",
            {at(705, faceAndIdle), at(739, mc::idle()), area("zh10atm", 700, 704)})
      .span(740, 781, "击飞", "knocked flying, down and up again; at 0 hit points \"西捏，Pelvast！\"",
            {
                label(750, "击飞_落"),
                label(755, "击飞_弹"),
                label(758, "击飞_倒"),
                label(762, "击飞_起"),
                label(764, "起身"),
                at(765, hpBranch),
                at(781, mc::idle()),
            })
      .span(782, 904, "西捏，Pelvast！", "the defeat: a switch that finds no form, then \"Vostrenal\"",
            {at(782, fc::doZarvu(), fx::shine(0x93F6F6), fx::shine()), at(904, mc::gotoAndPlay("Vostrenal"))})
      .span(905, 916, "Vostrenal", "after the defeat", {at(916, mc::idle())})
      .span(917, 987, "出场", "form entrance passage",
            {entrance({.first = 917,
                       .label = std::nullopt,
                       .startShakeAt = 929,
                       .endShakeAt = {955},
                       .endCutInAt = 976,
                       .idleAt = 987})})
      .span(988, 1053, "胜利", "end pose", {at(1053, mc::stop())})
      .span(1054, 1080, "失败", "end pose", {at(1080, mc::stop())})
      .span(1081, 1102, "变身", "transformation passage: a switch that finds no form",
            {transformation(
                {.first = 1081, .label = std::nullopt, .face = "Prennik1", .cutIn = 1088, .switchAt = 1102})});
}

}  // namespace

Movie movie() {
  return Movie("pelvast_6P")
      .picture("bsface")
      .picture("bsface2")
      .missingName("tsgj2",
                   "chain step 4 asks for it on frame 206 beside its clip k4; no child of the body, so "
                   "only k4 plays")
      .missingName(
          "zh3atm",
          "zhao3 fires it on frame 562, after it hands over to the stand wu; no child of the body, so nothing is fired")
      .route(DefineRoute::controller)
      .rootField("pelvast", Value(true))
      .rootField("truvell_rembik_xz", Value(false))
      .rootField("yz", Value(false))
      .rootField("cswzx", Value(kNaN))
      .rootField("cswzy", Value(kNaN))
      .rootField("cswz1", Value(kNaN))
      .rootField("cswz2", Value(kNaN))
      .rootField("cswz3", Value(kNaN))
      .rootField("cswz4", Value(kNaN))
      .rootField("a", Value(kNaN))
      .rootField("b", Value(kNaN))
      .areasWithoutMove(2, {"k5satm"}, "the first form's table does not define k5s: drawn, never hitting")
      .areasWithoutMove(2, {"d2atm"}, "the check area of the stand su: watched, never hitting")
      .areasWithoutMove(2, {"k12", "k22", "k32", "zh11", "zh211atm", "zh31atm"},
                        "the puppet VI carries the hits of the puppet form, which the first form does not define")
      .areasWithoutMove(3, {"zh10atm"}, "the puppet body carries it, and no form defines zh10")
      .form(2, firstForm(), firstBody())
      .form(3, puppetForm(), puppetBody());
}

}  // namespace pelvast_6p

FC_FIGHTER(pelvast_6p::movie)
