// What the tests of the assist routines share: an assist root built in the test, loaded for the probe
// fighter (side 1) against the template fighter (side 2), whose body carries every hurt label, a guard label
// and moves; and the trace read by the root's frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_api/movie.hpp"
#include "platform/engine/assist.hpp"
#include "routines/assist/assist.hpp"
#include "testing/harness.hpp"
#include "testing/movie_test_kit.hpp"

namespace assistkit {

inline constexpr const char* kTemplate = "assets/fighter/tobrask_template.so";
inline constexpr const char* kRootName = "test_assist";

// The root that the next load makes: the engine creates assist roots through a module's entry, a plain
// function, so the test's factory waits here.
inline std::function<std::shared_ptr<display::Clip>()>& nextRoot() {
  static std::function<std::shared_ptr<display::Clip>()> make;
  return make;
}
inline std::shared_ptr<display::Clip> makeNextRoot() { return nextRoot()(); }
inline const api::MovieInfo kInfo{api::kMovieAbi, api::MovieKind::Assist, kRootName, &makeNextRoot};

// A call or write as the assists' tables write it (testkit::bare): "finish", "gotoAndStop \"被打\"", "hp=0".
inline std::string text(const engine::TraceEntry& e) { return testkit::bare(e); }

// The roads that only reach an object, left out of what a frame did.
inline bool isRoad(const engine::TraceEntry& e) {
  return e.isCall() &&
         (e.call == "getTarget" || e.call == "getOwner" || e.call == "getCtrler" || e.call == "getMcCtrl" ||
          e.call == "getEffectCtrl" || e.call == "getFighterMc" || e.call == "getBuffCtrl");
}

struct Kit {
  testkit::Harness h;
  engine::Side* owner = &h.load(1, testkit::kProbe);
  engine::Side* opp = &h.load(2, kTemplate);
  display::Clip* root = nullptr;
  std::uint64_t callFrame = 0;  // the match frame on which the root showed frame 2 of the last call

  // Loads the root that `make` creates.
  explicit Kit(std::function<std::shared_ptr<display::Clip>()> make) {
    nextRoot() = std::move(make);
    h.match().addAssist(1, engine::Movie{kRootName, kRootName, &kInfo});
    root = owner->attackers.assistRoot().get();
  }
  // Loads a built assist module (testkit::movie("assets/fighter/fz/....so")).
  explicit Kit(const engine::Movie& movie) {
    h.match().addAssist(1, movie);
    root = owner->attackers.assistRoot().get();
  }
  // The same against another target (a fighter movie relative to the app root).
  Kit(const engine::Movie& movie, const std::string& target) : opp(&h.load(2, target)) {
    h.match().addAssist(1, movie);
    root = owner->attackers.assistRoot().get();
  }
  // Loads an assist root on that timeline with those moves.
  explicit Kit(std::shared_ptr<const display::Timeline> timeline, routines::MoveRows moves = {})
      : Kit([timeline, moves] { return routines::newAssistRoot(timeline, "test::AssistRoot", moves); }) {}
  api::AssisterCtrler& assister() { return *owner->attackers.assister(); }
  api::Fighter& target() { return *opp->fighter; }

  // Calls the assist and steps once: the root shows frame 2.
  void call() {
    h.match().callAssist(1);
    h.step();
    callFrame = h.match().frame();
  }
  // Steps until the root's frame `f` of this call has run (no jumps in between).
  void runTo(int f) {
    while (h.match().frame() < callFrame + static_cast<std::uint64_t>(f - 2)) h.step();
  }
  std::uint64_t matchFrameOf(int f) const { return callFrame + static_cast<std::uint64_t>(f - 2); }

