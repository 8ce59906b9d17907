/*
 * Checks what the movie kit builds from rows and what it refuses. Rows are only described at first
 * and checked when a timeline is asked for, so the cases on faulty rows call timeline() or
 * rootTimeline() and read the text of the std::invalid_argument that errorOf() catches. The cases
 * on good rows read the built timeline instead: its labels, its placements in stacking order, its
 * scripts and the clips its factories make. Script order is seen by running the scripts, which
 * ScriptLog hands out and which write back into it. The tests go from bodies to assist movies and
 * placed clips, then to whole movies.
 */
#include "routines/kit/movie_kit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "routines/kit/clip_kit.hpp"

namespace {

using display::Clip;
using display::Timeline;
using routines::Body;
using routines::Movie;

// What the test bodies' scripts did, in order.
struct ScriptLog {
  // Filled when a script runs, not when note() makes it, so building a timeline leaves it empty.
  std::vector<std::string> lines;
  // The script holds a pointer to this log, not a copy: the log must stay where it is and outlive
  // the timelines and clips that carry its scripts. The text is moved into the script, so each run
  // adds the same line again.
  display::Script note(std::string what) {
    return [this, what = std::move(what)](Clip&) { lines.push_back(what); };
  }
};

// Turns the outcome of a build into text that can be compared. Only std::invalid_argument, the
// kit's error for bad rows, is caught; an exception of another type passes through and fails the
// running test by itself.
std::string errorOf(const std::function<void()>& build) {
  try {
    build();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  // A plain text, so that a case which should have failed prints it in its failure message, and a
  // case which should build can compare against it.
  return "no error";
}

// ---- rows that cannot be built ----------------------------------------------------------------------------

// A 100-frame body with one good span (1-9) and the span or part under test.
struct FaultyRow {
  // Names the case in the failure output; nothing is compared with it.
  const char* what;
  // Adds the faulty row to a body that already holds the good span 1-9, so a case can also clash
  // with that span, as 9-12 does on frame 9.
  std::function<void(Body&)> add;
  std::vector<std::string> message;  // each must be in the error
};

// Each row breaks one rule of the frame table and lists the pieces of text its error must hold.
// The edge cases matter most: spans include both end frames, so 10-20 and 20-30 clash on frame 20,
// and a 100-frame body refuses 95-101.
TEST(MovieKitRows, ARowThatCannotBeBuiltFailsNamingTheMovieTheBodyAndTheFrame) {
  using namespace routines;
  // An empty script is enough here, because a row is refused for its frames and its script never
  // runs. The row lambdas hold it by reference, so it has to be declared before them in the same
  // test.
  const display::Script s = [](Clip&) {};
  const FaultyRow rows[] = {
      {"a script after its span",
       [&](Body& b) { b.span(10, 20, "a", "", {at(21, s)}); },
       {"the script on frame 21 lies outside the span 10-20 \"a\""}},
      {"a script on each frame, from before its span",
       [&](Body& b) { b.span(10, 20, "a", "", {each(8, 12, s)}); },
       {"frames 8-12", "the span 10-20 \"a\""}},
      {"a hit area running past its span",
       [&](Body& b) { b.span(10, 20, "a", "", {area("k1atm", 15, 25)}); },
       {"the hit area \"k1atm\" on frames 15-25 lies outside the span 10-20"}},
      {"a clip before its span",
       [&](Body& b) { b.span(10, 20, "", "", {clip("shot", 5, 5, plain(3))}); },
       {"the clip \"shot\" on frame 5 lies outside the span 10-20"}},
      {"a label after its span",
       [&](Body& b) { b.span(10, 20, "a", "", {label(30, "a2")}); },
       {"the label \"a2\" on frame 30"}},
      {"one part of a group outside the span",
       [&](Body& b) {
         // The first member of the group, on frame 11, is good. The error must therefore come from
         // the second, and it speaks of the script on frame 40 rather than of the group: members
         // are checked as if listed singly.
         b.span(10, 20, "a", "", {group({at(11, s), at(40, s)})});
       },
       {"the script on frame 40 lies outside"}},
      {"a hit area that ends before it begins",
       [&](Body& b) { b.span(10, 20, "a", "", {area("k1atm", 15, 12)}); },
       {"\"k1atm\" on frames 15-12 ends before it begins"}},
      {"two spans sharing their edge frame",
       [&](Body& b) { b.span(10, 20, "a", "").span(20, 30, "b", ""); },
       {"the span 20-30 \"b\" overlaps the span 10-20 \"a\" on frame 20"}},
      {"a span inside another, written first",
       [&](Body& b) { b.span(40, 45, "inner", "").span(30, 60, "outer", ""); },
       {"the span 40-45 \"inner\" overlaps the span 30-60 \"outer\" on frame 40"}},
      {"a span that overlaps the good one",
       [&](Body& b) { b.span(9, 12, "", ""); },
       {"the span 9-12 overlaps the span 1-9 \"站立\" on frame 9"}},
      {"a span past the body's end",
       [&](Body& b) { b.span(95, 101, "end", ""); },
       {"the span 95-101 \"end\" lies outside the body's frames 1-100"}},
      {"a span that ends before it begins",
       [&](Body& b) { b.span(20, 10, "a", ""); },
       {"the span 20-10 \"a\" ends before it begins"}},
      {"a passage that its own check rejects",
       [&](Body& b) { b.span(10, 20, "变身", "", {transformation({.first = 10, .cutIn = 12, .switchAt = 20})}); },
       {"the transformation passage on frames 10-20: ", "a cut-in frame without a face"}},
  };
  for (const FaultyRow& row : rows) {
    // A new body for each row, so that one fault cannot hide or cause another.
    Body body("Body", 100);
    body.span(1, 9, "站立", "standing");
    // Stands outside errorOf on purpose of the rule it shows: adding a bad row must not throw.
    // Even the passage with faulty data is accepted here and refused by timeline() below.
    row.add(body);
    const std::string message = errorOf([&] { body.timeline("kit"); });
    // rfind with start position 0 can match only at the beginning, so this asks that the message
    // starts with the movie and the body, without searching the rest of the text.
    EXPECT_EQ(message.rfind("movie \"kit\", body \"Body\": ", 0), 0u) << row.what << ": " << message;
    // The pieces are looked for one by one, so a case fixes the frames and names that matter and
    // leaves the words between them free.
    for (const std::string& part : row.message)
      EXPECT_NE(message.find(part), std::string::npos) << row.what << ": " << message;
  }
}

// ---- what a body is built of ------------------------------------------------------------------------------

std::vector<std::string> placementNames(const Timeline& t) {
  // One entry per placement in the order of the timeline, which is also the stacking order from
  // bottom to top. A name placed twice would appear twice.
  std::vector<std::string> names;
  for (const Timeline::Placement& p : t.placements()) names.push_back(p.name);
  return names;
}

// Builds one body with a part of several kinds and reads everything back from its timeline. Frame
// 5 has scripts from two separate at() entries with other parts between them, to show that scripts
// of one frame keep the order of the list.
TEST(MovieKitRows, ABodyHoldsItsRowsAndWhatEveryBodyHas) {
  using namespace routines;
  // Declared before the body, since the body's scripts point to it.
  ScriptLog log;
  // A box unlike the default hit area, 10 wide, so that the check on the width below proves that
  // the box given to carrier() reaches the area inside the clip.
  const display::Rect shotBox{-5, -5, 10, 10};
  const Body body = Body("Body", 30)
                        .span(1, 1, "站立", "standing")
                        .span(2, 10, "a", "a move",
                              {
                                  at(5, log.note("5 first"), log.note("5 second")),
                                  each(3, 4, log.note("each")),
                                  label(8, "a2"),
                                  area("k1atm", 3, 6),
                                  clip("shot", 5, 5, carrier(12, {{"zh1atm", 1, 12}}, shotBox), {.x = 40}),
                                  at(5, log.note("5 third")),
                              })
                        .span(11, 30, "", "unlabelled", {clip("dust", 11, 30, plain(4))});
  const auto t = body.timeline("kit");

  EXPECT_EQ(t->totalFrames(), 30);
  // Two spans give their labels and the label part adds "a2" on frame 8. The span 11-30 has an
  // empty label, so frame 11 carries none.
  EXPECT_EQ(t->labels(), (std::vector<std::pair<int, std::string>>{{1, "站立"}, {2, "a"}, {8, "a2"}}));

  // The scripts of a frame run in the order the span lists them.
  Clip target;
  // Runs frames in rising order, as playing would; scriptsAt gives null for a frame without
  // scripts. The target clip is only there to satisfy the script's signature, since the log's
  // scripts ignore it.
  for (int f = 1; f <= 30; ++f)
    if (const auto* scripts = t->scriptsAt(f))
      for (const display::Script& s : *scripts) s(target);
  // "each" comes twice because each(3, 4) puts the script on both frames. Frame 5 then gives its
  // three notes, the last from the at() written after the clip.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"each", "each", "5 first", "5 second", "5 third"}));

  // The hurt box and the AI marker stand below the span's children on every frame.
  EXPECT_EQ(placementNames(*t), (std::vector<std::string>{"bdmn", "AImain", "k1atm", "shot", "dust"}));
  for (const char* everywhere : {"bdmn", "AImain"}) {
    // Found on frame 1 and ending on 30, the placement is a single one that covers the whole body,
    // not one per span.
    const Timeline::Placement* p = t->placementAt(everywhere, 1);
    ASSERT_NE(p, nullptr) << everywhere;
    EXPECT_EQ(p->to, 30) << everywhere;
  }

  // A clip of the movie's own has the class "<movie>::<instance>"; a carrier holds its hit areas itself.
  const Timeline::Placement* shot = t->placementAt("shot", 5);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->where.x, 40);
  // The factory returns the general display type, so the cast is needed to reach the clip's frames
  // and timeline.
  auto made = std::dynamic_pointer_cast<Clip>(shot->make());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->className(), "kit::shot");
  EXPECT_EQ(made->totalFrames(), 12);
  // Asked for on the last frame and found to begin on 1, the area covers all 12 frames of the
  // projectile.
  const Timeline::Placement* inner = made->timeline().placementAt("zh1atm", 12);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->from, 1);
  EXPECT_EQ(inner->make()->contentBounds().width, 10);
  EXPECT_EQ(t->placementAt("dust", 11)->make()->className(), "kit::dust");

  // Without the hurt box the marker still remains: withoutHurtBox() takes away "bdmn" alone.
  const auto bare = Body("Bare", 5).withoutHurtBox().span(1, 5, "站立", "").timeline("kit");
  EXPECT_EQ(placementNames(*bare), std::vector<std::string>{"AImain"});
}

