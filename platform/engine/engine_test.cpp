#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "testing/harness.hpp"

using engine::Match;
using engine::Side;
using testkit::Harness;
using testkit::kProbe;

namespace {

struct Probe : ::testing::Test {
  Harness h;
  Side* p1 = nullptr;
  Side* p2 = nullptr;
  void SetUp() override {
    p1 = &h.load(1, kProbe);
    p2 = &h.load(2, kProbe);
    h.step();
  }
};

}  // namespace

TEST(MovieLoading, ErrorsNameTheFile) {
  auto dir = testkit::scratch("fc_engine_test");
  auto text = dir / "not_a_module.so";
  std::ofstream(text) << "plain text";
  struct Case {
    std::filesystem::path file;
    std::string expect;
  };
  const Case cases[] = {{dir / "missing.so", "no such file"}, {text, "cannot be loaded"}, {dir, "not a file"}};
  for (const auto& c : cases) {
    try {
      engine::loadMovie(c.file, "someid");
      ADD_FAILURE() << c.file;
    } catch (const engine::MovieLoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.file.string()), std::string::npos) << m;
      EXPECT_NE(m.find("someid"), std::string::npos) << m;
      EXPECT_NE(m.find(c.expect), std::string::npos) << m;
    }
  }
}

// A module cut short (a copy or a download that stopped) must fail its load with an error naming the file, not
// fault the process when the loader touches a segment that is not there.
TEST(MovieLoading, ATruncatedModuleIsAnErrorNotACrash) {
  const auto real = testkit::appRoot() / "assets/fighter/tobrask_template.so";
  std::ifstream in(real, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  ASSERT_GT(bytes.size(), sizeof(ElfW(Ehdr)));
  ElfW(Ehdr) eh;
  std::memcpy(&eh, bytes.data(), sizeof eh);
  std::vector<ElfW(Phdr)> ph(eh.e_phnum);
  std::memcpy(ph.data(), bytes.data() + eh.e_phoff, ph.size() * sizeof(ElfW(Phdr)));
  struct Cut {
    std::string where;
    size_t size;
  };
  std::vector<Cut> cuts = {{"no bytes", 0},
                           {"inside the ELF header", 40},
                           {"inside the program headers", eh.e_phoff + ph.size() * sizeof(ElfW(Phdr)) / 2}};
  for (size_t i = 0; i < ph.size(); ++i) {
    if (ph[i].p_type != PT_LOAD || ph[i].p_filesz < 2) continue;
    cuts.push_back({"inside loadable segment " + std::to_string(i), ph[i].p_offset + ph[i].p_filesz / 2});
    cuts.push_back({"one byte short of loadable segment " + std::to_string(i), ph[i].p_offset + ph[i].p_filesz - 1});
  }
  ASSERT_GE(cuts.size(), 5u);
  auto dir = testkit::scratch("fc_engine_test_cut");
  for (size_t n = 0; n < cuts.size(); ++n) {
    const auto& c = cuts[n];
    auto file = dir / ("cut" + std::to_string(n) + ".so");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(c.size));
    try {
      engine::loadMovie(file, "someid");
      ADD_FAILURE() << c.where << ": loaded";
    } catch (const engine::MovieLoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("movie someid (" + file.string() + "): cannot be loaded: "), std::string::npos)
          << c.where << ": " << m;
      EXPECT_NE(m.find(c.size == 0 ? "not a module" : "cut short"), std::string::npos) << c.where << ": " << m;
    }
  }
  // The sections after the last segment (symbols, debug data) are not loaded: a file cut there still loads.
  size_t segmentsEnd = 0;
  for (const auto& p : ph) segmentsEnd = std::max<size_t>(segmentsEnd, p.p_offset + p.p_filesz);
  ASSERT_LT(segmentsEnd, bytes.size());
  auto whole = dir / "segments_only.so";
  std::ofstream(whole, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(segmentsEnd));
  EXPECT_STREQ(engine::loadMovie(whole, "someid").info->name, engine::loadMovie(real).info->name);
}

// Garbage in a module's headers can point past the largest offset: the error tells where the piece was said
// to lie by its start and size, not by an end that wrapped round to a small number.
TEST(MovieLoading, GarbageHeadersThatPointPastAnyEndAreToldAsGiven) {
  const auto real = testkit::appRoot() / "assets/fighter/tobrask_template.so";
  std::ifstream in(real, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  ElfW(Ehdr) eh;
  std::memcpy(&eh, bytes.data(), sizeof eh);
  std::vector<ElfW(Phdr)> ph(eh.e_phnum);
  std::memcpy(ph.data(), bytes.data() + eh.e_phoff, ph.size() * sizeof(ElfW(Phdr)));
  size_t load = 0;
  while (load < ph.size() && !(ph[load].p_type == PT_LOAD && ph[load].p_filesz > 5)) ++load;
  ASSERT_LT(load, ph.size());
  const std::uint64_t far = UINT64_MAX - 5;
  const std::string phSize = std::to_string(ph.size() * sizeof(ElfW(Phdr)));
  struct Case {
    std::string what;
    std::function<void(std::string&)> spoil;
    std::string message;
  };
  const Case cases[] = {
      {"program headers",
       [&](std::string& b) {
         ElfW(Ehdr) e = eh;
         e.e_phoff = far;
         std::memcpy(b.data(), &e, sizeof e);
       },
       "cut short: its program headers (" + phSize + " bytes from byte " + std::to_string(far) +
           ", past the end of any file) lie past its end (" + std::to_string(bytes.size()) + " bytes)"},
      {"a loadable segment",
       [&](std::string& b) {
         ElfW(Phdr) p = ph[load];
         p.p_offset = far;
         std::memcpy(b.data() + eh.e_phoff + load * sizeof(ElfW(Phdr)), &p, sizeof p);
       },
       "cut short: its segment " + std::to_string(load) + " (" + std::to_string(ph[load].p_filesz) +
           " bytes from byte " + std::to_string(far) + ", past the end of any file) lies past its end"},
  };
  auto dir = testkit::scratch("fc_engine_test_garbage");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string spoilt = bytes;
    c.spoil(spoilt);
    auto file = dir / "garbage.so";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
    try {
      engine::loadMovie(file, "someid");
      ADD_FAILURE() << "loaded";
    } catch (const engine::MovieLoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A module that loads but whose timeline build throws: the error names the module's file and the movie.
TEST(MovieLoading, ATimelineThatCannotBeBuiltNamesTheModuleAndTheMovie) {
  Harness h;
  try {
    h.load(1, "assets/test/broken_timeline.so");
    ADD_FAILURE() << "loaded";
  } catch (const engine::MovieLoadError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find((testkit::appRoot() / "assets/test/broken_timeline.so").string()), std::string::npos) << m;
    EXPECT_NE(m.find("\"broken_timeline\""), std::string::npos) << m;
    EXPECT_NE(m.find("its timeline cannot be built: timeline: \"body\" is not placed on frame 4"), std::string::npos)
        << m;
  }
  EXPECT_FALSE(h.match().hasSide(1));
}

TEST(MovieLoading, AFormFrameTheRootLacksIsAnError) {
  Harness h;
  for (int form : {1, 4}) {
    try {
      h.load(1, kProbe, form);
      ADD_FAILURE() << form;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("no form frame " + std::to_string(form)), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(h.match().hasSide(1));
  EXPECT_EQ(h.load(1, kProbe, 3).bodyClip()->className(), "probe::Body2");
}

TEST_F(Probe, SetUpRunsThroughTheControllersAndBindsTheBody) {
  auto defs = h.calls("defineAction", 1);
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0]->clip, "probe");  // the root clip's own name
  EXPECT_EQ(defs[0]->clipFrame, 2);
  EXPECT_EQ(defs[0]->recv, "FighterCtrler");
  EXPECT_EQ(defs[0]->recvSide, 1);
  EXPECT_EQ(defs[0]->args.dump(),
            R"(["k1",{"power":30,"hitType":2,"hitx":1,"hity":0,"hurtTime":300,"hurtType":0,"isBreakDef":false}])");
  EXPECT_EQ(h.calls("speed", 1).at(0)->value, 9);
  ASSERT_NE(p1->bodyClip(), nullptr);
  EXPECT_EQ(h.bodyLabel(1), "站立");
  EXPECT_EQ(p1->fc->speed(), 9);
  // The layout movies reach up: body -> root -> fight layer -> world -> game view with its camera.
  display::DisplayObject* view = p1->bodyClip()->parent()->parent()->parent()->parent();
  EXPECT_EQ(view->className(), "engine::GameView");
  EXPECT_TRUE(view->get("camera").isRef());
  EXPECT_EQ(p1->root->parent(), p2->root->parent());
}

TEST_F(Probe, InputsPlayTheirSlotsAndWindowsChainMoves) {
  // Standing: the attack input plays the default label.
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::normalAttack);
  // Mid-move, the input is taken after the frame's scripts: on frame 11 there is no window ...
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 11);
  // ... on frame 12 the script opens one and the input follows its label.
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍2");
  // The window stays open until the move ends; a new move starts with none.
  h.play(1, "砍1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 14));
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍2");
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyFrame(1), 21);  // 砍2 opens nothing
}

TEST_F(Probe, LockedSlotIgnoresItsInputUntilReopened) {
  p1->action->setSlot(api::Slot::attack, nullptr);
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  p1->action->setSlot(api::Slot::attack, "砍2");  // a written label redirects the input
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍2");
  // Locked in a move, the slot stays locked when the fighter stands again.
  p1->action->setSlot(api::Slot::zhao1, nullptr);
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));
  EXPECT_FALSE(p1->action->slot(api::Slot::zhao1).has_value());
}

TEST_F(Probe, SetAllActOpensEverySlotWithItsDefaultLabelForTheMoveAndIsTraced) {
  h.play(1, "砍1");
  for (const auto& info : api::kSlots) p1->action->setSlot(info.slot, nullptr);
  const size_t before = h.calls("setAllAct").size();
  p1->mc->setAllAct();
  auto calls = h.calls("setAllAct");
  ASSERT_EQ(calls.size(), before + 1);
  EXPECT_EQ(calls.back()->recv, "FighterMcCtrler");
  EXPECT_EQ(calls.back()->recvSide, 1);
  EXPECT_TRUE(calls.back()->args.empty());
  const engine::Rules rules;
  for (const auto& info : api::kSlots) {
    SCOPED_TRACE(std::string(info.name));
    EXPECT_EQ(p1->action->slot(info.slot), rules.slotDefault(info.slot));
    EXPECT_TRUE(p1->windows.isOpen(info.slot)) << "a window of this move";
  }
  // The opened windows take their input mid-move: the zhao1 input cuts 砍1 with the slot's default label.
  h.match().press(1, api::Slot::zhao1);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "招1");
}

TEST_F(Probe, HitAreaHitsOnceWithItsDefinition) {
  h.match().touch(1, "k1atm", 13, 15);
  h.play(1, "砍1");
  h.step(8);
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "k1");
  EXPECT_EQ(hits[0]->fields["area"], "k1atm");
  EXPECT_EQ(hits[0]->side, 1);
  EXPECT_DOUBLE_EQ(p2->gauges.hp(), 1000 - 30);
  EXPECT_EQ(h.bodyLabel(2), "被打");
  EXPECT_EQ(p2->fighter->actionState(), api::action_state::beingHit);
  EXPECT_TRUE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("k1"));
  EXPECT_FALSE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("zh1"));
}

TEST_F(Probe, GeometryDecidesContactWithoutAForcedTouch) {
  // The fighters stand 300 apart: the hit area misses; close in and it lands.
  h.play(1, "砍1");
  h.step(8);
  EXPECT_TRUE(h.events("hit").empty());
  p2->fighter->setX(p1->motion.x() + 70);
  h.play(1, "砍1");
  h.step(8);
  EXPECT_EQ(h.events("hit").size(), 1u);
}

TEST_F(Probe, HurtActionStaysArmedUntilAHitUsesItOrTheFighterStands) {
  p2->mc->setHurtAction("招21");
  h.step(5);  // armed once, it waits
  h.match().touch(1, "k1atm", 13, 15);
  h.play(1, "砍1");
  h.step(3);
  EXPECT_EQ(h.bodyLabel(2), "招21");
  EXPECT_EQ(p2->fighter->actionState(), api::action_state::counter);
  EXPECT_EQ(p2->action->hurtAction(), "被打");  // used
  // Armed in a move that ends in standing, it still covers a hit on the frame of the idle, then is spent.
  for (bool hitOnIdleFrame : {true, false}) {
    Harness hh;
    Side& a = hh.load(1, kProbe);
    Side& d = hh.load(2, kProbe);
    hh.step();
    hh.play(2, "砍2");  // idles on its frame 29
    d.mc->setHurtAction("招21");
    hh.match().touch(1, "k1atm", 13, 15);
    ASSERT_TRUE(hh.stepToBodyFrame(2, hitOnIdleFrame ? 26 : 27));
    hh.play(1, "砍1");  // touches three steps later: on the idle's frame, or the frame after it
    hh.step(3);
    EXPECT_EQ(hh.bodyLabel(2), hitOnIdleFrame ? "招21" : "被打") << hitOnIdleFrame;
    (void)a;
  }
}

TEST_F(Probe, AttackerClipRunsFromItsFirstFrameAndIsDroppedWhenPlayedOut) {
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 52));
  auto added = h.events("attacker_added");
  ASSERT_EQ(added.size(), 1u);
  auto a = p1->mc->getAttacker("shot");
  ASSERT_NE(a, nullptr);
  auto* impl = static_cast<engine::AttackerImpl*>(a.get());
  EXPECT_TRUE(impl->clip->get("ranFrame1").isTrue());  // its frame-1 script ran in the frame it was added
  EXPECT_EQ(impl->clip->currentFrame(), 1);
  EXPECT_EQ(impl->clip->get("$owner").as<display::Clip>(), p1->root);
  EXPECT_EQ(impl->clip->parent(), &h.match().fightLayer());
  EXPECT_EQ(p1->bodyClip()->childByName("shot"), nullptr);  // the body's child left to run
  auto moves = h.calls("move", 1);
  h.step(9);
  ASSERT_FALSE(h.calls("move", 1).empty());
  EXPECT_EQ(h.calls("move", 1).back()->recv, "AttackerCtrler");
  EXPECT_EQ(h.calls("move", 1).back()->clip, "shot");
  EXPECT_EQ(p1->mc->getAttacker("shot"), nullptr);  // played its 10 frames
  EXPECT_EQ(h.events("attacker_dropped").at(0)->fields["why"], "played out");
  EXPECT_TRUE(a->owner_mc_ctrler() != nullptr);  // the owner's controllers stay usable
}

TEST_F(Probe, MissingAttackerChildIsANoOp) {
  static_cast<api::FighterMcCtrler&>(*p1->mc).addAttacker("nobody");
  EXPECT_EQ(p1->mc->getAttacker("nobody"), nullptr);
  EXPECT_EQ(h.events("attacker_missing").size(), 1u);
}

