// The wrapper root and its body (routines/families/wrapper_root.hpp), through the two movies built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "testing/wrapper_test_kit.hpp"

namespace {

using display::Value;
using routines::WrapperBody;
using routines::WrapperRoot;
using testkit::Harness;
using wrapperkit::kPelvast;
using wrapperkit::kQuenth;
using wrapperkit::Wrapper;
namespace wrapper = routines::wrapper;

// ---- the root's fields and set-up -----------------------------------------------------------------------

TEST(WrapperRootFields, AFreshRootHoldsItsFieldsInDeclarationOrderAndFrame2WithoutAControllerDoesNothing) {
  // The root is built by hand and never given a fighter controller, which is what lets the last
  // part of this test run frame 2 unwired.
  Harness h;
  h.load(2, testkit::kProbe);
  auto root = testkit::freshRoot(h, kPelvast);
  std::vector<std::string> names;
  for (const auto& [name, value] : WrapperRoot::declaredFields()) names.push_back(name);
  // Comparing whole vectors makes the order count as well as the names, so adding, dropping or
  // moving a declared field has to be matched in this list.
  EXPECT_EQ(names,
            (std::vector<std::string>{"mc", "$fighter_ctrler", "$mc_ctrler", "$effect_ctrler", "defineAction", "CWAI",
                                      "finishSkillAIR", "SP", "removeSP", "walk", "shakeX", "shakeY", "SPstate",
                                      "velMora", "leftLine", "rightLine", "right_line", "left_line", "forHit"}));
  // What nothing has set yet: false, 0, not-a-number, nothing; frame 1 has stopped the root and set CWAI.
  EXPECT_FALSE(root->isPlaying());
  // The type is checked as well as the truth value, because an undefined or numeric field would
  // pass a bare "not true" check.
  EXPECT_TRUE(root->get("CWAI").isBool() && !root->get("CWAI").isTrue());
  EXPECT_EQ(root->get("SPstate"), Value(0));
  // Not-a-number never equals itself, so an equality check could not express this one.
  EXPECT_TRUE(std::isnan(root->get("right_line").number()));
  // Null here and undefined on the next line are different states: a declared field that holds
  // nothing, against a name that is not in the declared list at all.
  EXPECT_TRUE(root->get("$fighter_ctrler").isNull());
  EXPECT_TRUE(root->get("SPX").isUndefined()) << "created by its first writer";
  // The count pins the whole set of wrappers, which is larger than the table of cases further
  // down; a new wrapper has to raise it.
  EXPECT_EQ(WrapperRoot::wrapperNames().size(), 51u);
  for (const auto& name : WrapperRoot::wrapperNames()) EXPECT_TRUE(root->get(name).isCallable()) << name;

  // The count is taken after loading and the checks above, so the comparison covers just what
  // frame 2 adds.
  const size_t before = h.trace().entries().size();
  root->gotoAndStop(2);
  EXPECT_EQ(h.trace().entries().size(), before) << "no engine call without a fighter controller";
  // A wired root leaves frame 2 with SPstate at -1 and shakeX at 3. The zeros therefore show that
  // the reset of the link fields is skipped too, not just the engine calls.
  EXPECT_EQ(root->get("SPstate"), Value(0));
  EXPECT_EQ(root->get("shakeX"), Value(0));
}

// What the set-up of one movie should leave in the trace. afterMoves holds the rows that remain
// once the move definitions are taken out, in order, and moves is the number of those definitions.
struct SetUpCase {
  const char* movie;
  std::vector<std::string> afterMoves;
  size_t moves;
};

TEST(WrapperRootSetUp, DefinesTheMovesThenResetsTheLinkFieldsAndWritesTheSettingsWithInitMcLast) {
  // Rows use the trace's notation: "root." for a write to a root field, "F." for the fighter.
  // leftLine is missing on purpose, since just one of the two movies resets it.
  const std::vector<std::string> links = {"root.SP=(false)",      "root.removeSP=(false)",  "root.walk=(false)",
                                          "root.shakeX=(3)",      "root.shakeY=(3)",        "root.SPstate=(-1)",
                                          "root.velMora=(false)", "root.rightLine=(false)", "root.forHit=(false)"};
  const std::vector<std::string> settings = {"F.speed=(10)", "F.jumpPower=(16)", "F.heavy=(3)", "F.defenseType=(1)",
                                             R"(F.initMc("mc"))"};
  // The first list is taken by value, so links and settings stay intact and can serve both movies.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Pelvast expects 9 link rows and 5 settings, 14 in all. Quenth expects 16, with its two extra
  // rows between the links and the settings, so initMc still closes the list.
  const SetUpCase cases[] = {
      {kPelvast, join(links, settings), 27},
      {kQuenth, join(join(links, {"root.leftLine=(false)", "F.hp=(1200)"}), settings), 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.movie);
    testkit::Duel d(c.movie);
    testkit::SetUp got = testkit::setUpOf(d.h.trace(), 1);
    EXPECT_EQ(got.rows.size(), c.moves);
    // Exact equality also catches a repeated or swapped row, and so it is this line that holds
    // initMc to the last place.
    EXPECT_EQ(got.rest, c.afterMoves);
    EXPECT_TRUE(got.movesFirst);
    // Both movies are expected to show a body of this one class name.
    EXPECT_EQ(d.p1->bodyClip()->className(), "hadrunpelvast_1");
    EXPECT_TRUE(d.h.trace().events("no_body").empty());
  }
  // The F.hp row seen in the trace must also arrive in the gauges. The other movie writes no such
  // row, which is why it is checked against a different maximum.
  testkit::Duel q(kQuenth);
  EXPECT_EQ(q.p1->gauges.hpMax(), 1200);
  testkit::Duel p(kPelvast);
  EXPECT_EQ(p.p1->gauges.hpMax(), 1000) << "pelvast leaves its hit points to the engine";
}

TEST(WrapperRootSetUp, ARunOfFrame2ResetsTheLinkFieldsWhateverACompanionLeftAndOnlyQuenthClearsLeftLine) {
  for (const char* movie : {kPelvast, kQuenth}) {
    SCOPED_TRACE(movie);
    Wrapper w(movie);
    display::Clip& root = *w.p1->root;
    // These values are the opposite of what the reset writes, true against false and 12 against
    // -1, so a field that the reset missed would show up below.
    for (const char* f : {"SP", "removeSP", "walk", "leftLine", "rightLine", "forHit", "velMora"}) root.set(f, true);
    root.set("SPstate", 12);
    // The root goes back to frame 1 before the form is entered, so that the scripts of both frames
    // run again: frame 1 for CWAI, frame 2 for the link fields.
    root.gotoAndStop(1);
    w.p1->enterForm(2, false);
    for (const char* f : {"SP", "removeSP", "walk", "rightLine", "forHit", "velMora"})
      EXPECT_EQ(root.get(f), Value(false)) << f;
    EXPECT_EQ(root.get("SPstate"), Value(-1));
    // Pelvast has no leftLine row in its set-up, so the true written above survives there. The
    // std::string is needed because comparing two const char pointers would compare addresses.
    EXPECT_EQ(root.get("leftLine"), Value(std::string(movie) == kPelvast));
    EXPECT_FALSE(root.get("CWAI").isTrue()) << "frame 1 set it false again";
  }
}

// ---- the wrappers ---------------------------------------------------------------------------------------

struct WrapperCase {
  const char* member;
  // Arguments left out here are the ones whose defaults the case checks.
  std::vector<Value> args;
  // The complete list of trace rows the call should produce, in order; an extra row fails the case
  // as surely as a missing one.
  std::vector<std::string> calls;
};

TEST(WrapperRootWrappers, EachPassesItsDefaultsAndTheGroupOpenersOpenTheirSlotsInOrder) {
  // Opening a slot leaves two rows: the action record is fetched, then its field is written. For
  // skill1 these are M.getAction() and FighterAction.skill1=("砍技1").
  auto slot = [](const char* name, const char* label) {
    return std::vector<std::string>{"M.getAction()", std::string("FighterAction.") + name + "=(\"" + label + "\")"};
  };
  // The expected trace of AllAct has 20 rows: the dash, nine slots of two rows each, and the jump
  // at the end.
  std::vector<std::string> allAct = {"M.setDash()"};
  for (auto [s, l] : std::vector<std::pair<const char*, const char*>>{{"attack", "砍1"},
                                                                      {"skill1", "砍技1"},
                                                                      {"skill2", "砍技2"},
                                                                      {"zhao1", "招1"},
                                                                      {"zhao2", "招2"},
                                                                      {"zhao3", "招3"},
                                                                      {"bisha", "必杀"},
                                                                      {"bishaUP", "上必杀"},
                                                                      {"bishaSUPER", "超必杀"}}) {
    auto w = slot(s, l);
    allAct.insert(allAct.end(), w.begin(), w.end());
  }
  allAct.push_back("M.setJump()");
  // The air attack goes through a setter and gives one row, while the two other air slots are
  // written on the record, which makes five rows in all.
  std::vector<std::string> airAllAct = {R"(M.setAttackAIR("跳砍2"))"};
  for (auto w : {slot("skillAIR", "跳招"), slot("bishaAIR", "空中必杀")})
    airAllAct.insert(airAllAct.end(), w.begin(), w.end());

  // The trace prints colours in decimal, so the 0x93F6F6 passed to Shine is expected as 9697014.
  const std::vector<WrapperCase> cases = {
      {"AllAct", {}, allAct},
      {"AirAllAct", {}, airAllAct},
      {"SkillAIR", {"跳招"}, slot("skillAIR", "跳招")},
      {"Skill1", {}, slot("skill1", "砍技1")},
      {"HurtAction", {"cbs"}, {"M.getAction()", R"(FighterAction.hurtAction=("cbs"))"}},
      {"StartGlow", {}, {"M.startGlow(16711884)"}},
      {"Shine", {0x93F6F6}, {"E.shine(9697014,0.2)"}},
      {"MovePercent", {}, {"M.movePercent(1,0)"}},
      {"DampingPercent", {}, {"M.dampingPercent(0.05,0.05)"}},
      {"AddAttacker", {"VELMORA"}, {R"(M.addAttacker("VELMORA",{"applyG":false}))"}},
      {"SteelBody", {}, {"M.setSteelBody(true,false)"}},
      {"IsApplyG", {}, {"M.isApplyG(false)"}},
      {"AirMove", {}, {"M.setAirMove(true)"}},
      {"TouchFloor", {"落地"}, {R"(M.setTouchFloor("落地",true))"}},
      {"Catch1", {}, {R"(M.setCatch1("摔1"))"}},
      {"Catch2", {}, {R"(M.setCatch2("摔2"))"}},
      {"Zarvu", {}, {R"(M.setZarvu("Zarvu"))"}},
      {"MoveToTarget", {}, {"F.moveToTarget(0,0,false)"}},
      {"MoveOnce", {}, {"F.moveOnce(0,0)"}},
      {"StartBisha", {}, {"E.bisha(false)"}},
      {"Shadow", {}, {"E.shadow(0,0,0)"}},
      {"Shake", {2, 3}, {"E.shake(2,3)"}},
      {"JustHit", {"k1", false}, {R"(F.justHit("k1",false))"}},
      {"Move", {}, {"M.setMove()"}},
      {"Idle", {}, {"M.idle()"}},
  };
  for (const auto& c : cases) {
    // A new fighter for each case keeps the slots and fields written by one wrapper from affecting
    // the next.
    Wrapper w;
    EXPECT_EQ(w.callRoot(c.member, c.args), c.calls) << c.member;
  }
  // The slot writers write the action record, not the clip controller's setters.
  Wrapper w;
  // The table compares only trace text. Here the slots are read back from the fighter itself, for
  // three of the nine that AllAct opens.
  w.callRoot("AllAct");
  for (auto [s, l] : std::vector<std::pair<api::Slot, const char*>>{
           {api::Slot::attack, "砍1"}, {api::Slot::zhao3, "招3"}, {api::Slot::bishaSUPER, "超必杀"}})
    EXPECT_EQ(testkit::slotText(*w.p1, s), l);
}

TEST(WrapperRootWrappers, MoveAndIdleConsultCWAIAndIdleInTheAirMarksTheAirActionFinished) {
  Wrapper w;
  display::Clip& root = *w.p1->root;
  // Starting from false means that a later true can only come from Idle.
  root.set("finishSkillAIR", false);
  w.p1->motion.setY(-80);  // in the air
  EXPECT_EQ(w.callRoot("Idle"), std::vector<std::string>{"M.idle()"}) << "CWAI off: a plain forwarder";
  EXPECT_EQ(root.get("finishSkillAIR"), Value(false));

  root.set("CWAI", true);
  // The height is set again, so that this call does not depend on what the first Idle did to the
  // motion.
  w.p1->motion.setY(-80);
  EXPECT_EQ(w.callRoot("Idle"), (std::vector<std::string>{"root.finishSkillAIR=(true)", "M.idle()"}));
  // With the flag lowered and the fighter on the ground, the trace must not even contain a write
  // to finishSkillAIR.
  root.set("finishSkillAIR", false);
  w.p1->motion.rest();
  EXPECT_EQ(w.callRoot("Idle"), std::vector<std::string>{"M.idle()"}) << "on the ground";
  // CWAI is still on. With it off, as in the table of the previous test, the same call gives
  // M.setMove() alone.
  EXPECT_EQ(w.callRoot("Move"),
            (std::vector<std::string>{R"(M.gotoAndPlay("走"))", "F.setDirectToTarget()", "M.setMove()"}))
      << "the logic's walk first";
  // The walk leaves a listener on the body as well, which the returned list of calls does not
  // mention.
  EXPECT_TRUE(w.body().hasStageListener("doRunEvent"));
}

// ---- queries --------------------------------------------------------------------------------------------

TEST(WrapperRootQueries, GetAttributeReadsEveryKeyOfEitherFighterAfreshAndNothingForAnyOtherKey) {
  for (const char* movie : {kPelvast, kQuenth}) {
    SCOPED_TRACE(movie);
    Wrapper w(movie);
    WrapperRoot& r = w.root();
    engine::Side& me = *w.p1;
    engine::Side& them = *w.p2;
    // The two movies have different maxima, 1000 and 1200, so half of the maximum gives the same
    // expected 0.5 for both. The opponent's 250 of 1000 gives 0.25.
    me.setHp(me.gauges.hpMax() / 2);
    them.setHp(250);
    // From here on the two fighters get different values for each key, so a query that reads the
    // wrong one fails. The label is the exception, both standing at this point.
    me.gauges.setEnergy(40);
    them.gauges.setEnergy(70);
    me.gauges.setQi(120);
    them.gauges.setQi(30);
    me.gauges.setFzqi(5);
    them.gauges.setFzqi(6);
    me.setActionState(11);
    them.setActionState(21);
    // The height of -40 also serves the "air" key: negative y is above the ground, so this fighter
    // counts as airborne and the other, at 0, does not.
    me.motion.moveTo(-100, -40);
    them.motion.moveTo(60, 0);
    me.motion.setDirect(1);
    them.motion.setDirect(-1);
    them.hits.setSteel(true);
    const std::pair<const char*, std::pair<Value, Value>> table[] = {
        {"hp", {0.5, 0.25}}, {"energy", {40, 70}},   {"qi", {120, 30}},           {"fzqi", {5, 6}},
        {"state", {11, 21}}, {"air", {true, false}}, {"steel", {false, true}},    {"x", {-100, 60}},
        {"y", {-40, 0}},     {"direct", {1, -1}},    {"label", {"站立", "站立"}},
    };
    for (const auto& [key, values] : table) {
      EXPECT_EQ(r.getAttribute(true, key), values.first) << key;
      EXPECT_EQ(r.getAttribute(false, key), values.second) << key;
    }
    // The set-up does write a speed to the fighter, yet it is not among the keys, and the answer
    // is undefined rather than an error or a zero.
    EXPECT_TRUE(r.getAttribute(true, "speed").isUndefined());
    // Afresh: the opponent's label on every frame of its span "被打", not only the first.
    w.h.play(2, "被打");
    for (int i = 0; i < 5; ++i) {
      w.h.step();
      EXPECT_EQ(r.getAttribute(false, "label"), Value("被打")) << "frame " << w.h.bodyFrame(2);
    }
  }
}

TEST(WrapperRootQueries, BlackCurtainIsTrueExactlyWhileTheBackdropIsTheFirstChildThreeLevelsUp) {
  Wrapper w;
  WrapperRoot& r = w.root();
  EXPECT_FALSE(r.BlackCurtain());
  w.h.match().showBackdrop(true);
  EXPECT_TRUE(r.BlackCurtain());
  // Something else laid in front of it at index 0: the backdrop at a later index does not count.
  auto cover = std::make_shared<display::DisplayObject>("engine::Cover");
  // Inserting at index 0 moves the backdrop to index 1. It is still on show, but the query looks
  // at the first child alone.
  w.h.match().gameView().addChildAt(cover, 0);
  EXPECT_FALSE(r.BlackCurtain());
  w.h.match().gameView().removeChild(*cover);
  // Removing the cover makes the backdrop the first child again, so the final false is owed to
  // hiding it.
  w.h.match().showBackdrop(false);
  EXPECT_FALSE(r.BlackCurtain());
}

// ---- body services --------------------------------------------------------------------------------------

TEST(WrapperBodyServices, HitESparksOnlyOnALandedMoveWithItsShakesAndTurnsOverTheWholeCircle) {
  Wrapper w;
  WrapperBody& b = w.body();
  // Nothing has landed under this key yet, so the call must neither add a spark nor touch the
  // shake fields.
  w.runAs(b, [&] { b.hitE("k1"); });
  EXPECT_EQ(testkit::timesAdded(w.h, "hit"), 0);
  EXPECT_EQ(w.field("shakeX"), Value(3)) << "left as the set-up wrote it";
  // The loop below never steps the match, so its forty calls run on one and the same frame, ten
  // before the frame number given here.
  w.p1->hits.land("k1", w.h.match().frame() + 10, false);
  std::set<int> eighths;
  bool between = false;
  for (int i = 0; i < 40; ++i) {
    w.runAs(b, [&] { b.hitE("k1"); });
    auto spark = testkit::liveAttacker(*w.p1, "hit");
    // An assertion rather than an expectation, since the following lines dereference the spark.
    ASSERT_TRUE(spark);
    const double turn = spark->clip->rotation;
    EXPECT_GE(turn, 0);
    EXPECT_LT(turn, 360);
    EXPECT_DOUBLE_EQ(spark->clip->alpha, 0.7);
    // Dividing by 45 sorts a rotation into one of eight sectors, numbered 0 to 7: a turn of 100
    // gives 2.2 and lands in sector 2. Seeing eight different numbers means that no sector was
    // left out.
    eighths.insert(static_cast<int>(turn / 45));
    // A turn of 100 leaves a remainder of 10. One such angle is enough to rule out a choice among
    // eight fixed directions.
    between = between || std::fmod(turn, 45) != 0;
  }
  EXPECT_EQ(eighths.size(), 8u) << "every eighth of the circle";
  EXPECT_TRUE(between) << "angles between the multiples of 45";
  EXPECT_EQ(w.field("shakeX"), Value(4));
  EXPECT_EQ(w.field("shakeY"), Value(4));
  EXPECT_EQ(b.childByName("hit"), nullptr) << "the spark runs in the engine's layer, not in the body";
  // The spark's own calls are read after a step, and its shake must carry the two 4s just checked
  // on the root.
  w.h.step();
  EXPECT_FALSE(w.calls("hit", 0).empty());
  const auto sparkCalls = w.calls("hit", 0);
  EXPECT_NE(std::find(sparkCalls.begin(), sparkCalls.end(), "E.shake(4,4)"), sparkCalls.end());
}

TEST(WrapperBodyServices, TouWallAddsOneWallClipAtATimeAndHitFlyTurnsTheOpponentThenPushesItAway) {
  Wrapper w;
  WrapperBody& b = w.body();
  w.p1->hits.land("cbs5", w.h.match().frame() + 30, false);
  // The move has landed by now, so the opponent's distance from the sides is the only thing left
  // to hold the wall clip back.
  testkit::apart(w.h, 200);
  w.runAs(b, [&] { b.TouWall("cbs5"); });
  EXPECT_EQ(testkit::timesAdded(w.h, "TW"), 0) << "the opponent is away from the sides";
  w.p2->motion.setX(w.h.match().rules().stageRight);
  w.runAs(b, [&] { b.TouWall("cbs5"); });
  // The second call meets the same conditions while the first clip is still live, and must add
  // nothing.
  w.runAs(b, [&] { b.TouWall("cbs5"); });
  EXPECT_EQ(testkit::timesAdded(w.h, "TW"), 1) << "at most one live";

  // The opponent faces away: turned towards the fighter, then pushed 450 away from it.
  testkit::apart(w.h, 200);
  // The opponent stands on the fighter's right, so 1 faces away from it and -1 faces towards it; a
  // push away raises x.
  w.p2->motion.setDirect(1);
  const double from = w.p2->motion.x();
  w.runAs(b, [&] { b.hitFly("cbs5", true, 450, 0); });
  EXPECT_EQ(w.p2->motion.direct(), -1);
  EXPECT_DOUBLE_EQ(w.p2->motion.x(), from + 450);
}

// ---- stage listeners ------------------------------------------------------------------------------------

TEST(WrapperBodyListeners, FrameOneAttachesTheFiveInTheMoviesOrderOnceEach) {
  // The same five listeners in two orders. The order is checked because it differs between the
  // movies.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {kPelvast, {"walkOrRun", "idlea", "DistanceFelDrosk", "stander", "judgeMapLine"}},
      {kQuenth, {"DistanceFelDrosk", "stander", "judgeMapLine", "walkOrRun", "idlea"}},
  };
  for (const auto& [movie, order] : cases) {
    SCOPED_TRACE(movie);
    testkit::Duel d(movie);
    std::vector<std::string> on;
    // Only attachments on side 1 are collected; detachments and whatever the opponent's body
    // attaches would spoil the comparison.
    for (const auto* e : d.h.events("stage_listener"))
      if (e->side == 1 && e->fields["on"] == true) on.push_back(e->fields["listener"].get<std::string>());
    EXPECT_EQ(on, order);
    // Standing again attaches none twice (judgeMapLine detached itself and comes back once).
    d.h.step(4);
    d.h.play(1, "砍1");
    d.h.step(20);
    // The count runs over the whole trace from the load onwards, so 1 means the first attachment
    // is still the only one after the return to standing. The condition adds 0 or 1 per event.
    size_t walk = 0;
    for (const auto* e : d.h.events("stage_listener"))
      walk += e->side == 1 && e->fields["listener"] == "walkOrRun" && e->fields["on"] == true;
    EXPECT_EQ(walk, 1u);
  }
}

