// What the tests of the wrapper-root routines and movies share: a wrapper-root movie loaded on side 1 against
// an opponent, its root and body as the routines' classes, and the trace read without the reads that the
// body's stage listeners make on every frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "routines/families/companion.hpp"
#include "routines/families/wrapper_root.hpp"
#include "testing/movie_test_kit.hpp"

namespace wrapperkit {

inline constexpr const char* kPelvast = "assets/fighter/pelvast.so";
inline constexpr const char* kQuenth = "assets/fighter/calvoren_quenth.so";
inline constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";

// The calls that the stance and map listeners make whatever the body plays: the roads to the fighters that
// the recall listener reads positions through, and the map listener's look for its probes.
inline const std::set<std::string>& listenerReads() {
  static const std::set<std::string> reads = {"F.getTargetSP()", "Fighter.getCurrentTarget()", R"(M.getAttacker("LL"))",
                                              R"(M.getAttacker("LR"))"};
  return reads;
}

// A wrapper-root movie on side 1 against an opponent on side 2, with the map edges already measured.
struct Wrapper : testkit::Duel {
  explicit Wrapper(const std::string& movie = kPelvast, const std::string& opponent = testkit::kProbe,
                   engine::MatchOptions options = {})
      : Duel(movie, 2, opponent, options) {
    h.step(4);  // the probes measure the map's edges and are gone
  }

  routines::WrapperRoot& root(int side = 1) { return routines::WrapperRoot::of(h.side(side).root.get()); }
  routines::WrapperBody& body(int side = 1) { return routines::WrapperBody::of(h.side(side).bodyClip()); }
  display::Value field(const char* name, int side = 1) { return h.side(side).root->get(name); }
  double number(const char* name, int side = 1) { return field(name, side).number(); }

  // The calls (as testkit::text) of a clip of side 1 from trace entry `from` on, listener reads left out.
  std::vector<std::string> calls(const std::string& clip, size_t from, int side = 1) {
    std::vector<std::string> out;
    const auto& all = h.trace().entries();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& e = all[i];
      if (!(e.isCall() || e.isSet()) || e.side != side || e.clip != clip) continue;
      if (e.isSet() && e.recv == "root" && e.set == "removeSP") continue;
      std::string t = testkit::text(e);
      if (!listenerReads().count(t)) out.push_back(t);
    }
    return out;
  }
  size_t mark() { return h.trace().entries().size(); }
  // What `f` makes when it runs as a script of `runner` (a clip of side 1): its calls and writes.
  std::vector<std::string> runAs(display::DisplayObject& runner, const std::function<void()>& f) {
    const size_t from = mark();
    display::runGuarded(&runner, "test", [&] { f(); });
    return calls(runner.name(), from);
  }
  // A callable member of side 1's root, called as the root's own script.
  std::vector<std::string> callRoot(const std::string& member, std::vector<display::Value> args = {}) {
    display::Clip& r = *h.side(1).root;
    return runAs(r, [&] { r.get(member).call(args); });
  }

  // The companion clip of a side, when one runs.
  std::shared_ptr<engine::AttackerImpl> companion(int side = 1) { return testkit::liveAttacker(h.side(side), "SP"); }
  routines::Companion* companionClip(int side = 1) {
    auto a = companion(side);
    return a ? dynamic_cast<routines::Companion*>(a->clip.get()) : nullptr;
  }
  // Steps until the companion of the side shows `frame` (at most `limit` frames); false if it never does.
  bool stepToCompanionFrame(int frame, int side = 1, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (auto c = companion(side); c && c->clip->currentFrame() == frame) return true;
      h.step();
    }
    auto c = companion(side);
    return c && c->clip->currentFrame() == frame;
  }
};

// Calls as the frame tables write them: the companion summoned, a route sent, a slot written, a clip added.
inline const std::string kSummon = R"(M.addAttacker("SP",{"applyG":false}))";
inline std::string route(const char* label) {
  return std::string(R"(M.getAttacker("SP") A.gotoAndPlay(")") + label + "\")";
}
inline std::string slot(const char* name, const char* label) {
  return std::string("M.getAction() FighterAction.") + name + "=(\"" + label + "\")";
}
inline std::string add(const char* child) { return std::string("M.addAttacker(\"") + child + R"(",{"applyG":false}))"; }

// Two fighters 120 apart, neither hittable, both starting the move: their companions meet.
inline void bothPlay(Wrapper& w, const char* move) {
  for (auto* s : {w.p1, w.p2}) s->fighter->setIsAllowBeHit(false);
  testkit::apart(w.h, 120);
  w.h.play(1, move);
  w.h.play(2, move);
}

// The calls of a body's scripted frames, by visit (a run and the body frame), as runs from the starts of its
// spans make them: each run a fresh match with the opponent far away and unhittable, played from the frame
// until the body stands again (steps 0) or for that many steps.
struct BodyRun {
  int from = 1;
  int steps = 0;
};
struct Visits {
  std::map<std::pair<int, int>, std::string> calls;  // (run number, body frame) -> the frame's calls
  std::set<int> frames;                              // the body frames that made calls
};
inline Visits tourBody(const std::string& movie, const std::vector<BodyRun>& runs, std::uint64_t seed = 1) {
  Visits out;
  int n = 0;
  for (const BodyRun& r : runs) {
    ++n;
    Wrapper w(movie, testkit::kProbe, {.seed = seed});
    testkit::apart(w.h, 700);
    w.p2->fighter->setIsAllowBeHit(false);
    const size_t from = w.mark();
    w.h.play(1, r.from);
    for (int i = 0; i < (r.steps ? r.steps : 1000); ++i) {
      w.h.step();
      if (!r.steps && w.h.bodyFrame(1) == 1) break;
    }
    if (!r.steps) {
      EXPECT_EQ(w.h.bodyFrame(1), 1) << "the run from " << r.from << " ends standing";
    }
    const auto& all = w.h.trace().entries();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& e = all[i];
      if (!(e.isCall() || e.isSet()) || e.side != 1 || e.clip != "mc" || !e.clipFrame) continue;
      if (e.isSet() && e.recv == "root" && e.set == "removeSP") continue;
      const std::string t = testkit::text(e);
      if (listenerReads().count(t)) continue;
      std::string& calls = out.calls[{n, *e.clipFrame}];
      calls += (calls.empty() ? "" : " ") + t;
      out.frames.insert(*e.clipFrame);
    }
  }
  return out;
}

// Every visit made exactly the calls that `want` gives its frame, and every frame of `want` was visited.
inline void expectFrameCalls(const Visits& got, const std::map<int, std::string>& want) {
  for (const auto& [key, calls] : got.calls) {
    auto it = want.find(key.second);
    EXPECT_TRUE(it != want.end() && it->second == calls)
        << "body frame " << key.second << " called: " << calls
        << (it != want.end() ? "\n  expected: " + it->second : std::string("\n  expected nothing"));
  }
  for (const auto& [frame, calls] : want) EXPECT_TRUE(got.frames.count(frame)) << "frame " << frame << " not played";
}

// Of `seeds` runs of a span, how many made `call` first on `frame`.
inline int firstCallsOn(const std::string& movie, int from, int frame, const std::string& call, int seeds) {
  int n = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    Visits v = tourBody(movie, {{from, 0}}, static_cast<std::uint64_t>(seed));
    auto it = v.calls.find({1, frame});
    n += it != v.calls.end() && it->second.rfind(call, 0) == 0;
  }
  return n;
}

}  // namespace wrapperkit