TEST(MovieKitRows, APassageGivesWayToTheSpanLabelOnItsFirstFrame) {
  using namespace routines;
  // The first passage gives no label, so frame 1 has just the span's. The second gives "mine",
  // which is kept as a second label on frame 20, after the span's "other".
  const auto t = Body("Body", 40)
                     .span(1, 19, "变身", "switch", {transformation({.first = 1, .switchAt = 19})})
                     .span(20, 40, "other", "switch, labelled by the span",
                           {transformation({.first = 20, .label = "mine", .switchAt = 40})})
                     .timeline("kit");
  EXPECT_EQ(t->labels(), (std::vector<std::pair<int, std::string>>{{1, "变身"}, {20, "other"}, {20, "mine"}}));
}

// ---- clips other than bodies ----------------------------------------------------------------------------

// A 60-frame assist "kit" with one good span (2-9) and the row under test; its errors name the movie and the
// clip, and a clip nested in it its own class as well.
struct FaultyClip {
  const char* what;
  // Works on an assist that already holds the span 2-9. Frame 1 is the root's rest, so the usable
  // frames are 2-60.
  std::function<void(routines::AssistMovie&)> add;
  std::vector<std::string> message;  // each must be in the error
};

// The same rules as for bodies, applied to an assist's root and to the clips placed on it. A fault
// inside a placed clip is reported through its owner: the text starts with the root, then names
// the placed part, then the inner clip and its own fault.
TEST(MovieKitClips, AClipRowThatCannotBeBuiltFailsNamingTheMovieTheClipAndTheFrame) {
  using namespace routines;
  const display::Script s = [](Clip&) {};
  const FaultyClip rows[] = {
      {"a span on the rest frame 1",
       [&](AssistMovie& m) { m.span(1, 1, "", "", {at(1, s)}); },
       {"the span 1-1 lies outside the clip's frames 2-60"}},
      {"a span past the clip's end", [&](AssistMovie& m) { m.span(50, 61, "end", ""); }, {"frames 2-60"}},
      {"a shared row running past its span",
       [&](AssistMovie& m) {
         // The span ends on 30 and the row's endAt is 31. A shared row is measured over all its
         // frames, here 25-31, so one frame too many at its end is enough to refuse it.
         m.span(20, 30, "kill", "", {instantKill({.name = "k", .frame = 25, .armAgainAt = 26, .endAt = 31})});
       },
       {"the instant kill \"k\" on frames 25-31 lies outside the span 20-30 \"kill\""}},
      {"a shared row that its own check rejects",
       [&](AssistMovie& m) { m.span(10, 50, "", "", {cutIn({.bishaAt = 40, .endBishaAt = 20, .shineAt = 44})}); },
       {"the cut-in opening on frames 20-44: "}},
      {"two spans sharing a frame",
       [&](AssistMovie& m) { m.span(9, 12, "b", ""); },
       {"the span 9-12 \"b\" overlaps the span 2-9 on frame 9"}},
      {"an attacker clip whose own row leaves its span",
       [&](AssistMovie& m) {
         // The reel has 20 frames, so frame 6 exists in it; the script is refused because its span
         // ends on 5. The inner part of the error uses the class from as(), "kit::Timeline_2", not
         // the instance name "ld".
         m.span(10, 10, "", "",
                {clip("ld", 10, 10, attacker(Reel(20).span(1, 5, "", "", {at(6, s)})).as("Timeline_2"))});
       },
       {"the clip \"ld\" on frame 10: ", "movie \"kit\", clip \"kit::Timeline_2\": ",
        "the script on frame 6 lies outside the span 1-5"}},
      {"an attacker clip of no frames",
       [&](AssistMovie& m) { m.span(10, 10, "", "", {clip("ld", 10, 10, attacker(Reel(0)))}); },
       {"clip \"kit::ld\": 0 frames (a clip has 1 or more)"}},
      {"a symbol for a ready factory",
       [&](AssistMovie& m) { m.span(10, 10, "", "", {clip("x", 10, 10, Maker(box()).as("X"))}); },
       {"the symbol \"X\" given to a ready factory"}},
      {"a class name for a ready factory",
       [&](AssistMovie& m) { m.span(10, 10, "", "", {clip("x", 10, 10, Maker(box()).asClass("X_1"))}); },
       {"the class name \"X_1\" given to a ready factory"}},
      {"a vanish row running past its attacker clip's span",
       [&](AssistMovie& m) {
         // Here too the clip itself is long enough, 30 frames, and the span of 20 is what the row
         // ending on 25 leaves. The class given with asClass() appears in the error without the
         // "kit::" prefix.
         m.span(10, 10, "", "",
                {clip("gone", 10, 10,
                      attacker(Reel(30).span(1, 20, "", "", {vanish({.hideAt = {2}, .showAt = {9}, .endAt = 25})}))
                          .asClass("Gone_3"))});
       },
       {"clip \"Gone_3\": the vanish on frames 2-25 lies outside the span 1-20"}},
  };
  for (const FaultyClip& row : rows) {
    // The whole construction stands inside errorOf, so these cases do not fix whether the throw
    // comes while the rows are added or from rootTimeline().
    const std::string message = errorOf([&] {
      AssistMovie movie("kit", 60);
      movie.span(2, 9, "", "opening");
      row.add(movie);
      movie.rootTimeline();
    });
    // Holds for faults of nested clips as well, since the root's name leads the message in every
    // row.
    EXPECT_EQ(message.rfind("movie \"kit\", clip \"kit::MainTimeline\": ", 0), 0u) << row.what << ": " << message;
    for (const std::string& part : row.message)
      EXPECT_NE(message.find(part), std::string::npos) << row.what << ": " << message;
  }
}