TEST_F(Probe, HitPointsQiAndKnockOut) {
  p2->fc->addHp(1000000);
  EXPECT_DOUBLE_EQ(p2->gauges.hp(), 1000);
  p1->mc->addQi(50);
  p1->mc->addQi(-1000000);
  EXPECT_DOUBLE_EQ(p1->gauges.qi(), 0);
  p2->fc->loseHp(990);
  EXPECT_DOUBLE_EQ(p2->fighter->hp(), 10);
  // Energy taken beyond what is left empties the gauge; a write above the maximum fills it.
  p2->fighter->setEnergy(p2->fighter->energy() - 4 * 1000);
  EXPECT_DOUBLE_EQ(p2->fighter->energy(), 0);
  p2->fighter->setEnergy(1e9);
  EXPECT_DOUBLE_EQ(p2->fighter->energy(), 100);
  p2->fighter->setHp(-5);  // a write below 0 reads back as 0 and knocks out
  EXPECT_DOUBLE_EQ(p2->fighter->hp(), 0);
  EXPECT_FALSE(p2->fighter->isAlive());
  h.step();
  EXPECT_TRUE(h.match().over());
  EXPECT_EQ(h.match().winner(), 1);
}

// Once a fighter is knocked out the outcome stands: the loser's hit areas land on nobody, its body starts no
// projectile, and no write, heal or hit moves either side's hit points during the knock-out frames.
TEST_F(Probe, AfterAKnockOutNothingChangesTheOutcome) {
  h.match().touch(1, "k1atm", 13, 15);
  h.match().touch(2, "k1atm", 13, 15);
  h.match().touch(2, "zh1atm", 1, 30);
  p1->fc->loseHp(980);
  p2->fc->loseHp(990);
  h.play(1, "砍1");
  h.step(4);
  ASSERT_TRUE(h.match().over());
  ASSERT_EQ(h.match().winner(), 1);
  const std::uint64_t overAt = h.events("match_over").at(0)->frame;
  // The loser's body strikes and fires a projectile; the winner's own hit area touches the loser again.
  h.play(2, "砍1");
  h.step(4);
  h.play(2, "飞");
  h.play(1, "砍1");
  h.step(20);
  p1->fc->loseHp(50);
  p1->fighter->beHit(p2->profile.moves().at("k1"), {});
  p2->fighter->setHp(500);
  p2->fc->addHp(100);
  h.step(5);
  for (const char* event : {"hit", "damage", "knockout", "match_over", "attacker_added"})
    for (const auto* e : h.events(event)) EXPECT_LE(e->frame, overAt) << event << " on frame " << e->frame;
  // The loser's body starts no clip: its projectile is refused.
  auto refused = h.events("attacker_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]->fields["name"], "ball");
  EXPECT_EQ(refused[0]->fields["why"], "knocked out");
  EXPECT_DOUBLE_EQ(p1->gauges.hp(), 20);
  EXPECT_TRUE(p1->alive());
  EXPECT_DOUBLE_EQ(p2->gauges.hp(), 0);
  EXPECT_FALSE(p2->alive());
  EXPECT_EQ(h.match().winner(), 1);
  EXPECT_EQ(engine::outcome(h.match()), "winner: side 1 (probe)");
}

// A lethal hit is traced as it takes effect: the hit, its damage, then the knock-out that the damage causes
// and the outcome. Once the match is decided a write of hit points is refused, and a refused write is not
// traced as one (a movie's handler that hands hit points back on every frame writes nothing).
TEST_F(Probe, ALethalHitTracesItsDamageBeforeTheKnockOutAndARefusedWriteIsNoWrite) {
  h.match().touch(1, "k1atm", 13, 15);
  p2->fc->loseHp(980);
  h.play(1, "砍1");
  h.step(4);
  ASSERT_TRUE(h.match().over());
  std::vector<std::string> order;
  for (const auto& e : h.trace().entries())
    if (e.isEvent() && (e.event == "hit" || e.event == "damage" || e.event == "knockout" || e.event == "match_over"))
      order.push_back(e.event + (e.fields.contains("hp") ? " " + e.fields["hp"].dump() : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"hit", "damage 0.0", "knockout 0.0", "match_over"}));
  const size_t before = h.calls("hp").size();
  p2->fighter->setHp(20);
  p2->fc->setHp(20);
  h.step(3);
  EXPECT_EQ(h.calls("hp").size(), before) << "refused writes of hp are not traced";
  EXPECT_DOUBLE_EQ(p2->gauges.hp(), 0);
}

// A fighter knocked out before a frame's hit pass (by a script, a write) hits nothing on that frame: not
// with the clip it fired before, not directly.
TEST_F(Probe, AFighterKnockedOutBeforeTheHitPassHitsNothing) {
  h.play(2, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(2, 52));
  ASSERT_NE(p2->mc->getAttacker("shot"), nullptr);
  h.match().touch(2, "zh1atm", 1, 10);
  p2->fighter->setHp(0);
  p1->fighter->beHit(p2->profile.moves().at("k1"), {});
  h.step();
  ASSERT_TRUE(h.match().over());
  EXPECT_EQ(h.match().winner(), 1);
  EXPECT_TRUE(h.events("hit").empty());
  EXPECT_DOUBLE_EQ(p1->gauges.hp(), 1000);
  auto missed = h.events("hit_missed");
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_EQ(missed[0]->fields["why"], "knocked out");
}

// Both fighters knocked out on the same frame: a draw.
TEST(MatchOutcome, ADoubleKnockOutOnOneFrameIsADrawAndAMatchCutShortHasNoWinner) {
  {
    // Side 1's strike knocks side 2 out on the frame that side 2's projectile knocks side 1 out.
    Harness h;
    Side& a = h.load(1, kProbe);
    Side& b = h.load(2, kProbe);
    h.step();
    a.fc->loseHp(990);
    b.fc->loseHp(990);
    h.play(2, "飞");
    h.step(2);
    auto ball = b.mc->getAttacker("ball");
    ASSERT_NE(ball, nullptr);
    const int ballFrame = static_cast<engine::AttackerImpl&>(*ball).clip->currentFrame() + 3;
    h.match().touch(1, "k1atm", 13, 13);
    h.match().touch(2, "zh1atm", ballFrame, ballFrame);
    h.play(1, "砍1");
    h.step(4);
    ASSERT_TRUE(h.match().over());
    EXPECT_EQ(h.events("knockout").size(), 2u);
    EXPECT_EQ(h.match().winner(), std::nullopt);
    ASSERT_EQ(h.events("match_over").size(), 1u);
    EXPECT_EQ(h.events("match_over")[0]->fields.dump(), R"({"winner":null,"why":"double knockout"})");
    EXPECT_EQ(engine::outcome(h.match()), "winner: none, a draw (double knock-out)");
  }
  // Unfinished at the frame limit.
  Harness h;
  h.load(1, kProbe);
  h.load(2, kProbe);
  h.step(3);
  EXPECT_EQ(engine::outcome(h.match()), "winner: none (frame limit)");
}

TEST_F(Probe, SuperPresentationPutsTheBackdropFirst) {
  auto& view = h.match().gameView();
  EXPECT_NE(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
  p1->fx->bisha(true, std::string("none"));
  EXPECT_EQ(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
  p1->fx->endBisha();
  p1->fx->endBisha();  // ending what is not running is harmless
  EXPECT_NE(view.childAt(0)->className(), "net.zelkor.game.wyq.views.effects::BlackBackView");
}

TEST(MatchDeterminism, SameSeedSameTraceOtherSeedDiffers) {
  auto run = [](std::uint64_t seed) {
    Harness h(seed);
    h.load(1, kProbe);
    h.load(2, kProbe);
    h.match().setInput(1, engine::randomInput());
    h.match().setInput(2, engine::randomInput());
    h.step(600);
    return h.trace().jsonl();
  };
  std::string a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a.find("\"event\":\"hit\""), std::string::npos);
}

// The trace is written as it is made and kept only when asked: a match with a stream writes the same lines
// that a kept trace holds, keeps none of them, and a match with no trace asked plays the same match.
TEST(MatchTrace, WrittenAsMadeKeptOnlyWhenAskedAndNeverChangesTheMatch) {
  enum class Sink { keep, stream, none };
  struct Run {
    std::string text;
    size_t kept = 0, events = 0;
    double hp[2];
    std::uint64_t frame;
  };
  auto run = [](Sink sink) {
    Harness h(7);
    std::ostringstream out;
    size_t events = 0;
    engine::Trace& t = h.match().trace();
    t.keep(sink == Sink::keep);
    if (sink == Sink::stream) t.writeTo(&out);
    if (sink == Sink::none)
      t.onEvent([&](const engine::TraceRecord& r) {
        EXPECT_EQ(r.kind, engine::TraceRecord::Kind::Event);
        ++events;
      });
    h.load(1, kProbe);
    h.load(2, kProbe);
    h.match().setInput(1, engine::randomInput());
    h.match().setInput(2, engine::randomInput());
    h.step(600);
    Run r{sink == Sink::keep ? t.jsonl() : out.str(),
          t.entries().size(),
          events,
          {h.side(1).gauges.hp(), h.side(2).gauges.hp()},
          h.match().frame()};
    t.onEvent(nullptr);
    return r;
  };
  Run kept = run(Sink::keep), streamed = run(Sink::stream), none = run(Sink::none);
  ASSERT_NE(kept.text.find("\"event\":\"hit\""), std::string::npos);
  EXPECT_EQ(streamed.text, kept.text);
  EXPECT_EQ(streamed.kept, 0u);
  EXPECT_EQ(none.kept, 0u);
  EXPECT_EQ(none.text, "");
  // The listener heard every event of the kept trace, and nothing else.
  size_t keptEvents = 0;
  for (size_t at = 0; (at = kept.text.find("\"event\":", at)) != std::string::npos; ++at) ++keptEvents;
  EXPECT_EQ(none.events, keptEvents);
  for (const Run* r : {&streamed, &none}) {
    EXPECT_EQ(r->hp[0], kept.hp[0]);
    EXPECT_EQ(r->hp[1], kept.hp[1]);
    EXPECT_EQ(r->frame, kept.frame);
  }
}

TEST_F(Probe, ProjectileRampsItsSpeedAndIsSpentAfterItsHits) {
  h.play(1, "飞");
  ASSERT_TRUE(h.stepToBodyFrame(1, 71));
  auto a = p1->mc->getAttacker("ball");
  ASSERT_NE(a, nullptr);
  auto* ball = static_cast<engine::AttackerImpl*>(a.get());
  std::vector<double> xs{ball->clip->x};
  for (int i = 0; i < 4; ++i) {
    h.step();
    xs.push_back(ball->clip->x);
  }
  // start 4, add 2 per frame, at most 8; side 1 faces right.
  std::vector<double> steps;
  for (size_t i = 1; i < xs.size(); ++i) steps.push_back(xs[i] - xs[i - 1]);
  EXPECT_EQ(steps, (std::vector<double>{6, 8, 8, 8}));
  h.match().touch(1, "zh1atm", 1, 30);
  h.step(20);
  auto hits = h.events("hit");
  EXPECT_EQ(hits.size(), 2u);  // hits: 2
  EXPECT_FALSE(ball->alive);
  EXPECT_EQ(h.events("attacker_dropped").back()->fields["why"], "spent");
}

TEST_F(Probe, MotionAlongTheFacingGravityAndBounds) {
  namespace st = api::action_state;
  api::FighterMcCtrler& mc1 = *p1->mc;
  api::FighterMcCtrler& mc2 = *p2->mc;
  double x1 = p1->motion.x(), x2 = p2->motion.x();
  h.play(1, "砍1");
  h.play(2, "砍1");
  mc1.movePercent(1);  // speed 9 a frame along the facing: side 1 faces right, side 2 left
  mc2.move(3, 0);
  h.step();
  EXPECT_DOUBLE_EQ(p1->motion.x() - x1, 9);
  EXPECT_DOUBLE_EQ(p2->motion.x() - x2, -3);
  mc1.damping(4, 0);  // the speed set is the speed of this frame; braking starts after it
  h.step();
  EXPECT_DOUBLE_EQ(p1->motion.x() - x1, 9 + 9);
  h.step();
  EXPECT_DOUBLE_EQ(p1->motion.x() - x1, 9 + 9 + 5);
  mc1.stopMove();
  mc2.stopMove();
  // Gravity: up 20, then pulled down by heavy 4 x 0.25 a frame until the floor.
  p1->fighter->setY(-20);
  EXPECT_TRUE(p1->fighter->isInAir());
  h.step();
  EXPECT_DOUBLE_EQ(p1->motion.y(), -19);
  h.step(10);
  EXPECT_DOUBLE_EQ(p1->motion.y(), 0);
  EXPECT_FALSE(p1->fighter->isInAir());
  // isApplyG(false) holds the fighter in the air.
  p1->fighter->setY(-30);
  mc1.isApplyG(false);
  h.step(5);
  EXPECT_DOUBLE_EQ(p1->motion.y(), -30);
  mc1.idle();  // standing again, gravity is back
  h.step(30);
  EXPECT_DOUBLE_EQ(p1->motion.y(), 0);
  // Stage bounds hold fighters in.
  mc1.move(-1000, 0);
  h.step();
  EXPECT_DOUBLE_EQ(p1->motion.x(), h.match().rules().stageLeft + h.match().rules().fighterHalfWidth);
  // moveToTarget puts the fighter at the opponent, offset along the opponent's facing (negative: behind
  // it), and with the flag turns it to the opponent.
  ASSERT_EQ(p1->motion.direct(), 1);
  static_cast<api::FighterCtrler&>(*p2->fc).moveToTarget(25, 0, std::nullopt);
  EXPECT_DOUBLE_EQ(p2->motion.x(), p1->motion.x() + 25);
  static_cast<api::FighterCtrler&>(*p2->fc).moveToTarget(-25, 0, true);
  EXPECT_DOUBLE_EQ(p2->motion.x(), p1->motion.x() - 25);
  EXPECT_EQ(p2->motion.direct(), 1);
  (void)st::standing;
}

TEST_F(Probe, SetAllActLeavesNoInputToASlotThatABanStillRunningClosedOnThatFrame) {
  // A clip's handler closes zhao1 on every frame; a handler after it opens every slot at once. On a frame the
  // ban still runs, zhao1 shows its label but plays nothing; on the frame its handler detaches itself after
  // its last run, or once its clip has left the stage, the opened slot takes the input.
  struct Case {
    const char* what;
    std::function<void(display::Clip& ban, bool& endNow)> end;  // ends the ban before the pressed frame
    const char* plays;
  };
  const Case cases[] = {
      {"ban running", [](display::Clip&, bool&) {}, "砍1"},
      {"ban ending on the frame", [](display::Clip&, bool& endNow) { endNow = true; }, "招1"},
      {"ban clip gone", [](display::Clip& ban, bool&) { ban.removeFromParent(); }, "招1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness hh;
    Side& a = hh.load(1, kProbe);
    hh.load(2, kProbe);
    hh.step();
    auto ban = std::make_shared<display::Clip>(std::make_shared<display::Timeline>(1), "ban");
    hh.match().fightLayer().addChild(ban);
    bool endNow = false;
    display::Clip* raw = ban.get();
    ban->addFrameHandler("ban", [&a, &endNow, raw] {
      a.action->setSlot(api::Slot::zhao1, nullptr);
      if (endNow) raw->removeFrameHandler("ban");
    });
    hh.match().stage().addFrameHandler("open", [&a] { a.mc->setAllAct(); });
    hh.play(1, "砍1");
    hh.step();
    c.end(*ban, endNow);
    hh.match().press(1, api::Slot::zhao1);
    hh.step();
    EXPECT_EQ(a.action->slot(api::Slot::zhao1), "招1") << "opened like every other slot";
    EXPECT_EQ(hh.bodyLabel(1), c.plays);
  }
}

TEST_F(Probe, BanWrittenByAHandlerMeetsAWindowOpenedByAScript) {
  // A handler closes the attack slot at the start of every frame; the body's script on frame 12 opens it
  // again, and the input taken after the scripts sees that window, on that frame only.
  h.match().stage().addFrameHandler("ban", [&] { p1->action->setSlot(api::Slot::attack, nullptr); });
  h.play(1, "砍1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 11));
  h.match().press(1, api::Slot::attack);
  h.step();  // frame 12: handler bans, script opens, input chains
  EXPECT_EQ(h.bodyLabel(1), "砍2");
  ASSERT_TRUE(h.stepToBodyFrame(1, 1));  // back to standing: the ban still holds the slot closed
  h.match().press(1, api::Slot::attack);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

TEST_F(Probe, DamageRulesGuardPermissionsAndSteelBody) {
  struct Case {
    const char* what;
    std::function<void(Side&, Side&)> before;
    double damage;
    std::string label;  // the defender's body label after the hit
  };
  const Case cases[] = {
      {"plain", [](Side&, Side&) {}, 30, "被打"},
      {"attack rate 2", [](Side& a, Side&) { a.fighter->setAttackRate(2); }, 60, "被打"},
      {"guarding", [](Side&, Side& d) { d.action->setIsDefensing(true); }, 3, "站立"},
      {"steel body", [](Side&, Side& d) { static_cast<api::FighterMcCtrler&>(*d.mc).setSteelBody(true); }, 30, "站立"},
      {"steel body with a hurt action armed: the hurt action plays",
       [](Side&, Side& d) {
         static_cast<api::FighterMcCtrler&>(*d.mc).setSteelBody(true);
         static_cast<api::FighterMcCtrler&>(*d.mc).setHurtAction("砍1");
       },
       30, "砍1"},
      {"may not lose hp", [](Side&, Side& d) { d.fighter->setIsAllowLoseHP(false); }, 0, "被打"},
  };
  for (const auto& c : cases) {
    Harness hh;
    Side& a = hh.load(1, kProbe);
    Side& d = hh.load(2, kProbe);
    hh.step();
    c.before(a, d);
    hh.match().touch(1, "k1atm", 13, 15);
    hh.play(1, "砍1");
    hh.step(4);
    EXPECT_DOUBLE_EQ(1000 - d.gauges.hp(), c.damage) << c.what;
    EXPECT_EQ(hh.bodyLabel(2), c.label) << c.what;
  }
  // Not hittable: no hit at all.
  Harness hh;
  hh.load(1, kProbe);
  Side& d = hh.load(2, kProbe);
  hh.step();
  d.fighter->setIsAllowBeHit(false);
  hh.match().touch(1, "k1atm", 13, 15);
  hh.play(1, "砍1");
  hh.step(4);
  EXPECT_TRUE(hh.events("hit").empty());
}

TEST_F(Probe, TraceNamesCallerAndReceiver) {
  h.play(1, "招1");
  h.step(5);
  // The body's script on frame 52 calls addAttacker: side 1's movie, clip "mc" at its frame 52.
  auto adds = h.calls("addAttacker");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(
      adds[0]->toJson().dump(),
      R"({"frame":)" + std::to_string(adds[0]->frame) +
          R"(,"side":1,"clip":"mc","clip_frame":52,"recv":"FighterMcCtrler","recv_side":1,"call":"addAttacker","args":["shot",{"applyG":false}]})");
  // A write from outside any script has no calling side.
  p2->fighter->setX(10);
  auto sets = h.calls("x");
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back()->toJson().dump(),
            R"({"frame":)" + std::to_string(sets.back()->frame) +
                R"(,"side":null,"clip":"","clip_frame":null,"recv":"Fighter","recv_side":2,"set":"x","value":10})");
}

// Writes to a fighter's root clip, its flags and fields and its visible, are traced as property writes with
// the root as receiver, whoever makes them; the objects kept on it and writes to other clips are not.
TEST_F(Probe, TraceRecordsWritesToRootClipMembersAndVisible) {
  p1->bodyClip()->addFrameHandler("flags", [&] {
    p1->root->set("shiting", true);
    p1->root->set("count", 2.5);
    p1->root->set("who", "probe");
    p1->root->set("mark", display::Value(p2->root));
    p2->root->visible = false;
    p1->bodyClip()->set("notARoot", true);
  });
  h.step();
  p1->bodyClip()->removeFrameHandler("flags");
  p2->root->set("velMora", 1);  // from outside any script
  std::vector<std::string> lines;
  for (const auto& e : h.trace().entries())
    if (e.recv == "root") lines.push_back(e.toJson().dump());
  const std::string at = R"({"frame":)" + std::to_string(h.match().frame());
  const std::string byBody = at + R"(,"side":1,"clip":"mc","clip_frame":1,"recv":"root",)";
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          byBody + R"("recv_side":1,"set":"shiting","value":true})",
          byBody + R"("recv_side":1,"set":"count","value":2.5})",
          byBody + R"("recv_side":1,"set":"who","value":"probe"})",
          byBody + R"("recv_side":2,"set":"visible","value":false})",
          at + R"(,"side":null,"clip":"","clip_frame":null,"recv":"root","recv_side":2,"set":"velMora","value":1})",
      }));
}

