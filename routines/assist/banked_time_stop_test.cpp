// The banked frame-hold time stop on roots built here, with the rows of the two assists that use it, loaded
// for the probe fighter against the template fighter.
#include "routines/assist/banked_time_stop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"

using assistkit::frames;
using assistkit::Kit;
using routines::BankedTimeStop;
using Strings = std::vector<std::string>;

namespace {

// The handler first runs on the frame after on-step 130 and last on the release frame, so 131 to
// 198 gives 68 freeze steps.
const BankedTimeStop kTimeStopAssist{.setupAt = 2,
                                     .onSteps = {130},
                                     .soundBackAt = 173,
                                     .releaseAt = 198,
                                     .emptyBankEndAt = 199,
                                     .hurtShow = {.frame = 200, .armAgainAt = 201, .endAt = 214}};
// Four on-steps in a row register the same handler key four times; the freeze must still run once
// a frame, from 256 to 525, which is 270 runs.
const BankedTimeStop kVoiceAssistStop{.setupAt = 251,
                                      .onSteps = {255, 256, 257, 258},
                                      .soundBackAt = 453,
                                      .releaseAt = 525,
                                      .emptyBankEndAt = 526,
                                      .hurtShow = {.frame = 527, .armAgainAt = 528, .endAt = 545}};

std::shared_ptr<display::Timeline> stopTimeline(const BankedTimeStop& row, display::Script extraOn = {},
                                                int extraAt = 0) {
  // Runs five frames past the end of the hurt show, 219 frames for the first row, which leaves
  // room to see anything that acts too late. The row must have its endAt set, since it is
  // dereferenced here.
  auto t = routines::assistTimeline(*row.hurtShow.endAt + 5);
  routines::addBankedTimeStop(*t, row);
  // Added after the row, so on a frame they share it runs after the row's own script. Without an
  // extra script, extraAt is ignored.
  if (extraOn) t->at(extraAt, std::move(extraOn));
  return t;
}

// What frame f did to the target after the release's first step (gravity back).
Strings releaseOn(Kit& k, int f) {
  // The last freeze step runs on the release frame too, ahead of the release, so its entries are
  // cut off together with the gravity entry. A frame on which nothing was released gives an empty
  // list.
  Strings all = k.did(f);
  auto it = std::find(all.begin(), all.end(), "isApplyG true");
  return it == all.end() ? Strings{} : Strings(it + 1, all.end());
}

double field(Kit& k, const char* name) { return k.root->get(name).number(); }

TEST(BankedTimeStop, EachRowHoldsForItsRunsSilencesUntilSoundBackEndsThePresentationOnceAndEndsAnEmptyBank) {
  struct Case {
    const char* name;
    BankedTimeStop row;
    int runs;
  };
  for (const Case& c : {Case{"time-stop assist", kTimeStopAssist, 68}, Case{"voice assist", kVoiceAssistStop, 270}}) {
    SCOPED_TRACE(c.name);
    const BankedTimeStop& row = c.row;
    Kit k(stopTimeline(row));
    media::SoundService& sound = k.h.match().sound();
    sound.setVolume(0.5);
    k.call();
    // The volume is read on the frame before each change and on the frame of the change, so a
    // silence that starts or ends one frame off fails.
    k.runTo(row.onSteps.front() - 1);
    EXPECT_EQ(sound.volume(), 0.5);
    k.runTo(row.onSteps.front());
    EXPECT_EQ(sound.volume(), 0) << "silent from the first on-step";
    k.runTo(row.soundBackAt - 1);
    EXPECT_EQ(sound.volume(), 0);
    k.runTo(row.soundBackAt);
    EXPECT_EQ(sound.volume(), 0.5) << "as loud as before the stop, not forced to 1";
    k.runTo(*row.hurtShow.endAt + 5);

    const int first = row.onSteps.front();
    // Each freeze step ends the target's act, so the endAct entries show on which frames the
    // handler ran.
    EXPECT_EQ(k.framesOf("endAct", 2), frames(first + 1, row.releaseAt)) << "one freeze step a frame";
    EXPECT_EQ(static_cast<int>(k.framesOf("endAct", 2).size()), c.runs);
    EXPECT_EQ(k.framesOf("slowDown 2"), row.onSteps);
    EXPECT_EQ(k.framesOf("endSlowDown"), std::vector<int>{row.releaseAt}) << "the slow motion ends at the release";
    // The target stood when the stop began (state 0); the first step writes 13, so the second ends it.
    EXPECT_EQ(k.framesOf("endBisha", 2), std::vector<int>{first + 2});
    // The hit points are written even when the bank is empty, hence the entry with the unchanged
    // 1000.
    EXPECT_EQ(releaseOn(k, row.releaseAt), (Strings{"idle", "hp=1000"})) << "from standing, to standing";
    EXPECT_EQ(k.framesOf("finish"), std::vector<int>{row.emptyBankEndAt});
    EXPECT_TRUE(k.framesOf("gotoAndStop \"被打\"").empty()) << "no hurt shown for an empty bank";
    EXPECT_EQ(k.ended(), "finish");
    EXPECT_FALSE(k.root->hasFrameHandler(row.handler));
  }
}

TEST(BankedTimeStop, LossesFromTheSetUpOnAreHandedBackAndTakenAtOnceAtTheReleaseNeverBelowZero) {
  struct Loss {
    int frame;  // the loss comes after this root frame
    double hpAfter;
  };
  struct Case {
    const char* name;
    std::vector<Loss> losses;
    double bank;
    const char* write;
  };
  const Case cases[] = {
      {"120 in all, 30 of them before time stops", {{50, 970}, {140, 960}, {160, 950}}, 120, "hp=880"},
      {"a bank beyond the hit points left", {{140, 400}, {160, 400}}, 1200, "hp=0"},
  };
  // The target is back at 1000 before each new loss, so the losses add up from there: 30, 40 and
  // 50 make 120 and leave 880. In the second case 600 twice makes 1200, more than the 1000 there
  // are, and the write stops at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kit k(stopTimeline(kTimeStopAssist));
    k.call();
    for (const Loss& l : c.losses) {
      k.runTo(l.frame);
      k.target().setHp(l.hpAfter);
      // A loss before time stops waits for the first freeze step, on frame 131; a later one is
      // undone on the next frame.
      k.runTo(l.frame < 131 ? 131 : l.frame + 1);
      EXPECT_EQ(k.target().hp(), 1000) << "handed back by the next freeze step";
    }
    // The last frame before the release, by which all the losses have been banked.
    k.runTo(197);
    EXPECT_EQ(field(k, "fthp"), c.bank);
    k.runTo(198);
    EXPECT_EQ(releaseOn(k, 198).back(), c.write);
    k.runTo(214);
    // With something banked, the script on 199 must let the call run on into the hurt show.
    EXPECT_TRUE(k.framesOf("finish").empty());
    EXPECT_EQ(k.did(200), (Strings{"gotoAndStop \"被打\"", "isAllowBeHit=true"}));
    EXPECT_EQ(k.did(201), (Strings{"isAllowBeHit=true"}));
    // A call that shows the hurt ends with the show, on its endAt frame 214, and not through
    // finish.
    EXPECT_EQ(k.ended(), "removeSelf");
    EXPECT_EQ(k.framesOf("removeSelf"), std::vector<int>{214});
  }
}