TEST(MovieKitClips, AnAssistRootRestsOnFrame1AndItsClipsTakeTheKitsClassNames) {
  using namespace routines;
  ScriptLog log;
  // Covers three ways to a class name on one root: a symbol given with as() on a box, the instance
  // name when none is given, and a symbol on a ready-made barrage.
  const AssistMovie movie =
      AssistMovie("kit", 40)
          .rest(log.note("rest"))
          .rootField("count", display::Value(0))
          .span(2, 20, "", "the field, whose kill label is a later span's",
                {
                    clip("cloud", 2, 20, boxed({0, -10, 10, 10}).as("Cloud")),
                    fieldDamage({.name = "f", .from = 3, .to = 20, .test = touching("cloud"), .loss = 1}),
                    clip("ld", 5, 5, attacker(Reel(8).span(1, 8, "go", "", {at(8, log.note("ld 8"))}))),
                    clip("dust", 6, 6,
                         barrage({.frames = 10,
                                  .blow = "b",
                                  .firstBlow = 2,
                                  .count = 2,
                                  .every = 2,
                                  .finisher = "c",
                                  .finisherFrom = 8,
                                  .finisherTo = 9})
                             .as("Timeline_1")),
                })
          .span(30, 40, "kill", "the kill", {instantKill({.name = "k", .frame = 31, .armAgainAt = 32, .endAt = 40})});
  const auto t = movie.rootTimeline();
  // The label "go" belongs to the timeline of the clip "ld", so it must not show up among the
  // root's labels.
  EXPECT_EQ(t->labels(), (std::vector<std::pair<int, std::string>>{{30, "kill"}}));
  ASSERT_NE(t->scriptsAt(1), nullptr);
  EXPECT_EQ(t->scriptsAt(1)->size(), 2u);  // the stop, then the movie's resets

  const auto root = movie.newRoot(t);
  EXPECT_EQ(root->className(), "kit::MainTimeline");
  // Read before any frame has been played: the field holds its starting value from the creation of
  // the root.
  EXPECT_EQ(root->get("count").number(), 0);
  EXPECT_TRUE(root->get("setAssistCtrler").isCallable());

  EXPECT_EQ(t->placementAt("cloud", 2)->make()->className(), "kit::Cloud");
  auto ld = std::dynamic_pointer_cast<Clip>(t->placementAt("ld", 5)->make());
  ASSERT_NE(ld, nullptr);
  // No as() was given, so the instance name becomes the symbol: "ld" in the movie "kit" gives
  // "kit::ld".
  EXPECT_EQ(ld->className(), "kit::ld");
  EXPECT_EQ(ld->timeline().frameOf("go"), 1);
  // The member comes from attacker(); it is how the clip receives the controller that its scripts
  // use.
  EXPECT_TRUE(ld->get("setAttackerCtrler").isCallable());
  EXPECT_EQ(t->placementAt("dust", 6)->make()->className(), "kit::Timeline_1");
}