// An attacker clip that moves by itself (a projectile's speed and its ramp, a clip's own move) shows where it
// went on every frame it moved; one standing still shows nothing.
TEST_F(Probe, TraceRecordsWhereAnAttackerMovesByItself) {
  auto movedXs = [&](const std::string& name) {
    std::vector<double> xs;
    for (const auto* e : h.events("attacker_moved"))
      if (e->fields["name"] == name) xs.push_back(e->fields["x"]);
    return xs;
  };
  h.play(1, "飞");
  ASSERT_TRUE(h.stepToBodyFrame(1, 71));
  auto ball = p1->mc->getAttacker("ball");
  ASSERT_NE(ball, nullptr);
  display::Clip& clip = *static_cast<engine::AttackerImpl&>(*ball).clip;
  std::vector<double> xs;
  for (int i = 0; i < 4; ++i) {
    h.step();
    xs.push_back(clip.x);
  }
  std::vector<double> traced = movedXs("ball");
  ASSERT_GE(traced.size(), 4u);
  EXPECT_EQ(std::vector<double>(traced.end() - 4, traced.end()), xs);
  // The shot of 招1 stands still until its own move on its frame 3.
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 52));
  auto shot = p1->mc->getAttacker("shot");
  ASSERT_NE(shot, nullptr);
  display::Clip& shotClip = *static_cast<engine::AttackerImpl&>(*shot).clip;
  while (shotClip.currentFrame() < 3) {
    h.step();
    if (shotClip.currentFrame() < 3) {
      EXPECT_TRUE(movedXs("shot").empty()) << "standing on frame " << shotClip.currentFrame();
    }
  }
  h.step();
  EXPECT_FALSE(movedXs("shot").empty());
  const auto* last = h.events("attacker_moved").back();
  EXPECT_EQ(last->side, 1);
  EXPECT_EQ(last->fields["x"], shotClip.x);
  EXPECT_EQ(last->fields["y"], shotClip.y);
}

TEST_F(Probe, AssistCallsKeepTheirStateAndFinishEndsTheCall) {
  h.match().addAssist(1, testkit::movie(testkit::kProbeAssist));
  EXPECT_EQ(h.calls("defineAction", 1).back()->recv, "AssisterCtrler");  // defined when handed over
  auto& root = *p1->attackers.assistRoot();
  h.step(3);
  EXPECT_TRUE(root.get("calls").isUndefined());  // resting on frame 1 until called
  h.match().callAssist(1);
  h.step();  // frame 2 is the first frame of a call
  EXPECT_EQ(root.get("calls").number(), 1);
  h.step();  // frame 3 adds the attacker into the owner's list
  EXPECT_NE(p1->mc->getAttacker("orb"), nullptr);
  h.step(5);
  EXPECT_TRUE(root.get("afterFinishSameScript").isTrue());  // the rest of that script ran
  EXPECT_TRUE(root.get("frame6").isUndefined());            // no later frame script of the call
  double ticks = root.get("ticks").number();
  h.step(3);
  EXPECT_EQ(root.get("ticks").number(), ticks + 3);  // its handler keeps running between calls
  h.match().callAssist(1);
  h.step();
  EXPECT_EQ(root.get("calls").number(), 2);  // the second call finds the first call's fields
}

TEST_F(Probe, FormSwitchRebindsTheBodyPlaysItsEntranceAndKeepsAttackers) {
  h.play(1, "招1");
  ASSERT_TRUE(h.stepToBodyFrame(1, 52));
  ASSERT_NE(p1->mc->getAttacker("shot"), nullptr);
  display::Clip* oldBody = p1->bodyClip();
  static_cast<api::FighterCtrler&>(*p1->fc).doZarvu();
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form")[0]->fields["root_frame"], 3);
  EXPECT_EQ(h.events("form")[0]->toJson()["frame"], h.events("form")[0]->frame);  // the match's frame
  EXPECT_NE(p1->bodyClip(), oldBody);
  EXPECT_EQ(p1->bodyClip()->className(), "probe::Body2");
  EXPECT_EQ(p1->fc->speed(), 12);
  EXPECT_TRUE(p1->profile.moves().count("k9"));
  EXPECT_EQ(h.bodyLabel(1), "出场");
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::transformation);
  EXPECT_NE(p1->mc->getAttacker("shot"), nullptr);  // outlives the switch
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 20));         // the entrance ends in standing
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::standing);
  // No further form frame: nothing changes.
  static_cast<api::FighterCtrler&>(*p1->fc).doZarvu();
  EXPECT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(h.events("form_unchanged").size(), 1u);
}

TEST(MatchPlatform, ScriptsDrawFromTheMatchSourceAndStoppedRunsAreTraced) {
  auto draws = [](std::uint64_t seed) {
    Harness h(seed);
    h.load(1, kProbe);
    std::vector<double> out;
    h.match().stage().addFrameHandler("draw", [&] { out.push_back(display::random(h.match().stage())); });
    h.match().stage().addFrameHandler("boom", [] { throw std::runtime_error("boom"); });
    h.step(3);
    EXPECT_EQ(h.events("script_stopped").size(), 3u);
    EXPECT_EQ(h.match().stage().diagnostics().take().size(), 3u);
    return out;
  };
  auto a = draws(3), b = draws(3), c = draws(4);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (double d : a) {
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 1);
  }
}

TEST(MatchPlatform, ForcedDrawsComeFirstInOrderThenTheSeededSourceAndABadOneIsRefused) {
  auto draws = [](const std::vector<double>& forced) {
    Harness h(3);
    h.load(1, kProbe);
    h.match().forceDraws(forced);
    std::vector<double> out;
    h.match().stage().addFrameHandler("draw", [&] { out.push_back(display::random(h.match().stage())); });
    h.step(4);
    return out;
  };
  const std::vector<double> seeded = draws({});
  const std::vector<double> forced = draws({0.05, 0.0499});
  ASSERT_EQ(forced.size(), 4u);
  EXPECT_EQ(forced[0], 0.05);
  EXPECT_EQ(forced[1], 0.0499);
  EXPECT_EQ(forced[2], seeded[0]) << "the seeded source takes over where it stood";
  EXPECT_EQ(forced[3], seeded[1]);

  Harness h;
  for (double bad : {1.0, -0.01, std::nan("")}) {
    try {
      h.match().forceDraws({0.5, bad});
      ADD_FAILURE() << bad << " taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("a draw lies in [0, 1)"), std::string::npos) << e.what();
    }
  }
  std::vector<double> out;
  h.match().stage().addFrameHandler("draw", [&] { out.push_back(display::random(h.match().stage())); });
  h.step();
  EXPECT_NE(out.at(0), 0.5) << "a list with a bad value is refused whole";
}

TEST_F(Probe, AFighterInTheAirThatAMovieWritesOntoOrBelowTheFloorLandsOnTheStepAndGetsUp) {
  api::FighterMcCtrler& mc2 = *p2->mc;
  mc2.hurtFly(-5, -3);
  h.step();
  ASSERT_TRUE(p2->fighter->isInAir());
  p2->fighter->setY(p2->motion.y() + 20);  // pressed down past the floor
  h.step();
  EXPECT_FALSE(p2->fighter->isInAir());
  EXPECT_EQ(p2->motion.y(), 0);
  EXPECT_EQ(p2->bodyClip()->currentLabel(), api::label::hurtFlyFall) << "the landing of a fighter knocked flying";
  h.step(h.match().rules().landingStun + 40);
  EXPECT_EQ(p2->actionState(), api::action_state::standing) << "it lies, then stands again";
  // A fighter on the ground written below the floor stays on it.
  p2->fighter->setY(6);
  EXPECT_FALSE(p2->fighter->isInAir());
  h.step();
  EXPECT_EQ(p2->motion.y(), 0);
}

TEST_F(Probe, HitTargetWatchSendsTheClipToItsLabelOnce) {
  h.match().touch(1, "k1atm", 13, 15);
  h.play(1, "砍1");
  api::FighterMcCtrler& mc1 = *p1->mc;
  ASSERT_TRUE(h.stepToBodyFrame(1, 12));
  mc1.setHitTarget("k1atm", "招1");
  mc1.setHitTarget("bdmn", nullptr);  // switching off a watch that is not set does nothing
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "招1");
  EXPECT_EQ(h.events("hit_target").size(), 1u);
  h.step(3);
  EXPECT_EQ(h.events("hit_target").size(), 1u);  // the watch is spent
}

TEST_F(Probe, AFighterFlungByItsOwnBodyLandsWithoutAHurtReactionAndItsPassagePlaysOn) {
  // Each case: who calls hurtFly while the body plays its chain step (frames 10-19), and what the landing
  // does: the body's own handler (its script's road) lands it in its passage, anyone else on "击飞_落".
  struct Case {
    const char* name;
    bool byOwnBody;
  };
  for (const Case c : {Case{"by its own body", true}, Case{"by another", false}}) {
    SCOPED_TRACE(c.name);
    Harness h;
    Side* p = &h.load(1, kProbe);
    h.load(2, kProbe);
    h.step();
    h.play(1, "砍1");
    api::FighterMcCtrler& mc = *p->mc;
    if (c.byOwnBody) {
      display::Clip* body = p->bodyClip();
      body->addFrameHandler("recoil", [&mc, body] {
        mc.hurtFly(-2, -3);
        body->removeFrameHandler("recoil");
      });
    } else {
      mc.hurtFly(-2, -3);
    }
    int landedOn = 0;
    for (int i = 0; i < 40 && !landedOn; ++i) {
      h.step();
      if (!p->motion.inAir() && !p->hits.flying()) landedOn = h.bodyFrame(1);
    }
    ASSERT_NE(landedOn, 0) << "never landed";
    if (c.byOwnBody) {
      EXPECT_EQ(h.events("landed").size(), 1u);
      EXPECT_EQ(h.bodyLabel(1), "砍1") << "the passage plays on";
      EXPECT_EQ(p->hits.stun(), 0);
      h.step(20);
      const std::vector<int> idles = h.bodyFramesOf("idle");
      EXPECT_EQ(idles, std::vector<int>{19}) << "stood by its own idle, after landing on " << landedOn;
    } else {
      EXPECT_TRUE(h.events("landed").empty());
      EXPECT_EQ(h.bodyLabel(1), "击飞_落");
      EXPECT_GT(p->hits.stun(), 0);
    }
  }
}

