// One test over every movie module that the build makes. Each built movie is named by a roster entry and
// loads from it. Each built fighter, in each form frame of its root: the set-up binds the body and ends with
// initMc; every labelled span of the body plays from its first frame to its end without a script error; every
// hit area names a move that the form defines, or stands on the movie's own rows with its reason
// (Movie::areasWithoutMove). Loading a movie checks the names that its scripts name (the kit's
// Movie::missingName), so a name missing and not listed fails its load. Each built assist is called in a
// match and plays without a script error. The movies come from the build, so the test grows with it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "display/display.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/content.hpp"
#include "routines/kit/movie_kit.hpp"
#include "testing/built_movies.hpp"

using engine::Content;
using testkit::Harness;
using testkit::joined;
using testkit::RosterMovie;
using testkit::ScriptErrors;

namespace {

// The movie that a built fighter module was written with on the kit, which its module exports, with its rows.
const routines::Movie& kitMovie(const std::string& file) {
  const std::string path = (testkit::appRoot() / file).string();
  // The module stays loaded: the engine holds it too.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(path + ": " + dlerror());
  auto movie = reinterpret_cast<const routines::Movie* (*)()>(dlsym(module, "fc_kit_movie"));
  if (movie == nullptr) throw std::runtime_error(path + " exports no fc_kit_movie: it is not written on the kit");
  return *movie();
}

// CTest runs this test once per built movie and names the movie in FC_MOVIE, so that a run loads that movie
// only; run without it, the test covers every built movie.
const char* selectedMovie() {
  const char* only = std::getenv("FC_MOVIE");
  return only != nullptr && *only != '\0' ? only : nullptr;
}
bool selected(const std::string& file) { return selectedMovie() == nullptr || file == selectedMovie(); }
std::vector<std::string> selectedFiles() {
  std::vector<std::string> out;
  for (const auto& f : testkit::builtMovies())
    if (selected(f)) out.push_back(f);
  return out;
}
std::vector<RosterMovie> selectedOf(std::vector<RosterMovie> all) {
  std::erase_if(all, [](const RosterMovie& m) { return !selected(m.file); });
  return all;
}

const Content& content() {
  static const Content c(testkit::appRoot());
  return c;
}

// The form frames of a fighter's root: 2 to its last frame.
std::vector<int> formFrames(const std::string& id) {
  std::vector<int> out;
  int last = content().fighter(id).createRoot()->totalFrames();
  for (int f = 2; f <= last; ++f) out.push_back(f);
  return out;
}

// A match with the fighter in the form on side 1 and the probe, which never acts, on side 2.
struct Loaded {
  Harness h;
  engine::Side* side = nullptr;
  Loaded(const std::string& id, int form) {
    side = &h.match().addFighter(1, content().fighter(id), form);
    h.load(2, testkit::kProbe);
  }
};

// The labelled spans of a body: each label from its frame to the frame before the next labelled frame.
struct Span {
  std::string label;
  int first, last;
};
std::vector<Span> spansOf(const display::Timeline& t) {
  std::vector<Span> out;
  const auto& labels = t.labels();
  for (size_t i = 0; i < labels.size(); ++i) {
    int last = t.totalFrames();
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (labels[j].first > labels[i].first) {
        last = labels[j].first - 1;
        break;
      }
    out.push_back({labels[i].second, labels[i].first, last});
  }
  return out;
}

// The names of the children of a clip's timeline and of theirs, all the way down but for the hurt box, as the
// engine looks for hit areas.
void collectNames(const display::Timeline& t, std::set<std::string>& names, std::set<const display::Timeline*>& seen) {
  if (!seen.insert(&t).second) return;
  for (const auto& p : t.placements()) {
    names.insert(p.name);
    if (p.name == "bdmn" || !p.make) continue;
    std::shared_ptr<display::DisplayObject> child = p.make();
    if (auto* clip = child ? child->asClip() : nullptr) collectNames(clip->timeline(), names, seen);
  }
}

// The moves that a form's set-up defined, in the trace of the match that loaded it.
std::set<std::string> movesDefined(Harness& h) {
  std::set<std::string> out;
  for (const auto* e : h.calls("defineAction", 1)) out.insert(e->args.at(0).get<std::string>());
  return out;
}

// ---- every built movie ----------------------------------------------------------------------------------

TEST(Roster, ReadsAndNamesTheFightersTheBuildMakes) {
  ASSERT_NO_THROW(roster::loadRoster(testkit::appRoot()));
  EXPECT_FALSE(testkit::builtFighters().empty()) << "no roster entry names a fighter movie that the build makes";
}

TEST(Selection, NamesAMovieThatTheBuildMakes) {
  if (selectedMovie() == nullptr) GTEST_SKIP() << "every built movie is tested";
  EXPECT_FALSE(selectedFiles().empty()) << "FC_MOVIE=" << selectedMovie() << " names no movie that the build makes";
}

struct BuiltMovie : ::testing::TestWithParam<std::string> {};

TEST_P(BuiltMovie, IsNamedByARosterEntryAndLoadsFromEachEntryThatNamesIt) {
  const std::string& file = GetParam();
  std::vector<testkit::BuiltMovie> all = testkit::builtMoviesByRoster(content().roster());
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.file == file; });
  ASSERT_NE(it, all.end());
  ASSERT_FALSE(it->fighterIds.empty() && it->assistIds.empty())
      << file << " is built, but no entry of assets/config/fighter.xml or assets/config/assist.xml names it";
  for (const auto& id : it->fighterIds) {
    SCOPED_TRACE("fighter entry " + id);
    Harness h;
    ASSERT_NO_THROW(h.match().addFighter(1, content().fighter(id)));
    auto loaded = h.events("fighter_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->fields.at("from"), id);
  }
  for (const auto& id : it->assistIds) {
    SCOPED_TRACE("assist entry " + id);
    Harness h;
    h.load(1, testkit::kProbe);
    ASSERT_NO_THROW(h.match().addAssist(1, content().assist(id)));
    auto loaded = h.events("assist_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->fields.at("from"), id);
  }
}

INSTANTIATE_TEST_SUITE_P(Build, BuiltMovie, ::testing::ValuesIn(selectedFiles()),
                         [](const auto& info) { return testkit::caseName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltMovie);  // a build without movies

// ---- every built fighter --------------------------------------------------------------------------------

struct BuiltFighter : ::testing::TestWithParam<RosterMovie> {};

TEST_P(BuiltFighter, EachFormSetsUpBindsItsBodyAndEndsWithInitMc) {
  const RosterMovie& m = GetParam();
  std::vector<int> forms = formFrames(m.id);
  ASSERT_FALSE(forms.empty()) << m.file << ": its root clip has no form frame";
  for (int form : forms) {
    SCOPED_TRACE(m.file + " root frame " + std::to_string(form));
    ScriptErrors errors;
    Loaded l(m.id, form);
    ASSERT_NE(l.side->bodyClip(), nullptr) << "the set-up bound no body";
    EXPECT_TRUE(l.h.events("no_body").empty());
    // What the root's set-up did on the engine's objects, in order: initMc last. A form frame may still write
    // fields of the root's own after it (a counter reset), which are no engine call.
    const std::string& root = l.side->root->name();
    std::vector<const engine::TraceEntry*> setUp;
    for (const auto& e : l.h.trace().entries())
      if ((e.isCall() || e.isSet()) && e.side == 1 && e.clip == root && e.recv != "root") setUp.push_back(&e);
    ASSERT_FALSE(setUp.empty()) << "the root " << root << " made no call";
    const auto& last = *setUp.back();
    EXPECT_EQ(last.call, "initMc") << "the set-up's last entry is " << last.toJson().dump();
    EXPECT_EQ(l.h.calls("initMc", 1).size(), 1u);
    std::vector<std::string> found = errors.take(l.h);
    EXPECT_TRUE(found.empty()) << "script errors:" << joined(found);
  }
}

TEST_P(BuiltFighter, EveryHitAreaNamesAMoveThatItsFormDefines) {
  const RosterMovie& m = GetParam();
  std::vector<int> forms = formFrames(m.id);
  // A child named after a move of any form, bare or with "atm", is a hit area to the engine.
  std::map<int, std::set<std::string>> defined, children;
  std::set<std::string> anyForm;
  std::vector<routines::Movie::Listed> rows;
  ASSERT_NO_THROW(rows = kitMovie(m.file).areaWithoutMoveRows());
  for (int form : forms) {
    Loaded l(m.id, form);
    ASSERT_NE(l.side->bodyClip(), nullptr) << m.file << " root frame " << form;
    defined[form] = movesDefined(l.h);
    anyForm.insert(defined[form].begin(), defined[form].end());
    std::set<const display::Timeline*> seen;
    collectNames(l.side->bodyClip()->timeline(), children[form], seen);
  }
  for (const auto& a : rows)
    EXPECT_TRUE(defined.count(a.form)) << m.file << " lists the area " << a.name << " on root frame " << a.form
                                       << ", which is no form frame of its root";
  for (int form : forms) {
    SCOPED_TRACE(m.file + " root frame " + std::to_string(form));
    std::set<std::string> without;
    for (const auto& name : children[form]) {
      // The engine finds a move by the area's whole name first ("zh20atm" may itself be a move's name).
      if (defined[form].count(name)) continue;
      std::string move = name;
      bool atm = name.size() > 3 && name.ends_with("atm");
      if (atm)
        move.resize(name.size() - 3);
      else if (!anyForm.count(name))
        continue;
      if (!defined[form].count(move)) without.insert(name);
    }
    std::set<std::string> listed;
    for (const auto& a : rows)
      if (form == a.form) listed.insert(a.name);
    EXPECT_EQ(without, listed) << "hit areas that name no move of this form (left) against those that the movie "
                                  "lists with Movie::areasWithoutMove (right)";
  }
}

INSTANTIATE_TEST_SUITE_P(Roster, BuiltFighter, ::testing::ValuesIn(selectedOf(testkit::builtFighters())),
                         [](const auto& info) { return testkit::caseName(info.param.file); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltFighter);  // Roster.ReadsAndNamesTheFightersTheBuildMakes fails

// ---- every span of every built fighter ------------------------------------------------------------------

// One span of one form's body.
struct SpanCase {
  RosterMovie movie;
  int form;
  Span span;
  std::string name;  // the case's name: movie, form and frames ("drembel__form2__116_139")
};

void PrintTo(const SpanCase& c, std::ostream* os) {
  *os << c.movie.file << " root frame " << c.form << " span \"" << c.span.label << "\" (frames " << c.span.first << "-"
      << c.span.last << ")";
}

// Every span of every form of every built fighter, read from the bodies as their set-ups bind them. A form
// without a body or a label gives no span; the tests of the forms above fail for it.
std::vector<SpanCase> spanCases() {
  std::vector<SpanCase> out;
  std::set<std::string> names;
  for (const RosterMovie& m : selectedOf(testkit::builtFighters())) {
    try {
      for (int form : formFrames(m.id)) {
        Loaded l(m.id, form);
        if (l.side->bodyClip() == nullptr) continue;
        for (const Span& span : spansOf(l.side->bodyClip()->timeline())) {
          const std::string base = testkit::caseName(m.file) + "__form" + std::to_string(form) + "__" +
                                   std::to_string(span.first) + "_" + std::to_string(span.last);
          // Labels on one frame share their span: a number tells them apart.
          std::string name = base;
          for (int k = 2; !names.insert(name).second; ++k) name = base + "__n" + std::to_string(k);
          out.push_back({m, form, span, name});
        }
      }
    } catch (const std::exception&) {
      // A movie that does not load: the tests of every built movie name it.
    }
  }
  display::Diagnostics::offStage().take();  // the listing's own matches keep theirs
  return out;
}

struct BuiltSpan : ::testing::TestWithParam<SpanCase> {};

TEST_P(BuiltSpan, PlaysFromItsFirstFrameToItsEndWithoutAScriptError) {
  const SpanCase& c = GetParam();
  SCOPED_TRACE(::testing::PrintToString(c));
  ScriptErrors errors;
  Loaded l(c.movie.id, c.form);
  l.h.step();  // the first frame of the match
  l.h.play(1, c.span.label);
  // Its frames, and one more into what follows its end.
  l.h.step(c.span.last - c.span.first + 2);
  std::vector<std::string> found = errors.take(l.h);
  EXPECT_TRUE(found.empty()) << "script errors:" << joined(found);
}

INSTANTIATE_TEST_SUITE_P(Roster, BuiltSpan, ::testing::ValuesIn(spanCases()),
                         [](const auto& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltSpan);  // no fighter built: Roster.ReadsAndNames... fails

// ---- every built assist ---------------------------------------------------------------------------------

struct BuiltAssist : ::testing::TestWithParam<RosterMovie> {};

TEST_P(BuiltAssist, IsCalledTwiceAndPlaysWithoutAScriptError) {
  const RosterMovie& m = GetParam();
  ScriptErrors errors;
  Harness h;
  h.load(1, testkit::kProbe);
  // The target that a call acts against: without one every step that reaches it stops, and an assist that
  // waits for its target (to come near, to attack) would wait for ever.
  h.load(2, testkit::kProbe);
  ASSERT_NO_THROW(h.match().addAssist(1, content().assist(m.id)));
  // Each call plays 300 frames, and a call that runs longer (an assist that waits for its owner to act plays
  // its whole span against the probe) on until it ends, up to kCallFrames frames, before the next.
  constexpr size_t kCallFrames = 2000;
  for (int call = 0; call < 2; ++call) {
    h.match().callAssist(1);
    for (size_t f = 0; f < kCallFrames && (f < 300 || h.side(1).attackers.assister()->calling); ++f) h.step();
  }
  EXPECT_EQ(h.events("assist_called").size(), 2u) << "the first call did not end within " << kCallFrames << " frames";
  std::vector<std::string> found = errors.take(h);
  EXPECT_TRUE(found.empty()) << m.file << ": script errors:" << joined(found);
}

INSTANTIATE_TEST_SUITE_P(Roster, BuiltAssist, ::testing::ValuesIn(selectedOf(testkit::builtAssists())),
                         [](const auto& info) { return testkit::caseName(info.param.file); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltAssist);  // no assist is built yet

}  // namespace