TEST(MovieKitClips, AClassNameGivenWholeStandsOutsideTheMoviesNamespace) {
  using namespace routines;
  ScriptLog log;
  // Names whole classes for makers of different origin: a reel with attacker(), a ready-made lock,
  // a reel holding a shared row, and a plain clip that had a symbol first.
  const AssistMovie movie = AssistMovie("kit", 20).span(
      2, 20, "", "three attacker clips of classes named whole",
      {
          clip("ld", 5, 5, attacker(Reel(8).span(1, 8, "go", "", {at(8, log.note("ld 8"))})).asClass("T_30")),
          clip("lock", 6, 6, standingLockOf({.freezeEnd = 10}).asClass("时停_125")),
          clip("gone", 7, 7,
               attacker(Reel(20).span(1, 20, "", "", {vanish({.hideAt = {1}, .showAt = {10}, .endAt = 20})}))
                   .asClass("敌人消失_12")),
          clip("dust", 8, 8, plain(4).as("Dust").asClass("Dust_2")),
      });
  const auto t = movie.rootTimeline();
  // Makes a new instance from the placement on that frame at every call. It uses EXPECT_NE because
  // the ASSERT macros of gtest return without a value and cannot stand in a lambda that returns
  // the clip.
  auto clipAt = [&](const char* name, int frame) {
    auto c = std::dynamic_pointer_cast<Clip>(t->placementAt(name, frame)->make());
    EXPECT_NE(c, nullptr) << name;
    return c;
  };
  const auto ld = clipAt("ld", 5);
  // Neither the movie's name nor the instance name "ld" is part of it.
  EXPECT_EQ(ld->className(), "T_30");
  EXPECT_EQ(ld->timeline().frameOf("go"), 1);
  EXPECT_TRUE(ld->get("setAttackerCtrler").isCallable());

  const auto lock = clipAt("lock", 6);
  EXPECT_EQ(lock->className(), "时停_125");
  EXPECT_EQ(lock->totalFrames(), 12);  // freezeEnd + 2
  EXPECT_TRUE(lock->get("setAttackerCtrler").isCallable());

  // The vanish row's scripts: the hide on 1, the show on 10, the end on 20, nothing between.
  const auto gone = clipAt("gone", 7);
  EXPECT_EQ(gone->className(), "敌人消失_12");
  for (int f : {1, 10, 20}) EXPECT_NE(gone->timeline().scriptsAt(f), nullptr) << f;
  EXPECT_EQ(gone->timeline().scriptsAt(5), nullptr);

  // Given whole, the class name stands over a symbol given before it.
  EXPECT_EQ(clipAt("dust", 8)->className(), "Dust_2");
}

