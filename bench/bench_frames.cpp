// bench_frames: the scenes of the benchmarks as plain runs, for tools that count instructions from outside
// (tools/callgrind) and for the cold set-up, which needs a process of its own.
//
//   bench_frames match P1 P2 N [SEED]
//                                a seeded match (random input on both sides, hit points that last) of N
//                                frames between two fighters (roster ids or files); prints "frames: N"
//   bench_frames attackers K N   both template fighters standing with K live attacker clips, N frames;
//                                prints "frames: N" and the clips still live
//   bench_frames setup MOVIE     loads MOVIE (roster id or file) in this fresh process and sets it up on
//                                side 1; prints "load_us: T" and "setup_us: T"
// Runs from the app root (FC_APP_ROOT, or the current folder).
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/scenes.hpp"

namespace {

int usage() {
  std::cerr << "usage: bench_frames match P1 P2 N [SEED] | bench_frames attackers K N | bench_frames setup MOVIE\n";
  return 2;
}

int number(const char* text, int lo, int hi, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi)
    throw std::invalid_argument(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi) + ", not \"" + text + "\"");
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "match") {
      int frames = number(argv[4], 0, 1000000, "N");
      int seed = argc == 6 ? number(argv[5], 0, 1000000, "SEED") : 1;
      auto m = bench::seededMatch(argv[2], argv[3], static_cast<std::uint64_t>(seed), bench::kLongHp);
      m->run(frames);
      std::cout << "frames: " << m->frame() << "\n";
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "attackers") {
      int count = number(argv[2], 0, 64, "K");
      int frames = number(argv[3], 0, bench::AttackerScene::kAttackerLife, "N (the clips' life)");
      bench::AttackerScene scene(count);
      scene.match->run(frames);
      std::cout << "frames: " << scene.match->frame() << "\nlive: " << scene.live() << "\n";
      return scene.live() == count ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "setup") {
      const engine::Content& c = bench::content();
      using Clock = std::chrono::steady_clock;
      auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
      auto t0 = Clock::now();
      engine::Movie movie = c.fighter(argv[2]);
      auto loaded = Clock::now() - t0;
      engine::Match m;
      t0 = Clock::now();
      m.addFighter(1, movie);
      auto setUp = Clock::now() - t0;
      std::cout << "load_us: " << us(loaded) << "\nsetup_us: " << us(setUp) << "\n";
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "bench_frames: " << e.what() << "\n";
    return 1;
  }
  return usage();
}
