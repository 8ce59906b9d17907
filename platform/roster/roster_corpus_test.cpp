// The fuzz corpus as a regression test: every input goes through the fuzz entry, which must neither
// crash nor raise anything but a clean RosterError (caught inside).
#include "platform/roster/roster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace roster {
namespace {

std::vector<std::filesystem::path> corpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(FC_ROSTER_CORPUS_DIR)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RosterCorpus, EveryInputReadsOrFailsCleanly) {
  const std::vector<std::filesystem::path> files = corpusFiles();
  ASSERT_GE(files.size(), 7u);
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string data = contents(path);
    const int read = checkUntrustedInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    // Seeds named ok-* are whole roster files: exactly one of the seven readings takes them.
    // Seeds named bad-* are broken: none does. Inputs that the fuzzer adds only have to pass through.
    const std::string name = path.filename().string();
    if (name.rfind("ok-", 0) == 0) {
      EXPECT_EQ(read, 1);
    } else if (name.rfind("bad-", 0) == 0) {
      EXPECT_EQ(read, 0);
    }
  }
}

}  // namespace
}  // namespace roster
