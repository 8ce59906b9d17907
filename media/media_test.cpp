/*
 * Checks symbol registration and lookup, then playback and completion handlers, against small
 * libraries built in code. A playback test makes a sound from a library, plays it on a local
 * service and calls tick() by hand; time moves only there, so the expected frame numbers are
 * exact. Results are read from the channel's state and from the service's event log, whose lines
 * give the frame, the event, the sound and the channel id. Ids count up from 1 in each service,
 * which lets the tests spell out whole logs. Plays name their service explicitly, except where the
 * installed one is itself under test.
 */
#include "media/media.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using media::Library;
using media::SoundChannel;
using media::SoundEvent;
using media::SoundService;
using Kind = media::SoundEvent::Kind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests rely on these lengths and counts: "heaven1" played on frame f completes on f + 3 and "pg1"
// on f + 1, and the rejection test expects two pictures and three sounds to remain. "bsface1" and
// "djs" have class names of their own, while the other symbols fall back to their symbol names.
Library testLibrary() {
  return Library("quenth")
      .picture("bsface1", {-10, -20, 160, 120}, "quenth::bsface1")
      .picture("bstx", {0, 0, 800, 480})
      .sound("heaven1", 3)
      .sound("pg1", 1)
      .sound("djs", 5, "quenth::djs");
}

// With n = 0 nothing advances, which the completion test needs for a sound of length 1.
void ticks(SoundService& s, int n) {
  for (int i = 0; i < n; ++i) s.tick();
}

// ---- Library ----

TEST(Library, PictureInstanceHasClassNameAndBounds) {
  Library lib = testLibrary();
  struct Case {
    const char* lookup;
    const char* className;
    display::Rect bounds;
  } cases[] = {
      {"bsface1", "quenth::bsface1", {-10, -20, 160, 120}},
      {"quenth::bsface1", "quenth::bsface1", {-10, -20, 160, 120}},  // by qualified class name
      {"bstx", "bstx", {0, 0, 800, 480}},                            // class name defaults to the symbol
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lookup);
    auto pic = lib.newPicture(c.lookup);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->className(), c.className);
    EXPECT_EQ(pic->contentBounds().x, c.bounds.x);
    EXPECT_EQ(pic->contentBounds().y, c.bounds.y);
    EXPECT_EQ(pic->width(), c.bounds.width);
    EXPECT_EQ(pic->height(), c.bounds.height);
    EXPECT_EQ(pic->parent(), nullptr);
  }
  // Every call makes a new instance: a picture added to and removed from the stage is not shared.
  EXPECT_NE(lib.newPicture("bstx"), lib.newPicture("bstx"));
}

TEST(Library, UnknownNamesAreNullOrAMissingObjectNamingLibraryAndSymbol) {
  Library lib = testLibrary();
  EXPECT_EQ(lib.findPicture("bsface9"), nullptr);
  EXPECT_EQ(lib.findSound("heaven9"), nullptr);
  // A picture is not a sound and the other way round.
  EXPECT_EQ(lib.findSound("bsface1"), nullptr);
  EXPECT_EQ(lib.findPicture("heaven1"), nullptr);
  // This must be an ASSERT, because the next check dereferences the pointer.
  ASSERT_NE(lib.findSound("quenth::djs"), nullptr);
  EXPECT_EQ(lib.findSound("quenth::djs")->name, "djs");

  // Catching the base type checks that code which knows only MissingObject can handle the error;
  // an exception of an unrelated type would escape and fail the test. The expected names carry
  // their quotes, so a match covers the whole name and not just a part of a longer one.
  auto expectUnknown = [](auto&& fn, const char* what) {
    try {
      fn();
      ADD_FAILURE() << "no error for " << what;
    } catch (const display::MissingObject& e) {  // stops a script run like any missing object
      EXPECT_THAT(e.what(), HasSubstr("quenth"));
      EXPECT_THAT(e.what(), HasSubstr(what));
    }
  };
  expectUnknown([&] { lib.newPicture("bsface9"); }, "'bsface9'");
  expectUnknown([&] { lib.newSound("heaven9"); }, "'heaven9'");
  expectUnknown([&] { lib.soundSymbol("bsface1"); }, "'bsface1'");
  expectUnknown([&] { lib.pictureSymbol(""); }, "''");
}

