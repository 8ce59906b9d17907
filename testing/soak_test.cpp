// The soak: built fighters against each other in seeded matches of random play, each built assist called in
// some of them. A match fails on any script error; under the sanitizers any report ends the process, and so
// fails its case. The normal build plays every ordered pair; the sanitizer build (FC_SANITIZE) a seeded
// sample in which every fighter plays on both sides, or every pair with FC_SOAK_ALL=1. A sample of matches is
// played twice and must give the same trace. The pairs come from the build, so the soak grows with it. The
// labelled spans that no match of a fighter entered are the ones the README names, with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/content.hpp"
#include "platform/engine/fields.hpp"
#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"
#include "testing/built_movies.hpp"
#include "testing/harness.hpp"
#include "testing/play_rules.hpp"

using testkit::RosterMovie;

namespace {

constexpr int kFrames = 3000;         // the length of a match, if no knock-out ends it sooner
constexpr int kFirstAssistCall = 30;  // the frame of an assist's first call
constexpr int kAssistPeriod = 400;    // and how often it is called again (a call while it plays is ignored)
#ifdef FC_SANITIZE
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// FC_SOAK_ALL=1 in the environment makes the sanitizer build play every ordered pair as well: the full check,
// too long for every run. Listing and running the tests both read it, so run the test binary itself with it
// (CTest keeps the list it found last).
bool playsSample() {
  const char* all = std::getenv("FC_SOAK_ALL");
  return kSanitized && !(all != nullptr && std::string(all) == "1");
}
constexpr int kSamplePerSide = 2;     // sanitizer build: matches of each fighter on each side
constexpr int kDeterminismCases = 4;  // matches played twice
constexpr int kHeldFrames = 10000;    // the long matches with hit points held: each fighter once on each side

// A stable hash of a few names (FNV-1a), so that a pair keeps its seed, and its place in the samples, when
// other movies join the build.
std::uint64_t hashOf(std::initializer_list<std::string> parts) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const auto& p : parts) {
    for (unsigned char c : p) h = (h ^ c) * 0x100000001b3ull;
    h = (h ^ 0xff) * 0x100000001b3ull;  // a separator: ("ab", "c") is not ("a", "bc")
  }
  return h;
}

struct Pairing {
  RosterMovie p1, p2;
  std::uint64_t seed;
  std::optional<RosterMovie> assist;  // called by `assistSide`
  int assistSide = 1;
};

void PrintTo(const Pairing& p, std::ostream* os) {
  *os << p.p1.id << " vs " << p.p2.id << ", seed " << p.seed;
  if (p.assist) *os << ", side " << p.assistSide << " calls " << p.assist->id;
}

std::string caseName(const Pairing& p) {
  std::string name = testkit::caseName(p.p1.file) + "__vs__" + testkit::caseName(p.p2.file);
  if (p.assist) name += "__" + std::to_string(p.assistSide) + "_calls_" + testkit::caseName(p.assist->file);
  return name;
}

// The ordered pairs a build plays: all of them, or the sample. For each fighter on each side the sample takes
// the kSamplePerSide opponents whose pair hashes lowest, so every fighter plays on both sides.
std::vector<std::pair<size_t, size_t>> pairsToPlay(const std::vector<RosterMovie>& fighters, bool sample,
                                                   int perSide = kSamplePerSide, const char* salt = "sample") {
  const size_t n = fighters.size();
  std::vector<std::pair<size_t, size_t>> out;
  if (!sample) {
    for (size_t a = 0; a < n; ++a)
      for (size_t b = 0; b < n; ++b) out.emplace_back(a, b);
    return out;
  }
  std::vector<std::vector<bool>> taken(n, std::vector<bool>(n, false));
  for (size_t f = 0; f < n; ++f)
    for (int side = 1; side <= 2; ++side) {
      std::vector<size_t> others(n);
      for (size_t o = 0; o < n; ++o) others[o] = o;
      auto key = [&](size_t o) {
        const auto& [a, b] = side == 1 ? std::pair(f, o) : std::pair(o, f);
        return hashOf({salt, std::to_string(side), fighters[a].file, fighters[b].file});
      };
      std::sort(others.begin(), others.end(), [&](size_t x, size_t y) { return key(x) < key(y); });
      for (size_t k = 0; k < std::min<size_t>(perSide, n); ++k) {
        auto [a, b] = side == 1 ? std::pair(f, others[k]) : std::pair(others[k], f);
        taken[a][b] = true;
      }
    }
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b)
      if (taken[a][b]) out.emplace_back(a, b);
  return out;
}