TEST(WrapperBodyListeners, TheStancePosesFollowSPAndWalkAndTheRecallFollowsRangeAndHurtLabels) {
  Wrapper w;
  WrapperBody& b = w.body();
  display::Clip& root = *w.p1->root;
  w.h.step();
  EXPECT_TRUE(b.child("idle1").visible);
  EXPECT_FALSE(b.child("idle2").visible);
  EXPECT_FALSE(b.child("vary").visible);
  root.set("SP", true);
  root.set("SPX", w.p1->motion.x() + 400);  // exactly half the range clip's width away
  root.set("SPY", w.p1->motion.y());
  w.h.step();
  EXPECT_FALSE(b.child("idle1").visible);
  EXPECT_TRUE(b.child("idle2").visible);
  EXPECT_TRUE(b.child("vary").visible);
  EXPECT_EQ(root.get("removeSP"), Value(false)) << "half the width away is not recalled";
  // The x distance stays at exactly 400, the limit that was just accepted, and y goes one unit
  // past it. Being out of range on one axis is enough.
  root.set("SPY", w.p1->motion.y() - 401);
  w.h.step();
  EXPECT_EQ(root.get("removeSP"), Value(true)) << "beyond it on the other axis";
  // Clearing SP alone takes the recall back, although the recorded position is still out of range.
  root.set("SP", false);
  w.h.step();
  EXPECT_EQ(root.get("removeSP"), Value(false));
  w.h.play(1, "被打");
  w.h.step();
  EXPECT_EQ(root.get("removeSP"), Value(true)) << "hurt, with no companion out";
  // The walk field chooses between the two poses under this label: with it true, walk shows and
  // run is hidden.
  w.h.play(1, "走");
  root.set("walk", true);
  w.h.step();
  EXPECT_TRUE(b.child("walk").visible);
  EXPECT_FALSE(b.child("run").visible);
}