// A recoil on the body's last frame leaves no passage to play on, whether the fighter lands at once, on that
// frame, or after the body has run past its end back onto its standing pose: it lands as one knocked flying
// does, then gets up and takes input again.
TEST(FlungOnTheLastFrame, LandsAsOneKnockedFlyingAndStandsUpAgain) {
  for (double dy : {0.0, -3.0}) {
    SCOPED_TRACE(dy);
    Harness h;
    Side* p = &h.load(1, kProbe);
    h.load(2, kProbe);
    h.step();
    display::Clip* body = p->bodyClip();
    const int last = body->totalFrames();
    h.play(1, last - 1);
    api::FighterMcCtrler& mc = *p->mc;
    body->addFrameHandler("recoil", [&mc, body, last, dy] {
      if (body->currentFrame() != last) return;
      mc.hurtFly(-2, dy);
      body->removeFrameHandler("recoil");
    });
    h.step(2);
    ASSERT_EQ(h.calls("hurtFly", 1).size(), 1u);
    for (int i = 0; i < 40 && p->hits.flying(); ++i) h.step();
    ASSERT_FALSE(p->hits.flying()) << "never landed";
    EXPECT_TRUE(h.events("landed").empty());
    EXPECT_EQ(h.bodyLabel(1), "击飞_落");
    ASSERT_TRUE(h.stepToBodyFrame(1, 1, 200));
    EXPECT_EQ(p->actionState(), api::action_state::standing) << "stood up, not left in its hurt state";
  }
}

TEST_F(Probe, TransformationInputPlaysThePassageThatAsksForTheSwitch) {
  bool once = true;
  h.match().setInput(1, [&](engine::Match&, int) {
    engine::Input in;
    in.transform = std::exchange(once, false);
    return in;
  });
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "变身");
  EXPECT_EQ(p1->fighter->actionState(), api::action_state::transformation);
  std::shared_ptr<display::Clip> oldBody = p1->body.lock();
  oldBody->set("ticks", 0);
  oldBody->addFrameHandler("tick", [raw = oldBody.get()] { raw->set("ticks", raw->get("ticks").number() + 1); });
  h.step(6);  // frame 85 of the old body asks for the next form
  ASSERT_EQ(h.events("form").size(), 1u);
  EXPECT_EQ(p1->bodyClip()->className(), "probe::Body2");
  EXPECT_EQ(h.bodyLabel(1), "出场");
  // The rest of the script that asked for the switch ran, on the fighter in its new form, traced as the
  // replaced body's; that body shows no further frame and its handlers ended with it.
  auto qi = h.calls("addQi", 1);
  ASSERT_EQ(qi.size(), 1u);
  EXPECT_EQ(qi[0]->clipFrame, 85);
  const auto& all = h.trace().entries();
  auto at = [&](const engine::TraceEntry* e) { return e - all.data(); };
  EXPECT_GT(at(qi[0]), at(h.events("form")[0]));
  EXPECT_EQ(oldBody->parent(), nullptr);
  EXPECT_EQ(oldBody->get("$owner").as<display::Clip>(), p1->root);
  const double ticks = oldBody->get("ticks").number();
  EXPECT_GT(ticks, 0);
  h.step(5);
  EXPECT_TRUE(oldBody->get("frame86").isUndefined());
  EXPECT_EQ(oldBody->get("ticks").number(), ticks);
}

TEST_F(Probe, AHeldBodyTakesNoInputAndAWindowsQiAmountIsItsPrice) {
  // Held by a freeze on a frame of a move: the acting part ended, but no input is taken.
  h.play(1, "砍1");
  h.step(2);
  p1->mc->endAct();
  p1->mc->stop();
  h.match().press(1, api::Slot::zhao1);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
  // A special window with a qi amount charges that amount.
  static_cast<api::FighterMcCtrler&>(*p1->mc).idle();
  p1->gauges.setQi(50);
  api::FighterMcCtrler& mc1 = *p1->mc;
  h.play(1, "砍1");
  mc1.setBisha("招1", 20.0);
  h.match().press(1, api::Slot::bisha);
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "招1");
  EXPECT_DOUBLE_EQ(p1->gauges.qi(), 30);
}

TEST_F(Probe, GoFrameHoldsTheLabelThenGoesOnToTheNextAfterItsDelay) {
  api::FighterMc& body = *p2->fighterMc;
  body.goFrame("被打", false, 0, api::GoFrameNext{.name = "击飞", .delay = 20, .isPlay = false});
  EXPECT_EQ(h.bodyLabel(2), "被打");
  const int held = h.bodyFrame(2);
  h.step(19);
  EXPECT_EQ(h.bodyFrame(2), held) << "held on the label for the delay";
  h.step();
  EXPECT_EQ(h.bodyLabel(2), "击飞") << "on to the next label once the delay has run";
  const int next = h.bodyFrame(2);
  h.step(3);
  EXPECT_EQ(h.bodyFrame(2), next) << "the next label held too (isPlay false)";

  // The label alone: the body goes there and plays on (the probe's "击飞_落" ends in idle() on its frame
  // 49); no next label follows.
  body.goFrame("击飞_落");
  EXPECT_EQ(h.bodyLabel(2), "击飞_落");
  EXPECT_TRUE(p2->bodyClip()->isPlaying());
  h.step(30);
  EXPECT_EQ(h.bodyLabel(2), "站立");
  const auto traced = h.calls("goFrame");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]->args.dump(), R"(["被打",false,0,{"name":"击飞","delay":20,"isPlay":false}])");
  EXPECT_EQ(traced[1]->args.dump(), R"(["击飞_落"])");
}

TEST_F(Probe, BuffsRaiseTheirRateForTheirDurationInSecondsThenEnd) {
  // The probe's k1 deals 30; an attack raise of 0.5 makes it 45 while it runs.
  auto k1Damage = [&] {
    h.match().touch(1, "k1atm", 13, 15);
    h.play(1, "砍1");
    h.step(4);
    const double dealt = h.events("hit").back()->fields["damage"].get<double>();
    h.step(30);  // the hurt reaction plays out
    return dealt;
  };
  api::BuffCtrler& buffs = *p1->fighter->getBuffCtrl();
  const std::uint64_t given = h.match().frame();
  buffs.attackUp(0.5, 5);
  buffs.speedUp(0.5, 1);
  EXPECT_DOUBLE_EQ(p1->gauges.speedRateNow(), 1.5);
  EXPECT_DOUBLE_EQ(k1Damage(), 45);
  h.step(static_cast<int>(given + 30 - h.match().frame()));
  EXPECT_DOUBLE_EQ(p1->gauges.speedRateNow(), 1) << "the speed raise of 1 second is over after 30 frames";
  h.step(static_cast<int>(given + 149 - h.match().frame()));
  EXPECT_DOUBLE_EQ(p1->gauges.attackRateNow(), 1.5) << "still on the 150th frame";
  h.step();
  EXPECT_DOUBLE_EQ(p1->gauges.attackRateNow(), 1);
  EXPECT_DOUBLE_EQ(k1Damage(), 30);
  EXPECT_EQ(h.calls("attackUp").front()->args.dump(), "[0.5,5]");
  EXPECT_EQ(h.calls("speedUp").front()->args.dump(), "[0.5,1]");
}

// A continuous shake, a trail or a slow motion that a move started ends when the body ends the move with
// idle(), unless the rules keep them; a shake that a script ended stays ended, and another fighter's effects
// are left alone.
TEST(MoveEffects, EndWhenTheBodyEndsItsMoveWithIdleUnlessTheRulesKeepThem) {
  for (bool rule : {true, false}) {
    engine::MatchOptions o;
    o.rules.moveEffectsEndWithIdle = rule;
    Harness h(1, o);
    Side& p1 = h.load(1, kProbe);
    Side& p2 = h.load(2, kProbe);
    api::EffectCtrler& fx = *p1.fx;
    fx.startShake(1, 1);
    fx.shadow(-200, -200, -200);
    fx.slowDown(0.5);
    static_cast<api::EffectCtrler&>(*p2.fx).startShake(2, 2);
    h.play(1, "砍1");
    static_cast<api::FighterMcCtrler&>(*p1.mc).idle();
    EXPECT_EQ(p1.fx->shaking, !rule);
    EXPECT_EQ(p1.fx->shadowing, !rule);
    EXPECT_EQ(p1.fx->slow, rule ? 1 : 0.5);
    EXPECT_TRUE(p2.fx->shaking) << "the other fighter's shake runs on";
    EXPECT_EQ(h.events("move_effects_ended").size(), rule ? 1u : 0u);
    static_cast<api::FighterMcCtrler&>(*p1.mc).idle();
    EXPECT_EQ(h.events("move_effects_ended").size(), rule ? 1u : 0u) << "nothing left to end";
  }
}

TEST(DefinedMoves, NamesInOrderOfDefinitionLookUpsByNameAndRedefinitionInPlace) {
  engine::DefinedMoves t;
  api::MoveDef weak{}, strong{};
  weak.power = 5;
  strong.power = 40;
  for (const char* name : {"砍2", "k1", "砍1", "b"}) t.define(name, weak);
  std::shared_ptr<engine::HitVOImpl> before = t.at("k1");
  t.define("k1", strong);  // redefined: a new record, in its first place; a holder keeps the old one
  EXPECT_EQ(before->def.power, 5);
  EXPECT_EQ(t.order(), (std::vector<std::string>{"砍2", "k1", "砍1", "b"}));
  std::vector<std::string> byName;
  for (const auto& [name, move] : t) byName.push_back(name);
  EXPECT_EQ(byName, (std::vector<std::string>{"b", "k1", "砍1", "砍2"}));
  // A name defined after a walk in name order takes its place in the next walk.
  t.define("a", weak);
  byName.clear();
  for (const auto& [name, move] : t) byName.push_back(name);
  EXPECT_EQ(byName, (std::vector<std::string>{"a", "b", "k1", "砍1", "砍2"}));
  EXPECT_EQ(t.at("k1")->def.power, 40);
  EXPECT_EQ(t.find("砍1")->def.power, 5);
  EXPECT_EQ(t.find("k"), nullptr);
  EXPECT_EQ(t.find(""), nullptr);
  EXPECT_EQ(t.count("b"), 1u);
  EXPECT_EQ(t.count("c"), 0u);
  EXPECT_THROW(t.at("c"), std::out_of_range);
  // A hit area deals the move named so, bare or with "atm" after it.
  EXPECT_EQ(t.forArea("k1atm"), t.at("k1"));
  EXPECT_EQ(t.forArea("k1"), t.at("k1"));
  EXPECT_EQ(t.forArea("atm"), nullptr);
  EXPECT_EQ(t.forArea("k2atm"), nullptr);
}

// A form switch defines its moves again: a name alone of its kind, and names that share a kind (same length,
// first, second and last bytes), each take the new definition in their own record, in their first place.
TEST(DefinedMoves, RedefinitionFindsEachNameAloneOfItsKindOrSharingIt) {
  engine::DefinedMoves t;
  const auto def = [](double power) {
    api::MoveDef d{};
    d.power = power;
    return d;
  };
  const std::vector<std::string> names = {"abcz", "q", "abdz", "砍1", "abez"};
  for (size_t i = 0; i < names.size(); ++i) t.define(names[i], def(static_cast<double>(i)));
  std::vector<engine::HitVOImpl*> records;
  for (const std::string& n : names) records.push_back(t.at(n).get());
  for (int round = 1; round <= 2; ++round)
    for (size_t i = names.size(); i-- > 0;) t.define(names[i], def(100.0 * round + static_cast<double>(i)));
  EXPECT_EQ(t.order(), names);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(t.find(names[i]), nullptr);
    EXPECT_EQ(t.find(names[i])->def.power, 200.0 + static_cast<double>(i));
    EXPECT_EQ(t.at(names[i]).get(), records[i]) << "redefined in the record that nothing else holds";
  }
  EXPECT_EQ(t.find("abfz"), nullptr) << "a name of a shared kind that no move has";
  EXPECT_EQ(t.find("qq"), nullptr);
}

// Forms defined in turn, sharing names, in an order that changes and with a name new in the middle of a
// sequence known before: whether the move after the last one is guessed right or not, every definition lands
// on its own name, the order is that of the first definitions and the set-ups of known names make no record.
TEST(DefinedMoves, FormsDefinedInTurnInOrdersThatChangeLandEachOnItsName) {
  engine::DefinedMoves t;
  const std::vector<std::vector<std::string>> sequences = {
      {"k1", "k2", "zh1", "b"},         // form A
      {"k1", "q", "zh1", "q2"},         // form B: shares k1 and zh1, followed otherwise
      {"k1", "k2", "zh1", "b"},         // A again
      {"k1", "q", "zh1", "q2"},         // B again
      {"k1", "k2", "new", "zh1", "b"},  // A with a name new after a known one
      {"b", "zh1", "k2", "k1"},         // A backwards
      {"k1", "k2", "new", "zh1", "b"}};
  std::map<std::string, double> expected;
  std::vector<std::string> order;
  std::map<std::string, engine::HitVOImpl*> records;
  double power = 0;
  for (const auto& form : sequences)
    for (const std::string& name : form) {
      api::MoveDef d{};
      d.power = ++power;
      t.define(name, d);
      if (expected.insert({name, power}).second) order.push_back(name);
      expected[name] = power;
      SCOPED_TRACE(name);
      ASSERT_NE(t.find(name), nullptr);
      EXPECT_EQ(t.find(name)->def.power, power);
      auto [at, made] = records.insert({name, t.find(name).get()});
      if (!made) {
        EXPECT_EQ(t.find(name).get(), at->second) << "redefined in its own record";
      }
    }
  EXPECT_EQ(t.order(), order);
  for (const auto& [name, p] : expected) EXPECT_EQ(t.at(name)->def.power, p) << name;
}

