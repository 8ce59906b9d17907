// palvik_requiem through its module, for the probe fighter (the owner) against the template fighter (the
// target): the first call and the later ones, which the flag "requiemed" tells apart; the knock-back of an
// attacking target; the strike window; the time clip that the enciphered statements put on the stage and
// take off again. Then the closed table that those statements are read against, and the settings file that
// holds the key.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assists/palvik_requiem/enciphered.hpp"
#include "assists/palvik_requiem/settings.hpp"
#include "platform/engine/modules.hpp"
#include "testing/assist_test_kit.hpp"
#include "testing/built_movies.hpp"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kFile = "assets/fighter/fz/palvik_requiem.so";

struct Palvik {
  explicit Palvik(const engine::Movie& movie = testkit::movie(kFile)) : k(movie) {
    k.h.match().onFrameStart([this](engine::Match&) {
      if (unhittable) k.target().setIsAllowBeHit(false);
    });
  }
  assistkit::Kit k;
  testkit::ScriptErrors errors;
  bool unhittable = false;  // the target is kept from being hit while this is set
  // Lets hits land on the target again from the next frame on.
  void allowHits() {
    unhittable = false;
    target().setIsAllowBeHit(true);
  }

  api::Fighter& owner() { return *k.owner->fighter; }
  api::Fighter& target() { return k.target(); }
  display::Value member(const char* name) { return k.root->get(name); }

  // Calls the assist and steps until the call has ended and the root rests on frame 1 again; `onFrame`
  // runs after each step with the root's frame.
  void runCall(const std::function<void(int rootFrame)>& onFrame = {}) {
    k.call();
    for (int i = 0; i < 400 && k.ended().empty(); ++i) {
      if (onFrame) onFrame(k.root->currentFrame());
      k.h.step();
    }
    ASSERT_FALSE(k.ended().empty()) << "the call did not end";
    k.h.step();
    EXPECT_EQ(k.root->currentFrame(), 1);
  }
  // The root's calls and writes in the last call, as "ROOT_FRAME call args", the roads left out.
  Strings did() {
    Strings out;
    for (const auto& e : k.h.trace().entries())
      if (e.clip == k.root->name() && (e.isCall() || e.isSet()) && !assistkit::isRoad(e) && e.frame >= k.callFrame)
        out.push_back(std::to_string(e.clipFrame.value_or(0)) + " " + assistkit::text(e));
    return out;
  }
  // The match frames on which the assist's strike "requiem" hit in the last call.
  std::vector<std::uint64_t> strikeHits() {
    std::vector<std::uint64_t> out;
    for (const auto* e : k.h.events("hit"))
      if (e->frame >= k.callFrame && e->fields.value("move", "") == "requiem") out.push_back(e->frame);
    return out;
  }
  void expectNoScriptError() {
    Strings found = errors.take(k.h);
    EXPECT_TRUE(found.empty()) << testkit::joined(found);
  }
};

const Strings kOpening = {"30 bisha false", "30 endBisha", "44 shine 0"};
const Strings kStrike = {"52 moveToTarget -70,0,true", "54 move 17,0", "59 justHit \"requiem\",\"hit\",false"};
const Strings kEnd = {"64 damping 1700,0", "74 removeSelf"};