TEST(Library, BadRegistrationsAreRejectedAndKeepWhatWasValid) {
  struct Case {
    const char* name;
    std::function<void(Library&)> add;
    // A fragment of the expected text. In the "class name taken" case the symbol name "x" is free,
    // but "quenth::djs" is already mapped to "djs", so the message names "djs" as the holder.
    const char* message;
  } cases[] = {
      {"duplicate symbol", [](Library& l) { l.sound("heaven1", 4); }, "'heaven1' is already taken"},
      {"sound named like a picture", [](Library& l) { l.sound("bstx", 4); }, "'bstx' is already taken"},
      {"class name taken", [](Library& l) { l.picture("x", {}, "quenth::djs"); }, "by the symbol 'djs'"},
      {"empty name", [](Library& l) { l.sound("", 4); }, "empty symbol name"},
      {"zero length", [](Library& l) { l.sound("pg2", 0); }, "length 0 frames"},
      {"negative length", [](Library& l) { l.sound("pg2", -3); }, "length -3 frames"},
      {"negative width",
       [](Library& l) {
         l.picture("p", {0, 0, -1, 5});
       },
       "'p': bounds"},
      {"NaN bounds",
       [](Library& l) {
         l.picture("p", {std::nan(""), 0, 1, 5});
       },
       "'p': bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh library for each case keeps one registration from influencing the next.
    Library lib = testLibrary();
    try {
      c.add(lib);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr("library 'quenth'"));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // A rejected symbol must not be stored in part. The duplicate "heaven1" asks for 4 frames, so
    // finding 3 afterwards shows that the first registration was not replaced.
    EXPECT_EQ(lib.sounds().size(), 3u);
    EXPECT_EQ(lib.pictures().size(), 2u);
    ASSERT_NE(lib.findSound("heaven1"), nullptr);
    EXPECT_EQ(lib.findSound("heaven1")->lengthFrames, 3);
  }
}

// ---- Playback ----

TEST(SoundService, CompletesOnTheNthTickAfterPlayAndOnlyOnce) {
  for (int length : {1, 2, 7}) {
    SCOPED_TRACE(length);
    Library l = Library("t").sound("s", length);
    SoundService service;
    ticks(service, 4);  // play later than frame 0
    // The temporary Sound is gone after this statement; the channel carries what it needs to play
    // on.
    auto ch = l.newSound("s")->play(service);
    ASSERT_TRUE(ch);
    int calls = 0;
    std::uint64_t firedAt = 0;
    // When the handler runs, the service has already advanced its frame and the channel already
    // counts as completed.
    ch->addCompleteHandler("done", [&](SoundChannel& c) {
      ++calls;
      firedAt = service.frame();
      EXPECT_EQ(&c, ch.get());
      EXPECT_TRUE(c.completed());
    });
    EXPECT_EQ(ch->startFrame(), 4u);
    EXPECT_EQ(ch->endFrame(), 4u + length);
    // With length 7 the sound starts on frame 4 and ends on 11: six ticks reach frame 10, where it
    // still plays, and the seventh completes it. With length 1 there are no ticks here and the
    // very next one completes it.
    ticks(service, length - 1);
    EXPECT_TRUE(ch->playing());
    EXPECT_EQ(calls, 0);
    service.tick();
    EXPECT_TRUE(ch->completed());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firedAt, 4u + length);
    ticks(service, 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(service.activeChannels(), 0);
    EXPECT_EQ(service.log(), (std::vector<std::string>{"4 play s #1", std::to_string(4 + length) + " complete s #1"}));
    ch->stop();  // a completed channel cannot be stopped
    EXPECT_EQ(service.count(Kind::Stop), 0);
  }
}

TEST(SoundService, StoppedChannelNeverCompletesAndStopIsIdempotent) {
  Library lib = testLibrary();
  SoundService service;
  auto ch = lib.newSound("heaven1")->play(service);
  ASSERT_TRUE(ch);
  bool fired = false;
  ch->addCompleteHandler("done", [&](SoundChannel&) { fired = true; });
  service.tick();
  // Stopping through the channel and through the service must come to the same thing. Only the
  // first of the three calls takes effect, so the log holds a single stop event, on frame 1.
  ch->stop();
  ch->stop();
  service.stop(*ch);
  EXPECT_TRUE(ch->stopped());
  // Ten more ticks go well past frame 3, where the sound would have completed.
  ticks(service, 10);
  EXPECT_FALSE(fired);
  EXPECT_THAT(service.log(), ElementsAre("0 play heaven1 #1", "1 stop heaven1 #1"));
  EXPECT_EQ(service.activeChannels(), 0);

  // A channel of another service is left alone by this one.
  SoundService other;
  auto foreign = lib.newSound("pg1")->play(other);
  service.stop(*foreign);
  EXPECT_TRUE(foreign->playing());
}

TEST(SoundService, KeptSoundPlayedTwiceGivesTwoIndependentChannels) {
  Library lib = testLibrary();
  SoundService service;
  auto pg1 = lib.newSound("pg1");
  auto heaven = lib.newSound("heaven1");
  // This channel would end on frame 3 but is stopped on frame 1. The second play of the same Sound
  // starts on frame 1 and ends on 4, and "pg1" runs from 1 to 2, so three more ticks finish both.
  auto a = heaven->play(service);
  service.tick();
  auto b = heaven->play(service);
  auto c = pg1->play(service);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(b->soundName(), "heaven1");
  a->stop();
  ticks(service, 3);
  EXPECT_TRUE(a->stopped());
  EXPECT_TRUE(b->completed());
  EXPECT_THAT(service.log(), ElementsAre("0 play heaven1 #1", "1 play heaven1 #2", "1 play pg1 #3", "1 stop heaven1 #1",
                                         "2 complete pg1 #3", "4 complete heaven1 #2"));
  EXPECT_EQ(service.count(Kind::Play, "heaven1"), 2);
  // Using at(0) makes an empty result throw instead of reading past the end.
  EXPECT_EQ(service.events(Kind::Complete, "heaven1").at(0).channel, b->id());
}

TEST(SoundService, ChannelLimitRefusesAndFreesOnStopAndCompletion) {
  Library lib = testLibrary();
  SoundService service;
  auto sound = lib.newSound("heaven1");
  // The service keeps active channels alive by itself; these pointers are held so that one of them
  // can be stopped later.
  std::vector<std::shared_ptr<SoundChannel>> held;
  for (int i = 0; i < SoundService::kDefaultChannels; ++i) {
    auto ch = sound->play(service);
    ASSERT_TRUE(ch) << i;
    held.push_back(ch);
  }
  EXPECT_EQ(service.activeChannels(), 32);
  EXPECT_EQ(sound->play(service), nullptr);
  EXPECT_EQ(service.events().back().text(), "0 refused heaven1");

  held[5]->stop();  // a stopped channel is free again
  auto again = sound->play(service);
  ASSERT_TRUE(again);
  EXPECT_EQ(sound->play(service), nullptr);

  // The replacement channel also started on frame 0, so it is due on frame 3 together with the
  // others.
  ticks(service, 3);  // everything completes: all channels free
  EXPECT_EQ(service.activeChannels(), 0);
  EXPECT_TRUE(sound->play(service));

  // A movie that drops its channel does not stop the sound: it still holds a channel until it ends.
  SoundService small(1);
  lib.newSound("pg1")->play(small);
  EXPECT_EQ(lib.newSound("pg1")->play(small), nullptr);
  small.tick();
  EXPECT_EQ(small.count(Kind::Complete, "pg1"), 1);
}

TEST(SoundService, WithoutKeptEventsPlaysAsBeforeAndRecordsNothing) {
  Library lib = testLibrary();
  SoundService service;
  EXPECT_TRUE(service.keepsEvents());  // a service on its own keeps them from the start
  service.keepEvents(false);
  auto sound = lib.newSound("heaven1");
  auto a = sound->play(service);
  auto b = sound->play(service);
  ASSERT_TRUE(a && b);
  // Ids advance even while events are not kept, so turning the log off does not change how
  // channels are numbered.
  EXPECT_EQ(b->id(), 2);
  a->stop();
  ticks(service, 3);
  EXPECT_TRUE(a->stopped());
  EXPECT_TRUE(b->completed());
  service.setVolume(0.5);
  EXPECT_TRUE(service.events().empty());
  // Turned on again, it records from there.
  service.keepEvents();
  auto c = sound->play(service);
  ASSERT_TRUE(c);
  EXPECT_THAT(service.log(), ElementsAre("3 play heaven1 #3"));
  // Channels that end are made again on later plays: many plays over a long run stay correct.
  for (int i = 0; i < 200; ++i) {
    auto ch = sound->play(service);
    ASSERT_TRUE(ch) << i;
    // The ids 1 to 3 went to a, b and c. Each channel here is either stopped at once or ends three
    // ticks later, so only a few are active together and the limit of 32 is never reached.
    EXPECT_EQ(ch->id(), 4 + i);
    EXPECT_TRUE(ch->playing());
    if (i % 2 == 0) ch->stop();
    service.tick();
  }
  // The last play starts on frame 202 and ends on 205. The loop's own tick has reached 203, so
  // these three go past the end.
  ticks(service, 3);
  EXPECT_EQ(service.activeChannels(), 0);
  // The log holds c and the 200 plays of the loop. The 100 even rounds were stopped, which leaves
  // the 100 odd ones and c to complete. The plays of a and b and the stop of a came before
  // recording was turned on again.
  EXPECT_EQ(service.count(Kind::Play), 201);
  EXPECT_EQ(service.count(Kind::Stop), 100);
  EXPECT_EQ(service.count(Kind::Complete), 101);
}

TEST(SoundService, VolumeIsRecordedAndOutOfRangeIsRejected) {
  Library lib = testLibrary();
  SoundService service;
  EXPECT_EQ(service.volume(), 1);
  ticks(service, 255);
  service.setVolume(0);
  service.setVolume(0);  // every set is recorded
  // Volume 0 does not keep a sound from playing: it takes a channel on frame 255 and completes on
  // 256 as usual. The 198 ticks that follow lead to frame 453.
  lib.newSound("pg1")->play(service);
  ticks(service, 198);
  service.setVolume(1);
  EXPECT_THAT(service.log(),
              ElementsAre("255 volume 0", "255 volume 0", "255 play pg1 #1", "256 complete pg1 #1", "453 volume 1"));
  EXPECT_EQ(service.events(Kind::Play).at(0).volume, 0);  // played while silenced

  // NaN needs a case of its own, because it compares false with both limits and would slip through
  // a plain "below 0 or above 1" check.
  for (double bad : {-0.01, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(service.setVolume(bad), std::invalid_argument);
  }
  // A rejected value leaves no trace: the volume stays as last set and only the three valid sets
  // are in the log.
  EXPECT_EQ(service.volume(), 1);
  EXPECT_EQ(service.count(Kind::Volume), 3);
}

TEST(SoundService, SilenceHoldsThatOverlapInAnyOrderPutBackTheVolumeOfBeforeTheFirst) {
  // Only the addresses serve as holders; the values are not used.
  int a = 0, b = 0;  // two holders
  for (bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
    SoundService service;
    service.setVolume(0.5);
    service.holdSilence(&a);
    service.holdSilence(&b);
    // The volume is already 0 here. Had this hold or the one before it saved the current volume
    // again, the last release would bring back 0 instead of 0.5.
    service.holdSilence(&a);  // a second hold of the same holder silences again and counts once
    EXPECT_TRUE(service.silencedBy(&a) && service.silencedBy(&b));
    service.releaseSilence(firstEndsFirst ? &a : &b);
    EXPECT_EQ(service.volume(), 0) << "silent while one hold stays";
    service.releaseSilence(firstEndsFirst ? &a : &b);  // releasing again changes nothing
    EXPECT_EQ(service.volume(), 0);
    service.releaseSilence(firstEndsFirst ? &b : &a);
    EXPECT_EQ(service.volume(), 0.5);
    EXPECT_FALSE(service.silencedBy(&a) || service.silencedBy(&b));
  }
  SoundService idle;
  idle.releaseSilence(&a);  // no hold: nothing
  // A release without a hold must not even record a volume event, since every actual set is
  // logged.
  EXPECT_EQ(idle.count(Kind::Volume), 0);
}

TEST(SoundService, PlayUsesTheInstalledService) {
  Library lib = testLibrary();
  auto sound = lib.newSound("djs");
  // This holds only while no other test leaves a service installed, which is why installation is
  // tied to the scope of a Use object.
  EXPECT_EQ(SoundService::current(), nullptr);
  EXPECT_EQ(sound->play(), nullptr);  // no match, no channel
  SoundService outer;
  {
    SoundService::Use useOuter(outer);
    SoundService inner;
    {
      // The inner block ends this Use before its service is destroyed, so the current pointer goes
      // back to the outer service while both still exist.
      SoundService::Use useInner(inner);
      EXPECT_TRUE(sound->play());
    }
    EXPECT_EQ(SoundService::current(), &outer);
    EXPECT_TRUE(sound->play());
    // One play each shows that the first call went to the inner service alone and the second to
    // the outer one.
    EXPECT_EQ(inner.count(Kind::Play, "djs"), 1);
  }
  EXPECT_EQ(SoundService::current(), nullptr);
  EXPECT_EQ(outer.count(Kind::Play, "djs"), 1);
}

TEST(SoundService, ChannelOutlivingItsServiceIsInert) {
  Library lib = testLibrary();
  std::shared_ptr<SoundChannel> ch;
  {
    SoundService service;
    // The channel is shared, so this pointer keeps it alive after the service is destroyed at the
    // end of the block.
    ch = lib.newSound("heaven1")->play(service);
  }
  ch->stop();  // must not reach the destroyed service
  // With its service gone nothing advances or ends the channel, so it keeps the state it last had.
  EXPECT_TRUE(ch->playing());
}

// ---- Completion handlers ----

TEST(CompleteHandlers, KeyedRunInOrderAndMayDetachThemselves) {
  Library lib = testLibrary();
  SoundService service;
  auto ch = lib.newSound("pg1")->play(service);
  std::vector<std::string> ran;
  ch->addCompleteHandler("a", [&](SoundChannel& c) {
    ran.push_back("a");
    c.removeCompleteHandler("a");  // the completion step detaches itself
    c.removeCompleteHandler("b");  // and a later one, which then does not run
  });
  // A repeated key keeps the handler that was added first; it does not replace it. Otherwise "a
  // twice" would show up in the list of what ran.
  ch->addCompleteHandler("a", [&](SoundChannel&) { ran.push_back("a twice"); });  // same key: ignored
  ch->addCompleteHandler("b", [&](SoundChannel&) { ran.push_back("b"); });
  ch->addCompleteHandler("c", [&](SoundChannel&) { ran.push_back("c"); });
  ch->addCompleteHandler("c", [&](SoundChannel&) { ran.push_back("c twice"); });  // same key: ignored
  ch->addCompleteHandler("gone", [&](SoundChannel&) { ran.push_back("gone"); });
  ch->removeCompleteHandler("gone");
  ch->removeCompleteHandler("never added");
  service.tick();
  EXPECT_THAT(ran, ElementsAre("a", "c"));
  EXPECT_FALSE(ch->hasCompleteHandler("a"));
  // Running a handler does not remove it. It runs once because a channel completes only once, so
  // "c" is still registered while "a" removed itself.
  EXPECT_TRUE(ch->hasCompleteHandler("c"));
}

TEST(CompleteHandlers, HandlerMayPlayAndStopOnTheSameTick) {
  Library lib = testLibrary();
  SoundService service;
  auto first = lib.newSound("pg1")->play(service);
  auto second = lib.newSound("pg1")->play(service);  // due on the same tick
  std::shared_ptr<SoundChannel> next;
  // Both channels are due on frame 1, and the first one started completes first. Its handler stops
  // the second while that one is still waiting for its turn, so the second must end as stopped and
  // its own handler must not run.
  first->addCompleteHandler("chain", [&](SoundChannel&) {
    second->stop();                                 // stopped before its completion runs
    next = lib.newSound("heaven1")->play(service);  // the next line starts now
  });
  bool secondFired = false;
  second->addCompleteHandler("x", [&](SoundChannel&) { secondFired = true; });
  service.tick();
  EXPECT_FALSE(secondFired);
  EXPECT_TRUE(second->stopped());
  ASSERT_TRUE(next);
  // The new sound starts on the frame being processed, so it ends on 1 + 3 = 4 and is not
  // completed within the same tick.
  EXPECT_EQ(next->endFrame(), 4u);
  EXPECT_THAT(service.log(),
              ElementsAre("0 play pg1 #1", "0 play pg1 #2", "1 complete pg1 #1", "1 stop pg1 #2", "1 play heaven1 #3"));
}

TEST(CompleteHandlers, OwnerIsTheRunnerAndErrorsStayInside) {
  Library lib = testLibrary();
  // The owner stands on no stage: its handlers' reports go to the stage that the service runs on.
  display::Stage stage;
  // The service is handed a plain pointer to the stage, so the stage is declared first and is
  // destroyed after the service.
  SoundService service;
  service.runsOn(&stage);
  auto owner = std::make_shared<display::DisplayObject>("quenth::Root");
  auto ch = lib.newSound("pg1")->play(service);
  display::DisplayObject* runner = nullptr;
  std::vector<std::string> ran;
  ch->addCompleteHandler(
      "missing",
      [&](SoundChannel&) {
        ran.push_back("missing");
        // This call throws, so the line after it must not run and "after missing" must stay out of
        // the list.
        display::missing("no controller");
        ran.push_back("after missing");
      },
      owner.get());
  ch->addCompleteHandler(
      "broken",
      [&](SoundChannel&) {
        ran.push_back("broken");
        throw std::runtime_error("boom");
      },
      owner.get());
  ch->addCompleteHandler(
      "owned",
      [&](SoundChannel&) {
        ran.push_back("owned");
        runner = display::currentRunner();
      },
      owner.get());
  // Both kinds of failure must stay inside the tick, and neither may keep the later handlers of
  // the same channel from running.
  EXPECT_NO_THROW(service.tick());
  EXPECT_THAT(ran, ElementsAre("missing", "broken", "owned"));
  EXPECT_EQ(runner, owner.get());
  // The report must reach the service's stage and not the diagnostics for objects that stand on no
  // stage, although the owner stands on none.
  EXPECT_TRUE(display::Diagnostics::offStage().messages().empty());
  auto reports = stage.diagnostics().take();
  ASSERT_EQ(reports.size(), 1u);  // the missing object is silent, the error is reported
  EXPECT_THAT(reports[0], HasSubstr("boom"));
  EXPECT_THAT(reports[0], HasSubstr("broken"));

  // Once the owner is gone its handlers are skipped.
  auto ch2 = lib.newSound("pg1")->play(service);
  bool fired = false;
  ch2->addCompleteHandler(
      "owned", [&](SoundChannel&) { fired = true; }, owner.get());
  // The channel refers to the owner only weakly, so this reset destroys it. The sound still
  // completes on the tick; just the handler is skipped.
  owner.reset();
  service.tick();
  EXPECT_TRUE(ch2->completed());
  EXPECT_FALSE(fired);

  // An object on the stack is not managed by a shared_ptr, so the channel could not tell when it
  // is gone. Such an owner is refused when the handler is added, even on a channel that is already
  // over.
  display::DisplayObject unshared;
  EXPECT_THROW(ch2->addCompleteHandler(
                   "x", [](SoundChannel&) {}, &unshared),
               std::invalid_argument);
}

}  // namespace
