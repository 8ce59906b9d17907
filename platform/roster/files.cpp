// The roster's files on disk: each read whole, and the files that urls name under the app root.
#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/roster/constants.hpp"
#include "platform/roster/roster.hpp"

namespace engine::roster {

using namespace detail;

namespace {

// Closes a file descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

// The whole of one roster file: opened, asked its size and read in as few calls as the system allows.
std::string readRosterText(const std::filesystem::path& appRoot, RosterFile file) {
  const std::filesystem::path path = appRoot / std::string(relativePath(file));
  const auto fault = [&](std::string message) {
    return RosterError(std::string(relativePath(file)), 0, std::move(message));
  };
  const auto directory = [&] {
    return fault(fmt::format("{} is a directory, expected the file <{}>", path.string(), rootElement(file)));
  };
  // Opened without waiting: a FIFO in the file's place would hold the open until something writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw directory();
    throw fault(fmt::format("cannot open {}, expected the file <{}>", path.string(), rootElement(file)));
  }
  const Descriptor close{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw fault(fmt::format("cannot read {}", path.string()));
  if (S_ISDIR(st.st_mode)) throw directory();
  // Only a file holds a roster: a FIFO, socket or device in its place could wait for ever or never end.
  if (!S_ISREG(st.st_mode))
    throw fault(fmt::format("{} is not a regular file, expected the file <{}>", path.string(), rootElement(file)));
  // The size the file has now: one read takes it all, and one more finds the end.
  const std::size_t expected = static_cast<std::size_t>(st.st_size);
  std::string text;
  text.resize(std::max<std::size_t>(expected + 1, 4096));
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EISDIR) throw directory();
      throw fault(fmt::format("cannot read {}", path.string()));
    }
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

RosterTexts readRosterTexts(const std::filesystem::path& appRoot) {
  RosterTexts texts;
  for (RosterFile file : kRosterFiles) texts[indexOf(file)] = readRosterText(appRoot, file);
  return texts;
}

std::filesystem::path resolvePath(const std::filesystem::path& appRoot, std::string_view url) {
  return appRoot / std::filesystem::path(std::string(url));
}

}  // namespace engine::roster