// ---- the movie ------------------------------------------------------------------------------------------

routines::FormSetup standardForm() {
  // A small valid set-up for tests that are about something else. It needs the standard portraits
  // in the library: with "bsface1" alone, building the root fails on "bsface2".
  return routines::standardSetup(routines::MoveList().core({"tk"}), {.speed = 9, .jumpPower = 15, .heavy = 4});
}

// One span fills all three frames, so any further span on such a body is a fault; a test below
// relies on that.
Body standingBody(const char* className) { return Body(className, 3).span(1, 3, "站立", "standing"); }

TEST(MovieKitMovie, TheRootIsBuiltFromTheFormsOnceTheirSymbolsAreInTheLibrary) {
  const Movie movie = Movie("kit")
                          .standardSymbols()
                          .form(2, standardForm(), standingBody("First"))
                          .form(3, routines::standardSecondFormSet(), standingBody("Second"));
  for (const char* picture : {"bsface1", "bsface2", "bsface3", "bsface4"})
    EXPECT_NE(movie.library().findPicture(picture), nullptr) << picture;
  ASSERT_NE(movie.library().findSound("snd_hurt1"), nullptr);
  EXPECT_EQ(movie.library().findSound("snd_hurt1")->lengthFrames, 20);

  const auto timeline = movie.rootTimeline();
  // The forms stand on frames 2 and 3, and frame 1 comes before the first form, which gives three
  // frames.
  EXPECT_EQ(timeline->totalFrames(), 3);
  auto root = movie.newRoot(timeline);
  EXPECT_EQ(root->className(), "kit");
  EXPECT_TRUE(root->has("setFighterCtrler"));
}