Strings joinedCalls(std::initializer_list<Strings> parts) {
  Strings out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(PalvikRequiem, AFirstCallThatLandsCutsTheTargetsAttackForGoodCrossesAndShowsTheTimeClipForItsFrames) {
  Palvik p;
  EXPECT_TRUE(p.member("requiemed").isBool() && !p.member("requiemed").isTrue()) << "false when loaded";
  // A stage origin of its own, so that the time clip's place shows that frame 78's assignments ran.
  p.k.h.match().stage().x = 7;
  p.k.h.match().stage().y = -3;
  std::uint64_t timeClipFrom = 0;  // the match frame on which root frame 78 ran
  p.runCall([&](int rootFrame) {
    if (rootFrame == 77) timeClipFrom = p.k.h.match().frame() + 1;
  });
  EXPECT_EQ(p.did(), joinedCalls({kOpening,
                                  kStrike,
                                  {"61 attackRate=0", "63 gotoAndPlay \"attack\"", "78 setDirectToTarget",
                                   "78 move 4,0", "78 setCross true", "126 setCross false", "126 gotoAndPlay \"miss\""},
                                  kEnd}));
  EXPECT_EQ(p.k.ended(), "removeSelf");
  EXPECT_TRUE(p.member("requiemed").isTrue());
  EXPECT_EQ(p.strikeHits().size(), 1u);

  // The time clip: made on frame 78, on the stage at its origin for its 119 frames, then off it.
  auto mu = p.member("mu").as<display::Clip>();
  ASSERT_TRUE(mu) << "no time clip in mu";
  EXPECT_EQ(mu->className(), "palvik_requiem::PALVIK");
  ASSERT_NE(timeClipFrom, 0u);
  while (p.k.h.match().frame() < timeClipFrom + 117) p.k.h.step();
  EXPECT_EQ(mu->parent(), static_cast<display::DisplayObject*>(&p.k.h.match().stage()));
  EXPECT_EQ(mu->currentFrame(), 118);
  EXPECT_EQ(mu->x, 7);
  EXPECT_EQ(mu->y, -3);
  p.k.h.step();
  EXPECT_EQ(mu->parent(), nullptr) << "frame 119 takes the time clip off the stage";

  // Nothing sets the attack rate back, not even a later call.
  p.k.h.step(200);
  p.runCall();
  p.k.h.step(200);
  EXPECT_EQ(p.target().attackRate(), 0);
  p.expectNoScriptError();
}

TEST(PalvikRequiem, AFirstCallThatMissesStillSetsTheFlagSoThatTheSecondSkipsTheOpeningAndHeals) {
  Palvik p;
  p.unhittable = true;
  p.runCall();
  EXPECT_EQ(p.did(), joinedCalls({kOpening, kStrike, {"60 gotoAndPlay \"miss\""}, kEnd}));
  EXPECT_TRUE(p.strikeHits().empty());
  EXPECT_TRUE(p.member("requiemed").isTrue());
  EXPECT_TRUE(p.member("mu").isUndefined()) << "no time clip without a landed first strike";

  // The second call lands; a hit of 30 that the target takes after the strike is the one the owner gets
  // back on frame 61, and the target's hits are cleared.
  p.allowHits();
  p.k.h.step(10);
  p.owner().setHp(500);
  auto k1 = p.k.owner->fc->hitModel()->getHitVO("k1");
  ASSERT_TRUE(k1);
  p.runCall([&](int rootFrame) {
    if (rootFrame == 57) p.target().beHit(k1);
  });
  EXPECT_EQ(p.did(), joinedCalls({{"2 gotoAndPlay \"requiem\""}, kStrike, {"61 addHp 30", "61 clearHurtHits"}, kEnd}));
  EXPECT_EQ(p.owner().hp(), 530);
  EXPECT_EQ(p.target().attackRate(), 1) << "a first call that missed leaves the attack rate alone";
  EXPECT_TRUE(p.member("mu").isUndefined()) << "only a first call makes the time clip";
  p.expectNoScriptError();
}

TEST(PalvikRequiem, ATargetInAnAttackOnFrame57IsKnockedFlyingBeforeTheStrikeIsTested) {
  struct Case {
    int actionState;
    bool knocked;
  };
  for (const Case& c : {Case{api::action_state::standing, false}, Case{api::action_state::normalAttack, true},
                        Case{api::action_state::special, true}, Case{api::action_state::super, true},
                        Case{api::action_state::dash, false}, Case{api::action_state::beingHit, false}}) {
    SCOPED_TRACE("action state " + std::to_string(c.actionState));
    Palvik p;
    p.unhittable = true;
    p.runCall([&](int rootFrame) {
      if (rootFrame == 56) p.target().setActionState(c.actionState);
    });
    Strings expected = joinedCalls({kOpening, kStrike, {"60 gotoAndPlay \"miss\""}, kEnd});
    if (c.knocked) expected.insert(expected.begin() + 5, "57 hurtFly -4,0");
    EXPECT_EQ(p.did(), expected);
  }
}

TEST(PalvikRequiem, AStrikeThatLandsAfterFrame59IsNotSeenAndTheCallMisses) {
  // Kept from being hit until frame 58; by frame 59 the dash has carried the strike past the target, so its
  // contact on frames 59 and 60 is forced, as `launch assist --touch requiem@59-60` does.
  Palvik p;
  p.unhittable = true;
  p.k.h.match().touch(1, "requiem", 59, 60);
  std::uint64_t frame59 = 0;
  p.runCall([&](int rootFrame) {
    if (rootFrame == 58) {
      p.allowHits();
      frame59 = p.k.h.match().frame() + 1;
    }
  });
  EXPECT_EQ(p.strikeHits(), std::vector<std::uint64_t>{frame59}) << "the strike lands in frame 59's step";
  EXPECT_EQ(p.did(), joinedCalls({kOpening, kStrike, {"60 gotoAndPlay \"miss\""}, kEnd}));
  EXPECT_EQ(p.target().attackRate(), 1);
  EXPECT_TRUE(p.member("mu").isUndefined());
  p.expectNoScriptError();
}

// The assist taken out of the fight (as at the end of a fight) while its first call's sequence lets the owner
// cross the target: the removal ends the crossing that frame 126 would have ended. Taken out before the
// crossing or after the call, it changes nothing.
TEST(PalvikRequiem, RemovedWhileTheOwnerCrossesItEndsTheCrossing) {
  struct Case {
    int removeOn;  // the root frame after which the assist is removed; 0: after the call has ended
    Strings crossings;
  };
  const Case cases[] = {
      {50, {}},
      {78, {"78 setCross true", "1 setCross false"}},
      {90, {"78 setCross true", "1 setCross false"}},
      {125, {"78 setCross true", "1 setCross false"}},
      {0, {"78 setCross true", "126 setCross false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("removed on root frame " + std::to_string(c.removeOn));
    Palvik p;
    if (c.removeOn == 0) {
      p.runCall();
    } else {
      p.k.call();
      for (int i = 0; i < 200 && p.k.root->currentFrame() != c.removeOn; ++i) p.k.h.step();
      ASSERT_EQ(p.k.root->currentFrame(), c.removeOn);
      EXPECT_EQ(p.k.owner->motion.cross(), c.removeOn >= 78);
    }
    p.k.h.match().removeAssist(1);
    EXPECT_FALSE(p.k.owner->motion.cross());
    p.k.h.step(60);
    EXPECT_FALSE(p.k.owner->motion.cross());
    Strings crossings;
    for (const auto* e : p.k.h.calls("setCross", 1))
      crossings.push_back(std::to_string(e->clipFrame.value_or(0)) + " " + assistkit::text(*e));
    EXPECT_EQ(crossings, c.crossings);
    p.expectNoScriptError();
  }
}

// --- The closed table of the enciphered statements, under a key of the test's own ---

constexpr const char* kKey = "testkey1";
// Each text is the Base64 of the DES-ECB (PKCS#5) encipherment of the name beside it under kKey.
constexpr const char* kMu = "g+7l0+pdiHU=";                       // mu
constexpr const char* kStage = "trIFfhvMg0g=";                    // stage
constexpr const char* kParent = "1n55afopcns=";                   // parent
constexpr const char* kX = "LMY0y3PbWjY=";                        // x
constexpr const char* kY = "kTlBOWvPDOE=";                        // y
constexpr const char* kAddChild = "HREiqBGjgN4Ww7cpTM43ow==";     // addChild
constexpr const char* kRemoveChild = "8XedAqzozvGmEcF9WJmfnw==";  // removeChild
constexpr const char* kHp = "RLDBtnr7z0E=";                       // hp
constexpr const char* kEmpty = "FsO3KUzON6M=";                    // the empty name
constexpr const char* kQuoteNewline = "RvjcJ5DtDhg=";             // a"b, a line break, c
constexpr const char* kMuOtherKey = "8wBBTylsOZs=";               // mu under "otherkey"
const std::string kWhere = "test frame 1";

// The statements run here outside any script: their reports go to the diagnostics of runs on no stage.
TEST(PalvikRequiemNames, EachRoleReadsOnlyTheNamesOfItsTableAndReportsEveryOtherText) {
  display::Diagnostics::offStage().take();
  using palvik_requiem::Method;
  using palvik_requiem::Number;
  using palvik_requiem::Object;
  EXPECT_EQ(palvik_requiem::readObject(kMu, kKey, kWhere), Object::mu);
  EXPECT_EQ(palvik_requiem::readObject(kStage, kKey, kWhere), Object::stage);
  EXPECT_EQ(palvik_requiem::readObject(kParent, kKey, kWhere), Object::parent);
  EXPECT_EQ(palvik_requiem::readNumber(kX, kKey, kWhere), Number::x);
  EXPECT_EQ(palvik_requiem::readNumber(kY, kKey, kWhere), Number::y);
  EXPECT_EQ(palvik_requiem::readMethod(kAddChild, kKey, kWhere), Method::addChild);
  EXPECT_EQ(palvik_requiem::readMethod(kRemoveChild, kKey, kWhere), Method::removeChild);
  EXPECT_TRUE(display::Diagnostics::offStage().take().empty());

  struct Case {
    const char* name;
    std::function<bool()> reads;  // true when the text read as something
    std::string report;
  };
  const std::string lead = kWhere + ": the enciphered name \"";
  const std::string tail = "; its statement does nothing";
  const Case cases[] = {
      {"a name outside every table", [] { return palvik_requiem::readMethod(kHp, kKey, kWhere).has_value(); },
       lead + kHp + "\" reads \"hp\", which is no method that it may name (addChild, removeChild)" + tail},
      {"a method's name as an object", [] { return palvik_requiem::readObject(kAddChild, kKey, kWhere).has_value(); },
       lead + kAddChild + "\" reads \"addChild\", which is no object that it may name (mu, stage, parent)" + tail},
      {"an object's name as a number", [] { return palvik_requiem::readNumber(kMu, kKey, kWhere).has_value(); },
       lead + kMu + "\" reads \"mu\", which is no number that it may name (x, y)" + tail},
      {"the empty name", [] { return palvik_requiem::readObject(kEmpty, kKey, kWhere).has_value(); },
       lead + kEmpty + "\" reads \"\", which is no object that it may name (mu, stage, parent)" + tail},
      {"a name with a quote and a line break",
       [] { return palvik_requiem::readObject(kQuoteNewline, kKey, kWhere).has_value(); },
       lead + kQuoteNewline + "\" reads \"a\\x22b\\x0ac\", which is no object that it may name (mu, stage, parent)" +
           tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.reads());
    EXPECT_EQ(display::Diagnostics::offStage().take(), Strings{c.report});
  }

  // Texts that do not decipher: another key's, and texts that are no Base64 of whole blocks.
  for (const char* stored : {kMuOtherKey, "bXU=", "not base64!", ""}) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(palvik_requiem::readObject(stored, kKey, kWhere).has_value());
    Strings reports = display::Diagnostics::offStage().take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].starts_with(lead + stored + "\" cannot be deciphered with the key setting: ")) << reports[0];
    EXPECT_TRUE(reports[0].ends_with(tail)) << reports[0];
  }
}

