// The cooldown routine on its own: rows built here, run as attacker clips of the probe fighter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "routines/mechanics/cooldown.hpp"
#include "testing/harness.hpp"

using api::Slot;
using routines::Cooldown;
using routines::Reopen;
using routines::Restore;
using routines::RestoreRule;
using testkit::Harness;

namespace {

// A slot as the tables write it: its label, or "-" for null.
std::string text(const std::optional<std::string>& s) { return s ? *s : "-"; }

// The probe fighter on side 1, owner of the clips, standing on its body's "站立"; another probe opposite.
struct OwnerKit {
  Harness h;
  engine::Side* p1 = &h.load(1, testkit::kProbe);
  engine::Side* p2 = &h.load(2, testkit::kProbe);

  api::FighterMcCtrler& mc() { return *p1->mc; }
  std::string slot(Slot s) { return text(p1->action->slot(s)); }

  // Starts a clip of the row as the probe's attacker: the clip shows its frame 1 on the next step.
  void spawn(const Cooldown& row, const std::string& name = "cd") {
    auto clip = std::dynamic_pointer_cast<display::Clip>(routines::cooldownClip(row, "test::Cooldown")());
    ASSERT_TRUE(clip);
    clip->setName(name);
    p1->bodyClip()->addChild(clip);
    mc().addAttacker(name);
  }

  // The trace of the clip's calls and writes, as "frame method" with the clip's frame on that step.
  std::vector<std::string> callsOf(const std::string& clip, std::uint64_t firstFrame) {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries()) {
      if (e.clip != clip || !(e.isCall() || e.isSet())) continue;
      std::string what = e.isCall() ? e.call + e.args.dump() : e.set + "=" + e.value.dump();
      out.push_back(std::to_string(e.frame - firstFrame + 1) + " " + what);
    }
    return out;
  }
};

struct Owner : ::testing::Test, OwnerKit {};

