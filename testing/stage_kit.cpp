/*
 * Recovers frame numbers from logged entries by exact text match.
 */
#include "testing/stage_kit.hpp"

namespace testkit {

std::vector<int> FrameLog::framesOf(const std::string& what) const {
  std::vector<int> out;
  for (const auto& e : entries_) {
    // The first colon ends the frame number, so `what` may contain colons.
    auto colon = e.find(':');
    if (e.compare(colon + 1, std::string::npos, what) == 0) out.push_back(std::stoi(e.substr(0, colon)));
  }
  return out;
}

}  // namespace testkit
