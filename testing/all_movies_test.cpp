// One test over every movie module that the build makes. Each built movie is named by a roster entry and
// loads from it. Each built fighter, in each form frame of its root: the set-up binds the body and ends with
// initMc; every labelled span of the body plays from its first frame to its end without a script error; every
// hit area names a move that the form defines, or stands on the list below. Each built assist is called in a
// match and plays without a script error. The movies come from the build, so the test grows with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "platform/display/display.hpp"
#include "platform/engine/assist.hpp"
#include "platform/engine/content.hpp"
#include "testing/built_movies.hpp"

using engine::Content;
using testkit::Harness;
using testkit::joined;
using testkit::RosterMovie;
using testkit::ScriptErrors;

namespace {

// Hit areas that name no move of the form whose body carries them, per movie and root frame. The engine finds
// no move for such an area, so it never hits; each stands here with the reason it is harmless, and an entry
// that no longer holds (the area went, or its move is now defined) fails the test too.
struct AreaWithoutMove {
  const char* movie;
  int form;
  const char* area;
};
const std::vector<AreaWithoutMove> kAreasWithoutMove = {
    // The template body and the bodies drawn on it carry kj21atm in their second skill, after kj2atm, but their
    // first form's table defines no kj21 (the second-form set does): the area is drawn and never hits.
    {"assets/fighter/tobrask_template.so", 2, "kj21atm"},
    {"assets/fighter/drembel.so", 2, "kj21atm"},
    {"assets/fighter/tobrask.so", 2, "kj21atm"},
    {"assets/fighter/tobrask_1.so", 2, "kj21atm"},
    {"assets/fighter/_2q.so", 2, "kj21atm"},
    // GesmorthOrveth's first body carries the hit areas of the later forms' bs, sbs and cbs, which its own table
    // does not define; zh20atm is the check clip of its dash, xxx1atm the hold point of its grab, shuaiqiatm the
    // check clip inside its crossing hit clips: watched or held, never hitting.
    {"assets/fighter/oddren_guvrand.so", 2, "bsatm"},
    {"assets/fighter/oddren_guvrand.so", 2, "cbsatm"},
    {"assets/fighter/oddren_guvrand.so", 2, "sbsatm"},
    {"assets/fighter/oddren_guvrand.so", 2, "shuaiqiatm"},
    {"assets/fighter/oddren_guvrand.so", 2, "xxx1atm"},
    {"assets/fighter/oddren_guvrand.so", 2, "zh20atm"},
    // The shared later bodies: zh10atm is the check clip of their crossing dash.
    {"assets/fighter/oddren_guvrand.so", 3, "zh10atm"},
    {"assets/fighter/oddren_guvrand.so", 4, "zh10atm"},
    // 优化212121212's first two bodies carry bsatm and sbsatm, whose moves only the third form defines, the check
    // clip zh20atm and the hold point xxx1atm of the dash grab; its third body is the shared one.
    {"assets/fighter/ulbre.so", 2, "bsatm"},
    {"assets/fighter/ulbre.so", 2, "sbsatm"},
    {"assets/fighter/ulbre.so", 2, "xxx1atm"},
    {"assets/fighter/ulbre.so", 2, "zh20atm"},
    {"assets/fighter/ulbre.so", 3, "bsatm"},
    {"assets/fighter/ulbre.so", 3, "sbsatm"},
    {"assets/fighter/ulbre.so", 3, "xxx1atm"},
    {"assets/fighter/ulbre.so", 3, "zh20atm"},
    {"assets/fighter/ulbre.so", 4, "zh10atm"},
    // humbrek's first body carries zh20atm, which no move of the movie names and no script watches; its later
    // bodies are the shared ones.
    {"assets/fighter/humbrek.so", 2, "zh20atm"},
    {"assets/fighter/humbrek.so", 3, "zh10atm"},
    {"assets/fighter/humbrek.so", 4, "zh10atm"},
    // Lorvand神父_Ferrund__gastrel's first body carries bsatm, whose move only its later forms define, and the
    // hold point xxx1atm of its grab; its later bodies are the shared ones.
    {"assets/fighter/lorvand_ferrund.so", 2, "bsatm"},
    {"assets/fighter/lorvand_ferrund.so", 2, "xxx1atm"},
    {"assets/fighter/lorvand_ferrund.so", 3, "zh10atm"},
    {"assets/fighter/lorvand_ferrund.so", 4, "zh10atm"},
    // heavenQUENTH's intro body carries the areas of its drawing that its 13-move form does not define (the
    // throws sh*, tz, kj2, kj21, cbs, cbs3), the figure wu1's sbs and sbs2, and the summons su1 and wu1, named
    // like moves of the main form; its main and inside-stop bodies carry L2, L3, sh1, sh12 and sh22 without a
    // definition, and the main body's vanish clip si000000atm.
    {"assets/fighter/heavenquenth.so", 2, "cbs3atm"},
    {"assets/fighter/heavenquenth.so", 2, "cbsatm"},
    {"assets/fighter/heavenquenth.so", 2, "kj21atm"},
    {"assets/fighter/heavenquenth.so", 2, "kj2atm"},
    {"assets/fighter/heavenquenth.so", 2, "sbs2atm"},
    {"assets/fighter/heavenquenth.so", 2, "sbsatm"},
    {"assets/fighter/heavenquenth.so", 2, "sh12atm"},
    {"assets/fighter/heavenquenth.so", 2, "sh1atm"},
    {"assets/fighter/heavenquenth.so", 2, "sh21atm"},
    {"assets/fighter/heavenquenth.so", 2, "sh22atm"},
    {"assets/fighter/heavenquenth.so", 2, "sh2atm"},
    {"assets/fighter/heavenquenth.so", 2, "su1"},
    {"assets/fighter/heavenquenth.so", 2, "tzatm"},
    {"assets/fighter/heavenquenth.so", 2, "wu1"},
    {"assets/fighter/heavenquenth.so", 3, "L2atm"},
    {"assets/fighter/heavenquenth.so", 3, "L3atm"},
    {"assets/fighter/heavenquenth.so", 3, "sh12atm"},
    {"assets/fighter/heavenquenth.so", 3, "sh1atm"},
    {"assets/fighter/heavenquenth.so", 3, "sh22atm"},
    {"assets/fighter/heavenquenth.so", 3, "si000000atm"},
    {"assets/fighter/heavenquenth.so", 4, "L2atm"},
    {"assets/fighter/heavenquenth.so", 4, "L3atm"},
    {"assets/fighter/heavenquenth.so", 4, "sh12atm"},
    {"assets/fighter/heavenquenth.so", 4, "sh1atm"},
    {"assets/fighter/heavenquenth.so", 4, "sh22atm"},
    // pelvast_6P's first body carries k5satm, which its table does not define, the stand su's check area d2atm,
    // and the puppet VI with the hits of the puppet form that the first form does not define; its puppet-form
    // body carries zh10atm, which no form defines.
    {"assets/fighter/pelvast_6p.so", 2, "d2atm"},
    {"assets/fighter/pelvast_6p.so", 2, "k12"},
    {"assets/fighter/pelvast_6p.so", 2, "k22"},
    {"assets/fighter/pelvast_6p.so", 2, "k32"},
    {"assets/fighter/pelvast_6p.so", 2, "k5satm"},
    {"assets/fighter/pelvast_6p.so", 2, "zh11"},
    {"assets/fighter/pelvast_6p.so", 2, "zh211atm"},
    {"assets/fighter/pelvast_6p.so", 2, "zh31atm"},
    {"assets/fighter/pelvast_6p.so", 3, "zh10atm"},
    // highquenth's body watches its check clips kj0atm, zh20atm, bs0atm and cbs0atm with setHitTarget; no move
    // is defined under their names.
    {"assets/fighter/highquenth.so", 2, "bs0atm"},
    {"assets/fighter/highquenth.so", 2, "cbs0atm"},
    {"assets/fighter/highquenth.so", 2, "kj0atm"},
    {"assets/fighter/highquenth.so", 2, "zh20atm"},
    // testurskel's first body carries the check clip shitatm of its creeping grab (watched with setHitTarget)
    // and zh30atm and 翻书防反atm, which no definition of either form names.
    {"assets/fighter/new_urskel_2.so", 2, "shitatm"},
    {"assets/fighter/new_urskel_2.so", 2, "zh30atm"},
    {"assets/fighter/new_urskel_2.so", 2, "翻书防反atm"},
    // yavrosk's first-form and level-two bodies carry children named like the hit areas of i, sh2, sh12, sh21,
    // sh22, tk1 and tk2, moves that no form of the movie defines: drawn, never hitting.
    {"assets/fighter/newyavrosk.so", 2, "iatm"},
    {"assets/fighter/newyavrosk.so", 2, "sh12atm"},
    {"assets/fighter/newyavrosk.so", 2, "sh21atm"},
    {"assets/fighter/newyavrosk.so", 2, "sh22atm"},
    {"assets/fighter/newyavrosk.so", 2, "sh2atm"},
    {"assets/fighter/newyavrosk.so", 2, "tk1atm"},
    {"assets/fighter/newyavrosk.so", 2, "tk2atm"},
    {"assets/fighter/newyavrosk.so", 4, "iatm"},
    {"assets/fighter/newyavrosk.so", 4, "sh12atm"},
    {"assets/fighter/newyavrosk.so", 4, "sh21atm"},
    {"assets/fighter/newyavrosk.so", 4, "sh22atm"},
    {"assets/fighter/newyavrosk.so", 4, "sh2atm"},
    {"assets/fighter/newyavrosk.so", 4, "tk1atm"},
    {"assets/fighter/newyavrosk.so", 4, "tk2atm"},
};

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
  ASSERT_NO_THROW(engine::roster::loadRoster(testkit::appRoot()));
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
  for (int form : forms) {
    Loaded l(m.id, form);
    ASSERT_NE(l.side->bodyClip(), nullptr) << m.file << " root frame " << form;
    defined[form] = movesDefined(l.h);
    anyForm.insert(defined[form].begin(), defined[form].end());
    std::set<const display::Timeline*> seen;
    collectNames(l.side->bodyClip()->timeline(), children[form], seen);
  }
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
    for (const auto& a : kAreasWithoutMove)
      if (m.file == a.movie && form == a.form) listed.insert(a.area);
    EXPECT_EQ(without, listed) << "hit areas that name no move of this form (left) against those listed in "
                                  "kAreasWithoutMove (right)";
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