TEST(CooldownColumns, EachColumnShapesTheSlotsFrameByFrame) {
  // Each case: the row, a move the owner plays before the step that shows clip frame `moveAt` (0: it
  // stands throughout), and the slots after each step, clip frame 1 first.
  struct Case {
    const char* name;
    Cooldown row;
    int moveAt;
    std::vector<std::pair<Slot, std::vector<std::string>>> expect;
  };
  const Case cases[] = {
      {"restore on the frame after the ban end",
       {.slots = {Slot::zhao1},
        .banStart = 1,
        .banEnd = {5},
        .restore = {{.frame = 6, .reopen = {{.slot = Slot::zhao1}}}},
        .frames = 8},
       0,
       {{Slot::zhao1, {"招1", "-", "-", "-", "-", "招1", "招1", "招1", "招1"}}}},
      {"several slots nulled, only some reopened",
       {.slots = {Slot::zhao2, Slot::skill1},
        .banStart = 2,
        .banEnd = {4},
        .restore = {{.frame = 4, .reopen = {{.slot = Slot::zhao2}}}}},
       0,
       {{Slot::zhao2, {"招2", "招2", "-", "招2", "招2"}}, {Slot::skill1, {"砍技1", "砍技1", "-", "-", "-"}}}},
      {"an unconditional setter inside the span holds until the next run",
       {.slots = {Slot::zhao3},
        .banStart = 1,
        .banEnd = {5},
        .restore = {{.frame = 3, .reopen = {{.slot = Slot::zhao3}}, .rule = RestoreRule::always}}},
       0,
       {{Slot::zhao3, {"招3", "-", "招3", "-", "-", "-"}}}},
      {"a labelled restore",
       {.slots = {Slot::zhao1},
        .banStart = 1,
        .banEnd = {3},
        .restore = {{.frame = 3, .reopen = {{.slot = Slot::zhao1, .label = "招123"}}}}},
       0,
       {{Slot::zhao1, {"招1", "-", "招123"}}}},
      {"owner in a move at the restore: the slot stays shut until the move ends",
       {.slots = {Slot::zhao1},
        .banStart = 1,
        .banEnd = {4},
        .restore = {{.frame = 4, .reopen = {{.slot = Slot::zhao1}}}}},
       3,  // 砍1 idles 10 frames later; the engine gives the slot back on the frame after
       {{Slot::zhao1, {"招1", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "招1", "招1", "招1", "招1"}}}},
      {"an unconditional restore does not look at the owner",
       {.slots = {Slot::zhao1},
        .banStart = 1,
        .banEnd = {4},
        .restore = {{.frame = 4, .reopen = {{.slot = Slot::zhao1}}, .rule = RestoreRule::always}}},
       3,
       {{Slot::zhao1, {"招1", "-", "-", "招1"}}}},
      {"no ban end: the ban lasts while the clip lives, and ends with it",
       {.slots = {Slot::bisha}, .banStart = 1, .frames = 4},
       0,
       {{Slot::bisha, {"必杀", "-", "-", "-", "-"}}}},
      {"removeSelf ends the ban; a restore after it on that frame still runs",
       {.slots = {Slot::bishaUP},
        .banStart = 1,
        .restore = {{.frame = 3, .reopen = {{.slot = Slot::bishaUP}}, .rule = RestoreRule::always}},
        .removeSelfAt = {3},
        .frames = 10},
       0,
       {{Slot::bishaUP, {"上必杀", "-", "上必杀", "上必杀", "上必杀"}}}},
      {"the owner shows a watched label: removed from the handler, nothing restored",
       {.slots = {Slot::zhao1},
        .banStart = 1,
        .banEnd = {8},
        .restore = {{.frame = 8, .reopen = {{.slot = Slot::zhao1}}}},
        .removeWhenOwnerShows = {"砍1"}},
       4,
       {{Slot::zhao1, {"招1", "-", "-", "-", "-", "-", "-", "-", "-"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnerKit o;
    o.spawn(c.row);
    size_t frames = c.expect.front().second.size();
    std::vector<std::vector<std::string>> got(c.expect.size());
    for (size_t f = 1; f <= frames; ++f) {
      if (static_cast<int>(f) == c.moveAt) o.h.play(1, "砍1");  // the probe's 砍1 opens none of these slots
      o.h.step();
      for (size_t i = 0; i < c.expect.size(); ++i) got[i].push_back(o.slot(c.expect[i].first));
    }
    for (size_t i = 0; i < c.expect.size(); ++i)
      EXPECT_EQ(got[i], c.expect[i].second) << api::slotName(c.expect[i].first);
    // Once the clip is gone nothing bans any more: a window opened now stays open.
    if (!o.h.events("attacker_dropped").empty()) {
      Slot s = c.expect.front().first;
      routines::reopen(o.mc(), {.slot = s});
      o.h.step();
      EXPECT_NE(o.slot(s), "-");
    }
  }
}

TEST_F(Owner, OneRunDoesTheWorkBeforeTheBanThenTheBanThenTheWorkAfterIt) {
  Cooldown row{.handler = "stance",
               .slots = {Slot::zhao2, Slot::bisha},
               .banStart = 1,
               .banEnd = {3},
               .restore = {{.frame = 3, .reopen = {{.slot = Slot::zhao2, .plainMethod = true}, {.slot = Slot::bisha}}}},
               .before = [](display::Clip&, api::AttackerCtrler& a) { a.owner_mc_ctrler()->setHurtAction("躲"); },
               .after = [](display::Clip&, api::AttackerCtrler& a) { a.stopMove(); }};
  spawn(row);
  h.step();
  std::uint64_t first = h.match().frame();
  h.step(3);
  const std::vector<std::string> oneRun = {"setHurtAction[\"躲\"]", "getAction[]", "zhao2=null", "bisha=null",
                                           "stopMove[]"};
  std::vector<std::string> want;
  for (int f : {2, 3}) {
    for (const auto& s : oneRun) want.push_back(std::to_string(f) + " " + s);
  }
  // Frame 3: the handler's last run, then its removal and the restore in the row's order, zhao2 through the
  // plain method.
  want.push_back("3 zhao2[]");
  want.push_back("3 setBisha[]");
  EXPECT_EQ(callsOf("cd", first), want);
  EXPECT_EQ(slot(Slot::zhao2), "招2");
}

TEST(CooldownRun, TakesTheActionRecordOncePerRunOrAnewForEachWrite) {
  for (bool perWrite : {false, true}) {
    SCOPED_TRACE(perWrite ? "one record per write" : "one record per run");
    OwnerKit o;
    o.spawn(
        {.slots = {Slot::zhao3, Slot::skill1, Slot::zhao2}, .actionPerWrite = perWrite, .banStart = 1, .banEnd = {2}});
    o.h.step();
    const std::uint64_t first = o.h.match().frame();
    o.h.step(2);
    const std::vector<std::string> want =
        perWrite ? std::vector<std::string>{"2 getAction[]", "2 zhao3=null",  "2 getAction[]",
                                            "2 skill1=null", "2 getAction[]", "2 zhao2=null"}
                 : std::vector<std::string>{"2 getAction[]", "2 zhao3=null", "2 skill1=null", "2 zhao2=null"};
    EXPECT_EQ(o.callsOf("cd", first), want);
    EXPECT_EQ(o.slot(Slot::zhao3) + o.slot(Slot::skill1) + o.slot(Slot::zhao2), "---");
  }
}

TEST_F(Owner, EveryClipRunsItsOwnHandler) {
  // Two clips of one row under one key: each bans on its own; the first one's end reopens the slot for a
  // frame, the second closes it again until its own end.
  Cooldown row{.handler = "zhao1Ban",
               .slots = {Slot::zhao1},
               .banStart = 2,
               .banEnd = {9},
               .restore = {{.frame = 9, .reopen = {{.slot = Slot::zhao1}}}}};
  spawn(row, "a");
  h.step(3);
  spawn(row, "b");
  std::vector<std::string> got;
  for (int i = 0; i < 10; ++i) {
    h.step();
    got.push_back(slot(Slot::zhao1));
  }
  // a shows frames 4 to 13, b frames 1 to 10.
  EXPECT_EQ(got, (std::vector<std::string>{"-", "-", "-", "-", "-", "招1", "-", "-", "招1", "招1"}));
}

TEST(CooldownRow, ARowThatMakesNoSenseIsAnErrorNamingTheHandlerAndTheFault) {
  struct Case {
    Cooldown row;
    const char* says;
  };
  const Case cases[] = {
      {{.handler = "", .slots = {Slot::zhao1}}, "needs a key"},
      {{.handler = "h1", .slots = {}}, "no slot"},
      {{.handler = "h2", .slots = {Slot::zhao1}, .banStart = 3, .banEnd = {3}}, "ban end 3 is not after ban start 3"},
      {{.handler = "h3", .slots = {Slot::zhao1}, .banStart = 0}, "ban start 0 lies outside"},
      {{.handler = "h4", .slots = {Slot::zhao1}, .banStart = 2, .frames = 1},
       "ban start 2 lies outside the clip's frames 1 to 1"},
      {{.handler = "h5", .slots = {Slot::zhao1}, .restore = {{.frame = 4}}}, "reopens nothing"},
      {{.handler = "h6", .slots = {Slot::bishaAIR}, .restore = {{.frame = 4, .reopen = {{.slot = Slot::bishaAIR}}}}},
       "bishaAIR has no setter"},
      {{.handler = "h7",
        .slots = {Slot::zhao1},
        .restore = {{.frame = 4, .reopen = {{.slot = Slot::zhao1, .plainMethod = true}}}}},
       "only for zhao2 and zhao3, not zhao1"},
      {{.handler = "h8",
        .slots = {Slot::zhao3},
        .restore = {{.frame = 4, .reopen = {{.slot = Slot::zhao3, .label = "x", .plainMethod = true}}}}},
       "takes no label"},
      {{.handler = "h9", .slots = {Slot::zhao1}, .removeSelfAt = {0}}, "removeSelf frame 0"},
      {{.handler = "h10", .slots = {Slot::zhao1}, .removeWhenOwnerShows = {""}}, "empty label"},
  };
  for (const Case& c : cases) {
    try {
      routines::cooldownTimeline(c.row);
      ADD_FAILURE() << c.says;
    } catch (const std::invalid_argument& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
      if (!c.row.handler.empty()) {
        EXPECT_NE(m.find("cooldown " + c.row.handler + ":"), std::string::npos) << m;
      }
    }
  }
  // The clip's length defaults to its last scripted frame; a longer one is kept.
  EXPECT_EQ(routines::cooldownTimeline({.slots = {Slot::zhao1},
                                        .banStart = 2,
                                        .banEnd = {9},
                                        .restore = {{.frame = 10, .reopen = {{.slot = Slot::zhao1}}}}})
                ->totalFrames(),
            10);
  EXPECT_EQ(routines::cooldownTimeline({.slots = {Slot::zhao1}, .banEnd = {9}, .frames = 30})->totalFrames(), 30);
}

}  // namespace
