// The fighter tobrask, loaded as a module into a match of the stand-in engine.
#include <gtest/gtest.h>

#include "testing/harness.hpp"

namespace {

constexpr const char* kMovie = "assets/fighter/tobrask.so";

TEST(Tobrask, Loads) {
  testkit::Harness h;
  h.load(1, kMovie);
  h.load(2, testkit::kProbe);
  EXPECT_EQ(h.bodyLabel(1), "站立");
}

}  // namespace