TEST(BankedTimeStop, AHurtTargetIsNotHeldButStillMarkedAndTheReleaseGoesByTheLabelItShows) {
  struct Case {
    const char* label;  // what the target's body shows from frame 190 on
    Strings release;
  };
  const Case cases[] = {
      {"防御", {"idle", "hp=1000"}},
      {"砍1", {"gotoAndPlay *", "hp=1000"}},  // played on from the frame it was held on
      {"击飞_起", {"hp=1000"}},
      {"被打", {"hp=1000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Kit k(stopTimeline(kTimeStopAssist));
    k.call();
    // The first two freeze steps, on 131 and 132, differ from the later ones, as the second also
    // ends the presentation. Changing the label well after them leaves plain steps to compare.
    k.runTo(189);
    k.opp->playLabel(c.label, false);
    // Read before the next freeze step: this is the body frame on which a target that is held must
    // stay until the release.
    const int held = k.opp->bodyClip()->currentFrame();
    k.runTo(198);
    Strings got = releaseOn(k, 198);
    // Only the exact frame the target was held on is replaced, so playing on from another frame
    // still fails the comparison.
    for (auto& s : got)
      if (s == "gotoAndPlay " + std::to_string(held)) s = "gotoAndPlay *";
    EXPECT_EQ(got, c.release);
    // For a hurt label the whole list is compared, which also proves that no gotoAndStop was made;
    // for the others the first entry is enough to show the hold.
    if (routines::showsHurtState(c.label)) {
      // Not held, but its act ended and its state 13 on every frame, and its losses still banked.
      EXPECT_EQ(k.did(191), (Strings{"endAct", "actionState=13"}));
    } else {
      EXPECT_EQ(k.did(191).front(), "gotoAndStop " + std::to_string(held));
    }
  }
}

// Covers both ways in which a stop ends early: through the script on frame 1 and, on a second kit,
// through the handler's own check for a root resting on frame 1.
TEST(BankedTimeStop, ACallThatEndsWhileTheStopHoldsReleasesTheTargetAndGivesBackSoundAndRate) {
  // The call ends on frame 150 while time stands still; the engine brings the root back to frame 1.
  Kit k(stopTimeline(kTimeStopAssist, routines::assist::finish(), 150));
  media::SoundService& sound = k.h.match().sound();
  sound.setVolume(0.5);
  k.call();
  k.runTo(149);
  // Set after frame 149's freeze step, so the step on 150 banks the 100 before that frame's script
  // calls finish. Frame 1 then takes it, and 900 are left.
  k.target().setHp(900);
  k.runTo(150);
  EXPECT_EQ(k.ended(), "finish");
  EXPECT_EQ(k.root->currentFrame(), 1);
  EXPECT_FALSE(k.root->hasFrameHandler("velMoraHandler"));
  EXPECT_EQ(sound.volume(), 0.5);
  EXPECT_EQ(k.framesOf("endSlowDown"), std::vector<int>{150});
  EXPECT_EQ(releaseOn(k, 150), (Strings{"idle", "hp=900"})) << "released, the bank taken";
  // The root rests on frame 1 from here on, so only the match's own frame count can tell later
  // entries from earlier ones.
  const std::uint64_t endedAt = k.matchFrameOf(150);
  // A handler left behind would run on each of these steps and show up in the trace.
  k.h.step(10);
  for (const auto& e : k.h.trace().entries())
    if (e.frame > endedAt && e.clip == assistkit::kRootName) ADD_FAILURE() << "the ended stop still acts: " << e.call;

  // The next call starts a stop of its own.
  k.call();
  // The first frame after the on-step: a hold here shows that the second call registered its
  // handler afresh.
  k.runTo(131);
  EXPECT_EQ(k.did(131).front(), "gotoAndStop " + std::to_string(k.opp->bodyClip()->currentFrame()));

  // A frame 1 whose run stops at a reset before the stop's own script: the freeze step ends it a frame later.
  auto t = routines::assistTimeline(220, [](display::Clip& r) { r.child("no such child"); });
  // Its script for frame 1 comes after the one that fails, so it is never reached and the handler
  // alone is left to end the stop.
  routines::addBankedTimeStop(*t, kTimeStopAssist);
  t->at(150, routines::assist::finish());
  Kit stopped(t);
  stopped.call();
  // The handler had already run on 150 when finish was called, so its next run, on 151, is the
  // first to find the root resting on frame 1.
  stopped.runTo(151);
  EXPECT_FALSE(stopped.root->hasFrameHandler("velMoraHandler"));
  EXPECT_EQ(stopped.framesOf("endSlowDown"), std::vector<int>{151});
  EXPECT_EQ(releaseOn(stopped, 151), (Strings{"idle", "hp=1000"}));
}

TEST(BankedTimeStop, ARowThatMakesNoSenseIsAnErrorNamingTheHandlerAndTheFrame) {
  struct Case {
    BankedTimeStop row;
    const char* says;
  };
  auto with = [](auto change) {
    // Changes a copy, so each case differs from a valid row in one field and the row shared by the
    // other tests stays intact.
    BankedTimeStop r = kTimeStopAssist;
    change(r);
    return r;
  };
  const Case cases[] = {
      {with([](BankedTimeStop& r) { r.handler = ""; }), "(no handler key): the freeze step needs a handler key"},
      {with([](BankedTimeStop& r) { r.onSteps = {}; }), "velMoraHandler: no on-step"},
      {with([](BankedTimeStop& r) { r.setupAt = 1; }), "set-up 1 lies outside the call's frames 2 to 219"},
      {with([](BankedTimeStop& r) {
         r.onSteps = {130, 129};
       }),
       "on-step 129 is not after on-step 130"},
      {with([](BankedTimeStop& r) { r.releaseAt = 130; }), "release 130 is not after the last on-step 130"},
      {with([](BankedTimeStop& r) { r.soundBackAt = 199; }), "sound back 199 is after the release 198"},
      {with([](BankedTimeStop& r) { r.emptyBankEndAt = 198; }), "empty-bank end 198 is not after release 198"},
      {with([](BankedTimeStop& r) { r.hurtShow.frame = 199; }), "hurt show 199 is not after empty-bank end 199"},
  };
  for (const Case& c : cases) {
    // Stays in place when nothing is thrown, so the search below fails and prints it.
    std::string m = "no error";
    try {
      routines::addBankedTimeStop(*routines::assistTimeline(219), c.row);
    } catch (const std::invalid_argument& e) {
      m = e.what();
    }
    // Searched for and not compared whole, because the cases leave out the common beginning of the
    // message.
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

}  // namespace
