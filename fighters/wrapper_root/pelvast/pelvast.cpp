// The fighter pelvast: the wrapper root with its one form on root frame 2, the body hadrunpelvast_1 whose
// moves summon and route the companion FELDROSK_11, and the counter super "超必杀" with its embedded time
// stop, which holds the opponent through two stage listeners of the body, beats it while banking its losses
// and takes the whole bank off at once with a knock-away hit.
#include "routines/families/companion.hpp"
#include "routines/families/wrapper_root.hpp"
#include "routines/kit/movie_kit.hpp"

namespace pelvast {

namespace {

using namespace routines;
using api::Slot;
using display::Clip;

// The movie, the companion's timeline and its symbol names are all built from this one constant,
// so they stay in agreement as long as nothing spells the name out again.
constexpr const char* kMovie = "pelvast";

// The moves, in definition order.
const MoveRows& moves() {
  // Rows are found by name: hitE, hitFly, touWall and the area calls of both timelines refer to
  // the strings used here, so a rename has to be made there too. Some rows serve two places. "k4"
  // stands under companion frames 37-41 and 252-255, and "k3" under body frames 147-150 and
  // 157-160, so changing such a row changes both blows. The static is built on the first call, and
  // the returned reference stays valid after it.
  static const MoveRows table = MoveList()
                                    .own("tk", moveDef(50, 2, 3, 0, 400, 0, false))
                                    .own("tz", moveDef(20, 0, 0, 0, 400, 0, true))
                                    .own("tz2", moveDef(50, 3, 10, 10, 0, 1, false))
                                    .core({"k1"})
                                    .own("k2", moveDef(30, 2, 8, 0, 400, 0, false))
                                    .own("k3", moveDef(60, 3, 2, 0, 600, 0, false))
                                    .own("k32", moveDef(60, 3, 5, 0, 400, 0, false))
                                    .own("k4", moveDef(60, 3, 1, -7, 500, 0, false))
                                    .own("kj1", moveDef(15, 0, 3, 0, 400, 0, true))
                                    .own("kj2", moveDef(110, 5, 10, -10, 0, 1, true))
                                    .own("zh1", moveDef(60, 3, 2, 0, 400, 0, true))
                                    .own("zh12", moveDef(60, 3, 3, 0, 400, 0, false))
                                    .own("zh13", moveDef(60, 3, 1, -7, 500, 0, false))
                                    .own("zh2", moveDef(90, 5, 0, -7, 400, 0, false))
                                    .own("zh3", moveDef(15, 0, 0, 0, 400, 0, true))
                                    .core({"sh1", "sh12"})
                                    .own("sh2", moveDef(150, 5, 15, 0, 1000, 1, true))
                                    .own("bs", moveDef(60, 3, 1, -7, 500, 0, true))
                                    .own("bs2", moveDef(5, 0, 0, 0, 500, 0, true))
                                    .own("bs3", moveDef(100, 3, 15, 0, 500, 1, false))
                                    .own("sbs", moveDef(30, 2, 0, 2, 800, 0, false))
                                    .own("cbs1", moveDef(3, 0, 0, 0, 1000, 0, true))
                                    .own("cbs2", moveDef(50, 3, 0, 0, 1000, 0, false))
                                    .own("cbs3", moveDef(50, 3, 0, 0, 1000, 0, false))
                                    .own("cbs4", moveDef(50, 3, 0, 0, 2000, 0, false))
                                    .own("cbs5", moveDef(0, 0, 15, -5, 0, 1, false));
  return table;
}

// The sounds of the companion: the rush cry and the barrage.
constexpr int kBammoFrames = 45, kZh32Frames = 40;

// ---- the companion FELDROSK_11 ----------------------------------------------------------------------------

CompanionRow companionRow() {
  // The two frame counts are the constants that movie() registers the sounds with, so the
  // companion and the movie cannot disagree about a length. Both barrage labels start on companion
  // frame 55; they differ in the body label that sends them and in the states that let them in.
  return CompanionRow{
      .className = symbolName(kMovie, "FELDROSK_11"),
      .rushCry = {"bammo", symbolName(kMovie, "bammo"), kBammoFrames},
      .barrage = media::SoundSymbol{"zh32", symbolName(kMovie, "zh32"), kZh32Frames},
      .recallFirst = false,
      .barrageLabels = {"zh3", "zh32"},
      .clashDamping = 100,
      .clashShake = false,
      .rushLocks = {Slot::attack, Slot::zhao3, Slot::skill2, Slot::bisha, Slot::dash},
  };
}

// The companion's frames, one span per route. "zh32", "heavy" and "sh2" stand on the first frames of the
// barrage, the dash of "zh2" and the throw follow-up "sh1": the body commands them, and they play those
// routes to "end". The push 263-277 and the frames 83-91 are reached by no label.
Body companionBody() {
  // In the repeated hits the area stands one frame ahead of its hitE. For "zh3" the areas 58, 61
  // ... 79 pair with the calls on 59, 62 ... 80, eight of each; "kj1" has fourteen pairs in steps
  // of 4 and "bs2" twenty-seven in steps of 2. Moving one list means moving the other. The rush
  // can last longer than its span: while ifClash holds at 161 it goes back to 141, and the window
  // at 162 opens once the clash is over.
  return Body("FELDROSK_11", 482)
      .withoutHurtBox()
      .onAllFrames("forHit", box({-40, -150, 80, 150}))
      .onAllFrames("move_mc", box({}), {.x = 60, .y = -10})
      .span(1, 5, "", "appearance: waits for a command", {at(1, sp::appear())})
      .span(6, 32, "", "the unrouted attack",
            {
                at(6, sp::state(10)),
                at(8, sp::move(10, 0), sp::damping(1, 0)),
                at(16, sp::state(11), sp::ownerSetAttack("砍4"), sp::ownerBisha(1, "必杀")),
                at(28, sp::state(-1)),
                at(32, sp::end()),
                area("k32", 9, 13),
            })
      .span(33, 54, "a2", "rising blow",
            {
                at(33, sp::state(10)),
                at(37, sp::shake(5, 5), sp::move(10, -10), sp::damping(2, 1)),
                at(41, sp::ownerSetJump()),
                at(45, sp::state(11), sp::ownerZhao(3, "招3"), sp::ownerSkill(2, "砍技2")),
                at(52, sp::state(-1)),
                at(54, sp::end()),
                area("k4", 37, 41),
            })
      .span(55, 91, "zh3", "the barrage, which drags the opponent",
            {
                label(55, "zh32"),
                at(55, sp::state(10)),
                at(57, sp::createSound(2), sp::startSound(2)),
                at(58, sp::faceOwner(), sp::move(1, -1)),
                every(59, 80, 3, sp::hitE("zh3")),
                at(81, sp::state(16), sp::ownerSkill(2, "砍技2"), sp::ownerZhao(3, "招32"), sp::damping(100, 100),
                   sp::forHitOff()),
                at(82, sp::ownerSlotNull(Slot::zhao3)),
                areas("zh3", {58, 61, 64, 67, 70, 73, 76, 79}),
            })
      .span(92, 92, "kj1_end", "a rush broken off",
            {at(92, sp::damping(100, 100), sp::stopSound(1), sp::restoreSpeed())})
      .span(93, 95, "end", "leaving", {at(93, sp::state(-1)), at(95, sp::end())})
      .span(
          97, 173, "kj1", "the rush: the owner walks at half speed behind it",
          {
              at(97, sp::state(10), sp::createSound(1)),
              at(106, sp::ownerMove(), sp::walk(true), sp::faceOwner(), sp::startSound(1), sp::move(5, 0),
                 sp::halveSpeed()),
              every(107, 159, 4, sp::hitE("kj1")),
              each(107, 161, sp::kj1Null()),
              label(141, "kj1_loop"),
              at(161, sp::ifClash(sp::gotoAndPlay("kj1_loop"))),
              at(162, sp::state(12), sp::ownerZhao(3, "招3"), sp::ownerSkill(2, "砍技2"), sp::ownerBisha(1, "必杀"),
                 sp::ownerSetAttack("k5"), sp::damping(100, 100), sp::restoreSpeed(), sp::walk(false), sp::forHitOff()),
              at(170, sp::state(-1)),
              at(173, sp::end()),
              areas("kj1", {106, 110, 114, 118, 122, 126, 130, 134, 138, 142, 146, 150, 154, 158}),
          })
      .span(174, 205, "kj2", "the launcher",
            {
                at(174, sp::state(10)),
                at(175, sp::move(10, -10), sp::damping(1, 1), sp::shake(5, 5)),
                at(180, sp::state(13)),
                at(200, sp::state(-1)),
                at(205, sp::gotoAndPlay("end")),
                area("kj2", 176, 180),
            })
      .span(206, 214, "zh1", "dash with the contact probe",
            {
                at(206, sp::state(10)),
                at(211, sp::ifTouches("pz", "zh12"), sp::move(20, 0), sp::damping(3, 0)),
                clip("pz", 206, 214, box()),
                area("zh1", 208, 212),
            })
      .span(215, 229, "zh12", "chain step 2",
            {
                at(215, sp::state(10), sp::damping(5, 0), sp::shake(5, 5)),
                at(222, sp::ifJustHit("zh1", std::nullopt, "zh13")),
                at(225, sp::state(-1)),
                at(229, sp::end()),
                area("zh12", 216, 220),
            })
      .span(230, 247, "zh13", "chain step 3",
            {
                at(230, sp::state(10)),
                at(232, sp::shake(5, 5), sp::move(5, 0), sp::damping(1, 0)),
                at(238, sp::ifJustHit("zh12", std::nullopt, "zh14")),
                at(239, sp::state(-1)),
                at(247, sp::gotoAndPlay("end")),
                area("zh13", 232, 236),
            })
      .span(248, 262, "zh14", "chain step 4",
            {
                at(248, sp::state(10)),
                at(252, sp::shake(5, 5), sp::move(10, -10), sp::damping(2, 1)),
                at(256, sp::state(14), sp::ownerSkill(2, "砍技2"), sp::ownerZhao(3, "招3"), sp::ownerBisha(1, "必杀")),
                at(262, sp::gotoAndPlay("end")),
                area("k4", 252, 255),
            })
      .span(263, 277, "", "a forward push that no label reaches",
            {at(263, sp::state(10)), at(265, sp::move(10, 0), sp::damping(2, 0)), at(277, sp::gotoAndPlay("end"))})
      .span(278, 292, "zh2", "forward dash; \"heavy\" after the rush",
            {
                label(278, "heavy"),
                at(278, sp::state(10), sp::move(30, 0)),
                at(292, sp::damping(100, 0), sp::gotoAndPlay("end"), sp::damping(10, 0)),
                area("zh2", 280, 286),
            })
      .span(293, 313, "zh22", "the follow-up of the owner's dash",
            {
                at(293, sp::state(10), sp::damping(5, 0)),
                at(298, sp::ownerSetJump()),
                at(303, sp::state(15), sp::ownerSkill(2, "砍技2"), sp::ownerZhao(3, "招3"), sp::ownerAttack("砍4"),
                   sp::ownerBisha(1, "必杀")),
                at(313, sp::gotoAndPlay("end")),
                area("zh2", 295, 299),
            })
      .span(314, 436, "bs", "the special: a rush that keeps its hits landing, then the knock-away",
            {
                at(314, sp::state(10)),
                at(318, sp::shake(5, 5), sp::move(10, -10), sp::damping(2, 1)),
                at(330, sp::faceOwner(), sp::createSound(3), sp::startSound(3)),
                every(331, 383, 2, sp::hitE("bs2")),
                each(331, 385, sp::rearmOpponent()),
                at(386, sp::forHitOff()),
                at(387, sp::startShake(3, 3)),
                at(396, sp::endShake()),
                at(397, sp::shake(6, 6)),
                at(399, sp::hitFly("bs3", true, 300, 0)),
                at(401, sp::touWall("bs3"), sp::slowDown(1)),
                at(436, sp::gotoAndPlay("end")),
                area("bs", 319, 323),
                areas("bs2", {330, 332, 334, 336, 338, 340, 342, 344, 346, 348, 350, 352, 354, 356,
                              358, 360, 362, 364, 366, 368, 370, 372, 374, 376, 378, 380, 382}),
                area("bs3", 396, 398),
            })
      .span(437, 468, "tz", "the jump move: five hits that drag, then down",
            {
                at(437, sp::state(10)),
                at(440, sp::faceOwner()),
                every(441, 453, 4, sp::hitE("tz")),
                at(457, sp::hitE("tz"), sp::move(15, 15), sp::forHitOff()),
                at(459, sp::damping(2, 2)),
                at(468, sp::gotoAndPlay("end")),
                areas("tz", {440, 444, 448, 452}),
                area("tz2", 456, 458),
            })
      .span(469, 482, "sh1", "the throw follow-up; \"sh2\" for the second throw",
            {
                label(469, "sh2"),
                at(469, sp::state(10)),
                at(482, sp::gotoAndPlay("end")),
                area("sh12", 471, 474),
                area("sh2", 476, 479),
            });
}

display::Factory companion() {
  // Kept after the first call, so the summons spread over the body's moves share one factory and
  // the 482-frame timeline is not built again for each of them.
  static const display::Factory make = companionClip(companionBody().timeline(kMovie), companionRow());
  return make;
}

// ---- the counter super and its embedded time stop --------------------------------------------------------

constexpr const char* kFirstHold = "cbsEndAct";
// Both names are also keys: hold adds a listener under one of them, and frames 1078 and 1302 and
// endHolds remove it by the same text. A listener added under a different string would go on
// running after these removals.
constexpr const char* kSecondHold = "targetEndAct";

// Looked up at each use and not kept between frames. What has to outlast a frame is stored as
// plain values on the body clip: tFrame, thp, fthp and the two flags.
FreezeTarget opponent(WrapperBody& b) { return opponentOf(b.root().fighter(), Reach::fighter); }

// The one opponent that no hold touches: a body that carries QUENTH while it shows its own "超必杀".
bool exempt(WrapperBody& b) {
  display::Clip& body = bodyOf(display::require(b.root().fighter().target(), "target"));
  // Asked again on each listener call, so the exemption lasts as long as the label does. A QUENTH
  // body hit out of its super into a hurt label is held from the next call on.
  return body.get(wrapper::QUENTH).truthy() && body.currentLabel() == "超必杀";
}

// First hold, while the own body shows "cbs" or "cbs2": the opponent's motion and dash end, its flags and
// hurt action are cleared and its acting part ends; its frame and hit points are left alone.
void cbsEndAct(WrapperBody& b) {
  if (exempt(b)) return;
  const std::string own = b.root().getAttribute(true, "label").text();
  // The listener stays registered until 1078 or frame 1 removes it, so this test keeps it off the
  // opponent whenever the own body shows some other label in between.
  if (own != "cbs" && own != "cbs2") return;
  FreezeTarget o = opponent(b);
  api::FighterMcCtrler& mc = o.mc();
  mc.stopMove();
  mc.dashStop();
  resetActionFlags(mc, FlagReset::frameHold, nullptr);
  mc.endAct();
}

// Second hold: the opponent on the frame recorded at 1078, also while it shows a hurt label, without energy
// and marked acting, its hit-point losses banked.
void targetEndAct(WrapperBody& b) {
  // Returning here skips the banking as well as the hold, so an exempt opponent loses its hit
  // points directly, fthp stays 0 and frame 1364 has nothing to take.
  if (exempt(b)) return;
  FreezeTarget o = opponent(b);
  api::FighterMcCtrler& mc = o.mc();
  // Repeated on each call because a beating hit may move the opponent to a hurt label; this puts
  // it back on the recorded frame. Clip values are read back as floating-point numbers, hence the
  // cast.
  mc.gotoAndStop(static_cast<int>(b.get("tFrame").number()));
  mc.isApplyG(false);
  mc.stopMove();
  mc.dashStop();
  resetActionFlags(mc, FlagReset::frameHold, nullptr);
  mc.endAct();
  api::Fighter& f = o.fighter();
  // Wiped on each call, not just once, so energy gained during the beating does not add up.
  f.setEnergy(0);
  f.setActionState(api::action_state::super);
  double bank = b.get("fthp").number();
  const double before = bank;
  // thp stays as recorded at 1078, and bankLoss moves what is missing from it into bank while the
  // display goes back to thp. If thp is 900 and a hit leaves 897, the bank grows by 3 and the
  // opponent shows 900 again, so the next call counts only the new loss.
  bankLoss(f, b.get("thp").number(), bank);
  if (bank != before) b.set("fthp", bank);
}

void hold(WrapperBody& b, const char* which) {
  WrapperBody* self = &b;  // the listener ends when the body leaves the stage
  // Compared as string_view so that the text decides and not the pointer. A name other than
  // kFirstHold gets the second hold.
  if (std::string_view(which) == kFirstHold)
    b.addStageListener(which, [self] { cbsEndAct(*self); });
  else
    b.addStageListener(which, [self] { targetEndAct(*self); });
}

// What the passage still owes the opponent: from 804 it holds it (stopped on a frame, its gravity off) until
// 1374 lets it go; from 1078 it banks its losses until 1364 takes them off.
constexpr const char* kHolding = "cbsHolding";
// Two flags are needed because the debts end on different frames. A cut at 900 finds only the hold
// to undo, one at 1150 or 1330 finds both, and one at 1368 finds the bank already taken but the
// opponent not yet let go. After 1374 both are false.
constexpr const char* kBankOwed = "cbsBankOwed";

// Frame 1 ends both holds. A counter cut off before its release at 1374 (the fighter hit out of it, another
// label played), also after the second hold has ended at 1302, would leave the opponent frozen on its frame
// without gravity and, before 1364, its bank never settled: it is released here as the passage's end would,
// the bank still owed taken at once and the opponent hittable again.
void endHolds(WrapperBody& b) {
  // The listeners go first, ahead of the flag test and of takeBank. With the second hold still
  // registered, its next call would see hit points below thp, take the settled bank for a fresh
  // loss and put the points back.
  b.removeStageListener(kFirstHold);
  b.removeStageListener(kSecondHold);
  const bool holding = b.get(kHolding).truthy();
  const bool owed = b.get(kBankOwed).truthy();
  // The usual way through frame 1: without an open counter the opponent is neither looked up nor
  // touched, so ordinary standing and a counter that ran to its end change nothing on it.
  if (!holding && !owed) return;
  // Both flags are cleared before the settling, so a later arrival at frame 1 returns early and
  // the bank comes off once. The local copies above keep what was owed.
  b.set(kHolding, false);
  b.set(kBankOwed, false);
  FreezeTarget o = opponent(b);
  if (owed) {
    takeBank(o.fighter(), b.get("fthp").number());
    b.set("fthp", 0.0);
  }
  // Needed for both kinds of cut. The beating re-arms the opponent on its own frames only, so a
  // cut in the gap between two blocks, such as 1145, could leave it unhittable.
  o.fighter().setIsAllowBeHit(true);
  releaseFreeze(o, {.gravityBack = true, .guard = FreezeRelease::Guard::contains, .spares = HurtList::firstFive});
}

display::Script targetBeHit() {
  // This does not ask exempt: an opponent that escapes the holds is still opened to the beating's
  // hits, and its losses simply go unbanked.
  return onBody([](WrapperBody& b) { opponent(b).fighter().setIsAllowBeHit(true); });
}

// The beating frames 1080-1139, 1155-1218 and 1232-1287: the opponent re-armed on each, a spark first on the
// hit-mark frames.
Part beating() {
  // The marks must stay inside the three blocks looped over below, because sparks are made only
  // there; a mark outside them would still get a hit area but no spark. The steps widen towards
  // the end of the second and third run, from 2 to 4 frames. The gaps between the blocks are left
  // to the single blows "cbs2" and "cbs3", and "cbs4" follows the last block.
  std::vector<int> marks;
  for (int f = 1082; f <= 1138; f += 2) marks.push_back(f);
  for (int f = 1156; f <= 1204; f += 2) marks.push_back(f);
  for (int f : {1208, 1212, 1216}) marks.push_back(f);
  for (int f = 1232; f <= 1270; f += 2) marks.push_back(f);
  for (int f : {1274, 1278, 1282, 1286}) marks.push_back(f);
  std::vector<Part> out;
  std::vector<int> before;
  for (auto [from, to] : {std::pair{1080, 1139}, {1155, 1218}, {1232, 1287}}) {
    for (int f = from; f <= to; ++f) {
      // A marked frame gets the spark and the re-arming in one script, the other frames of the
      // block just the re-arming, so no frame of a block goes without it.
      const bool mark = std::find(marks.begin(), marks.end(), f) != marks.end();
      if (mark)
        out.push_back(at(f, onBody([](WrapperBody& b) { b.hitE("cbs1"); }), targetBeHit()));
      else
        out.push_back(at(f, targetBeHit()));
    }
  }
  // The hit area leads its spark by one frame, as in the companion's repeated hits: mark 1082 puts
  // an area on 1081, and the last mark, 1286, puts one on 1285.
  for (int f : marks) before.push_back(f - 1);
  out.push_back(areas("cbs1", before));
  return group(std::move(out));
}

// The counter passage 709-1397.
std::vector<Part> counterStance() {
  // The window opens at 715, so a hit on the first six frames of the stance, 709-714, does not
  // start the counter. The idle at 803 is essential: "cbs" begins on the very next frame, and
  // without it an unhit stance would run on into the counter.
  return {
      at(715, onRoot([](WrapperRoot& r) { r.HurtAction("cbs"); })),
      at(716, onRoot([](WrapperRoot& r) {
           display::require(display::require(r.fighter().getTargetSP(), "getTargetSP").getCurrentTarget(),
                            "getCurrentTarget")
               .setActionState(0);
         })),
      at(803, mc::idle()),
  };
}

// No frame here idles, because each way through has to reach 1078. The close branch jumps there
// from 922. The far branch moves in at 938, dashes at 955 and goes to "cbs2" when the probe
// touches; if it touches nothing, the playhead runs past 1007 into "cbs2" by itself, and from its
// last frame, 1077, on into "cbs1".
std::vector<Part> counter() {
  return {
      at(804, onBody([](WrapperBody& b) {
           hold(b, kFirstHold);
           // Set as soon as the hold begins, so that a cut on a later frame finds something to
           // release.
           b.set(kHolding, true);
           b.root().IsApplyG(false);
           FreezeTarget o = opponent(b);
           // The first hold stops motion but does not set a frame, so the opponent is stopped here
           // once, on the frame it already shows. Only this stop depends on exempt: gravity and
           // the action state below are changed for an exempt opponent too.
           if (!exempt(b)) o.mc().gotoAndStop(o.body().currentFrame());
           o.mc().isApplyG(false);
           o.fighter().setActionState(api::action_state::super);
         })),
      at(859, fc::setDirectToTarget()),
      at(922, onBody([](WrapperBody& b) {
           WrapperRoot& r = b.root();
           // The first argument of getAttribute picks the side, true for the own fighter and false
           // for the opponent. The comparison is strict: at 64 the body jumps to 1078, at exactly
           // 65 it stays on 922 and takes the far branch.
           if (WrapperBody::Distance(r.getAttribute(true, "x").number(), r.getAttribute(false, "x").number()) < 65)
             r.Goto("cbs1");
         })),
      at(938, fc::moveToTarget(-60, 0, false), mc::isApplyG(true)),
      at(955, mc::isApplyG(true), fc::setDirectToTarget(), mc::movePercent(0.2, 0), fc::setCross(true),
         mc::setHitTarget("pz", "cbs2")),
      at(1007, mc::stopMove(), fc::setDirectToTarget()),
      clip("pz", 955, 1007, box()),
  };
}

// The order of the steps matters. 1078 records the frame and the hit points, and the second hold,
// which reads them on each call, is added a frame later. It has to be gone, at 1302, before 1364
// takes the bank, or it would bank that loss again. Anything that shifts these frames must keep
// the sequence record, hold, end of hold, settle, release.
std::vector<Part> beatingPassage() {
  return {
      at(1078, onBody([](WrapperBody& b) {
           b.removeStageListener(kFirstHold);
           FreezeTarget o = opponent(b);
           b.set("tFrame", o.body().currentFrame());
           b.set("thp", o.fighter().hp());
           // Starts from zero for each counter, since 1364 takes the bank without clearing this
           // value and an earlier total could still stand here.
           b.set("fthp", 0.0);
           b.set(kBankOwed, true);
         })),
      at(1079, onBody([](WrapperBody& b) { hold(b, kSecondHold); })),
      beating(),
      area("cbs2", 1141, 1146),
      area("cbs3", 1221, 1226),
      area("cbs4", 1290, 1296),
      at(1302, onBody([](WrapperBody& b) { b.removeStageListener(kSecondHold); })),
      at(1364, onBody([](WrapperBody& b) {
           takeBank(opponent(b).fighter(), b.get("fthp").number());
           // Cleared together with the taking, so a cut between here and 1374 releases the
           // opponent without charging it a second time.
           b.set(kBankOwed, false);
           b.hitFly("cbs5", true, 450, 0);
         })),
      at(1365, fx::shake(15, 15)),
      each(1366, 1372, onBody([](WrapperBody& b) { b.TouWall("cbs5"); })),
      at(1374, onBody([](WrapperBody& b) {
           // An opponent already in its hurt reaction is left to play it out, since an idle would
           // break off the knock-away. The flag below is cleared in both cases, so frame 1 does
           // not release the opponent again.
           if (!showsHurtState(b.root().getAttribute(false, "label").text())) opponent(b).mc().idle();
           b.set(kHolding, false);
         })),
      at(1397, mc::idle()),
      area("cbs5", 1360, 1363),
  };
}

// ---- body -----------------------------------------------------------------------------------------------

display::Script route(const char* label, std::vector<int> states) { return companionRoute(label, std::move(states)); }
// The local name hides the one from the using-directive, so the qualified call is what reaches the
// two-argument version. In the moves below that send a route after a summon, the summon stands one
// frame earlier (266 and 267, for instance), so the companion is out when its command comes. "a2",
// "heavy" and "zh22" come without a summon, as they need a companion already at work.
Part summonAt(int frame) { return routines::summonAt(frame, companion()); }

display::Script wrap(std::function<void(WrapperRoot&)> f) { return onRoot(std::move(f)); }

Body body() {
  // The numbers given to route are the companion states that accept the command; in another state
  // nothing is sent. 0 is a companion waiting for a command, 10 a busy one, and 11 to 16 are set
  // by its own frames. After the rush, companion frame 162 sets 12, so "kj2" with {0, 11, 12, 14,
  // 15, 16} gets through and "kj1" with {0} does not. "zh22" lists 10 because it redirects a
  // companion still in its "zh2" dash. A new state opens nothing until a list here names it.
  return wrapperBody(1902)
      .span(38, 48, "瞬步", "dash step",
            {
                at(39, mc::dash(2.5), wrap([](WrapperRoot& r) {
                     r.Bisha();
                     r.BishaUP();
                     r.BishaSUPER();
                   }),
                   fx::shadow(0, 0, 0), fx::dash()),
                at(47, mc::dashStop()),
                at(48, mc::idle()),
            })
      .span(49, 73, "跳", "jump, played by the engine",
            {label(56, "跳中"), label(63, "落"), label(68, "落地"), at(73, mc::idle())})
      .span(74, 94, "跳砍", "air attack",
            {
                at(79, mc::setAirMove(true), mc::isApplyG(false)),
                at(83, mc::movePercent(1.5, 0), mc::dampingPercent(0.1, 0)),
                at(88, onBody([](WrapperBody& b) {
                     WrapperRoot& r = b.root();
                     // With CWAI on and SP off the body goes to the air skill by itself. The
                     // setSkillAIR after this script runs in either case and opens the same move
                     // to input.
                     if (r.isOn(wrapper::CWAI) && !r.isOn(wrapper::SP)) b.doAction(11, "跳招");
                   }),
                   mc::setSkillAIR("跳招")),
                at(94, mc::idle()),
                area("tk", 84, 87),
            })
      .span(95, 113, "跳招", "air skill: the companion's jump move",
            {
                at(97, mc::movePercent(-1, -1), mc::dampingPercent(0.05, 0.05)),
                summonAt(97),
                at(98, route("tz", {0})),
                at(113, mc::idle()),
            })
      .span(114, 126, "砍1", "chain step 1",
            {
                at(116, mc::movePercent(0.5, 0), mc::dampingPercent(0.05, 0)),
                at(120, wrap([](WrapperRoot& r) { r.Attack("砍2"); })),
                at(126, mc::idle()),
                area("k1", 117, 119),
            })
      .span(127, 142, "砍2", "chain step 2",
            {
                at(129, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                at(133, wrap([](WrapperRoot& r) {
                     r.Attack("k2");
                     r.Skill2();
                     r.Skill1();
                   })),
                at(142, mc::idle()),
                area("k2", 130, 132),
            })
      .span(143, 174, "k2", "chain step 3",
            {
                at(145, mc::movePercent(1, 0), mc::dampingPercent(0.05, 0)),
                at(155, mc::movePercent(1.5, 0), mc::dampingPercent(0.1, 0)),
                at(165, wrap([](WrapperRoot& r) {
                     // The last link the body opens itself. "砍3" just summons the companion, whose
                     // frame 16 sets state 11 and opens "砍4" on the owner in the same script; "砍4"
                     // then sends "a2", which accepts 11. If the companion does not reach frame
                     // 16, the chain ends with "砍3".
                     r.Attack("砍3");
                     r.Bisha();
                     r.Zhao1();
                   })),
                at(174, mc::idle()),
                area("k3", 147, 150),
                area("k3", 157, 160),
            })
      .span(175, 208, "砍3", "chain step 4: the companion's own attack",
            {summonAt(175), at(201, mc::endAct()), at(208, mc::idle())})
      .span(209, 237, "砍4", "after the companion's attack: its rising blow",
            {at(211, route("a2", {11, 15})), at(230, mc::endAct()), at(237, mc::idle())})
      .span(238, 265, "k5", "after the rush: the companion's heavy blow",
            {
                at(238, companionRoute("heavy", {12},
                                       [](api::AttackerCtrler& a) {
                                         // "k5" is opened by companion frame 162, which sets state
                                         // 12 in the same script, and 12 is the one state "heavy"
                                         // accepts. Played without that window, the body runs the
                                         // move alone and still gains its 10 at 239.
                                         a.move(15, 0);
                                         a.damping(4, 0);
                                       })),
                at(239, mc::addQi(10)),
                at(265, mc::idle()),
            })
      .span(266, 304, "招3", "the companion's barrage",
            {summonAt(266), at(267, mc::addQi(10), route("zh3", {0, 11, 12, 14, 15})), at(304, mc::idle())})
      .span(305, 328, "招32", "the barrage again, from its window",
            {summonAt(305), at(306, route("zh32", {0, 16})), at(328, mc::idle())})
      .span(329, 365, "砍技1", "the companion's rush",
            {summonAt(329), at(330, mc::addQi(10), route("kj1", {0})), at(362, mc::endAct()), at(365, mc::idle())})
      .span(366, 404, "砍技2", "the companion's launcher",
            {summonAt(366), at(367, route("kj2", {0, 11, 12, 14, 15, 16})), at(404, mc::idle())})
      .span(405, 444, "招1", "super armour while the companion dashes in",
            {
                at(406, mc::setSteelBody(true, false)),
                summonAt(406),
                at(407, mc::addQi(5), route("zh1", {0})),
                at(422, mc::setSteelBody(false, false)),
                at(436, mc::endAct()),
                at(444, mc::idle()),
            })
      .span(445, 465, "招2", "dash with the probe; its touch plays \"zh2\"",
            {
                summonAt(445),
                at(446, mc::setHitTarget("pz", "zh2"), mc::movePercent(3, 0), fx::shadow(0, 0, 0), fx::dash(),
                   route("zh2", {0})),
                at(456, mc::endAct(), mc::dampingPercent(1, 0)),
                at(465, mc::idle()),
                clip("pz", 446, 455, box()),
            })
      .span(466, 479, "zh2", "the dash's touch: the companion follows up",
            {at(466, route("zh22", {10}), mc::dampingPercent(1, 0)), at(479, mc::idle())})
      .span(480, 502, "摔1", "throw 1",
            {
                at(481, mc::addQi(10)),
                summonAt(488),
                at(489, route("sh1", {0})),
                at(502, mc::idle()),
                area("sh1", 483, 486),
            })
      .span(503, 513, "摔2", "throw 2",
            {at(504, mc::addQi(20)), summonAt(508), at(509, route("sh2", {0})), at(513, mc::idle())})
      .span(514, 647, "必杀", "special: the companion's rush",
            {
                at(514, fx::bisha(false, "")),
                at(543, fx::endBisha()),
                summonAt(544),
                at(545, route("bs", {0, 11, 12, 14, 15})),
                at(639, mc::endAct()),
                at(647, mc::idle()),
            })
      .span(648, 708, "上必杀", "up-special: a presentation and the effect VELMORA",
            {
                at(
                    649,
                    [](Clip& c) {
                      // One roll per use, made before the bisha effect of the same frame: in about
                      // three uses of ten the acting part ends here, in the others it runs on.
                      if (display::random(c) < 0.3) mcCtrler(c).endAct();
                    },
                    fx::bisha(false, "")),
                at(672, fx::endBisha()),
                at(700, mc::addAttacker("VELMORA", kNoGravity)),
                at(708, mc::idle()),
                area("sbs", 655, 660),
                clip("VELMORA", 700, 700, plain(40)),
            })
      .span(709, 803, "超必杀", "the counter stance: a hit on the fighter plays \"cbs\"", counterStance())
      .span(804, 1007, "cbs", "the counter: the opponent held, then met close or far", counter())
      .span(1008, 1077, "cbs2", "the far branch's touch")
      .span(1078, 1397, "cbs1", "the beating with the bank, the release and the knock-away", beatingPassage())
      .span(1398, 1488, "被打", "hurt and knocked flying, played by the engine",
            {
                label(1420, "击飞"),
                label(1440, "击飞_落"),
                label(1450, "击飞_弹"),
                label(1460, "击飞_倒"),
                label(1470, "击飞_起"),
                label(1480, "起身"),
                at(1488, mc::idle()),
            })
      .span(1489, 1504, "防御", "guard", {at(1504, mc::idle())})
      .span(1505, 1570, "出场", "entrance: against a QUENTH body, \"intro2\"",
            {at(1517, ifOpponentCarries(wrapper::QUENTH, "intro2")), at(1570, mc::idle())})
      .span(1571, 1671, "intro2", "the entrance against QUENTH: a dash whose touch plays \"intro3\"",
            {
                at(1586, fc::moveToTarget(200, 0, true)),
                at(1599, fc::setDirectToTarget(), mc::movePercent(0.2, 0), fc::setCross(true),
                   mc::setHitTarget("pz", "intro3")),
                label(1640, "intro3"),
                at(1669, mc::stopMove()),
                at(1671, mc::idle()),
                clip("pz", 1599, 1669, box()),
            })
      .span(1672, 1805, "胜利", "victory: against a QUENTH body, \"win\"",
            {at(1680, ifOpponentCarries(wrapper::QUENTH, "win")), label(1760, "win"), at(1805, mc::stop())})
      .span(1806, 1881, "失败", "end pose", {at(1881, mc::stop())})
      .span(1882, 1902, "平局", "end pose", {at(1902, mc::stop())});
}

WrapperBodyRow bodyRow() {
  // The onStanding hook brings endHolds to frame 1, where the body arrives after a cut as well as
  // after a normal end, so one hook covers both. Without it a broken-off counter would keep its
  // listener and its unpaid bank. The dashSkill entries are labels of body() and have to follow a
  // rename there.
  return WrapperBodyRow{
      .identityFlag = wrapper::PELVAST,
      .listeners = {BodyListener::walkOrRun, BodyListener::idlea, BodyListener::DistanceFelDrosk, BodyListener::stander,
                    BodyListener::judgeMapLine},
      .onStanding = endHolds,
      .ai = {.PROK = 0.7, .dashSkill = {"砍技1", "招2"}},
  };
}

}  // namespace

Movie movie() {
  // The sound names have to match those companionRow() passes to symbolName, since the companion
  // refers to its sounds by these symbols.
  return Movie(kMovie)
      .sound("bammo", kBammoFrames)
      .sound("zh32", kZh32Frames)
      .ownRoot(wrapperRoot({.moves = moves()}, bodyRow()), body());
}

}  // namespace pelvast

// movie() is the one function outside the unnamed namespace, so the rest of the fighter cannot be
// called from other sources and can be changed without regard to them.
FC_FIGHTER(pelvast::movie)