// A form's list defined at once does what its moves defined one by one do: the same order, definitions and
// records (a record a holder keeps is left to it), also for names that agree in their first 8 or 16 bytes
// and in their kind, and for a list whose order changes or that brings a new name.
TEST(DefinedMoves, AListDefinedAtOnceDoesWhatItsMovesOneByOneDo) {
  const std::vector<std::vector<std::string>> forms = {{"k1", "abcdefgh1", "abcdefghijklmnop1", "zh1", "b"},
                                                       {"k1", "abcdefgh2", "abcdefghijklmnop2", "zh1"},
                                                       {"k1", "abcdefgh1", "abcdefghijklmnop1", "zh1", "b"},
                                                       {"k1", "abcdefgh1", "new", "abcdefghijklmnop1", "zh1", "b"},
                                                       {"b", "zh1", "abcdefghijklmnop1", "abcdefgh1", "k1"},
                                                       {"k1", "abcdefgh1", "new", "abcdefghijklmnop1", "zh1", "b"}};
  engine::DefinedMoves atOnce, oneByOne;
  std::vector<std::shared_ptr<engine::HitVOImpl>> held;  // what a movie keeps of the tables' records
  double power = 0;
  for (size_t f = 0; f < forms.size(); ++f) {
    SCOPED_TRACE("form " + std::to_string(f));
    std::vector<api::MoveDef> defs(forms[f].size());
    std::vector<api::MoveToDefine> list;
    for (size_t i = 0; i < defs.size(); ++i) {
      defs[i].power = ++power;
      list.push_back({&forms[f][i], &defs[i]});
    }
    std::vector<const engine::HitVOImpl*> before;
    for (const std::string& n : forms[f]) before.push_back(atOnce.find(n).get());
    atOnce.defineAll(list);
    for (size_t i = 0; i < defs.size(); ++i) oneByOne.define(forms[f][i], defs[i]);
    ASSERT_EQ(atOnce.order(), oneByOne.order());
    for (size_t i = 0; i < forms[f].size(); ++i) {
      const std::string& n = forms[f][i];
      ASSERT_NE(atOnce.find(n), nullptr) << n;
      EXPECT_EQ(atOnce.find(n)->name, n);
      EXPECT_EQ(atOnce.find(n)->def, oneByOne.find(n)->def) << n;
      const bool keptByHolder =
          std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.get() == before[i]; });
      if (before[i] != nullptr && !keptByHolder) {
        EXPECT_EQ(atOnce.find(n).get(), before[i]) << n << ": redefined in its own record";
      } else if (before[i] != nullptr) {
        EXPECT_NE(atOnce.find(n).get(), before[i]) << n << ": a held record keeps its definition";
      }
    }
    held.push_back(atOnce.find("k1"));
  }
  for (const auto& h : held) EXPECT_EQ(h->name, "k1");
  EXPECT_NE(held[0]->def.power, held[1]->def.power) << "each held record kept the definition it had";
}

TEST_F(Probe, TheLastHitTakenIsRecordedAndARecordHandedOutStaysAsItWas) {
  EXPECT_EQ(p2->fighter->lastHitVO(), nullptr);  // no hit taken yet
  const auto nameOf = [](const std::shared_ptr<api::HitVO>& hit) {
    return std::dynamic_pointer_cast<engine::HitVOImpl>(hit)->name;
  };
  // Hits that no movie asks about: the record follows the last one.
  p2->fighter->beHit(p1->profile.moves().at("k1"), {});
  p2->fighter->beHit(p1->profile.moves().at("zh1"), {});
  std::shared_ptr<api::HitVO> held = p2->fighter->lastHitVO();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(nameOf(held), "zh1");
  EXPECT_DOUBLE_EQ(held->getDamage(), 10);
  // The record handed out stays the hit it was; the next hit has a record of its own.
  display::Value weak(held);
  p2->fighter->beHit(p1->profile.moves().at("k1"), {});
  EXPECT_EQ(nameOf(held), "zh1");
  EXPECT_DOUBLE_EQ(held->getDamage(), 10);
  EXPECT_EQ(nameOf(p2->fighter->lastHitVO()), "k1");
  EXPECT_DOUBLE_EQ(p2->fighter->lastHitVO()->getDamage(), 30);
  held.reset();
  EXPECT_TRUE(weak.isNull());  // a weak hold on it sees it go, not the next hit
  // The moves just landed by the attacker side count per action.
  EXPECT_TRUE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("k1"));
  EXPECT_TRUE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("zh1"));
  EXPECT_FALSE(static_cast<api::FighterCtrler&>(*p1->fc).justHit("k9"));
}

// A time rewind plays the opponent's body backwards by sending it straight to frame numbers: each goto runs
// that frame's script, the body plays on from it and the fighter's action stays as it was; a frame outside
// the body is brought inside. Every call is traced on the fighter it moves.
TEST_F(Probe, PlayBodyFromSendsTheBodyToAFrameRunsItsScriptAndLeavesTheActionAlone) {
  h.play(2, "砍1");
  const int state = p2->actionState();
  p1->bodyClip()->addFrameHandler("rewind", [&] { p1->fc->getTargetSP()->playBodyFrom(52); });
  h.step();
  p1->bodyClip()->removeFrameHandler("rewind");
  EXPECT_EQ(h.bodyFrame(2), 52) << "the goto stands for the body's advance of the frame";
  const auto added = h.events("attacker_added");
  ASSERT_EQ(added.size(), 1u) << "frame 52's script ran";
  EXPECT_EQ(added[0]->fields["name"], "shot");
  EXPECT_EQ(p2->actionState(), state);
  h.step();
  EXPECT_EQ(h.bodyFrame(2), 53) << "and the body plays on";

  p2->fighter->playBodyFrom(0);
  EXPECT_EQ(h.bodyFrame(2), 1);
  p2->fighter->playBodyFrom(500);
  EXPECT_EQ(h.bodyFrame(2), p2->bodyClip()->totalFrames());
  const auto traced = h.calls("playBodyFrom");
  ASSERT_EQ(traced.size(), 3u);
  EXPECT_EQ(traced[0]->recv, "Fighter");
  EXPECT_EQ(traced[0]->recvSide, 2);
  EXPECT_EQ(traced[0]->side, 1) << "made by side 1's body handler";
  EXPECT_EQ(traced[0]->args.dump(), "[52]");
}

// A body that carries no hurt box and the mark api::member::unhittable takes no hit while it is shown: no hit
// area touches it (not even a forced touch), no watch fires on it and the opponent's direct hits miss it. The
// mark without the missing hurt box, or the missing hurt box without the mark, leaves the body hittable.
TEST(UnhittableBody, TakesNoHitAreaNoWatchAndNoDirectHitWhileShown) {
  struct Case {
    const char* what;
    bool dropHurtBox, mark;
    bool hit;
  };
  const Case cases[] = {
      {"no hurt box, marked: beyond reach", true, true, false},
      {"no hurt box, unmarked: hit over the engine's default box", true, false, true},
      {"marked but carrying its hurt box: hit as ever", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    Side& a = h.load(1, kProbe);
    Side& d = h.load(2, kProbe);
    h.step();
    display::Clip* body = d.bodyClip();
    if (c.dropHurtBox) body->child(api::member::bdmn).removeFromParent();
    if (c.mark) body->set(api::member::unhittable, display::Value(true));
    EXPECT_EQ(d.showsUnhittableBody(), !c.hit);
    // A hit area forced onto the defender, a watch of the attacker's body standing on it, a direct hit.
    d.fighter->setX(a.motion.x() + 70);
    h.match().touch(1, "k1atm", 13, 15);
    h.play(1, "砍1");
    static_cast<api::FighterMcCtrler&>(*a.mc).setHitTarget("k1atm", "砍1");
    h.step(4);
    EXPECT_EQ(h.events("hit").size(), c.hit ? 1u : 0u);
    EXPECT_EQ(h.events("hit_target").empty(), !c.hit);
    const size_t before = h.events("hit").size();
    d.fighter->beHit(a.profile.moves().at("k1"), {});
    EXPECT_EQ(h.events("hit").size(), before + (c.hit ? 1 : 0));
    EXPECT_EQ(h.events("hit_missed").size(), c.hit ? 0u : 1u);
  }
}

// hurtType 0 and every code but 1 and the launch code 100 are a plain hit; 1 knocks flying; 100 knocks flying
// higher (launchLift in place of flyLift).
TEST(HurtTypes, ZeroAndUnknownCodesHitOneKnocksFlyingAndTheLaunchCodeFliesHigher) {
  struct Case {
    int hurtType;
    const char* reaction;
    const char* label;
  };
  const Case cases[] = {{0, "hit", "被打"}, {1, "fly", "击飞"}, {100, "launch", "击飞"}, {7, "hit", "被打"}};
  std::map<int, double> highest;  // the least y each reaction reached
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hurtType);
    Harness h;
    Side& a = h.load(1, kProbe);
    Side& d = h.load(2, kProbe);
    h.step();
    api::MoveDef def = a.profile.moves().at("k1")->def;
    def.hurtType = c.hurtType;
    static_cast<api::FighterCtrler&>(*a.fc).defineAction("k1", def);
    h.match().touch(1, "k1atm", 13, 15);
    h.play(1, "砍1");
    h.step(4);
    auto hurt = h.events("hurt");
    ASSERT_EQ(hurt.size(), 1u);
    EXPECT_EQ(hurt[0]->fields["reaction"], c.reaction);
    EXPECT_EQ(h.bodyLabel(2), c.label);
    double top = d.motion.y();
    for (int i = 0; i < 30; ++i, h.step()) top = std::min(top, d.motion.y());
    highest[c.hurtType] = top;
  }
  EXPECT_EQ(highest[0], 0);
  EXPECT_LT(highest[1], 0);
  EXPECT_LT(highest[100], highest[1]);
}

// checkDirect is a key that a definition carries or not: the engine keeps absent, false and true apart, in
// its table and in the trace, which prints the key only where it was given.
TEST_F(Probe, AMoveDefinitionKeepsAnAbsentCheckDirectApartFromFalse) {
  api::MoveDef def = p1->profile.moves().at("k1")->def;
  auto& fc = static_cast<api::FighterCtrler&>(*p1->fc);
  const std::pair<const char*, std::optional<bool>> cases[] = {{"absent", std::nullopt}, {"no", false}, {"yes", true}};
  for (const auto& [name, check] : cases) {
    def.checkDirect = check;
    fc.defineAction(name, def);
  }
  EXPECT_EQ(p1->profile.moves().at("absent")->def.checkDirect, std::nullopt);
  EXPECT_EQ(p1->profile.moves().at("no")->def.checkDirect, std::optional<bool>(false));
  EXPECT_EQ(p1->profile.moves().at("yes")->def.checkDirect, std::optional<bool>(true));
  std::map<std::string, std::string> traced;  // each name's record as the trace prints it
  for (const auto& e : h.trace().entries())
    if (e.call == "defineAction" && e.args.size() == 2) traced[e.args[0].get<std::string>()] = e.args[1].dump();
  EXPECT_EQ(traced["absent"].find("checkDirect"), std::string::npos) << traced["absent"];
  EXPECT_NE(traced["no"].find(R"("checkDirect":false)"), std::string::npos) << traced["no"];
  EXPECT_NE(traced["yes"].find(R"("checkDirect":true)"), std::string::npos) << traced["yes"];
}

// A clip that fires throws a child of its own: highquenth's waiting knife, placed in the tail of its time stop,
// throws its knife at once, from where it hovers, and the knife flies on to hit the opponent.
TEST(AttackerClips, AClipThatFiresThrowsItsOwnChild) {
  Harness h;
  Side& q = h.load(1, "assets/fighter/highquenth.so");
  h.load(2, "assets/fighter/tobrask_template.so");
  h.step();
  q.root->set("shiting", true);
  h.play(1, "招1");
  h.step(30);
  EXPECT_TRUE(h.events("attacker_missing").empty());
  std::vector<std::string> added;
  for (const auto* e : h.events("attacker_added"))
    added.push_back(e->fields["name"].get<std::string>() + " " + e->fields["how"].get<std::string>());
  EXPECT_EQ(added, (std::vector<std::string>{"feidao addAttacker", "zh1atm fire"}));
  auto hits = h.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->fields["move"], "zh1");
}

// A clip's braking belongs to the motion it brakes: pelvast_6P's puppet, braked on its standing frame, keeps
// the instant step's 35 a frame for the six frames of the step, and its next standing frame stops it at once.
TEST(AttackerClips, ANewMotionRunsUnbrakedUntilADampingOfItsOwn) {
  Harness h;
  Side& p = h.load(1, "assets/fighter/pelvast_6p.so", 3);
  h.load(2, "assets/fighter/tobrask_template.so").fighter->setX(400);
  h.step();
  h.play(1, "砍技1");  // the summoning passage adds the puppet "VI"
  ASSERT_TRUE(h.stepToBodyFrame(1, 1, 60));
  std::shared_ptr<engine::AttackerImpl> puppet = p.attackers.find("VI");
  ASSERT_NE(puppet, nullptr);
  h.match().press(1, api::Slot::dash);
  ASSERT_TRUE(h.stepToBodyFrame(1, 16, 10));  // the step's command comes on body frame 17
  std::vector<double> steps;
  for (int i = 0; i < 7; ++i) {
    const double before = puppet->clip->x;
    h.step();
    steps.push_back(puppet->clip->x - before);
  }
  EXPECT_EQ(steps, (std::vector<double>{35, 35, 35, 35, 35, 35, 0}));
}

// Qi that a direct write left below 0 is a debt that priced moves wait for, not a lock on every input: a move
// that costs nothing is taken, and pays nothing; gains pay the debt off. Hit points and energy stay within 0
// and their maximum.
TEST(Gauges, AQiDebtHoldsBackOnlyPricedMovesAndHitPointsStayWithinTheirRange) {
  Harness h;
  Side& p = h.load(1, "assets/fighter/tobrask_template.so");
  h.load(2, "assets/fighter/tobrask_template.so");
  h.step();
  p.fighter->setQi(-1);
  EXPECT_DOUBLE_EQ(p.gauges.qi(), -1) << "a write may leave a debt";
  h.match().press(1, api::Slot::bisha);  // 100 qi
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "站立");
  h.match().press(1, api::Slot::attack);  // free
  h.step();
  EXPECT_EQ(h.bodyLabel(1), "砍1");
  EXPECT_DOUBLE_EQ(p.gauges.qi(), -1);
  // A move's gain pays the debt off; a cost leaves it as it is.
  p.fighter->setQi(-37);
  p.mc->addQi(5);
  EXPECT_DOUBLE_EQ(p.gauges.qi(), -32);
  p.mc->addQi(-5);
  p.fighter->useQi(10);
  EXPECT_DOUBLE_EQ(p.gauges.qi(), -32);

  p.fighter->setHp(5000);
  EXPECT_DOUBLE_EQ(p.fighter->hp(), 1000) << "a write above the maximum fills the gauge";
  p.fc->setHp(1200);
  EXPECT_DOUBLE_EQ(p.fighter->hp(), 1000);
  p.fighter->setEnergy(1e9);
  EXPECT_DOUBLE_EQ(p.fighter->energy(), p.gauges.energyMax());
  p.fighter->setEnergy(-5);
  EXPECT_DOUBLE_EQ(p.fighter->energy(), 0);
}

// ---- the inputs without an action slot, and the fight's start, with the movies as built ----------------