TEST(WrapperBodyListeners, TheMapListenerMeasuresBothEdgesWithOnePairOfProbesAndThenIsGone) {
  // Both facings are run because the body is mirrored with the fighter, which swaps the sides on
  // which the two probes stand.
  for (int facing : {1, -1}) {
    SCOPED_TRACE(facing);
    testkit::Duel d(kPelvast);
    display::Clip& root = *d.p1->root;
    // The opponent on the side the fighter faces, so that it faces that way on every frame.
    d.p1->motion.setX(-200.0 * facing);
    d.p2->motion.setX(200.0 * facing);
    d.p1->motion.setDirect(facing);
    d.p1->placeRoot();
    d.p2->placeRoot();
    // Counted before stepping. Together with the one addition of LL and of LR, an equal count
    // afterwards shows that the probes were there and have been removed.
    const size_t children = d.p1->bodyClip()->numChildren();
    d.h.step(6);
    EXPECT_EQ(testkit::timesAdded(d.h, "LL"), 1);
    EXPECT_EQ(testkit::timesAdded(d.h, "LR"), 1);
    EXPECT_EQ(d.p1->bodyClip()->numChildren(), children) << "no probe left in the body";
    const auto& rules = d.h.match().rules();
    // The results must not depend on the facing, even though a different probe supplies each edge
    // when the body is mirrored.
    EXPECT_EQ(root.get("left_line"), Value(rules.stageLeft));
    EXPECT_EQ(root.get("right_line"), Value(rules.stageRight));
    EXPECT_EQ(root.get("leftLine"), Value(true));
    EXPECT_EQ(root.get("rightLine"), Value(true));
    EXPECT_FALSE(d.p1->bodyClip()->hasStageListener("judgeMapLine"));
    // Facing left the body is mirrored: the left probe stands at the right limit and measures it.
    std::vector<std::string> byLeftProbe;
    // Keeping just the field writes made by LL shows which edge that probe measured, and that it
    // writes the edge before the flag.
    for (const auto& e : d.h.trace().entries())
      if (e.isSet() && e.clip == "LL") byLeftProbe.push_back(e.set);
    EXPECT_EQ(byLeftProbe, facing == 1 ? (std::vector<std::string>{"left_line", "leftLine"})
                                       : (std::vector<std::string>{"right_line", "rightLine"}));
    // Clearing the flags does not bring it back until frame 1 runs again.
    root.set("leftLine", false);
    root.set("rightLine", false);
    d.h.step(3);
    EXPECT_EQ(testkit::timesAdded(d.h, "LL"), 1);
  }
}

}  // namespace