TEST(PalvikRequiemNames, AStatementWithANameThatDoesNotReadIsLeftUndoneAndTheNextOneStillRuns) {
  display::Diagnostics::offStage().take();
  using palvik_requiem::Assignment;
  using palvik_requiem::Call;
  display::Stage stage;
  auto root = std::make_shared<display::Clip>();
  auto mu = std::make_shared<display::Clip>();
  stage.addChild(root);
  root->set("mu", display::Value::keep(mu));
  stage.x = 12;
  stage.y = 34;
  mu->x = mu->y = 5;

  // mu.x = stage.hp: undone, reported once; mu.y = stage.y: done.
  palvik_requiem::assign(*root, Assignment{.object = kMu, .number = kX, .source = kStage, .sourceNumber = kHp}, kKey,
                         kWhere);
  EXPECT_EQ(display::Diagnostics::offStage().take().size(), 1u);
  palvik_requiem::assign(*root, Assignment{.object = kMu, .number = kY, .source = kStage, .sourceNumber = kY}, kKey,
                         kWhere);
  EXPECT_EQ(mu->x, 5);
  EXPECT_EQ(mu->y, 34);

  // stage.hp(mu) and stage.addChild(<another key's mu>): undone; stage.addChild(mu): done.
  palvik_requiem::call(*root, Call{.object = kStage, .method = kHp}, kMu, kKey, kWhere);
  palvik_requiem::call(*root, Call{.object = kStage, .method = kAddChild}, kMuOtherKey, kKey, kWhere);
  EXPECT_EQ(mu->parent(), nullptr);
  EXPECT_EQ(display::Diagnostics::offStage().take().size(), 2u);
  palvik_requiem::call(*root, Call{.object = kStage, .method = kAddChild}, kMu, kKey, kWhere);
  EXPECT_EQ(mu->parent(), static_cast<display::DisplayObject*>(&stage));

  // The time clip's own statement: parent.removeChild(itself); with the wrong method name it stays.
  palvik_requiem::callWithSelf(*mu, Call{.object = kParent, .method = kAddChild}, kKey, kWhere);
  EXPECT_EQ(mu->parent(), static_cast<display::DisplayObject*>(&stage)) << "addChild of itself changes nothing";
  palvik_requiem::callWithSelf(*mu, Call{.object = kParent, .method = kY}, kKey, kWhere);
  EXPECT_EQ(display::Diagnostics::offStage().take().size(), 1u);
  EXPECT_EQ(mu->parent(), static_cast<display::DisplayObject*>(&stage));
  palvik_requiem::callWithSelf(*mu, Call{.object = kParent, .method = kRemoveChild}, kKey, kWhere);
  EXPECT_EQ(mu->parent(), nullptr);
  EXPECT_TRUE(display::Diagnostics::offStage().take().empty());
}

