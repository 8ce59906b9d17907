// The matches that the benchmarks and bench_frames run: seeded matches between two fighters of the shipped
// content, and two standing template fighters with live attacker clips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/content.hpp"
#include "platform/engine/match.hpp"

namespace bench {

const engine::Content& content();

inline constexpr const char* kTemplate = "tirn";
// The fighter whose body's symbols make the attacker clips of the attacker scenes: Morvallo.
inline constexpr const char* kHeaviest = "Morvallo";
// A heavy pair for the time of a frame and the memory over a long match: the wrapper-root fighter pelvast on
// both sides. (The goals of a frame hold for every pair: the sweeps find the worst.)
inline constexpr const char* kHeaviestPairP1 = "Pelvast4";
inline constexpr const char* kHeaviestPairP2 = "Pelvast4";

// The fighter movies built into the app root (assets/fighter/*.so), as paths relative to it, in name order:
// the fighters whose every ordered pair the sweeps play.
std::vector<std::string> builtFighters();
// How a sweep names a movie path: its file name without the folder and the ".so".
std::string shortName(const std::string& path);

// Hit-point rate that keeps a seeded match going for as long as a benchmark runs.
inline constexpr int kLongHp = 1000;

// A seeded match with random input on both sides. `hpRate` multiplies both fighters' hit points, for
// matches that must run long.
std::unique_ptr<engine::Match> seededMatch(const std::string& p1, const std::string& p2, std::uint64_t seed,
                                           int hpRate = 1);

// Both template fighters standing (no input), and `count` live attacker clips of side 1 in the fight
// layer, away from the opponent. The clips are symbols of the heaviest fighter that outlive kAttackerLife
// frames: plain effect clips, traps (a ban handler, a hit-target watch, a check child) and dodge stances
// (a handler), mixed.
struct AttackerScene {
  static constexpr int kAttackerLife = 290;  // frames after the spawn during which every clip lives
  explicit AttackerScene(int count);
  std::unique_ptr<engine::Match> match;
  int live() const;  // attacker clips of side 1 still running
};

// Every display object under the stage, the clips among them that have not shown a frame, the objects made
// and gone so far, and each side's attacker clips: the snapshot before and after a frame tells whether a clip
// started or ended during it (also one that came and went within the frame, or became an attacker clip).
struct TreeSnapshot {
  std::vector<std::weak_ptr<display::Object>> objects;
  std::vector<const display::DisplayObject*> raw;
  int unstarted = 0;
  std::uint64_t made = 0, gone = 0;
  std::vector<std::pair<const void*, bool>> attackers;  // each side's attacker records, live or not
  static TreeSnapshot of(engine::Match& match);
  // No object came or went, every clip had started already and no attacker clip was added or dropped.
  bool steadyUntil(const TreeSnapshot& after) const;
};

}  // namespace bench