TEST(MovieKitMovie, AMissingOrRepeatedSymbolAndAFaultyBodyNameTheMovie) {
  const std::string missing =
      errorOf([] { Movie("kit").picture("bsface1").form(2, standardForm(), standingBody("First")).rootTimeline(); });
  EXPECT_NE(missing.find("\"kit\""), std::string::npos) << missing;
  EXPECT_NE(missing.find("\"bsface2\""), std::string::npos) << missing;

  // No rootTimeline() call here: the library refuses the second "bsface3" as soon as it is added.
  // The single quotes in the checks below are those of the library's own message.
  const std::string twice = errorOf([] { Movie("kit").standardSymbols().picture("bsface3"); });
  EXPECT_NE(twice.find("'kit'"), std::string::npos) << twice;
  EXPECT_NE(twice.find("'bsface3'"), std::string::npos) << twice;

  const std::string body = errorOf([] {
    // The added span 3-4 both shares frame 3 with the standing span and runs past the body's three
    // frames. The check fixes only that the error names the movie and the body.
    Movie("kit").standardSymbols().form(2, standardForm(), standingBody("First").span(3, 4, "late", "")).rootTimeline();
  });
  EXPECT_EQ(body.rfind("movie \"kit\", body \"First\": ", 0), 0u) << body;

  const std::string frames = errorOf([] {
    Movie("kit")
        .standardSymbols()
        .form(2, standardForm(), standingBody("First"))
        .form(2, standardForm(), standingBody("Again"))
        .rootTimeline();
  });
  // Two forms on root frame 2 are a fault of the movie, not of a body, so the colon follows the
  // movie's name directly.
  EXPECT_EQ(frames.rfind("movie \"kit\": ", 0), 0u) << frames;
}