// The matches of this build. Two of every three carry an assist, the built assists in turn, on sides 1 and 2
// in turn, so each is called in some match of either build while most of them are.
std::vector<Pairing> plan() {
  std::vector<RosterMovie> fighters = testkit::builtFighters(), assists = testkit::builtAssists();
  std::vector<Pairing> out;
  size_t assisted = 0;
  for (auto [a, b] : pairsToPlay(fighters, playsSample())) {
    Pairing p{fighters[a], fighters[b], hashOf({"seed", fighters[a].file, fighters[b].file}), {}, 1};
    if (!assists.empty() && out.size() % 3 != 2) {
      p.assist = assists[assisted % assists.size()];
      p.assistSide = static_cast<int>(assisted / assists.size() % 2) + 1;
      ++assisted;
    }
    out.push_back(std::move(p));
  }
  return out;
}

const std::vector<Pairing>& thePlan() {
  static const std::vector<Pairing> p = plan();
  return p;
}

// The long matches with both sides' hit points held: every fighter once on each side, each pair with an
// assist called on both sides in turn, so that nothing but a fault stops a fighter acting for long.
std::vector<Pairing> heldPlan() {
  std::vector<RosterMovie> fighters = testkit::builtFighters(), assists = testkit::builtAssists();
  std::vector<Pairing> out;
  for (auto [a, b] : pairsToPlay(fighters, true, 1, "held")) {
    Pairing p{fighters[a], fighters[b], hashOf({"held", fighters[a].file, fighters[b].file}), {}, 1};
    if (!assists.empty()) {
      p.assist = assists[out.size() % assists.size()];
      p.assistSide = static_cast<int>(out.size() % 2) + 1;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// The matches played twice: those whose names hash lowest, with one that calls an assist among them when
// any does.
std::vector<Pairing> determinismSample() {
  std::vector<Pairing> all = thePlan();
  std::sort(all.begin(), all.end(), [](const Pairing& x, const Pairing& y) {
    return hashOf({"twice", caseName(x)}) < hashOf({"twice", caseName(y)});
  });
  std::vector<Pairing> out(all.begin(), all.begin() + std::min<size_t>(kDeterminismCases, all.size()));
  bool anyAssist = std::any_of(out.begin(), out.end(), [](const Pairing& p) { return p.assist.has_value(); });
  auto withAssist = std::find_if(all.begin(), all.end(), [](const Pairing& p) { return p.assist.has_value(); });
  if (!anyAssist && withAssist != all.end() && !out.empty()) out.back() = *withAssist;
  return out;
}

const engine::Content& content() {
  static const engine::Content c(testkit::appRoot());
  return c;
}

// What a pair's soak played and found.
struct Played {
  int matches = 0;
  int assistCalls = 0;
  std::vector<std::string> errors;  // script errors, each with the match and frame after which it was found
  std::vector<std::string> broken;  // rules of play broken, each with its match, frame and side
  std::string trace;                // every match's trace in turn, when asked for
  std::map<std::string, std::set<std::string>> shown;  // body labels shown (PlayRules::labelsShown)
};

struct PlayOptions {
  int frames = kFrames;
  bool keepTrace = false;
  bool holdHp = false;  // both sides' hit points are written back to their maximum on every frame
};

// Plays a pair for kFrames frames, both sides as the engine's seeded random players: a match on the pair's
// seed until its knock-out has played, then a rematch on the next seed, and so on, so that every pair plays as
// long whenever its matches end.
Played play(const Pairing& p, PlayOptions o = {}) {
  Played out;
  int played = 0;
  for (std::uint64_t seed = p.seed; played < o.frames; ++seed) {
    testkit::ScriptErrors errors;
    testkit::Harness h(seed);
    engine::Match& m = h.match();
    m.addFighter(1, content().fighter(p.p1.id));
    m.addFighter(2, content().fighter(p.p2.id));
    if (p.assist) m.addAssist(p.assistSide, content().assist(p.assist->id));
    m.setInput(1, engine::randomInput());
    m.setInput(2, engine::randomInput());
    m.openFight();  // as a fight starts: the fighters' openings first
    if (o.holdHp) {
      engine::Scenario held;
      for (int n = 1; n <= 2; ++n)
        held.hold(engine::parseFieldWrite(std::to_string(n) + ".hp=" + std::to_string(m.side(n).gauges.hpMax())));
      held.apply(m);
    }
    testkit::PlayRules rules(m, o.holdHp);
    std::uint64_t overAt = 0;
    while (played < o.frames) {
      // The soak calls the assist as its player would: never during the caller's opening, never once the
      // match is decided.
      if (p.assist && !m.over() && !m.side(p.assistSide).inOpening() && m.frame() >= kFirstAssistCall &&
          (m.frame() - kFirstAssistCall) % kAssistPeriod == 0)
        m.callAssist(p.assistSide);
      m.step();
      rules.check();
      ++played;
      if (m.over()) {
        if (overAt == 0) overAt = m.frame();
        if (m.frame() >= overAt + static_cast<std::uint64_t>(m.rules().koFrames)) break;
      }
    }
    ++out.matches;
    out.assistCalls += static_cast<int>(h.events("assist_called").size());
    for (const auto& e : errors.take(h))
      out.errors.push_back("match on seed " + std::to_string(seed) + ", by frame " + std::to_string(m.frame()) + ": " +
                           e);
    for (const auto& [body, labels] : rules.labelsShown()) out.shown[body].insert(labels.begin(), labels.end());
    if (!rules.breaks().empty()) out.broken.push_back("match on seed " + std::to_string(seed) + ":" + rules.report());
    if (o.keepTrace) out.trace += h.trace().jsonl();
  }
  return out;
}

struct Soak : ::testing::TestWithParam<Pairing> {};

TEST_P(Soak, PlaysWithoutAScriptError) {
  const Pairing& p = GetParam();
  Played played = play(p);
  EXPECT_TRUE(played.errors.empty()) << played.matches << " matches, script errors:" << testkit::joined(played.errors);
  EXPECT_TRUE(played.broken.empty()) << p.p1.id << " vs " << p.p2.id
                                     << ", rules of play broken:" << testkit::joined(played.broken);
  if (p.assist) {
    EXPECT_GT(played.assistCalls, 0) << "the assist was never called";
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, Soak, ::testing::ValuesIn(thePlan()),
                         [](const auto& info) { return caseName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Soak);  // no fighter built: the test of every movie fails

struct SoakHeld : ::testing::TestWithParam<Pairing> {};

TEST_P(SoakHeld, KeepsTheRulesOfPlayInALongMatch) {
  const Pairing& p = GetParam();
  Played played = play(p, {.frames = kHeldFrames, .holdHp = true});
  EXPECT_TRUE(played.errors.empty()) << "script errors:" << testkit::joined(played.errors);
  EXPECT_TRUE(played.broken.empty()) << p.p1.id << " vs " << p.p2.id
                                     << ", rules of play broken:" << testkit::joined(played.broken);
}

INSTANTIATE_TEST_SUITE_P(Sample, SoakHeld, ::testing::ValuesIn(heldPlan()),
                         [](const auto& info) { return caseName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SoakHeld);

struct SoakTwice : ::testing::TestWithParam<Pairing> {};

TEST_P(SoakTwice, GivesTheSameTraceOnASecondRun) {
  const Pairing& p = GetParam();
  std::string first = play(p, {.keepTrace = true}).trace;
  std::string second = play(p, {.keepTrace = true}).trace;
  ASSERT_FALSE(first.empty());
  if (first == second) return;
  // Where the two runs part.
  size_t at = std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first - first.begin();
  size_t line = first.rfind('\n', at);
  line = line == std::string::npos ? 0 : line + 1;
  auto lineAt = [&](const std::string& s) { return s.substr(line, s.find('\n', line) - line); };
  ADD_FAILURE() << "seed " << p.seed << ": the traces part at\n  first:  " << lineAt(first)
                << "\n  second: " << lineAt(second);
}

INSTANTIATE_TEST_SUITE_P(Sample, SoakTwice, ::testing::ValuesIn(determinismSample()),
                         [](const auto& info) { return caseName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SoakTwice);

// The README's section "Spans no match enters": a table whose rows each name a movie file, a form with its
// body class, the labels (each in backticks, or "every label" of that body) and the reason. The soak test
// reads it from the source tree.
constexpr const char* kReachSection = "## Spans no match enters";

struct UnreachedRow {
  int line = 0;  // in the README
  std::string file;
  int form = 0;
  std::string body;
  bool everyLabel = false;
  std::vector<std::string> labels;
};

// The text of each `...` in a table cell, in order.
std::vector<std::string> inBackticks(const std::string& cell) {
  std::vector<std::string> out;
  for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
    size_t end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    out.push_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return out;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

struct ReachTable {
  std::vector<UnreachedRow> rows;
  std::vector<std::string> faults;  // rows that do not read as the table says
};

// The table's rows; a row that does not read as movie, form and body, labels and reason is a fault.
ReachTable readReachTable() {
  ReachTable t;
  const std::filesystem::path readme = std::filesystem::path(FC_SOURCE_DIR) / "README.md";
  std::ifstream in(readme);
  if (!in) {
    t.faults.push_back("cannot read " + readme.string());
    return t;
  }
  bool inSection = false, sawSection = false;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.rfind("## ", 0) == 0) {
      inSection = line == kReachSection;
      sawSection = sawSection || inSection;
      continue;
    }
    if (!inSection || line.rfind("|", 0) != 0) continue;
    std::vector<std::string> cells;
    for (size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      cells.push_back(trimmed(line.substr(at, bar - at)));
    if (cells.size() != 4) {
      t.faults.push_back("README line " + std::to_string(n) + ": a row of " + std::to_string(cells.size()) +
                         " cells, not movie | form and body | labels | reason");
      continue;
    }
    if (cells[0] == "movie" || cells[0].find_first_not_of("-: ") == std::string::npos) continue;  // head
    UnreachedRow r;
    r.line = n;
    const std::vector<std::string> file = inBackticks(cells[0]), body = inBackticks(cells[1]);
    char* rest = nullptr;
    r.form = static_cast<int>(std::strtol(cells[1].c_str(), &rest, 10));
    r.everyLabel = cells[2] == "every label";
    r.labels = inBackticks(cells[2]);
    if (file.size() != 1 || body.size() != 1 || rest == cells[1].c_str() || r.form < 2 ||
        (!r.everyLabel && r.labels.empty()) || cells[3].empty()) {
      t.faults.push_back("README line " + std::to_string(n) +
                         ": not `movie file` | form `body class` | `label`, ... or every label | reason");
      continue;
    }
    r.file = file[0];
    r.body = body[0];
    t.rows.push_back(std::move(r));
  }
  if (!sawSection) t.faults.push_back(readme.string() + " has no section \"" + kReachSection + "\"");
  return t;
}

const ReachTable& reachTable() {
  static const ReachTable t = readReachTable();
  return t;
}

// Every labelled span of a fighter's bodies is entered in some match of the fighter against every other on
// either side, or the README names it among the spans that no match enters, with the reason. The check runs
// where the plan plays every ordered pair (the normal build, or FC_SOAK_ALL=1): the sanitizer build's sample
// enters fewer spans, and there the test only reports them.
struct SoakReach : ::testing::TestWithParam<RosterMovie> {};

TEST_P(SoakReach, EntersEveryLabelledSpanOrTheReadmeSaysWhyNot) {
  const RosterMovie& f = GetParam();
  std::map<std::string, std::set<std::string>> shown;
  for (const Pairing& p : thePlan())
    if (p.p1.file == f.file || p.p2.file == f.file)
      for (auto& [body, labels] : play(p).shown) shown[body].insert(labels.begin(), labels.end());
  const std::string file = std::filesystem::path(f.file).filename().string();
  const ReachTable& table = reachTable();
  const bool check = !playsSample();
  if (check) {
    ASSERT_TRUE(table.faults.empty()) << testkit::joined(table.faults);
  }
  std::vector<std::string> missed, stale, wrong;
  std::set<int> formsSeen;
  for (int form = 2;; ++form) {
    engine::Match m(engine::MatchOptions{.seed = 1});
    try {
      m.addFighter(1, content().fighter(f.id), form);
    } catch (const std::invalid_argument&) {
      break;  // past the root's last form frame
    }
    formsSeen.insert(form);
    const display::Clip* b = m.side(1).bodyClip();
    if (b == nullptr) continue;
    const std::string where = file + " form " + std::to_string(form) + " " + b->className() + " ";
    std::set<std::string> bodyLabels;
    for (const auto& [frame, label] : b->timeline().labels()) bodyLabels.insert(label);
    // The labels the README names for this form, and those it names that the body lacks.
    std::set<std::string> named;
    for (const UnreachedRow& r : table.rows) {
      if (r.file != file || r.form != form) continue;
      if (r.body != b->className()) {
        wrong.push_back("README line " + std::to_string(r.line) + ": form " + std::to_string(form) + " of " + file +
                        " shows " + b->className() + ", not " + r.body);
        continue;
      }
      if (r.everyLabel) named.insert(bodyLabels.begin(), bodyLabels.end());
      for (const std::string& l : r.labels) {
        if (!bodyLabels.count(l))
          wrong.push_back("README line " + std::to_string(r.line) + ": " + where + "has no label " + l);
        named.insert(l);
      }
    }
    const auto& seen = shown[file + "\t" + b->className()];
    for (const std::string& label : bodyLabels) {
      if (!seen.count(label) && !named.count(label)) missed.push_back(where + label);
      if (seen.count(label) && named.count(label)) stale.push_back(where + label);
    }
    if (!check)
      for (const std::string& label : bodyLabels)
        if (!seen.count(label)) std::cout << "UNREACHED\t" << where << label << "\n";
  }
  for (const UnreachedRow& r : table.rows)
    if (r.file == file && !formsSeen.count(r.form))
      wrong.push_back("README line " + std::to_string(r.line) + ": " + file + " has no form " + std::to_string(r.form));
  if (!check) return;
  EXPECT_TRUE(missed.empty()) << "spans that no match entered and the README's \"" << kReachSection + 3
                              << "\" does not name:" << testkit::joined(missed);
  EXPECT_TRUE(stale.empty())
      << "spans that the README names as entered by no match, and that a match entered (stale rows):"
      << testkit::joined(stale);
  EXPECT_TRUE(wrong.empty()) << testkit::joined(wrong);
}

INSTANTIATE_TEST_SUITE_P(Fighters, SoakReach, ::testing::ValuesIn(testkit::builtFighters()),
                         [](const auto& info) { return testkit::caseName(info.param.file); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SoakReach);

// Every movie that the README's table of spans no match enters names is a built fighter.
TEST(SoakReachTable, NamesBuiltFightersOnly) {
  ASSERT_TRUE(reachTable().faults.empty()) << testkit::joined(reachTable().faults);
  std::set<std::string> built;
  for (const auto& f : testkit::builtFighters()) built.insert(std::filesystem::path(f.file).filename().string());
  for (const UnreachedRow& r : reachTable().rows)
    EXPECT_TRUE(built.count(r.file)) << "README line " << r.line << ": " << r.file << " is no built fighter";
}

// A knocked-out fighter's labels count as entered only within its knock-out passage: a label that a script
// sends its body to after the knock-out is no span that play entered.
TEST(SoakReachRecord, AKnockedOutFighterCountsOnlyItsKnockOutPassage) {
  testkit::Harness h;
  engine::Side& a = h.load(1, "assets/fighter/tobrask_template.so");
  engine::Side& d = h.load(2, "assets/fighter/lorvand_ferrund.so");
  h.step();
  testkit::PlayRules rules(h.match());
  d.fighter->setHp(10);
  d.fighter->beHit(a.profile.moves().at("kj1"), {});
  ASSERT_FALSE(d.alive());
  for (int i = 0; i < 3; ++i) {
    h.step();
    rules.check();
  }
  d.mc->gotoAndPlay("砍1");
  for (int i = 0; i < 60; ++i) {
    h.step();
    rules.check();
  }
  const std::set<std::string>& shown = rules.labelsShown().at("lorvand_ferrund.so\t" + d.bodyClip()->className());
  EXPECT_TRUE(shown.contains("被打"));
  EXPECT_FALSE(shown.contains("砍1")) << "counted after the knock-out";
}

// Every built fighter plays on both sides, and every built assist is called, in this build's matches.
TEST(SoakPlan, CoversEveryBuiltFighterOnBothSidesAndEveryBuiltAssist) {
  for (const auto& f : testkit::builtFighters()) {
    auto on = [&](bool first) {
      return std::any_of(thePlan().begin(), thePlan().end(),
                         [&](const Pairing& p) { return (first ? p.p1 : p.p2).file == f.file; });
    };
    EXPECT_TRUE(on(true) && on(false)) << f.file << " does not play on both sides";
  }
  for (const auto& a : testkit::builtAssists())
    EXPECT_TRUE(std::any_of(thePlan().begin(), thePlan().end(),
                            [&](const Pairing& p) { return p.assist && p.assist->file == a.file; }))
        << a.file << " is called in no match";
}

}  // namespace
