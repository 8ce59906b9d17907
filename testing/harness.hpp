// Test kit: loads movie modules from the app root into a match and answers questions about the trace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/match.hpp"
#include "platform/engine/side.hpp"

namespace testkit {

// The app root the build lays out (FC_APP_ROOT, set by CTest), where movie modules and roster files are.
std::filesystem::path appRoot();
// A fresh directory of this test process under the system's temporary directory ("<name>.<pid>"), so that
// test runs side by side (two builds, two checkouts) never write each other's files. It is removed with all
// it holds when the process ends.
std::filesystem::path scratch(const std::string& name);
// The movie module at a path relative to the app root.
engine::Movie movie(const std::string& relative);

inline constexpr const char* kProbe = "assets/test/probe.so";
inline constexpr const char* kProbeAssist = "assets/test/probe_assist.so";

class Harness {
 public:
  explicit Harness(std::uint64_t seed = 1, engine::MatchOptions options = {});
  engine::Match& match() { return *match_; }
  // Loads the movie on a side; side 2 defaults to a plain opponent when a test never loads one.
  engine::Side& load(int side, const std::string& relative, int form = 2);
  engine::Side& side(int n) { return match_->side(n); }
  void step(int frames = 1) { match_->run(frames); }
  // Plays side's body from a label or frame, as a move the engine starts.
  void play(int side, const api::FrameRef& from);
  // Both sides on the random player and the fight opened, as `launch match` plays a seeded match; with
  // `hpHeld` both sides' hit points are held at 1000 (`--hold 1.hp=1000 --hold 2.hp=1000`), so that it runs on.
  void openRandomFight(bool hpHeld = true);
  // Steps until the side's body shows `frame` (at most `limit` frames); false if it never does.
  bool stepToBodyFrame(int side, int frame, int limit = 3000);

  const engine::Trace& trace() { return match_->trace(); }
  // The calls (or property writes) of a method, optionally made by one side's movie.
  std::vector<const engine::TraceEntry*> calls(const std::string& method, std::optional<int> side = {});
  // The body frames on which a side's movie called the method from the body clip "mc".
  std::vector<int> bodyFramesOf(const std::string& method, int side = 1);
  std::vector<const engine::TraceEntry*> events(const std::string& name) { return trace().events(name); }
  // The body's current frame and label.
  int bodyFrame(int side = 1);
  std::string bodyLabel(int side = 1);

 private:
  std::unique_ptr<engine::Match> match_;
};

}  // namespace testkit