  // What the root did on its frame `f` of this call (its handlers on that frame included) to side
  // `recvSide` (0: to either), in order, the roads left out.
  std::vector<std::string> did(int f, int recvSide = 2) {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == root->name() && (e.isCall() || e.isSet()) && !isRoad(e) && e.frame == matchFrameOf(f) &&
          (recvSide == 0 || e.recvSide == recvSide))
        out.push_back(text(e));
    return out;
  }
  // The root frames of this call on which the root made the call (or write) `what` ("slowDown 2").
  std::vector<int> framesOf(const std::string& what, int recvSide = 0) {
    std::vector<int> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == root->name() && (e.isCall() || e.isSet()) && e.frame >= callFrame && text(e) == what &&
          (recvSide == 0 || e.recvSide == recvSide))
        out.push_back(static_cast<int>(e.frame - callFrame) + 2);
    return out;
  }
  // The assist's own move definitions (defineAction on its controller), in order.
  std::vector<const engine::TraceEntry*> definitions() {
    std::vector<const engine::TraceEntry*> out;
    for (const auto* e : h.calls("defineAction", 1))
      if (e->recv == "AssisterCtrler") out.push_back(e);
    return out;
  }
  // A failure for each run that the script runner had to stop.
  void expectNoScriptError() {
    for (const auto* e : h.events("script_stopped")) ADD_FAILURE() << e->fields.dump();
  }

  // How the last call ended ("finish", "removeSelf", "played out"), or "" while it runs.
  std::string ended() {
    auto ends = h.events("assist_ended");
    if (ends.empty() || ends.back()->frame < callFrame) return "";
    return ends.back()->fields["how"].get<std::string>();
  }

  // For the tests of a built assist, whose jumps make its own frames differ from the call's:
  // The frames of its own on which the clip named `clip` (the root when empty) called `method`, with that
  // first argument when one is given, from trace entry `from` on.
  std::vector<int> ownFramesOf(const std::string& method, std::optional<std::string> arg = {},
                               const std::string& clip = "", size_t from = 0) {
    const std::string& who = clip.empty() ? root->name() : clip;
    std::vector<int> out;
    const auto& all = h.trace().entries();
    for (size_t i = from; i < all.size(); ++i) {
      const auto& e = all[i];
      if (e.clip == who && e.call == method && e.clipFrame && (!arg || (!e.args.empty() && e.args[0] == *arg)))
        out.push_back(*e.clipFrame);
    }
    return out;
  }
  // The same by the frames as the root showed them, for a built assist whose jumps make them differ from the
  // call's: the root's own frames in this call on which it made `what` ("loseHp 2"), to either side.
  std::vector<int> ownFramesOfText(const std::string& what) {
    std::vector<int> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == root->name() && (e.isCall() || e.isSet()) && e.frame >= callFrame && text(e) == what)
        out.push_back(e.clipFrame.value_or(0));
    return out;
  }
  // What the root did on its own frame `f` in this call, in order, each led by "T " when it went to the
  // target; the roads left out.
  std::vector<std::string> didOwn(int f) {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.clip == root->name() && (e.isCall() || e.isSet()) && !isRoad(e) && e.frame >= callFrame && e.clipFrame == f)
        out.push_back((e.recvSide == 2 ? "T " : "") + text(e));
    return out;
  }
  // The moves that the assist defined on its controller, in order, as the tables write them
  // ("feldrosk0 5 2 0.25 0 1000 0 false").
  std::vector<std::string> definedMoves() {
    std::vector<std::string> out;
    for (const auto& e : h.trace().entries())
      if (e.call == "defineAction" && e.recv == "AssisterCtrler") out.push_back(testkit::row(e));
    return out;
  }

  // The hits that the owner's side dealt, in order, as "move damage".
  std::vector<std::string> hitsDealt() {
    std::vector<std::string> out;
    for (const auto* e : h.events("hit"))
      if (e->side == owner->index) {
        std::ostringstream hit;
        hit << e->fields["move"].get<std::string>() << " " << e->fields["damage"].get<double>();
        out.push_back(hit.str());
      }
    return out;
  }
};

// What one run of the pause freeze does to the opponent, in order, as the trace writes it.
inline const std::vector<std::string> kPauseFreezeRun = {"stop",
                                                         "endBisha",
                                                         "endAct",
                                                         "stopMove",
                                                         "dashStop",
                                                         "getAction",
                                                         "isDefensing=false",
                                                         "isDashing=false",
                                                         "isDefenseHiting=false",
                                                         "airMove=false",
                                                         "hurtAction=\"被打\""};

// The frames from..to, for expectations.
inline std::vector<int> frames(int from, int to) {
  std::vector<int> out;
  for (int f = from; f <= to; ++f) out.push_back(f);
  return out;
}

}  // namespace assistkit
