// The assist root, the cut-in opening and the instant kill, on roots built here and loaded into a match.
#include "routines/assist/assist.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/assist_test_kit.hpp"

using assistkit::Kit;
using routines::CallEnd;
using routines::InstantKill;
using Strings = std::vector<std::string>;

namespace {

// Runs `build` and gives back the text of the std::invalid_argument it throws, or "no error" when
// it returns normally. The error tables below search this text for a fragment, so a row that is
// wrongly accepted fails there with "no error" printed. An exception of another type is not caught
// and fails the test by itself.
template <class F>
std::string errorOf(F&& build) {
  try {
    build();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no error";
}

// Counters kept as number fields on the root, so that frame scripts and the test see the same
// value. The tests set a field to 0 before its first bump.
double count(const display::Clip& r, const char* field) { return r.get(field).number(); }
void bump(display::Clip& r, const char* field) { r.set(field, r.get(field).number() + 1); }

TEST(AssistRoot, TheHandOverDefinesTheTableAtOnceAndEveryCallStartsOnFrameTwoAfterFrameOnesResets) {
  // One counter on frame 1 and one on frame 2 tell a return to rest apart from the start of a
  // call.
  auto t = routines::assistTimeline(6, [](display::Clip& r) { bump(r, "resets"); });
  t->at(2, [](display::Clip& r) { bump(r, "calls"); });
  routines::MoveRows moves{{"ssq", routines::moveDef(50, 4, -15, 0, 2000, 0, false)},
                           {"jf", routines::moveDef(70, 3, 10, -7, 0, 1, true)}};
  // The root is built by hand here because both counters must stand at 0 before loading runs frame
  // 1, whose script already bumps "resets".
  Kit k([t, moves] {
    auto r = routines::newAssistRoot(t, "test::AssistRoot", moves);
    r->set("resets", 0);
    r->set("calls", 0);
    return r;
  });

  // Defined when the engine hands the controller over, in table order, with the seven keys only.
  std::vector<const engine::TraceEntry*> defs;
  // The trace is filtered by receiver, so that only definitions made through the assist's own
  // controller count.
  for (const auto* e : k.h.calls("defineAction", 1))
    if (e->recv == "AssisterCtrler") defs.push_back(e);
  ASSERT_EQ(defs.size(), 2u);
  // Comparing the whole dump also catches an extra or missing key. The arguments of moveDef land
  // in order: 50 is power, 4 hitType, -15 hitx, 0 hity, 2000 hurtTime, 0 hurtType and false
  // isBreakDef.
  EXPECT_EQ(defs[0]->args.dump(),
            R"(["ssq",{"power":50,"hitType":4,"hitx":-15,"hity":0,"hurtTime":2000,"hurtType":0,"isBreakDef":false}])");
  EXPECT_EQ(defs[1]->args[0], "jf");
  // Compares identity: the root must hold the very controller that the owner's attacker list has.
  EXPECT_EQ(k.root->get("$assisterCtrler").object(), k.owner->attackers.assister());

  // Loaded: frame 1 ran once and holds the clip.
  k.h.step(3);
  // Three steps would carry a running clip past frame 2, so "calls" still at 0 is what shows that
  // frame 1 stopped it.
  EXPECT_EQ(count(*k.root, "resets"), 1);
  EXPECT_EQ(count(*k.root, "calls"), 0);
  EXPECT_FALSE(k.root->isPlaying());

  k.call();
  EXPECT_EQ(count(*k.root, "calls"), 1);
  // A root that ends neither way plays out, comes back to frame 1, makes its resets and rests there.
  k.runTo(6);
  // Frame 6 is the last frame but still belongs to the call. The next step wraps to frame 1, which
  // bumps "resets" from 1 to 2, and the step after it shows that the clip stays there.
  EXPECT_EQ(k.ended(), "");
  k.h.step(2);
  EXPECT_EQ(k.root->currentFrame(), 1);
  EXPECT_FALSE(k.root->isPlaying());
  EXPECT_EQ(count(*k.root, "resets"), 2);
  EXPECT_EQ(k.ended(), "played out");

  k.call();
  EXPECT_EQ(count(*k.root, "calls"), 2) << "the second call finds the first call's fields";

  EXPECT_NE(errorOf([] { routines::assistTimeline(1); }).find("1 frames leave no frame for a call"), std::string::npos);
}

TEST(CutInOpening, PresentsWithoutAFaceEndsItAndShinesOnItsThreeFramesAndDoesNothingElse) {
  auto t = routines::assistTimeline(50);
  routines::addCutInOpening(*t);
  Kit k(t);
  k.call();
  k.runTo(50);
  Strings effects;
  // Keeps the effects of this root only. A trace entry carries the match's frame, and callFrame is
  // the one on which the clip stood on frame 2, so an entry made 14 frames after the call reads as
  // 14 + 2 = 16. This holds because the movie makes no jumps.
  for (const auto& e : k.h.trace().entries())
    if (e.clip == assistkit::kRootName && e.recv == "EffectCtrler")
      effects.push_back(std::to_string(e.frame - k.callFrame + 2) + " " + assistkit::text(e));
  // The trace holds the colour as a plain number, so 0x906038 is expected as 9461816. Comparing
  // the full list proves that no other effect ran.
  EXPECT_EQ(effects, (Strings{"16 bisha false", "38 endBisha", "44 shine " + std::to_string(0x906038)}));

  struct Case {
    routines::CutIn row;
    const char* says;
  };
  // Each row changes one frame and leaves the others at 16, 38 and 44. An end on 16 is refused
  // although it equals the start, since the order must be strict; a shine on 30 lies inside the
  // timeline but before the end on 38.
  const Case cases[] = {
      {{.bishaAt = 1}, "cut-in opening: presentation start 1 lies outside the call's frames 2 to 50"},
      {{.endBishaAt = 16}, "presentation end 16 is not after presentation start 16"},
      {{.shineAt = 51}, "shine 51 lies outside"},
      {{.shineAt = 30}, "shine 30 is not after presentation end 38"},
  };
  for (const Case& c : cases) {
    std::string m = errorOf([&] { routines::addCutInOpening(*routines::assistTimeline(50), c.row); });
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

TEST(InstantKill, ARowKillsOrOnlyShowsTheHurtThenArmsTheTargetAgainAndEndsTheCallItsWay) {
  struct Case {
    const char* name;
    InstantKill row;
    Strings onK;        // what frame 5 does to the target
    Strings ownOnK;     // and on the assist's own side: its first steps
    Strings on6;        // what frame 6 does to the target: the second arming, if the row has one
    const char* ended;  // how the call ends: on frame 9, or played out when the row ends nothing
  };
  // The order matters as well as the content: hit points first, then the body's pose, then the
  // arming.
  const Strings kill{"hp=0", "gotoAndStop \"被打\"", "isAllowBeHit=true"};
  const Strings armed{"isAllowBeHit=true"};
  // Steps that a row lacks are written as std::nullopt, because both optional frames default to 0,
  // which counts as a frame and not as an absence. Rows that do not name `end` or `zeroHp` get
  // removeSelf and a real kill.
  const Case cases[] = {
      {"kill with a shine",
       {.frame = 5, .firstSteps = routines::assist::fx::shine(0), .armAgainAt = 6, .endAt = 9},
       kill,
       {"shine 0"},
       armed,
       "removeSelf"},
      {"hurt hold that finishes",
       {.frame = 5, .zeroHp = false, .armAgainAt = 6, .endAt = 9, .end = CallEnd::finish},
       {"gotoAndStop \"被打\"", "isAllowBeHit=true"},
       {},
       armed,
       "finish"},
      {"no second arming",
       {.frame = 5, .armAgainAt = std::nullopt, .endAt = 9, .end = CallEnd::finish},
       kill,
       {},
       {},
       "finish"},
      {"no end", {.frame = 5, .armAgainAt = 6, .endAt = std::nullopt}, kill, {}, armed, "played out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Twelve frames leave room after the end on frame 9. The two steps past frame 12 bring the row
    // without an end back to frame 1, so that it can report "played out".
    auto t = routines::assistTimeline(12);
    routines::addInstantKill(*t, c.row);
    Kit k(t);
    k.call();
    k.runTo(12);
    k.h.step(2);
    // did(n) lists what frame n did to the target, and did(n, 1) what it did on the assist's own
    // side.
    EXPECT_EQ(k.did(5), c.onK);
    EXPECT_EQ(k.did(5, 1), c.ownOnK);
    EXPECT_EQ(k.did(6), c.on6);
    EXPECT_TRUE(k.did(7).empty() && k.did(8).empty() && k.did(9).empty()) << "nothing else is done to the target";
    const bool ends = c.row.endAt.has_value();
    EXPECT_EQ(k.did(9, 1), ends ? Strings{c.row.end == CallEnd::finish ? "finish" : "removeSelf"} : Strings{});
    EXPECT_EQ(k.ended(), c.ended);
    EXPECT_EQ(k.opp->bodyClip()->currentLabel(), "被打");
    // The target starts with 1000 hit points, so a hurt hold must leave exactly that number.
    EXPECT_EQ(k.target().hp(), c.row.zeroHp ? 0 : 1000);
  }
}

TEST(InstantKill, ACallThatAHandlerEndsBeforeTheKillFrameNeverKillsAndAPassiveOneIsKilledWithItsHandlerGone) {
  // A clinging handler that ends the call as soon as the owner uses a skill, special or super; the kill
  // removes it first.
  auto t = routines::assistTimeline(32);
  t->at(3, [](display::Clip& r) {
    // The handler holds a plain pointer to its root, which suffices because a handler ends with
    // its root.
    r.addFrameHandler("follow1", [raw = &r] {
      int state = routines::owner(routines::assisterCtrler(*raw)).actionState();
      // Takes the states 11, 12 and 13. The state is read anew on each frame, so the call ends on
      // the first frame that finds the owner acting.
      if (state > 10 && state <= 13) {
        // The handler must go before the call ends: handlers live on between calls, and this one
        // would otherwise call finish again on each frame while the owner's state lasts.
        raw->removeFrameHandler("follow1");
        routines::assisterCtrler(*raw).finish();
      }
    });
  });
  // Taking the handler off in the first steps keeps it from ending the call between the kill on 20
  // and the row's own end on 30.
  routines::addInstantKill(*t, {.frame = 20,
                                .firstSteps = [](display::Clip& r) { r.removeFrameHandler("follow1"); },
                                .armAgainAt = 23,
                                .endAt = 30});

  Kit acting(t);
  acting.call();
  acting.runTo(9);
  // Set once frame 9 has run, so the handler first sees it on frame 10; the exact list {10} below
  // also rules out a second finish.
  acting.owner->fighter->setActionState(api::action_state::skill);
  acting.runTo(32);
  EXPECT_EQ(acting.ended(), "finish");
  EXPECT_TRUE(acting.framesOf("finish") == std::vector<int>{10});
  EXPECT_TRUE(acting.framesOf("gotoAndStop \"被打\"").empty()) << "the kill frames of an ended call never run";
  EXPECT_EQ(acting.target().hp(), 1000);

  Kit passive(t);
  passive.call();
  // Frames 19 and 20 bracket the removal: the handler is still there just before the kill frame
  // and gone right after it.
  passive.runTo(19);
  EXPECT_TRUE(passive.root->hasFrameHandler("follow1"));
  passive.runTo(20);
  EXPECT_FALSE(passive.root->hasFrameHandler("follow1"));
  EXPECT_EQ(passive.did(20), (Strings{"hp=0", "gotoAndStop \"被打\"", "isAllowBeHit=true"}));
  passive.runTo(32);
  EXPECT_EQ(passive.ended(), "removeSelf");
}

TEST(InstantKill, ARowThatMakesNoSenseIsAnErrorNamingTheRowAndTheFrame) {
  struct Case {
    InstantKill row;
    const char* says;
  };
  // All rows are tried on 12 frames. Equal frames are refused as well as reversed ones. Without a
  // second arming the end is measured against the kill frame instead, and without an end the
  // arming must still lie inside the timeline.
  const Case cases[] = {
      {{.name = "heaven", .frame = 1, .armAgainAt = 2, .endAt = 3},
       "instant kill heaven: kill frame 1 lies outside the call's frames 2 to 12"},
      {{.frame = 5, .armAgainAt = 5, .endAt = 9}, "instant kill kill: second arming 5 is not after kill frame 5"},
      {{.frame = 5, .armAgainAt = 6, .endAt = 6}, "end 6 is not after second arming 6"},
      {{.frame = 5, .armAgainAt = 6, .endAt = 13}, "end 13 lies outside the call's frames 2 to 12"},
      {{.frame = 5, .armAgainAt = std::nullopt, .endAt = 5}, "end 5 is not after kill frame 5"},
      {{.frame = 5, .armAgainAt = 13, .endAt = std::nullopt}, "second arming 13 lies outside the call's frames"},
  };
  for (const Case& c : cases) {
    std::string m = errorOf([&] { routines::addInstantKill(*routines::assistTimeline(12), c.row); });
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

}  // namespace

namespace {

TEST(VoiceLine, TheCallEndsWhenTheLineHasPlayedOrAtOnceWhenItCannotStart) {
  // Static, because the frame script below uses it without capturing it.
  static const media::Library lib = media::Library("test_assist").sound("line", 10).sound("long", 1000);
  auto t = routines::assistTimeline(8);
  t->label(5, "loop");
  t->at(3, [](display::Clip& r) {
    routines::playVoiceLine(r, *lib.newSound("line"), {.then = [](display::Clip& root) { bump(root, "thens"); }});
  });
  // Without this loop the 8 frames would play out before the line of 10, which starts on frame 3,
  // has ended.
  t->at(6, routines::assist::gotoAndPlay("loop"));  // waits for the line

  for (bool free : {true, false}) {
    SCOPED_TRACE(free ? "a channel free" : "every channel busy");
    Kit k(t);
    k.root->set("thens", 0);
    std::vector<std::shared_ptr<media::SoundChannel>> busy;
    // Takes channels until play returns null. The long sound outlasts the test, so none of them
    // falls free before frame 3.
    if (!free)
      while (auto c = k.h.match().sound().play(lib.soundSymbol("long"))) busy.push_back(c);
    k.call();
    k.runTo(3);
    if (free) {
      EXPECT_TRUE(k.root->get("s1").as<media::SoundChannel>()->playing());
      // The line lasts 10 frames: after 9 steps the call must still be waiting, and the tenth step
      // ends it.
      k.h.step(9);
      EXPECT_EQ(k.ended(), "") << "waiting in the loop while the line plays";
      k.h.step(1);
    } else {
      // With no channel the completion step has already run on frame 3, so the call is over
      // without a further step.
      EXPECT_TRUE(k.root->get("s1").isNull());
    }
    EXPECT_EQ(k.ended(), "finish");
    EXPECT_EQ(count(*k.root, "thens"), 1);
    k.h.step(20);
    EXPECT_EQ(k.root->currentFrame(), 1) << "at rest until the next call";
  }
}

TEST(ReplaySound, EachPassStopsThePlayBeforeSoThatOnePlaysAtATime) {
  // The sound's 30 frames outlast a pass of the loop, so earlier plays would overlap if they were
  // not stopped.
  static const media::Library lib = media::Library("test_assist").sound("crawl", 30);
  auto t = routines::assistTimeline(12);
  t->label(3, "loop");
  t->at(3, [](display::Clip& r) { routines::replaySound(r, *lib.newSound("crawl"), "channel1"); });
  t->at(6, routines::assist::gotoAndPlay("loop"));
  Kit k(t);
  k.call();
  // The jump on frame 6 runs frame 3 within the same step, so the passes fall on steps 1, 4, 7 and
  // 10.
  k.h.step(10);  // four passes of frame 3: the call's own and three by the loop of frame 6
  media::SoundService& sound = k.h.match().sound();
  EXPECT_EQ(sound.count(media::SoundEvent::Kind::Play, "crawl"), 4);
  EXPECT_EQ(sound.count(media::SoundEvent::Kind::Stop, "crawl"), 3) << "each earlier play stopped by the next";
  EXPECT_EQ(sound.activeChannels(), 1);
  auto last = k.root->get("channel1").as<media::SoundChannel>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->playing());
  last->stop();
  EXPECT_EQ(sound.activeChannels(), 0) << "the member's channel is the one that plays";
}

TEST(WaitForOpening, ThePassesWaitAtMostTheirNumberInACallAndAnOpeningPlaysOn) {
  auto t = routines::assistTimeline(12);
  t->label(5, "loop");
  // The label must already be on the timeline here, since the row looks it up when it is added.
  routines::addWaitForOpening(*t,
                              {.testAt = 9,
                               .opening = [](display::Clip& r, api::AssisterCtrler&) { return r.get("open").isTrue(); },
                               .onOpening = [](display::Clip& r) { bump(r, "strikes"); },
                               .maxWaits = 3});
  t->at(11, routines::assist::finish());
  Kit k(t);
  k.root->set("strikes", 0);

  // A passive target: three waits, then the call ends on the fourth test.
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    k.root->set("open", false);
    k.call();
    // Forty steps are ample: the tests fall on steps 7, 11, 15 and 19, and the last of them ends
    // the call.
    k.h.step(40);
    EXPECT_EQ(k.framesOf("gotoAndPlay \"loop\"").size(), 3u) << "the count starts again with every call";
    EXPECT_EQ(k.framesOf("finish").size(), 1u);
    EXPECT_EQ(k.ended(), "finish");
    EXPECT_EQ(count(*k.root, "strikes"), 0);
  }

  // An opening on the second test: one wait, the strike, and the call's own end.
  k.root->set("open", false);
  k.call();
  k.runTo(9);
  // The test on frame 9 has already failed and sent the clip back, so this opening is first seen
  // on the second pass.
  k.root->set("open", true);
  k.h.step(20);
  EXPECT_EQ(k.framesOf("gotoAndPlay \"loop\"").size(), 1u);
  EXPECT_EQ(count(*k.root, "strikes"), 1);
  EXPECT_EQ(k.ended(), "finish");

  struct Case {
    routines::WaitForOpening row;
    const char* says;
  };
  auto open = [](display::Clip&, api::AssisterCtrler&) { return true; };
  // Each row breaks one condition and fills in the rest. A label on the test frame itself is
  // refused, because the wait must start on an earlier frame, and a row that leaves out maxWaits
  // gets 0, which is not positive.
  const Case cases[] = {
      {{.testAt = 9, .maxWaits = 1}, "wait for an opening wait: no test"},
      {{.testAt = 13, .opening = open, .maxWaits = 1}, "test frame 13 lies outside the call's frames 2 to 12"},
      {{.testAt = 9, .waitLabel = "back", .opening = open, .maxWaits = 1}, "the timeline has no label \"back\""},
      {{.testAt = 5, .opening = open, .maxWaits = 1},
       "wait label \"loop\" on frame 5 does not lie on the call's frames before the test frame 5"},
      {{.testAt = 9, .opening = open}, "maxWaits 0 allows no wait"},
  };
  for (const Case& c : cases) {
    auto bad = routines::assistTimeline(12);
    bad->label(5, "loop");
    std::string m = errorOf([&] { routines::addWaitForOpening(*bad, c.row); });
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

}  // namespace

namespace {

TEST(Barrage, ARowThatMakesNoSenseIsAnErrorNamingTheBlowAndWhatIsWrong) {
  // Blows stand on frames 5 to 28 (5 + 8 * 3 - 1), the finisher on 34 to 37, all within 45 frames.
  // The check that follows proves this row valid, so each error below comes from the one field
  // that its case changes.
  const routines::Barrage good{.frames = 45,
                               .blow = "gjatm",
                               .firstBlow = 5,
                               .count = 8,
                               .every = 3,
                               .finisher = "gj2atm",
                               .finisherFrom = 34,
                               .finisherTo = 37};
  EXPECT_EQ(errorOf([&] { routines::barrageTimeline(good); }), "no error");
  struct Case {
    const char* name;
    std::function<void(routines::Barrage&)> change;
    const char* says;
  };
  // The last frame of the blows is firstBlow + count * every - 1: 14 blows reach 5 + 42 - 1 = 46,
  // one past the end, and a start on 0 gives 0 to 23. A row without a blow area has no name to
  // report, so its message carries a placeholder.
  const Case cases[] = {
      {"no blow area", [](auto& r) { r.blow.clear(); }, "barrage (no blow area): a hit area without a name"},
      {"no finisher area", [](auto& r) { r.finisher.clear(); }, "barrage gjatm: a hit area without a name"},
      {"no blow", [](auto& r) { r.count = 0; }, "0 blows of 3 frames each are no blow"},
      {"blows of no frames", [](auto& r) { r.every = 0; }, "8 blows of 0 frames each are no blow"},
      {"a blow past the end", [](auto& r) { r.count = 14; },
       "the blows on frames 5 to 46 lie outside the clip's frames 1 to 45"},
      {"blows before frame 1", [](auto& r) { r.firstBlow = 0; }, "the blows on frames 0 to 23 lie outside"},
      {"a finisher that ends first", [](auto& r) { r.finisherTo = 33; },
       "finisher gj2atm ends on 33 before it starts on 34"},
      {"a finisher past the end", [](auto& r) { r.finisherTo = 46; },
       "finisher gj2atm on frames 34 to 46 lies outside the clip's frames 1 to 45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that one change does not carry over into the next.
    routines::Barrage row = good;
    c.change(row);
    const std::string m = errorOf([&] { routines::barrageTimeline(row); });
    EXPECT_NE(m.find(c.says), std::string::npos) << m;
  }
}

}  // namespace