namespace {

constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";
constexpr const char* kKalzin = "assets/fighter/kalzin_obbrin.so";
constexpr const char* kPelvast = "assets/fighter/pelvast.so";

engine::Input throwInput(bool back = false) {
  engine::Input in;
  in.throwing = true;
  in.back = back;
  return in;
}
engine::Input guardInput() {
  engine::Input in;
  in.guard = true;
  return in;
}

// The input `in` on the match frames from..to, none on the others.
engine::InputSource inputOn(engine::Input in, std::uint64_t from, std::uint64_t to) {
  return [=](Match& m, int) { return m.frame() >= from && m.frame() <= to ? in : engine::Input{}; };
}

// Two fighters set up and standing, side 2 placed `gap` in front of side 1 (as launch's --set 2.x does).
struct Close {
  Harness h;
  Side* p1;
  Side* p2;
  Close(const char* fighter, double gap, const char* opponent = kTemplate) {
    p1 = &h.load(1, fighter);
    p2 = &h.load(2, opponent);
    h.step();
    p2->fighter->setX(p1->motion.x() + gap);
  }
  std::uint64_t next() { return h.match().frame() + 1; }
  // The inputs that the fighter took, as the trace states them.
  std::vector<engine::Json> inputs(int side) {
    std::vector<engine::Json> out;
    for (const auto* e : h.events("input"))
      if (e->side == side) out.push_back(e->fields);
    return out;
  }
};

}  // namespace

// The throw input: a fighter standing on the floor throws an opponent on the floor within the rules' reach,
// playing the first throw, the second with back held; otherwise it does nothing (back walks away).
TEST(Throws, TheThrowInputTakesAnOpponentOnTheFloorWithinReach) {
  struct Case {
    const char* what;
    double gap;
    bool back;
    bool opponentJumps;
    const char* label;  // what the body plays; none: no throw
    const char* grab;   // the grab's hit area, which then reaches the opponent
  };
  const Case cases[] = {
      {"first throw", 60, false, false, "抓1", "sh1atm"},
      {"second throw, back held", 60, true, false, "抓2", "sh2atm"},
      {"at the reach", 70, false, false, "抓1", "sh1atm"},
      {"beyond it", 71, false, false, nullptr, nullptr},
      {"the opponent in the air", 60, false, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Close k(kTemplate, c.gap);
    if (c.opponentJumps) {
      k.h.match().press(2, api::Slot::jump);
      k.h.step(3);
      ASSERT_TRUE(k.p2->motion.inAir()) << c.what;
    }
    k.h.match().setInput(1, inputOn(throwInput(c.back), k.next(), k.next()));
    k.h.step();
    auto taken = k.inputs(1);
    if (c.label == nullptr) {
      EXPECT_TRUE(taken.empty()) << c.what << ": " << taken.front().dump();
      EXPECT_EQ(k.p1->actionState(), api::action_state::standing) << c.what;
      continue;
    }
    ASSERT_EQ(taken.size(), 1u) << c.what;
    EXPECT_EQ(taken[0]["throw"], c.back ? 2 : 1) << c.what;
    EXPECT_EQ(k.h.bodyLabel(1), c.label) << c.what;
    EXPECT_EQ(k.p1->actionState(), api::action_state::normalAttack) << c.what;
    k.h.step(15);
    ASSERT_FALSE(k.h.events("hit").empty()) << c.what;
    EXPECT_EQ(k.h.events("hit")[0]->fields["area"], c.grab) << c.what;
  }
  // The wrapper-root bodies carry their throws as "摔1" and "摔2" (the labels their root's Catch1 and Catch2
  // open): the throw input plays those.
  for (bool back : {false, true}) {
    Close k(kPelvast, 60);
    k.h.match().setInput(1, inputOn(throwInput(back), k.next(), k.next()));
    k.h.step();
    EXPECT_TRUE(k.h.events("missing_label").empty()) << back;
    ASSERT_EQ(k.inputs(1).size(), 1u) << back;
    EXPECT_EQ(k.inputs(1)[0]["label"], back ? "摔2" : "摔1");
    EXPECT_EQ(k.h.bodyLabel(1), back ? "摔2" : "摔1");
    EXPECT_EQ(k.p1->actionState(), api::action_state::normalAttack) << back;
    k.h.step(3);
    EXPECT_EQ(k.h.bodyFramesOf("addQi"), std::vector<int>{back ? 504 : 481});
  }
}

// Throws are the moves that no other input reaches: Kalzin's armoured charge, whose check clip then sends
// it to its bite; and a throw window (the wrapper root's Catch1 opens "摔1") lets the throw cut into a move.
TEST(Throws, KalzinsChargeBitesAndAThrowWindowCutsIntoAMove) {
  {
    Close k(kKalzin, 60);
    k.h.match().setInput(1, inputOn(throwInput(), k.next(), k.next()));
    k.h.step();
    EXPECT_EQ(k.h.bodyLabel(1), "抓1");
    for (int i = 0; i < 60 && k.h.events("hit_target").empty(); ++i) k.h.step();
    ASSERT_FALSE(k.h.events("hit_target").empty());
    EXPECT_EQ(k.h.events("hit_target")[0]->fields["label"], "Kalzin咬人");
    EXPECT_EQ(k.h.bodyLabel(1), "Kalzin咬人");
  }
  Close k(kPelvast, 60);
  k.h.play(1, "砍1");
  k.h.step();
  k.h.match().setInput(1, inputOn(throwInput(), k.next(), k.next() + 1));
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "砍1");  // a move without the window goes on
  k.p1->root->callMember("Catch1");    // the wrapper root's own route to setCatch1("摔1")
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "摔1");
  ASSERT_EQ(k.inputs(1).size(), 1u);
  EXPECT_EQ(k.inputs(1)[0]["label"], "摔1");
}

// The guard input plays the guard pose "防御" and holds the guard while it is pressed: a hit on it is
// guarded; released, the fighter stands. A guard window (setDefense) lets the guard cut into a move.
TEST(Guard, TheGuardInputHoldsTheGuardPoseWhilePressedAndAWindowLetsItCutIn) {
  Close k(kTemplate, 60);
  const std::uint64_t from = k.next();
  k.h.match().setInput(1, inputOn(guardInput(), from, from + 39));
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "防御");
  EXPECT_EQ(k.p1->actionState(), api::action_state::guarding);
  EXPECT_TRUE(k.p1->action->isDefensing());
  // The opponent's chain step lands on the guard: a tenth of its 30.
  k.h.match().touch(2, "k1atm", 124, 131);
  k.h.match().press(2, api::Slot::attack);
  for (int i = 0; i < 30 && k.h.events("hit").empty(); ++i) k.h.step();
  ASSERT_FALSE(k.h.events("hit").empty());
  EXPECT_EQ(k.h.events("hit")[0]->fields["guarded"], true);
  EXPECT_DOUBLE_EQ(k.p1->gauges.hp(), 997);
  // The pose plays on (its passage idles and, the guard still held, begins again) to the last pressed frame.
  while (k.h.match().frame() < from + 39) {
    k.h.step();
    EXPECT_EQ(k.h.bodyLabel(1), "防御") << k.h.match().frame();
  }
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "站立");
  EXPECT_EQ(k.p1->actionState(), api::action_state::standing);
  EXPECT_FALSE(k.p1->action->isDefensing());

  // In a move, the guard input does nothing until a window opens for it.
  k.h.play(1, "砍1");
  k.h.match().setInput(1, inputOn(guardInput(), k.next(), k.next() + 1));
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "砍1");
  static_cast<api::FighterMcCtrler&>(*k.p1->mc).setDefense();
  k.h.step();
  EXPECT_EQ(k.h.bodyLabel(1), "防御");
  EXPECT_TRUE(k.p1->action->isDefensing());
}

// The fight's start (Match::openFight): each fighter whose body carries an opening plays it, heavenQUENTH's
// drop that ends in its main form, the wrapper-root fighters' entrance with its own path against a QUENTH
// body; no side takes input until every opening has ended. A match set up without it starts standing.
TEST(FightStart, EveryFighterPlaysItsOpeningBeforeAnySideTakesInput) {
  struct Case {
    const char* what;
    const char* p1;
    const char* p2;
    bool open;
    const char* label;    // side 1's opening; none: it has none, or the match does not open
    const char* through;  // a call that side 1's body makes on its way
    const char* end;      // the call of side 1's body that ends the opening, on the first frame with input
  };
  const Case cases[] = {
      {"heavenQUENTH's drop", "assets/fighter/heavenquenth.so", kTemplate, true, "开场", "moveOnce", "doZarvu"},
      {"pelvast's entrance", kPelvast, kTemplate, true, "出场", nullptr, "idle"},
      {"pelvast's entrance against a QUENTH body", kPelvast, "assets/fighter/calvoren_quenth.so", true, "出场",
       "gotoAndPlay", nullptr},
      {"a body without an opening", kTemplate, kTemplate, true, nullptr, nullptr, nullptr},
      {"no fight's start", "assets/fighter/heavenquenth.so", kTemplate, false, nullptr, nullptr, nullptr},
  };
  engine::Input attack;
  attack.press = api::Slot::attack;
  for (const Case& c : cases) {
    Harness h(1);
    h.load(1, c.p1);
    h.load(2, c.p2);
    // Both sides press attack on every frame: the first input taken shows when input begins.
    h.match().setInput(1, inputOn(attack, 1, UINT64_MAX));
    h.match().setInput(2, inputOn(attack, 1, UINT64_MAX));
    if (c.open) h.match().openFight();
    std::uint64_t lastOpening = 0;  // the last frame that ended with an opening under way
    for (int i = 0; i < 600; ++i) {
      h.step();
      if (h.side(1).inOpening() || h.side(2).inOpening()) lastOpening = h.match().frame();
    }
    auto openings = h.events("opening");
    if (c.label == nullptr) {
      EXPECT_TRUE(openings.empty() || openings[0]->side != 1) << c.what;
    } else {
      ASSERT_FALSE(openings.empty()) << c.what;
      EXPECT_EQ(openings[0]->side, 1) << c.what;
      EXPECT_EQ(openings[0]->frame, 1u) << c.what;
      EXPECT_EQ(openings[0]->fields["label"], c.label) << c.what;
    }
    if (c.through != nullptr) {
      EXPECT_FALSE(h.bodyFramesOf(c.through).empty()) << c.what;
    }
    auto inputs = h.events("input");
    ASSERT_FALSE(inputs.empty()) << c.what;
    EXPECT_EQ(inputs[0]->frame, lastOpening + 1) << c.what;
    if (c.label == nullptr && c.p2 == kTemplate) {
      EXPECT_EQ(inputs[0]->frame, 1u) << c.what;
    }
    if (c.end != nullptr) {
      auto ends = h.calls(c.end, 1);
      ASSERT_FALSE(ends.empty()) << c.what;
      EXPECT_EQ(ends[0]->frame, inputs[0]->frame) << c.what;
    }
  }
  // heavenQUENTH's opening ends with its switch to the main form, on the opening's frame 1276.
  Harness h(1);
  Side& q = h.load(1, "assets/fighter/heavenquenth.so");
  h.load(2, kTemplate);
  h.match().openFight();
  h.step(600);
  EXPECT_EQ(h.bodyFramesOf("doZarvu"), std::vector<int>{1276});
  EXPECT_EQ(q.bodyClip()->className(), "到达天国的QUENTH_34");
}

// The random player uses the guard and the throw as a player would: it holds a guard for a while against an
// attack, and the hits on it are guarded; it throws an opponent within reach, both throws; and its matches
// still end in a knock-out.
TEST(RandomPlayer, GuardsForAWhileAgainstAttacksAndThrowsWithinReach) {
  int guards = 0, guarded = 0, throws[3] = {0, 0, 0}, knockOuts = 0, shortGuards = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    Harness h(seed);
    h.load(1, kTemplate);
    h.load(2, kTemplate);
    h.match().setInput(1, engine::randomInput());
    h.match().setInput(2, engine::randomInput());
    for (int i = 0; i < 4000 && !h.match().over(); ++i) h.step();
    knockOuts += h.match().over();
    std::map<int, std::uint64_t> guardSince;
    for (const auto* e : h.events("input")) {
      if (e->fields.contains("throw")) ++throws[e->fields["throw"].get<int>()];
      if (!e->fields.contains("guard")) continue;
      if (e->fields["guard"] == true) {
        ++guards;
        guardSince.emplace(*e->side, e->frame);
      } else if (auto it = guardSince.find(*e->side); it != guardSince.end()) {
        shortGuards += e->frame - it->second < 8;  // let go before the eight frames it holds at least
        guardSince.erase(it);
      }
    }
    for (const auto* e : h.events("hit")) guarded += e->fields["guarded"] == true;
  }
  EXPECT_GT(guards, 0);
  EXPECT_GT(guarded, 0);
  EXPECT_EQ(shortGuards, 0);
  EXPECT_GT(throws[1], 0);
  EXPECT_GT(throws[2], 0);
  EXPECT_EQ(knockOuts, 4);
}

// ---- hits dealt and taken -----------------------------------------------------------------------------

namespace {

// The hits that side `by` has landed so far.
int hitsBy(Harness& h, int by) {
  int n = 0;
  for (const auto* e : h.events("hit")) n += e->side == by;
  return n;
}

}  // namespace

// The probe strikes on frame 13 and is then hit back. A script that sends its body onto that frame again
// makes the frame's hit area anew: when a hold does it (a script of the other side, on every frame), the new
// area is the one that has hit in that action and hits no more. Its own goto back (a second swing), a hold in
// a new action, or clearHurtHits let it hit again.
TEST(HitMemory, AnAreaThatAHoldMakesAgainInTheSameActionHitsNoMoreButAnAreaMadeAgainOtherwiseHits) {
  enum class Between { nothing, newAction, clearHurtHits };
  struct Case {
    const char* what;
    bool byHold;  // sent back by a handler of side 1's body, else by one of its own
    Between between;
    int hits;  // side 2's hits in all
  };
  const Case cases[] = {{"a hold", true, Between::nothing, 1},
                        {"its own goto", false, Between::nothing, 2},
                        {"a hold in a new action", true, Between::newAction, 2},
                        {"a hold after clearHurtHits", true, Between::clearHurtHits, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    Side& holder = h.load(1, kProbe);
    Side& held = h.load(2, kProbe);
    h.step();
    h.match().touch(2, "k1atm", 13, 15);
    h.play(2, "砍1");
    ASSERT_TRUE(h.stepToBodyFrame(2, 16));
    ASSERT_EQ(hitsBy(h, 2), 1) << "the strike on frame 13";
    held.fighter->beHit(holder.profile.moves().at("k1"), {});
    ASSERT_EQ(h.bodyLabel(2), "被打");
    if (c.between == Between::newAction) h.play(2, "走");
    if (c.between == Between::clearHurtHits) holder.fighter->clearHurtHits();
    display::Clip* by = c.byHold ? holder.bodyClip() : held.bodyClip();
    by->addFrameHandler("back", [&] { held.mc->gotoAndStop(13); });
    h.step(4);
    by->removeFrameHandler("back");
    EXPECT_EQ(h.bodyFrame(2), 13);
    EXPECT_EQ(hitsBy(h, 2), c.hits);
  }
}

// pelvast's counter super answers the strike of an opponent moved in close and holds it on the frame it struck
// from, sending it back there on every frame, also from the hurt label that the counter's beating sends it to:
// the strike lands once (a strike of the body, or a shot that the frame fires, fired anew by each return), the
// beating (its own hit areas made again by its own loop) lands again and again, and the super plays to its end.
TEST(HitMemory, PelvastsCounterSuperIsNotCutByTheStrikeOfTheOpponentItHolds) {
  struct Case {
    const char* opponent;
    api::Slot slot;
    const char* move;  // the strike the counter answers
  };
  const Case cases[] = {{kTemplate, api::Slot::attack, "k1"},
                        {"assets/fighter/lorvand_ferrund.so", api::Slot::zhao2, "zh1"},
                        {"assets/fighter/humbrek.so", api::Slot::zhao3, "su"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opponent);
    Harness h;
    Side& p = h.load(1, "assets/fighter/pelvast.so");
    Side& o = h.load(2, c.opponent);
    h.step();
    h.play(1, "超必杀");
    o.fighter->setX(-90);
    h.step();
    h.match().press(2, c.slot);
    bool ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
      h.step();
      ended = h.bodyFrame(1) == 1 && h.match().frame() > 300;
    }
    ASSERT_GE(h.events("hit").size(), 2u);
    EXPECT_EQ(h.events("hit")[0]->side, 2) << "the strike the counter answers";
    EXPECT_EQ(h.events("hit")[0]->fields["move"], c.move);
    EXPECT_EQ(hitsBy(h, 2), 1) << "the held opponent's strike landed again";
    EXPECT_GT(hitsBy(h, 1), 10);
    const std::vector<int> idles = h.bodyFramesOf("idle", 1);
    EXPECT_FALSE(idles.empty()) << "the super never ended";
    if (!idles.empty()) {
      EXPECT_EQ(idles.back(), 1397) << "the super's end";
    }
    EXPECT_TRUE(p.alive());
  }
}