// --- The settings file ---

TEST(PalvikRequiemSettings, TheKeyIsReadFromItsLineAndEveryFaultNamesTheFileAndLine) {
  EXPECT_EQ(palvik_requiem::parseSettings("# comment\n\n  key = p4lv!kRq  \r\n", "f").key, "p4lv!kRq");
  EXPECT_EQ(palvik_requiem::parseSettings("key=a #b=c d\n", "f").key, "a #b=c d") << "only blanks at the ends go";

  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           Case{"", "settings f: no key setting"},
           Case{"# key = p4lv!kRq\n", "settings f: no key setting"},
           Case{"\nkey p4lv!kRq\n", "settings f:2: expected NAME = VALUE"},
           Case{" = p4lv!kRq\n", "settings f:1: no name before '='"},
           Case{"key = p4lv!kRq\nKey = p4lv!kRq\n", "settings f:2: unknown setting \"Key\" (the one setting is key)"},
           Case{"key = p4lv!kRq\nkey = p4lv!kRq\n", "settings f:2: key is given twice"},
           Case{"key = p4lv!kR\n", "settings f:1: key must be 8 bytes, not 7"},
           Case{"key = p4lv!kRq9\n", "settings f:1: key must be 8 bytes, not 9"},
           Case{"key = \xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\n",
                "settings f:1: key must be 8 bytes, not 16"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      palvik_requiem::parseSettings(c.text, "f");
      ADD_FAILURE() << "no error";
    } catch (const palvik_requiem::SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

// A copy of the module in a scratch app root, with `settings` beside it (none when null).
engine::Movie copiedModule(const char* settings, const std::string& name) {
  auto root = testkit::scratch(name);
  std::filesystem::create_directories(root / "assets/fighter/fz");
  std::filesystem::create_directory_symlink(testkit::appRoot() / "lib", root / "lib");
  std::filesystem::copy_file(testkit::appRoot() / kFile, root / kFile);
  if (settings != nullptr) std::ofstream(root / "assets/fighter/fz/palvik_requiem.settings") << settings;
  return engine::loadMovie(root / kFile, "palvik2");
}

TEST(PalvikRequiemSettings, AModuleWithoutItsSettingsFileDoesNotLoadAndSaysWhichFile) {
  engine::Movie m = copiedModule(nullptr, "palvik_requiem_nosettings");
  try {
    m.createRoot();
    ADD_FAILURE() << "the movie loaded";
  } catch (const engine::MovieLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/fighter/fz/palvik_requiem.settings: cannot be read"),
              std::string::npos)
        << e.what();
  }
}

TEST(PalvikRequiemSettings, UnderAnotherKeyTheEncipheredStatementsDoNothingAndSaySoWhileTheCallPlaysOn) {
  Palvik p(copiedModule("key = otherkey\n", "palvik_requiem_otherkey"));
  p.runCall();
  EXPECT_EQ(p.did(), joinedCalls({kOpening,
                                  kStrike,
                                  {"61 attackRate=0", "63 gotoAndPlay \"attack\"", "78 setDirectToTarget",
                                   "78 move 4,0", "78 setCross true", "126 setCross false", "126 gotoAndPlay \"miss\""},
                                  kEnd}));
  auto mu = p.member("mu").as<display::Clip>();
  ASSERT_TRUE(mu);
  EXPECT_EQ(mu->parent(), nullptr) << "the time clip never reaches the stage";
  // Frame 78's three statements name eleven texts, each reported in the trace.
  auto reports = p.k.h.events("script_stopped");
  ASSERT_EQ(reports.size(), 11u);
  for (const auto* e : reports) {
    const std::string m = e->fields.value("message", "");
    EXPECT_TRUE(m.starts_with("palvik_requiem frame 78: the enciphered name \"")) << m;
    EXPECT_NE(m.find("cannot be deciphered with the key setting"), std::string::npos) << m;
  }
}

}  // namespace