// A body whose span 1-9 "a" (with the later label "a2" on 5) carries a check child on 1-9 and the clip
// "shot" on frame 5, and the parts under test on that span.
struct NamesCase {
  const char* what;
  // A function, so that the parts are made inside the loop, once the case is named for the failure
  // output.
  std::function<std::vector<routines::Part>()> parts;
  std::vector<std::pair<std::string, std::string>> listed;  // missingName rows
  std::string error;                                        // empty: builds
};

// Names in scripts are looked up when the root is built. A label or watched child may be anywhere
// on the body, but a clip to start must stand on the very frame of the script: "shot" is placed on
// 5, so frame 6 fails, and a range 4-5 fails on frame 4. The movie's list of missing names must
// match exactly: a row for a name that is held, or that no script uses, is an error too.
TEST(MovieKitMovie, TheNamesThatTheScriptsNameAreCheckedAgainstTheBodyAndTheMovieRows) {
  using namespace routines;
  // Static, because the case lambdas capture nothing and could not use a local variable otherwise.
  static const api::FireOpts fire{.x = 1};
  const NamesCase cases[] = {
      {"labels, a child and a clip that the body holds",
       [] {
         // Frame 3 holds the calls that name no label: no argument, a null one, or a frame number.
         // They must not be reported as missing names.
         return std::vector<Part>{
             at(2, mc::setAttack("a2"), mc::gotoAndPlay("a"), mc::setHitTarget("check", "a2")),
             at(3, mc::setAttack(), mc::setZhao1(nullptr), mc::gotoAndStop(4), mc::setHitTarget("check", nullptr)),
             at(5, mc::addAttacker("shot"), mc::fire("shot", fire))};
       },
       {},
       ""},
      {"a slot's label the body lacks",
       [] { return std::vector<Part>{at(2, mc::setAttack("砍2"))}; },
       {},
       "movie \"kit\", body \"First\": the script on frame 2 names the label \"砍2\", which the movie does not hold"},
      {"a goto's label inside a seq",
       [] { return std::vector<Part>{at(3, seq(mc::stop(), mc::gotoAndPlay("b")))}; },
       {},
       "frame 3 names the label \"b\""},
      {"a watch's label",
       [] { return std::vector<Part>{at(4, mc::setHitTarget("check", "b"))}; },
       {},
       "frame 4 names the label \"b\""},
      {"a watched child the body never places",
       [] { return std::vector<Part>{at(2, mc::setHitTarget("k0atm", "a"))}; },
       {},
       "frame 2 names the child \"k0atm\""},
      {"a clip started on a frame that does not place it",
       [] { return std::vector<Part>{at(6, mc::addAttacker("shot", kNoGravity))}; },
       {},
       "frame 6 names the clip to start \"shot\""},
      {"a clip fired on every frame of a range",
       [] { return std::vector<Part>{each(4, 5, mc::fire("shot", fire))}; },
       {},
       "frame 4 names the clip to start \"shot\""},
      {"a missing clip on the movie's rows",
       [] { return std::vector<Part>{at(2, mc::addAttacker("ULBR"))}; },
       {{"ULBR", "the body holds no such clip"}},
       ""},
      {"a row for a name that the body holds",
       [] { return std::vector<Part>{at(5, mc::addAttacker("shot"))}; },
       {{"shot", "stale"}},
       "movie \"kit\": \"shot\" is listed as a missing name"},
      {"a row that no script names",
       [] { return std::vector<Part>{}; },
       {{"fenshen", "unused"}},
       "\"fenshen\" is listed as a missing name"},
      // The scripts of a clip of rows drive the owner: what they name is the body's (a clip to start on any
      // frame of it) or the root's.
      {"a clip of rows naming the body's labels, child and clip",
       [] {
         // The reel has no label of its own, so "a" and "a2" can be found only on the body. "shot"
         // is started on the reel's frame 3 while the body places it on 5, which is allowed, as
         // the two clips do not share frame numbers.
         return std::vector<Part>{
             clip("fx", 2, 2,
                  own(Reel(3).span(1, 3, "", "",
                                   {at(2, mc::setZhao1("a2"), mc::gotoAndPlay("a"), mc::setHitTarget("check", nullptr)),
                                    at(3, mc::addAttacker("shot"))})))};
       },
       {},
       ""},
      {"a label of a clip of rows that the body lacks",
       [] {
         return std::vector<Part>{clip("fx", 2, 2, own(Reel(3).span(1, 3, "", "", {at(2, mc::setZhao1("招9"))})))};
       },
       {},
       "movie \"kit\", body \"First\", clip \"kit::fx\": the script on frame 2 names the label \"招9\", which the "
       "movie does not hold"},
      {"a clip to start of an attacker clip under its own class, that the body never places",
       [] {
         // The clip stands on the body's frame 2, and the error must give frame 4, the script's
         // frame within the reel.
         return std::vector<Part>{
             clip("zd", 2, 2, attacker(Reel(4).span(1, 4, "", "", {at(4, mc::addAttacker("fx2"))})).asClass("ZD"))};
       },
       {},
       "body \"First\", clip \"ZD\": the script on frame 4 names the clip to start \"fx2\""},
      {"a missing clip of an attacker clip on the movie's rows",
       [] {
         // The movie's list covers names used by placed reels too, so this builds where the case
         // before it fails.
         return std::vector<Part>{
             clip("zd", 2, 2, attacker(Reel(4).span(1, 4, "", "", {at(4, mc::addAttacker("fx2"))})).as("Zd"))};
       },
       {{"fx2", "the owner holds no such clip"}},
       ""},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.what);
    Movie movie("kit");
    movie.standardSymbols();
    for (const auto& [name, reason] : c.listed) movie.missingName(name, reason);
    // The label "a2" and the clip "shot" are added behind the parts under test. Scripts may thus
    // name things listed after them, since names are checked on the finished timeline.
    std::vector<Part> parts = c.parts();
    parts.push_back(label(5, "a2"));
    parts.push_back(clip("shot", 5, 5, plain(3)));
    movie.form(2, standardForm(),
               Body("First", 9).onAllFrames("check", box({0, 0, 10, 10})).span(1, 9, "a", "", std::move(parts)));
    const std::string error = errorOf([&] { movie.rootTimeline(); });
    // The two outcomes need separate checks: searching for an empty text succeeds in any message,
    // so a case that must build is compared with "no error" instead.
    if (c.error.empty())
      EXPECT_EQ(error, "no error");
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