// The shot that humbrek's strike fires is fired anew from the same child by each return of pelvast's counter
// super: made again by a hold, it lands no more, also after its owner has moved on to an action of its own
// while it flies (the hit areas gone from the held action stay remembered while a clip made again there lives),
// and when another of its areas hits meanwhile: the hold fires the shot anew in the owner's new action too, and
// that one, of another action, lands; pelvast then stands in the way of the held action's shot.
TEST(HitMemory, AShotThatAHoldFiredAnewLandsNoMoreAfterItsOwnerStartsAnAction) {
  for (bool otherHitsFirst : {false, true}) {
    SCOPED_TRACE(otherHitsFirst ? "another area hits first" : "no other hit");
    Harness h;
    Side& p = h.load(1, "assets/fighter/pelvast.so");
    Side& o = h.load(2, "assets/fighter/humbrek.so");
    h.step();
    h.play(1, "超必杀");
    o.fighter->setX(-90);
    h.step();
    h.match().press(2, api::Slot::zhao3);
    std::vector<std::shared_ptr<engine::AttackerImpl>> anew;
    for (int i = 0; i < 600 && anew.empty(); ++i) {
      h.step();
      for (const auto& a : o.attackers)
        if (a->alive && a->madeAgain && a->from.action == o.ownActions()) anew.push_back(a);
    }
    ASSERT_FALSE(anew.empty()) << "no shot fired anew by the hold";
    ASSERT_EQ(hitsBy(h, 2), 1) << "the strike the counter answers";
    h.play(2, "走");
    if (otherHitsFirst) {
      h.step();
      ASSERT_EQ(hitsBy(h, 2), 2) << "no shot fired anew in the new action hit";
      ASSERT_TRUE(anew.front()->alive);
      p.fighter->setX(anew.front()->clip->x + 30 * anew.front()->flight.direct);  // ahead of it
    }
    h.step(4);
    for (const auto& a : anew) EXPECT_FALSE(a->landed.has("su")) << "a shot fired anew in the held action landed";
  }
}

// The places that a gone hit area hit from in an earlier action stay while a clip that a hold made again
// there flies, also when another area hits meanwhile; once none flies they go with the next hit.
TEST(HitMemory, AnEarlierActionsPlacesStayWhileAClipMadeAgainThereFliesThroughOtherHits) {
  engine::Hits hits;
  auto body = std::make_shared<display::Clip>();
  const engine::Hits::Place from{true, body, 3, 1, "suatm", 2};
  bool flies = true;
  auto kept = [&](std::uint64_t action) { return flies && action == 2; };
  hits.remember(std::make_shared<display::Clip>(), 10, engine::Hits::Place(from), 2, kept);  // gone at once
  auto other = std::make_shared<display::Clip>();
  hits.remember(other, 20, engine::Hits::Place{}, 3, kept);
  EXPECT_TRUE(hits.hitFrom(from, "suatm")) << "dropped by another area's hit while a clip made again flies";
  flies = false;
  auto third = std::make_shared<display::Clip>();
  hits.remember(third, 30, engine::Hits::Place{}, 3, kept);
  EXPECT_FALSE(hits.hitFrom(from, "suatm")) << "kept after nothing flies from there";
}

// A hit of the body counts as just landed in its action only; a hit of an attacker clip for its own time,
// whatever its owner starts meanwhile.
TEST_F(Probe, AClipsHitCountsAsJustLandedForItsTimeWhateverTheOwnerStartsAndABodysHitOnlyInItsAction) {
  struct Case {
    const char* move;
    const char* from;  // the move that deals it
    const char* area;
    int areaFrom, areaTo;  // the frames of the carrier on which it touches (the shot's once it runs by itself)
  };
  const Case cases[] = {{"k1", "砍1", "k1atm", 13, 15}, {"zh1", "招1", "zh1atm", 4, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    Harness hh;
    Side& a = hh.load(1, kProbe);
    hh.load(2, kProbe);
    hh.step();
    hh.match().touch(1, c.area, c.areaFrom, c.areaTo);
    hh.play(1, c.from);
    for (int i = 0; i < 30 && hh.events("hit").empty(); ++i) hh.step();
    ASSERT_EQ(hh.events("hit").size(), 1u);
    ASSERT_EQ(hh.events("hit")[0]->fields["move"], c.move);
    const std::uint64_t hitAt = hh.events("hit")[0]->frame;
    auto& fc = static_cast<api::FighterCtrler&>(*a.fc);
    hh.play(1, "走");  // a new action
    const bool byClip = std::string(c.move) == "zh1";
    EXPECT_EQ(fc.justHit(c.move), byClip);
    // Its time: the move's hurt time, 350 ms, 11 frames.
    while (hh.match().frame() < hitAt + 11) hh.step();
    EXPECT_EQ(fc.justHit(c.move), byClip);
    hh.step();
    EXPECT_FALSE(fc.justHit(c.move));
  }
}

// Tarbiden's electric projectile asks its owner's justHit on each pass of its travel loop: a hit of its probe
// plays the burst, also when the owner's move has ended between the hit and the pass.
TEST(ClipHits, TarbidensElectricProjectileBurstsOnItsProbesHitAfterItsOwnerStandsAgain) {
  Harness h;
  h.load(1, "assets/fighter/tarbiden.so");
  h.load(2, kTemplate);
  h.step();
  h.play(1, "招22");
  h.step(80);
  const auto hits = h.events("hit");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0]->fields["move"], "qaq");
  const std::uint64_t probed = hits[0]->frame;
  std::uint64_t stood = 0, burst = 0;
  for (const auto* e : h.calls("idle", 1))
    if (e->clip == "mc" && e->frame >= probed && stood == 0) stood = e->frame;
  for (const auto* e : h.calls("addQi", 1))
    if (e->clip == "dg" && e->recvSide == 2) burst = e->frame;
  ASSERT_NE(stood, 0u) << "the owner stands again after the probe's hit";
  EXPECT_GT(burst, stood) << "no burst";
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[1]->fields["move"], "dz");
}

// A hurt label that the body lacks: the hit still ends the move the fighter was in, the body plays the first
// stand-in it has (击飞 and 被打 for each other, 击飞_落 by 击飞_倒 or else 被打), and the trace names the label
// missing and the one played. The knock-out's knocked-flying pose is stood in for alike.
TEST(MissingHurtLabels, AHitEndsTheMoveAndTheBodyPlaysTheFirstStandInItHas) {
  struct Case {
    const char* movie;
    bool knockOut;
    const char* flying;  // the label shown once hit
    const char* lying;   // once landed
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"assets/fighter/lorvand_ferrund.so", false, "被打", "被打", {"击飞 for 被打", "击飞_落 for 被打"}},
      {"assets/fighter/truvell.so", false, "击飞", "被打", {"击飞_落 for 被打"}},
      {kTemplate, false, "击飞", "击飞_落", {}},
      {"assets/fighter/lorvand_ferrund.so", true, "被打", "被打", {"击飞 for 被打"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.movie) + (c.knockOut ? ", knocked out" : ""));
    Harness h;
    Side& a = h.load(1, kTemplate);
    Side& d = h.load(2, c.movie);
    h.step();
    h.play(2, "砍1");
    h.step(2);
    ASSERT_EQ(h.bodyLabel(2), "砍1");
    if (c.knockOut) d.fighter->setHp(10);
    d.fighter->beHit(a.profile.moves().at("kj1"), {});
    EXPECT_EQ(h.bodyLabel(2), c.flying);
    if (!c.knockOut) {
      EXPECT_TRUE(d.hits.flying());
      for (int i = 0; i < 60 && d.hits.flying(); ++i) h.step();
      ASSERT_FALSE(d.hits.flying()) << "never landed";
      EXPECT_EQ(h.bodyLabel(2), c.lying);
    }
    std::vector<std::string> missing;
    for (const auto* e : h.events("missing_label"))
      if (e->side == 2)
        missing.push_back(e->fields["label"].get<std::string>() + " for " + e->fields["instead"].get<std::string>());
    EXPECT_EQ(missing, c.missing);
    if (c.knockOut) continue;
    for (int i = 0; i < 120 && d.actionState() != api::action_state::standing; ++i) h.step();
    EXPECT_EQ(d.actionState(), api::action_state::standing) << "never stood again";
  }
}

// A knocked-out fighter's body plays its knock-out passage and no further: where the passage idles (Lorvand's
// 被打 runs into its jump and its air moves after the idle at its end), the body holds the frame it shows, and
// nothing of the knocked-out fighter gains qi or energy any more.
TEST(KnockOut, TheBodyHoldsTheFrameItsPassageIdlesOnAndGainsNothing) {
  Harness h;
  Side& a = h.load(1, kTemplate);
  Side& d = h.load(2, "assets/fighter/lorvand_ferrund.so");
  h.step();
  d.fighter->setHp(10);
  d.fighter->setQi(50);
  d.fighter->setEnergy(50);
  d.fighter->beHit(a.profile.moves().at("kj1"), {});
  ASSERT_FALSE(d.alive());
  std::set<std::string> shown;
  for (int i = 0; i < 200; ++i) {
    h.step();
    shown.insert(h.bodyLabel(2));
  }
  for (const std::string& l : shown) EXPECT_TRUE(api::label::isHurtLabel(l)) << "played on into " << l;
  const auto held = h.events("knocked_out_held");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]->fields["label"], "被打");
  EXPECT_FALSE(d.bodyClip()->isPlaying());
  EXPECT_TRUE(h.calls("addQi", 2).empty()) << "the held body's scripts run no more";
  // No gain after the knock-out, by a write or a gain; a cost still takes.
  d.fighter->setQi(90);
  d.mc->addQi(20);
  d.fighter->setEnergy(100);
  EXPECT_DOUBLE_EQ(d.gauges.qi(), 50);
  EXPECT_DOUBLE_EQ(d.gauges.energy(), 50);
  d.mc->addQi(-20);
  d.fighter->setEnergy(10);
  EXPECT_DOUBLE_EQ(d.gauges.qi(), 30);
  EXPECT_DOUBLE_EQ(d.gauges.energy(), 10);
}

// Knocked out in the air with its gravity off (oddren_guvrand's jump switches it off on its body frame 87),
// the fighter falls and lands as one knocked flying does, and lies in its landing pose.
TEST(KnockOut, InTheAirWithGravityOffTheFighterFallsAndLands) {
  Harness h;
  Side& s = h.load(1, "assets/fighter/oddren_guvrand.so");
  h.load(2, kTemplate);
  h.step();
  h.match().press(1, api::Slot::jump);
  ASSERT_TRUE(h.stepToBodyFrame(1, 88, 60));
  ASSERT_FALSE(s.motion.applyG());
  ASSERT_TRUE(s.motion.inAir());
  s.fighter->setHp(0);
  ASSERT_FALSE(s.alive());
  for (int i = 0; i < 120 && s.motion.inAir(); ++i) h.step();
  EXPECT_FALSE(s.motion.inAir()) << "floats at y " << s.motion.y();
  h.step();
  EXPECT_EQ(h.bodyLabel(1), api::label::hurtFlyFall);
}

namespace {

// What a knocked-out fighter's body showed in a seeded match, as `launch match` plays it: the frame of the
// knock-out, each frame's label, body frame and whether the body played, from the knock-out to the end of the
// knock-out frames.
struct KnockedOutBody {
  std::uint64_t koFrame = 0;
  struct Shown {
    std::uint64_t frame;
    std::string label;
    int bodyFrame;
    bool playing;
    double x, y;
    bool inAir, flying;
    double winnerX;
  };
  std::vector<Shown> shown;
  std::vector<const engine::TraceEntry*> holds, touchFloors;
};

KnockedOutBody playSeededMatch(Harness& h, const char* p1, const char* p2, int out) {
  h.load(1, p1);
  h.load(2, p2);
  h.match().setInput(1, engine::randomInput());
  h.match().setInput(2, engine::randomInput());
  h.match().openFight();
  KnockedOutBody r;
  const Side& s = h.side(out);
  for (int i = 0; i < 6000 && (r.koFrame == 0 || h.match().frame() < r.koFrame + 90); ++i) {
    h.step();
    if (s.alive()) continue;
    if (r.koFrame == 0) r.koFrame = h.match().frame();
    const display::Clip* b = s.bodyClip();
    r.shown.push_back({h.match().frame(), b->currentLabel(), b->currentFrame(), b->isPlaying(), s.motion.x(),
                       s.motion.y(), s.motion.inAir(), s.hits.flying(), h.side(3 - out).motion.x()});
  }
  for (const auto* e : h.events("knocked_out_held"))
    if (e->side == out) r.holds.push_back(e);
  for (const auto* e : h.events("touch_floor"))
    if (e->side == out && e->frame >= r.koFrame) r.touchFloors.push_back(e);
  return r;
}

}  // namespace

