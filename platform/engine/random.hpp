// The match's one random source: seeded, and the same on every machine for a seed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : state_(seed) {}
  // SplitMix64: small, fast and fully specified, so a seed gives the same sequence everywhere.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // Uniform whole number in [0, n).
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * n); }

 private:
  std::uint64_t state_;
};

}  // namespace engine
