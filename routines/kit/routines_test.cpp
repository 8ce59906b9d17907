/*
 * Checks the shared move tables and their builder, the lookup of a clip's holder, the template
 * root that sets up a fighter form, and the script vocabulary against a loaded engine. The
 * template root tests share one pattern: makeRoot puts a root on the stage, setFighterCtrler hands
 * it a RecordingFighter, and a jump to a form frame plays the set-up into the shared list of
 * calls. That order matters, because the set-up runs on entering the frame and does nothing
 * without a controller. The last test replaces the recorder by the harness and compares the
 * engine's own call trace with the expected text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "routines/kit/routines.hpp"
#include "routines/mechanics/form_sets.hpp"
#include "testing/harness.hpp"
#include "testing/stage_kit.hpp"

using display::Clip;
using display::Timeline;
using display::Value;
using routines::Move;
using routines::MoveList;
using testkit::StageFixture;

namespace {

// ---- move core ---------------------------------------------------------------------------------------

// A row as the tables write it: name, power, hitType, hitx, hity, hurtTime, hurtType, isBreakDef and, where
// the row carries it, checkDirect.
std::string rowText(const Move& m) {
  // With boolalpha the flags print as words, so the numeric columns and the boolean ones can't be
  // confused in the expected rows.
  std::ostringstream s;
  s << std::boolalpha << m.name << " " << m.def.power << " " << m.def.hitType << " " << m.def.hitx << " " << m.def.hity
    << " " << m.def.hurtTime << " " << m.def.hurtType << " " << m.def.isBreakDef;
  // An unset checkDirect and one set to false give different text: "tk" ends after a single false,
  // while "sbs" ends in "false false". Dereferencing without this test would be undefined for the
  // rows that leave it unset.
  if (m.def.checkDirect) s << " " << *m.def.checkDirect;
  return s.str();
}

// The whole list is compared at once, so a row that is added, dropped, moved or changed in a
// single value fails here. A deliberate change to the shared table has to be repeated in this
// list.
TEST(MoveCore, HoldsTheTwentyEightSharedRowsInOrderWithCheckDirectOnlyOnTheUpperSupers) {
  std::vector<std::string> rows;
  for (const Move& m : routines::standardMoveCore()) rows.push_back(rowText(m));
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "tk 30 2 3 6 300 0 false",      "tz 50 3 3 5 400 0 false",        "k1 20 2 2 0 300 0 false",
                "k2 30 2 3 0 600 0 false",      "k3 40 2 5 0 600 0 false",        "kj1 100 5 8 -1 0 1 true",
                "kj2 10 2 3 0 200 0 false",     "kj22 20 2 5 0 400 0 false",      "kj23 20 2 3 0 300 0 false",
                "kj24 40 3 5 0 400 0 false",    "kj25 40 3 4 -7 400 0 false",     "zh2 20 1 5 0 300 0 false",
                "zh3 30 1 10 -7 500 0 false",   "zh32 60 3 8 0 0 1 false",        "sh1 0 11 0 0 1000 0 true",
                "sh12 50 3 5 0 1000 0 false",   "sh2 0 11 0 0 1000 0 true",       "sh21 20 4 0 0 1000 0 false",
                "sh22 20 4 -10 0 1000 1 false", "bs1 10 4 10 0 1000 0 false",     "bs3 30 4 0 0 800 0 false",
                "bs 100 5 10 0 0 1 true",       "sbs 30 2 0 2 800 0 false false", "sbs2 30 1 10 0 0 1 false false",
                "cbs1 15 1 0 0 1000 0 false",   "cbs2 20 1 0 -10 2000 0 false",   "cbs3 30 4 0 10 1000 0 true",
                "cbs 200 5 20 0 0 1 false",
            }));
  // The plain lookup answers an unknown name with a null pointer. MoveList().core throws for the
  // same name, so only direct callers of coreMove have to test the result.
  EXPECT_EQ(routines::coreMove("k4"), nullptr);
}

TEST(MoveCore, AFormInterleavesCoreRowsAndItsOwnInDefinitionOrder) {
  MoveList list;
  // Rows are appended in the order of the chained calls: tk and tz take indexes 0 and 1, da takes
  // 2 and kj1 takes 3.
  list.core({"tk", "tz"}).own("da", routines::moveDef(40, 2, 2, 0, 600, 0, false)).core({"kj1"});
  // The list is read as MoveRows without a call to table(), which is how a finished list can be
  // handed on as a form's moves.
  const routines::MoveRows& t = list;
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], *routines::coreMove("tk"));
  EXPECT_EQ(t[2].name, "da");
  EXPECT_EQ(t[3], *routines::coreMove("kj1"));

  MoveList all;
  // The names given to coreAll are the rows to leave out, not the ones to take. Of 28 rows 27
  // remain, and the gap closes: kj22 stood at index 7, right after kj2, so kj23 moves up from 8 to
  // 7.
  all.coreAll({"kj22"});
  EXPECT_EQ(all.table().size(), 27u);
  EXPECT_EQ(routines::findMove(all.table(), "kj22"), nullptr);
  EXPECT_EQ(all.table()[6].name, "kj2");
  EXPECT_EQ(all.table()[7].name, "kj23");
}

TEST(MoveCore, UnknownCoreNamesAndDuplicatesAreRejectedByName) {
  // Runs one build and returns the text of its std::invalid_argument. If nothing is thrown, "no
  // error" comes back, which contains none of the texts searched for, so the expectation fails. An
  // exception of another type is not caught and fails the test by itself.
  auto message = [](auto&& build) {
    try {
      build();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([] { MoveList().core({"k4"}); }).find("\"k4\""), std::string::npos);
  // Names to leave out are checked as strictly as names to take. Otherwise a misspelt exclusion
  // would silently keep the row in the form.
  EXPECT_NE(message([] { MoveList().coreAll({"nope"}); }).find("\"nope\""), std::string::npos);
  // The duplicate check also covers a form's own rows: own can't be used to override a shared row
  // already in the list. To replace one, leave the shared row out first.
  EXPECT_NE(message([] { MoveList().core({"tk"}).own("tk", {}); }).find("\"tk\" is defined twice"), std::string::npos);
  // Rows of another shared table: the same checks.
  const routines::MoveRows& second = routines::standardSecondFormMoves();
  EXPECT_NE(message([&] { MoveList().from(second, {"zh33"}); }).find("\"zh33\" is not a row of"), std::string::npos);
  // kj21 is a row of the second table, as the next test relies on, but not of the third, so each
  // name is looked up in the table that was passed and nowhere else.
  EXPECT_NE(message([] { MoveList().allFrom(routines::standardThirdFormMoves(), {"kj21"}); }).find("\"kj21\""),
            std::string::npos);
  // Duplicates are found across sources: the first k1 came from the core table, the second is
  // asked of another one.
  EXPECT_NE(message([&] { MoveList().core({"k1"}).from(second, {"k1"}); }).find("\"k1\" is defined twice"),
            std::string::npos);
}

TEST(MoveCore, RowsComeFromAnySharedTableByNameValueForValue) {
  const routines::MoveRows& second = routines::standardSecondFormMoves();
  const routines::MoveRows& third = routines::standardThirdFormMoves();
  MoveList list;
  list.from(second, {"zh11", "kj21"}).allFrom(third, {"tk", "tz", "zh1", "kj2"}).own("k9", {});
  const routines::MoveRows& t = list;
  // Two rows picked from the second table, the third table less its four excluded names, and one
  // own row. The subtraction is exact because an excluded name that isn't in the table would have
  // thrown.
  ASSERT_EQ(t.size(), 2u + third.size() - 4 + 1);
  EXPECT_EQ(t[0], *routines::findMove(second, "zh11"));
  EXPECT_EQ(t[1], *routines::findMove(second, "kj21"));
  // Index 2 on both sides is no general rule: two picked rows stand in front, and the two rows
  // that led the third table were left out.
  EXPECT_EQ(t[2], third[2]);  // k1: the third table's rows follow in its own order
  EXPECT_EQ(routines::findMove(t, "kj2"), nullptr);
  EXPECT_EQ(t.back().name, "k9");
}

// ---- owner link and the vocabulary's road to the controllers -------------------------------------------

TEST(Holder, IsTheOwnerRootWhenMarkedElseTheParent) {
  // The clips are linked as layer over attacker, with root outside that chain. Any answer of root
  // can therefore come only from the owner member and not from walking up the parents.
  auto layer = std::make_shared<Clip>();
  auto root = std::make_shared<Clip>();
  auto attacker = std::make_shared<Clip>();
  layer->addChild(attacker);
  EXPECT_EQ(&routines::holder(*attacker), layer.get());
  attacker->set(routines::kOwnerMember, Value(root));
  EXPECT_EQ(&routines::holder(*attacker), root.get());
  // This drops the last owning pointer to the clip, so the test also requires that the value
  // stored in the member doesn't keep its owner alive. A dead owner has to throw although a valid
  // parent is still there; falling back to the layer would act on the wrong clip.
  root.reset();  // the owner is gone: the run stops rather than reach into the shared layer
  EXPECT_THROW(routines::holder(*attacker), display::MissingObject);
  // With neither an owner member nor a parent there is no holder to return, and the result is the
  // same exception as for a lost owner.
  auto orphan = std::make_shared<Clip>();
  EXPECT_THROW(routines::holder(*orphan), display::MissingObject);
}

// StageFixture supplies the stage, the log and the helpers clip, note and run that the tests of
// this fixture use.
struct VocabularyTest : ::testing::Test, StageFixture {};

TEST_F(VocabularyTest, AMissingControllerStopsTheRestOfTheFrameRun) {
  auto t = std::make_shared<Timeline>(3);
  // The holder has no controllers yet, so idle can't find its target. The note behind it is the
  // probe: an entry in the log would mean that the script went on after the failed lookup.
  t->at(2, routines::mc::idle(), note("after mc"));
  // Two levels are probed here. The stop has to leave the seq, which would log "after fx", and
  // also skip the separate script after it, which would log "frame 3 end".
  t->at(3, routines::seq(routines::fx::walk(), note("after fx")), note("frame 3 end"));
  auto holderClip = clip(std::make_shared<Timeline>(1), "root");
  auto body = clip(t, "mc");
  holderClip->addChild(body);
  stage->addChild(holderClip);
  run(3);
  EXPECT_TRUE(log.entries().empty());
  // A field that holds something else than a controller stops the run too.
  holderClip->set("$effect_ctrler", Value(5));
  // Goes straight to frame 3, whose walk step looks for the effect controller and now meets the
  // number 5. An empty log shows that a value of the wrong kind is treated like a missing one.
  body->gotoAndPlay(3);
  EXPECT_TRUE(log.entries().empty());
}

// ---- template root -------------------------------------------------------------------------------------

// Records the set-up calls of a fighter controller; every other call is a no-op.
class RecordingFighter : public api::FighterCtrler {
 public:
  // The log is held by reference, so several recorders can write into one list and keep the true
  // order of calls between them; the tag tells them apart. The list has to outlive every recorder.
  explicit RecordingFighter(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  // Unlike rowText this prints flags as 0 and 1, as boolalpha isn't set: tk becomes
  // "30,2,3,6,300,0,0".
  void defineAction(const std::string& name, const api::MoveDef& d) override {
    std::ostringstream s;
    s << "defineAction " << name << " " << d.power << "," << d.hitType << "," << d.hitx << "," << d.hity << ","
      << d.hurtTime << "," << d.hurtType << "," << d.isBreakDef;
    // The eighth value appears only when the row sets it, so sbs ends in "0,0" and tk in a single
    // 0.
    if (d.checkDirect) s << "," << *d.checkDirect;
    note(s.str());
  }
  void defineBishaFace(const std::string& id, const std::string& pic) override {
    note("defineBishaFace " + id + " " + pic);
  }
  // Absent names leave no trace in the text, so one, two and three sounds give three distinct
  // entries.
  void defineHurtSound(const std::string& a, std::optional<std::string> b, std::optional<std::string> c) override {
    note("defineHurtSound " + a + (b ? " " + *b : "") + (c ? " " + *c : ""));
  }
  void defineHurtFlySound(const std::string& s) override { note("defineHurtFlySound " + s); }
  void defineDieSound(const std::string& s) override { note("defineDieSound " + s); }
  // The getters return constants and the setters store nothing. Set-up code that read a value back
  // would get 0 here; what was set can be seen only in the log.
  double speed() const override { return 0; }
  void setSpeed(double v) override { note("speed " + num(v)); }
  double jumpPower() const override { return 0; }
  void setJumpPower(double v) override { note("jumpPower " + num(v)); }
  double heavy() const override { return 0; }
  void setHeavy(double v) override { note("heavy " + num(v)); }
  int defenseType() const override { return 0; }
  void setDefenseType(int v) override { note("defenseType " + num(v)); }
  double hp() const override { return 0; }
  void setHp(double v) override { note("hp " + num(v)); }
  double energy() const override { return 0; }
  void setEnergy(double v) override { note("energy " + num(v)); }
  // Keeps the address of the body besides logging it, so that tests can compare it with the clip
  // that the root holds. The log entry alone couldn't tell two bodies of the same name and class
  // apart.
  void initMc(Clip& body) override {
    lastBody = &body;
    note("initMc " + body.name() + " " + body.className());
  }
  void doZarvu(std::optional<int>) override {}
  std::shared_ptr<Clip> target() const override { return nullptr; }
  std::shared_ptr<Clip> self() const override { return nullptr; }
  std::shared_ptr<api::Fighter> getTargetSP() override { return nullptr; }
  std::shared_ptr<api::FighterMcCtrler> getMcCtrl() override { return nullptr; }
  std::shared_ptr<api::EffectCtrler> getEffectCtrl() override { return nullptr; }
  std::shared_ptr<api::VoiceCtrler> getVoiceCtrl() override { return nullptr; }
  std::shared_ptr<api::HitModel> hitModel() const override { return nullptr; }
  bool justHit(const std::string&, std::optional<bool>) override { return false; }
  bool targetInRange(const api::Range&, const api::Range&) override { return false; }
  int getTargetState() override { return 0; }
  void moveToTarget(double, double, std::optional<bool>) override {}
  void moveOnce(double, std::optional<double>) override {}
  void setDirectToTarget() override {}
  void setCross(bool) override {}
  void move(double, std::optional<double>) override {}
  void addHp(double) override {}
  void loseHp(double) override {}
  void loseHpPercent(double) override {}

  // Does not own the clip, so it may be dereferenced only while the root still holds that body. It
  // is null until the first initMc.
  Clip* lastBody = nullptr;

 private:
  // Stream formatting drops trailing zeros, so 9.0 is logged as "9" and 1200 as "1200", where
  // std::to_string would give "9.000000". It keeps six significant digits, so larger test values
  // would turn into exponent form.
  static std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  void note(const std::string& what) { log_.push_back(tag_ + ": " + what); }
  std::vector<std::string>& log_;
  std::string tag_;
};

// A form with 13 set-up calls: three moves, two portraits, three sounds, four settings and the
// final initMc. The hp and energy stay unset. Several tests rely on these counts and on tk being
// first, so a change here shifts their indexes.
routines::FormSetup smallForm() {
  routines::FormSetup s;
  s.moves = MoveList().core({"tk"}).own("k4", routines::moveDef(50, 3, 5, 0, 500, 0, true)).core({"sbs"});
  s.faces = {{"Tobrask1", "bsface1"}, {"Tobrask2", "bsface2"}};
  // One name serves as hurt, fly and die sound, which yields three separate calls with the same
  // argument.
  routines::oneSound(s, "snd_hurt1");
  s.speed = 9;
  s.jumpPower = 15;
  s.heavy = 4;
  s.defenseType = 1;
  return s;
}

// The list of calls is declared before the recorders because they keep a reference to it: members
// are built in this order and destroyed in reverse.
struct TemplateRootTest : ::testing::Test, StageFixture {
  std::vector<std::string> calls;
  std::shared_ptr<RecordingFighter> first = std::make_shared<RecordingFighter>(calls, "A");
  std::shared_ptr<RecordingFighter> second = std::make_shared<RecordingFighter>(calls, "B");

  // Returns a root that has been through one frame and rests on frame 1 with no controller set.
  // Tests pass the controller themselves, so that they can also try what happens without one or
  // with a late one.
  std::shared_ptr<Clip> makeRoot(std::vector<routines::Form> forms) {
    auto root = routines::newTemplateRoot(routines::templateRootTimeline(std::move(forms)), "movie");
    root->setName("root");
    stage->addChild(root);
    run(1);
    return root;
  }
  static routines::Form form(int frame, routines::FormSetup s, const std::string& bodyClass) {
    return {frame, std::move(s), routines::plainClip(10, bodyClass)};
  }
};

TEST_F(TemplateRootTest, SetUpRunsInTheFixedOrderAndBindsTheBodyLast) {
  auto s = smallForm();
  s.hp = 1200;
  s.energy = 1000;
  auto root = makeRoot({form(2, s, "Body")});
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_FALSE(root->isPlaying());
  root->callMember("setFighterCtrler", Value(first));
  EXPECT_TRUE(calls.empty());  // the setter runs no set-up
  // Entering the form frame is what triggers the set-up. Comparing the full list fixes the order
  // too: all values reach the controller before initMc hands it the body.
  root->gotoAndStop(2);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "A: defineAction tk 30,2,3,6,300,0,0",
                       "A: defineAction k4 50,3,5,0,500,0,1",
                       "A: defineAction sbs 30,2,0,2,800,0,0,0",
                       "A: defineBishaFace Tobrask1 bsface1",
                       "A: defineBishaFace Tobrask2 bsface2",
                       "A: defineHurtSound snd_hurt1",
                       "A: defineHurtFlySound snd_hurt1",
                       "A: defineDieSound snd_hurt1",
                       "A: speed 9",
                       "A: jumpPower 15",
                       "A: heavy 4",
                       "A: defenseType 1",
                       "A: hp 1200",
                       "A: energy 1000",
                       "A: initMc mc Body",
                   }));
  // The member "mc", the child named "mc" and the clip given to the controller must be one and the
  // same object, as scripts may reach the body by any of these ways.
  EXPECT_EQ(root->get("mc").object().get(), first->lastBody);
  EXPECT_EQ(root->childByName("mc"), first->lastBody);
}

TEST_F(TemplateRootTest, GuardSecondControllerAndReentry) {
  auto root = makeRoot({form(2, smallForm(), "Body")});
  // Entered before the fighter controller: nothing, and a later setter alone does not run the set-up.
  root->gotoAndStop(2);
  // Before any setter call the field reads as null, and this is the state in which the form frame
  // skips its set-up.
  EXPECT_EQ(root->get("$fighter_ctrler"), Value::null());
  root->callMember("setFighterCtrler", Value(first));
  EXPECT_TRUE(calls.empty());
  // Re-entering runs everything again; a second controller replaces the field and the bound defineAction.
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  // The 15 calls of the full form in the previous test, less hp and energy, which gives 13. A
  // set-up that had also run on the setter call would show as more.
  EXPECT_EQ(calls.size(), 15u - 2u);  // smallForm has no hp and energy
  root->callMember("setFighterCtrler", Value(second));
  EXPECT_EQ(root->get("$fighter_ctrler").object(), second);
  calls.clear();
  root->gotoAndStop(1);
  root->gotoAndStop(2);
  // Without this stop an empty list would pass the loop below unnoticed, and front and back would
  // be undefined.
  ASSERT_FALSE(calls.empty());
  for (const auto& c : calls) EXPECT_EQ(c.substr(0, 2), "B:") << c;
  EXPECT_EQ(calls.front(), "B: defineAction tk 30,2,3,6,300,0,0");
  EXPECT_EQ(calls.back(), "B: initMc mc Body");
}

TEST_F(TemplateRootTest, BoundDefineActionKeepsTheControllerItWasTakenFrom) {
  auto root = makeRoot({form(2, smallForm(), "Body")});
  root->callMember("setFighterCtrler", Value(first));
  root->set("$fighter_ctrler", Value(second));  // the field alone changes; the bound copy does not
  root->gotoAndStop(2);
  // smallForm has three moves, so entries 0 to 2 come through the bound defineAction and still
  // reach A. Entry 3 is the first call made through the field, which already holds B.
  EXPECT_EQ(calls[0], "A: defineAction tk 30,2,3,6,300,0,0");
  EXPECT_EQ(calls[3], "B: defineBishaFace Tobrask1 bsface1");
  // The other two setters keep what they are given.
  auto other = std::make_shared<RecordingFighter>(calls, "C");
  // A fighter controller is passed as the effect controller on purpose: the setter stores it as it
  // is, without checking its kind. The null in the next call is stored just the same.
  root->callMember("setEffectCtrler", Value(other));
  root->callMember("setFighterMcCtrler", Value::null());
  EXPECT_EQ(root->get("$effect_ctrler").object(), other);
  EXPECT_EQ(root->get("$mc_ctrler"), Value::null());
}

TEST_F(TemplateRootTest, SoundsAndOptionalSettingsFollowTheForm) {
  // One row of input and the calls it should cause. The last two members have defaults, so rows
  // that don't deal with hp can end at the expected list.
  struct Case {
    std::vector<std::string> hurt;
    bool flyAndDie;
    std::optional<int> defenseType;
    std::optional<double> energy;
    std::vector<std::string> expected;  // the calls between the portraits and initMc
    std::optional<double> hp = std::nullopt;
    // Matters only when both values are set: with 4500 and 300 it swaps the two calls, and with
    // one of them missing the other is still sent, as the last two rows show.
    bool energyBeforeHp = false;
  };
  std::vector<Case> cases = {
      {{}, false, std::nullopt, std::nullopt, {"speed 9", "jumpPower 15", "heavy 4"}},
      {{"snd_hurt2", "snd_hurt1"},
       true,
       1,
       1000,
       {"defineHurtSound snd_hurt2 snd_hurt1", "defineHurtFlySound f", "defineDieSound d", "speed 9", "jumpPower 15",
        "heavy 4", "defenseType 1", "energy 1000"}},
      {{"a", "b", "c"},
       false,
       std::nullopt,
       std::nullopt,
       {"defineHurtSound a b c", "speed 9", "jumpPower 15", "heavy 4"}},
      // hp and energy in either order; the order alone changes nothing else.
      {{}, false, 1, 300, {"speed 9", "jumpPower 15", "heavy 4", "defenseType 1", "hp 4500", "energy 300"}, 4500},
      {{}, false, 1, 300, {"speed 9", "jumpPower 15", "heavy 4", "defenseType 1", "energy 300", "hp 4500"}, 4500, true},
      {{}, false, 1, std::nullopt, {"speed 9", "jumpPower 15", "heavy 4", "defenseType 1", "hp 4500"}, 4500, true},
      {{}, false, 1, 300, {"speed 9", "jumpPower 15", "heavy 4", "defenseType 1", "energy 300"}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    auto s = smallForm();
    // Moves and portraits are removed so that the log starts with the sounds, and the expected
    // lists can leave them out.
    s.moves.clear();
    s.faces.clear();
    s.hurtSounds = c.hurt;
    // Overwrites what oneSound put into the form. An unset sound must cause no call at all, rather
    // than a call with an empty name.
    s.hurtFlySound = c.flyAndDie ? std::optional<std::string>("f") : std::nullopt;
    s.dieSound = c.flyAndDie ? std::optional<std::string>("d") : std::nullopt;
    s.defenseType = c.defenseType;
    s.energy = c.energy;
    s.hp = c.hp;
    s.energyBeforeHp = c.energyBeforeHp;
    // The stage and the recorder are shared by all rows, and the roots of earlier rows stay on the
    // stage. They stand stopped on their form frame, so the frame run inside makeRoot must not add
    // calls from them.
    calls.clear();
    auto root = makeRoot({form(2, s, "Body")});
    root->callMember("setFighterCtrler", Value(first));
    root->gotoAndStop(2);
    std::vector<std::string> expected;
    for (const auto& e : c.expected) expected.push_back("A: " + e);
    expected.push_back("A: initMc mc Body");
    EXPECT_EQ(calls, expected);
  }
}

TEST_F(TemplateRootTest, EachFormFrameBindsABodyOfItsOwn) {
  auto s3 = smallForm();
  s3.speed = 12;
  auto root = makeRoot({form(2, smallForm(), "First"), form(3, s3, "Second")});
  root->callMember("setFighterCtrler", Value(first));
  root->gotoAndStop(2);
  // Taken before the jump, because the next initMc overwrites lastBody. It serves only for the
  // comparison of addresses below and is not dereferenced after its frame is left.
  Clip* body2 = first->lastBody;
  root->gotoAndStop(3);
  Clip* body3 = first->lastBody;
  ASSERT_NE(body3, nullptr);
  EXPECT_EQ(body3->className(), "Second");
  EXPECT_EQ(body3->name(), "mc");
  EXPECT_EQ(root->numChildren(), 1);  // the first body left with its frame
  EXPECT_EQ(root->get("mc").object().get(), body3);
  EXPECT_NE(body2, body3);
  EXPECT_EQ(calls.back(), "A: initMc mc Second");
  // Going back sets up the earlier form again, and member, child and controller must agree on its
  // body, not on the one just left.
  root->gotoAndStop(2);
  EXPECT_EQ(first->lastBody->className(), "First");
  EXPECT_EQ(root->childByName("mc"), first->lastBody);
}

TEST(TemplateRootTimeline, RejectsFormsThatCannotBeBuilt) {
  // A usable body for the cases below, so that each of them has just one reason to be refused.
  auto body = routines::plainClip(1);
  // Without a form the root would have nothing to set up. The next case shows that frame 1 is
  // reserved: the root rests there until a form is chosen, so forms start at 2.
  EXPECT_THROW(routines::templateRootTimeline({}), std::invalid_argument);
  EXPECT_THROW(routines::templateRootTimeline({{1, {}, body}}), std::invalid_argument);
  EXPECT_THROW(routines::templateRootTimeline({{2, {}, body}, {2, {}, body}}), std::invalid_argument);
  EXPECT_THROW(routines::templateRootTimeline({{2, {}, nullptr}}), std::invalid_argument);
  routines::FormSetup four;
  // defineHurtSound takes one name and two optional ones, so a fourth can't be passed on. The form
  // is refused when the timeline is built, not later when its frame is entered.
  four.hurtSounds = {"a", "b", "c", "d"};
  EXPECT_THROW(routines::templateRootTimeline({{2, four, body}}), std::invalid_argument);
}

}  // namespace

namespace {

TEST(TemplateRootSymbols, EveryPortraitAndSoundMustBeInTheLibrary) {
  // The library holds just one picture and one sound, enough for the first form, whose three sound
  // settings all use the same name.
  const media::Library lib = media::Library("movie").picture("bsface1", {0, 0, 1, 1}).sound("snd_hurt1", 5);
  routines::FormSetup s;
  s.faces = {{"Tobrask1", "bsface1"}};
  routines::oneSound(s, "snd_hurt1");
  EXPECT_NO_THROW(routines::requireSymbols(s, lib));
  s.dieSound = "snd_die";
  EXPECT_THROW(routines::requireSymbols(s, lib), std::invalid_argument);
  // An unset sound isn't looked up. Clearing it leaves the second portrait as the one missing
  // symbol, so the message checked below can't be about snd_die.
  s.dieSound.reset();
  s.faces.push_back({"Tobrask2", "bsface2"});
  try {
    routines::requireSymbols(s, lib);
    // Reached only if nothing was thrown; without it the test would pass silently in that case.
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"bsface2\""), std::string::npos) << e.what();
  }
}

}  // namespace

// ---- the vocabulary against the engine -------------------------------------------------------------------

namespace {

namespace mc = routines::mc;
namespace fx = routines::fx;
namespace fc = routines::fc;

// Each action reaches its own controller's method with the arguments it was given, and leaves out what
// it was not given.
TEST(VocabularyCalls, EachActionMakesItsOwnCallWithItsArguments) {
  // Both sides are loaded, as some of the actions refer to the opponent. The cases themselves all
  // run on the body of side 1.
  testkit::Harness h;
  engine::Side& s = h.load(1, testkit::kProbe);
  h.load(2, testkit::kProbe);
  // Sets some of the options only. Fields left out must be missing from the traced call too, not
  // appear with a default value.
  const api::FireOpts shot{.x = {.start = 15, .hit = 3}, .y = 0, .hold = 1, .hits = 3};
  // Each script is paired with the text of its call. An omitted argument and an explicit null are
  // different calls: setSkill2() must give "[]" and setZhao2(nullptr) must give "[null]". Likewise
  // move(1) must not be filled up to two arguments.
  const std::pair<display::Script, const char*> cases[] = {
      {mc::idle(), "FighterMcCtrler.idle[]"},
      {mc::endAct(), "FighterMcCtrler.endAct[]"},
      {mc::stop(), "FighterMcCtrler.stop[]"},
      {mc::loop("走"), R"(FighterMcCtrler.loop["走"])"},
      {mc::gotoAndPlay(3), "FighterMcCtrler.gotoAndPlay[3]"},
      {mc::gotoAndStop("站立"), R"(FighterMcCtrler.gotoAndStop["站立"])"},
      {mc::move(1), "FighterMcCtrler.move[1]"},
      {mc::move(1, -2), "FighterMcCtrler.move[1,-2]"},
      {mc::movePercent(0.25, 0), "FighterMcCtrler.movePercent[0.25,0]"},
      {mc::damping(0, 0.5), "FighterMcCtrler.damping[0,0.5]"},
      {mc::dampingPercent(0.05), "FighterMcCtrler.dampingPercent[0.05]"},
      {mc::stopMove(), "FighterMcCtrler.stopMove[]"},
      {mc::dash(2.5), "FighterMcCtrler.dash[2.5]"},
      {mc::dashStop(), "FighterMcCtrler.dashStop[]"},
      {mc::isApplyG(false), "FighterMcCtrler.isApplyG[false]"},
      {mc::setAirMove(true), "FighterMcCtrler.setAirMove[true]"},
      {mc::hurtFly(3, -4), "FighterMcCtrler.hurtFly[3,-4]"},
      {mc::moveTarget({.followmc = "hold", .speed = 0}),
       R"(FighterMcCtrler.moveTarget[{"followmc":"hold","speed":0}])"},
      {mc::setTouchFloor("落地", true), R"(FighterMcCtrler.setTouchFloor["落地",true])"},
      {mc::setSteelBody(true), "FighterMcCtrler.setSteelBody[true]"},
      {mc::setAttack("砍2"), R"(FighterMcCtrler.setAttack["砍2"])"},
      {mc::setAttack(), "FighterMcCtrler.setAttack[]"},
      {mc::setAttackAIR(), "FighterMcCtrler.setAttackAIR[]"},
      {mc::setSkill1("kj12"), R"(FighterMcCtrler.setSkill1["kj12"])"},
      {mc::setSkill2(), "FighterMcCtrler.setSkill2[]"},
      {mc::setZhao1(), "FighterMcCtrler.setZhao1[]"},
      {mc::setZhao2(nullptr), "FighterMcCtrler.setZhao2[null]"},
      {mc::setZhao3("招31"), R"(FighterMcCtrler.setZhao3["招31"])"},
      {mc::setSkillAIR("跳招"), R"(FighterMcCtrler.setSkillAIR["跳招"])"},
      {mc::setBisha(), "FighterMcCtrler.setBisha[]"},
      {mc::setBishaUP(), "FighterMcCtrler.setBishaUP[]"},
      {mc::setBishaSUPER(), "FighterMcCtrler.setBishaSUPER[]"},
      {mc::setDash(nullptr), "FighterMcCtrler.setDash[null]"},
      {mc::setJump(), "FighterMcCtrler.setJump[]"},
      {mc::setMove(), "FighterMcCtrler.setMove[]"},
      {mc::setDefense(), "FighterMcCtrler.setDefense[]"},
      {mc::setCatch1(), "FighterMcCtrler.setCatch1[]"},
      {mc::setCatch2(), "FighterMcCtrler.setCatch2[]"},
      {mc::setZarvu(), "FighterMcCtrler.setZarvu[]"},
      {mc::setAllAct(), "FighterMcCtrler.setAllAct[]"},
      {mc::zhao2(), "FighterMcCtrler.zhao2[]"},
      {mc::zhao3(), "FighterMcCtrler.zhao3[]"},
      {mc::setHurtAction("招21"), R"(FighterMcCtrler.setHurtAction["招21"])"},
      {mc::setHitTarget("sh1atm", "砍技22"), R"(FighterMcCtrler.setHitTarget["sh1atm","砍技22"])"},
      {mc::setHitTarget("sh1atm", nullptr), R"(FighterMcCtrler.setHitTarget["sh1atm",null])"},
      {mc::justHitToPlay("k1", "砍2", true, false), R"(FighterMcCtrler.justHitToPlay["k1","砍2",true,false])"},
      {mc::addAttacker("nobody"), R"(FighterMcCtrler.addAttacker["nobody"])"},
      {mc::addAttacker("nobody", {.applyG = false}), R"(FighterMcCtrler.addAttacker["nobody",{"applyG":false}])"},
      {mc::fire("nobody", shot),
       R"(FighterMcCtrler.fire["nobody",{"x":{"start":15,"hit":3},"y":0,"hold":1,"hits":3}])"},
      {mc::addQi(10), "FighterMcCtrler.addQi[10]"},
      {mc::startGlow(255), "FighterMcCtrler.startGlow[255]"},
      {mc::endGlow(), "FighterMcCtrler.endGlow[]"},
      {fx::bisha(false, "Tobrask1"), R"(EffectCtrler.bisha[false,"Tobrask1"])"},
      {fx::bisha(), "EffectCtrler.bisha[]"},
      {fx::endBisha(), "EffectCtrler.endBisha[]"},
      {fx::startZarvu("Tobrask4"), R"(EffectCtrler.startZarvu["Tobrask4"])"},
      {fx::endZarvu(), "EffectCtrler.endZarvu[]"},
      {fx::shine(16776960), "EffectCtrler.shine[16776960]"},
      {fx::shine(), "EffectCtrler.shine[]"},
      {fx::shake(0, 3), "EffectCtrler.shake[0,3]"},
      {fx::startShake(0, 3), "EffectCtrler.startShake[0,3]"},
      {fx::endShake(), "EffectCtrler.endShake[]"},
      {fx::shadow(255, 0, 0), "EffectCtrler.shadow[255,0,0]"},
      {fx::shadow(255), "EffectCtrler.shadow[255]"},
      {fx::shadow(), "EffectCtrler.shadow[]"},
      {fx::endShadow(), "EffectCtrler.endShadow[]"},
      {fx::dash(), "EffectCtrler.dash[]"},
      {fx::walk(), "EffectCtrler.walk[]"},
      {fx::jump(), "EffectCtrler.jump[]"},
      {fx::slowDown(0.5), "EffectCtrler.slowDown[0.5]"},
      {fx::ghostStep(), "EffectCtrler.ghostStep[]"},
      {fx::endGhostStep(), "EffectCtrler.endGhostStep[]"},
      {fx::startGlow(65280), "EffectCtrler.startGlow[65280]"},
      {fx::endGlow(), "EffectCtrler.endGlow[]"},
      {fc::moveToTarget(-150, 0, true), "FighterCtrler.moveToTarget[-150,0,true]"},
      {fc::moveOnce(280), "FighterCtrler.moveOnce[280]"},
      {fc::setDirectToTarget(), "FighterCtrler.setDirectToTarget[]"},
      {fc::setCross(true), "FighterCtrler.setCross[true]"},
      {fc::move(2, 1), "FighterCtrler.move[2,1]"},
      {fc::addHp(10), "FighterCtrler.addHp[10]"},
      {fc::loseHp(5), "FighterCtrler.loseHp[5]"},
      {fc::loseHpPercent(0.1), "FighterCtrler.loseHpPercent[0.1]"},
      {fc::doZarvu(), "FighterCtrler.doZarvu[]"},
      {fc::doZarvu(2), "FighterCtrler.doZarvu[2]"},
  };
  for (const auto& [script, expected] : cases) {
    // Removes what the previous case and its clean-up left in the trace, so that the first call
    // found below belongs to this case.
    h.match().trace().clear();
    // Fetched anew for each case, since an action or the return to standing may have put another
    // clip in its place.
    display::Clip* body = s.bodyClip();
    ASSERT_NE(body, nullptr) << expected;
    script(*body);
    std::vector<std::string> got;
    for (const auto& e : h.trace().entries())
      if (e.isCall()) got.push_back(e.recv + "." + e.call + e.args.dump());
    ASSERT_FALSE(got.empty()) << expected;
    // Only the first call is compared. The action may lead the engine to make further calls of its
    // own, and these are not part of what the vocabulary promises.
    EXPECT_EQ(got.front(), expected);
    // A form switch or a stop may leave the body elsewhere: the next case starts standing again.
    if (s.root->currentFrame() != 2) s.root->gotoAndStop(2);
    // Each case starts from the same standing state; without this the result would depend on the
    // order of the list.
    s.toStanding();
  }
}

}  // namespace