// Once knocked out, the fighter's body plays its knock-out passage (flying, landing on the floor once, lying)
// and holds, traced once: it does not stand, walk or get up, and nothing moves the held body on. Seeded
// matches in which it did: a winner's time stop that played the held body on and then sent it to standing on
// every frame; passages that showed their landing in the air and landed again on the floor, and played on into
// getting up; a flying pose that idled in the air before the landing, and a time stop's release that idled
// the body and then played it on, each holding twice; a landing label of a cut air move played at the landing.
TEST(KnockOut, InSeededMatchesTheBodyPlaysItsPassageOnceAndHolds) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t seed;
    int out;       // the side knocked out
    int landings;  // times its body enters "击飞_落" after the knock-out
  };
  const Case cases[] = {
      {kTemplate, "assets/fighter/heavenquenth.so", 4, 1, 1},
      {"assets/fighter/selbrin.so", "assets/fighter/lorvand yavrosk.so", 11, 1, 1},
      {"assets/fighter/selbrin.so", "assets/fighter/lorvand yavrosk.so", 55, 1, 1},
      {"assets/fighter/oddren_guvrand.so", "assets/fighter/fiddrun.so", 3, 1, 1},
      {"assets/fighter/calvoren_quenth.so", "assets/fighter/kalzin_obbrin.so", 5, 2, 1},
      {"assets/fighter/Morvallo_Keddis.so", "assets/fighter/gravink.so", 24, 1, 1},
      {"assets/fighter/lorvand_ferrund.so", "assets/fighter/lorvand_ferrund.so", 20, 2, 0},
      {"assets/fighter/Morvallo_Keddis.so", "assets/fighter/lorvand yavrosk.so", 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + " vs " + c.p2 + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    const KnockedOutBody r = playSeededMatch(h, c.p1, c.p2, c.out);
    if (r.koFrame == 0) {
      ADD_FAILURE() << "side " << c.out << " was not knocked out";
      continue;
    }
    int landings = 0;
    std::string before, stands;
    for (const auto& f : r.shown) {
      if (stands.empty() && (f.label == api::label::standing || f.label == api::label::walk ||
                             f.label == api::label::hurtFlyRise || f.label == api::label::getUp))
        stands = "frame " + std::to_string(f.frame) + ": " + f.label;
      landings += f.label == api::label::hurtFlyFall && before != f.label;
      before = f.label;
    }
    EXPECT_EQ(stands, "") << "stands, walks or gets up";
    EXPECT_EQ(landings, c.landings);
    EXPECT_TRUE(r.touchFloors.empty()) << "landed on " << r.touchFloors[0]->fields["label"];
    EXPECT_EQ(r.holds.size(), 1u);
    if (r.holds.empty()) continue;
    // From the hold on, the body stays on its frame, stopped.
    const std::uint64_t heldAt = r.holds[0]->frame;
    const int heldFrame = r.holds[0]->fields["body_frame"].get<int>();
    std::string moved;
    for (const auto& f : r.shown)
      if (moved.empty() && f.frame >= heldAt && (f.bodyFrame != heldFrame || f.playing))
        moved = "frame " + std::to_string(f.frame) + ": body frame " + std::to_string(f.bodyFrame) + " of " + f.label;
    EXPECT_EQ(moved, "") << "held on body frame " << heldFrame << " from frame " << heldAt;
  }
}

// A knocked-out body in the air falls to the floor once nothing of the other side keeps it aloft, whether its
// passage still plays or it holds. Knocked out in heavenQUENTH's time stop, which switches its gravity off
// and replays its frame on every frame, the body was left in mid-air by the stop's release: tirn
// (`launch match tirn heavenQUENTH --seed 460`) played the rest of its passage at y -13 and only fell once it
// held; vantrel (`launch match vantrel heavenQUENTH --seed 1`), sent back to "击飞" by the release, played
// its flight at y -62 until the match ended. From the release on the body falls, lands once and holds once.
TEST(KnockOut, ABodyInTheAirFallsOnceNothingOfTheOtherSideKeepsItAloft) {
  struct Case {
    const char* p1;
    std::uint64_t seed;
    const char* lands;  // the label its landing plays (truvell stands in "被打" for "击飞_落")
  };
  const Case cases[] = {{kTemplate, 460, api::label::hurtFlyFall}, {"assets/fighter/truvell.so", 1, api::label::hurt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    const KnockedOutBody r = playSeededMatch(h, c.p1, "assets/fighter/heavenquenth.so", 1);
    ASSERT_NE(r.koFrame, 0u) << "side 1 was not knocked out";
    // The last frame on which the time stop kept the body aloft.
    std::uint64_t keptUntil = 0;
    for (const auto* e : h.calls("isApplyG", 2))
      if (e->recvSide == 1 && !e->args.empty() && e->args[0] == false) keptUntil = std::max(keptUntil, e->frame);
    ASSERT_GT(keptUntil, r.koFrame) << "the time stop kept the knocked-out body aloft";
    std::string floats;
    double lastY = 0;
    for (const auto& f : r.shown) {
      if (f.frame > keptUntil + 1 && f.inAir && f.y <= lastY && floats.empty())
        floats = "frame " + std::to_string(f.frame) + ": y " + std::to_string(f.y) + " on " + f.label;
      lastY = f.y;
    }
    EXPECT_EQ(floats, "") << "does not fall after the time stop's last frame " << keptUntil;
    const Side& s = h.side(1);
    EXPECT_FALSE(s.motion.inAir()) << "floats at y " << s.motion.y();
    EXPECT_FALSE(s.hits.flying());
    int landings = 0;
    std::string before;
    for (const auto& f : r.shown) {
      landings += f.label == api::label::hurtFlyFall && before != f.label;
      before = f.label;
    }
    EXPECT_LE(landings, 1);
    // truvell's landing "被打" plays on to the end of the match; tirn holds lying.
    ASSERT_LE(r.holds.size(), 1u);
    if (!r.holds.empty()) {
      EXPECT_EQ(h.bodyFrame(1), r.holds[0]->fields["body_frame"].get<int>());
    }
    if (std::string(c.lands) == api::label::hurt) {
      EXPECT_EQ(h.bodyLabel(1), c.lands) << "its landing";
    }
  }
}

// A knocked-out body lies where it lands: the fighter in the fight does not push it along the floor. The
// winner walking into it (new_QUENTH_3's walk in `launch match shurskel new_QUENTH_3 --seed 3`, from frame
// 714) pushed it 5 px a frame to the end of the match; now the winner stops against it, the two 50 apart.
TEST(KnockOut, TheBodyLiesWhereItLandsAndTheWinnerStopsAgainstIt) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t seed;
    int out;
  };
  const Case cases[] = {
      {"assets/fighter/urskel.so", "assets/fighter/calvoren_quenth.so", 3, 1},
      {"assets/fighter/drembel.so", "assets/fighter/pelvast_6p.so", 2, 1},
      {"assets/fighter/lorvand_ferrund.so", "assets/fighter/drembel.so", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + " vs " + c.p2 + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    const KnockedOutBody r = playSeededMatch(h, c.p1, c.p2, c.out);
    ASSERT_NE(r.koFrame, 0u) << "side " << c.out << " was not knocked out";
    ASSERT_EQ(r.holds.size(), 1u);
    const Side& s = h.side(c.out);
    const Side& winner = h.side(3 - c.out);
    std::string moved;
    for (const auto& f : r.shown)
      if (f.frame >= r.holds[0]->frame && f.x != r.shown.back().x && moved.empty())
        moved = "frame " + std::to_string(f.frame) + ": x " + std::to_string(f.x);
    EXPECT_EQ(moved, "") << "the held body lies at x " << r.shown.back().x;
    EXPECT_GE(std::fabs(winner.motion.x() - s.motion.x()), 2 * h.match().rules().fighterHalfWidth - 1e-9);
  }
}

// A knocked-out body that the winner's script puts on the floor while it flies (moveTarget onto a mark on
// the floor: ulbre's 招21 in `launch match ulbre vantrel --seed 5` on frame 1192; "lorvand yavrosk" against
// vantrel, seeds 3 and 6) lands there: it stayed knocked flying on the floor, showing its flight, and never
// landed. Now it lands once (truvell's landing is its stand-in "被打") and holds.
TEST(KnockOut, ABodyAScriptPutsOnTheFloorWhileItFliesLands) {
  struct Case {
    const char* p1;
    std::uint64_t seed;
  };
  const Case cases[] = {{"assets/fighter/ulbre.so", 5},
                        {"assets/fighter/lorvand yavrosk.so", 3},
                        {"assets/fighter/lorvand yavrosk.so", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + ", seed " + std::to_string(c.seed));
    Harness h(c.seed);
    const KnockedOutBody r = playSeededMatch(h, c.p1, "assets/fighter/truvell.so", 2);
    ASSERT_NE(r.koFrame, 0u) << "side 2 was not knocked out";
    const Side& s = h.side(2);
    EXPECT_FALSE(s.motion.inAir());
    EXPECT_FALSE(s.hits.flying()) << "knocked flying on the floor, never landed";
    std::string unlanded;
    int onFloorFlying = 0;
    for (const auto& f : r.shown)
      if (!f.inAir && f.flying && ++onFloorFlying == 2)
        unlanded = "frame " + std::to_string(f.frame) + " on " + f.label;
    EXPECT_EQ(unlanded, "") << "knocked flying on the floor";
    EXPECT_EQ(h.bodyLabel(2), api::label::hurt) << "its landing";
    EXPECT_EQ(r.holds.size(), 1u);
  }
}

// The frames after the knock-out on which `side` made the call `name`.
std::set<std::uint64_t> framesAfterKnockOut(Harness& h, const KnockedOutBody& r, const char* name, int side) {
  std::set<std::uint64_t> frames;
  for (const auto* e : h.calls(name, side))
    if (e->frame > r.koFrame) frames.insert(e->frame);
  return frames;
}

// A knocked-out body that the winner's script carries parts from the winner as a fighter in the fight does,
// half the overlap each; one that nobody carries still gives way to nobody (above). ulbre's throw 招21
// (`launch match ulbre vantrel --seed 5`, from frame 1192) puts the body onto a mark on its own x with
// moveTarget on four frames: ulbre stepped back the whole overlap on each, 50 a frame, dragging the body along
// the floor twice as far. Now each gives 25 a frame, and once the carry ends the body lies where it was left.
TEST(KnockOut, ABodyTheWinnerCarriesPartsFromItHalfEach) {
  Harness h(5);
  const KnockedOutBody r = playSeededMatch(h, "assets/fighter/ulbre.so", "assets/fighter/truvell.so", 2);
  ASSERT_NE(r.koFrame, 0u) << "side 2 was not knocked out";
  const std::set<std::uint64_t> carried = framesAfterKnockOut(h, r, "moveTarget", 1);
  ASSERT_GE(carried.size(), 2u) << "ulbre's throw carries the body";
  const double half = h.match().rules().fighterHalfWidth;
  std::string steps;
  for (std::size_t i = 1; i < r.shown.size(); ++i) {
    const auto& f = r.shown[i];
    if (!carried.count(f.frame) || f.inAir) continue;
    const double step = std::fabs(f.winnerX - r.shown[i - 1].winnerX);
    if (step != half) steps += " frame " + std::to_string(f.frame) + ": " + std::to_string(step);
    EXPECT_EQ(std::fabs(f.x - f.winnerX), 2 * half) << "frame " << f.frame;
  }
  EXPECT_EQ(steps, "") << "ulbre's steps back while it carries the body";
  // After the last carried frame the body lies still.
  std::string moved;
  for (const auto& f : r.shown)
    if (f.frame > *carried.rbegin() && f.x != r.shown.back().x && moved.empty())
      moved = "frame " + std::to_string(f.frame) + ": x " + std::to_string(f.x);
  EXPECT_EQ(moved, "") << "the body lies at x " << r.shown.back().x;
}

// The winner warping itself next to a knocked-out body (`moveToTarget`: tobrask_1's 必杀 in `launch match tirn
// danv --seed 3`, on frames 1051, 1066 and 1078) does not carry it: the body stays where it lies and the winner
// alone steps back. Counted as a carry, each warp shoved the body 23 along the floor.
TEST(KnockOut, AWinnerWarpingNextToTheBodyDoesNotShoveIt) {
  Harness h(3);
  const KnockedOutBody r = playSeededMatch(h, "assets/fighter/tobrask_template.so", "assets/fighter/tobrask_1.so", 1);
  ASSERT_NE(r.koFrame, 0u) << "side 1 was not knocked out";
  const std::set<std::uint64_t> warps = framesAfterKnockOut(h, r, "moveToTarget", 2);
  ASSERT_GE(warps.size(), 2u) << "tobrask_1's 必杀 warps next to the body";
  std::string shoved;
  for (std::size_t i = 1; i < r.shown.size(); ++i)
    if (warps.count(r.shown[i].frame) && !r.shown[i].inAir && r.shown[i].x != r.shown[i - 1].x)
      shoved += " frame " + std::to_string(r.shown[i].frame) + ": " + std::to_string(r.shown[i - 1].x) + " -> " +
                std::to_string(r.shown[i].x);
  EXPECT_EQ(shoved, "") << "the body moved on a warp of the winner's";
}

// Knocked out in a move of its own that lifts it (gravink's 招3 moves it up on its body frame 270, the frame of
// the lethal hit in `launch match oddren_guvrand gravink --seed 4`), the fighter lands and lies still: the
// move's speed, which no hit reaction ended, bounced the held body off the floor again on every landing.
TEST(KnockOut, TheSpeedOfTheMoveItWasInEndsAndTheBodyLiesStill) {
  Harness h(4);
  const KnockedOutBody r = playSeededMatch(h, "assets/fighter/oddren_guvrand.so", "assets/fighter/gravink.so", 2);
  ASSERT_NE(r.koFrame, 0u) << "side 2 was not knocked out";
  ASSERT_EQ(r.holds.size(), 1u);
  const Side& s = h.side(2);
  const double x = s.motion.x();
  for (int i = 0; i < 30; ++i) {
    h.step();
    EXPECT_FALSE(s.motion.inAir()) << "lifted to y " << s.motion.y() << " on frame " << h.match().frame();
    EXPECT_EQ(s.motion.x(), x) << "carried on, frame " << h.match().frame();
    if (s.motion.inAir() || s.motion.x() != x) break;
  }
}

// A script that sends a knocked-out body to stand holds it where it is instead, traced once; from then on no
// goto moves it (through the body controller, the body driver or the fighter), and a goto that reached the
// clip itself (a script of the body's own) is undone at the end of the engine's step.
TEST(KnockOut, AGotoOntoStandingHoldsTheBodyAndNothingMovesItOnceHeld) {
  Harness h;
  Side& a = h.load(1, kTemplate);
  Side& d = h.load(2, "assets/fighter/lorvand_ferrund.so");
  h.step();
  d.fighter->setHp(10);
  d.fighter->beHit(a.profile.moves().at("kj1"), {});
  ASSERT_FALSE(d.alive());
  h.step(3);
  ASSERT_EQ(h.bodyLabel(2), api::label::hurt);
  ASSERT_TRUE(d.bodyClip()->isPlaying());
  const int frame = h.bodyFrame(2);
  d.mc->gotoAndPlay(api::FrameRef(api::label::standing));
  EXPECT_EQ(h.bodyFrame(2), frame);
  EXPECT_FALSE(d.bodyClip()->isPlaying());
  d.mc->gotoAndPlay(api::FrameRef("砍1"));
  d.mc->gotoAndStop(api::FrameRef(frame + 1));
  d.mc->loop(api::label::walk);
  d.fighterMc->goFrame("砍1", true, std::nullopt, std::nullopt);
  d.fighter->playBodyFrom(frame + 2);
  d.fighter->idle();
  h.step();
  EXPECT_EQ(h.bodyFrame(2), frame);
  d.bodyClip()->gotoAndPlay(1);
  h.step(5);
  EXPECT_EQ(h.bodyLabel(2), api::label::hurt);
  EXPECT_EQ(h.bodyFrame(2), frame);
  EXPECT_FALSE(d.bodyClip()->isPlaying());
  const auto held = h.events("knocked_out_held");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]->fields["body_frame"], frame);
}
