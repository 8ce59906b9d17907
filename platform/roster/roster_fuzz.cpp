// libFuzzer target: every input is read as each of the seven roster files.
#include "platform/roster/roster.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  roster::checkUntrustedInput(data, size);
  return 0;
}
