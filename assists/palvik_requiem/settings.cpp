/*
 * Finds, reads and checks the text file that supplies the module's DES key. settings() drives the
 * chain: settingsFile() derives the path, readSettings() loads the bytes, and parseSettings()
 * turns them into a Settings or throws a SettingsError. The parsed result is the one piece of
 * shared state, guarded by a mutex.
 */
#include "assists/palvik_requiem/settings.hpp"

#include <dlfcn.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/crypto/crypto.hpp"

namespace palvik_requiem {

namespace {

std::string_view trimmed(std::string_view s) {
  // '\r' counts as blank because lines are split on '\n' alone, so a CRLF file would otherwise
  // leave it on the value.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw SettingsError("settings " + file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what);
}

}  // namespace

Settings parseSettings(std::string_view text, const std::string& file) {
  std::optional<std::string> key;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const auto end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A last line without '\n' must empty the text here: npos + 1 wraps to 0, which would read the
    // same line forever.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::string_view l = trimmed(raw);
    if (l.empty() || l.front() == '#') continue;
    // Only the first '=' splits, so "key=a #b=c d" yields the 8-byte value "a #b=c d".
    const auto eq = l.find('=');
    if (eq == std::string_view::npos) fail(file, line, "expected NAME = VALUE");
    const std::string name(trimmed(l.substr(0, eq)));
    const std::string value(trimmed(l.substr(eq + 1)));
    if (name.empty()) fail(file, line, "no name before '='");
    if (name != "key") fail(file, line, "unknown setting \"" + name + "\" (the one setting is key)");
    if (key) fail(file, line, "key is given twice");
    if (value.size() != crypto::kDesKeySize)
      fail(file, line,
           "key must be " + std::to_string(crypto::kDesKeySize) + " bytes, not " + std::to_string(value.size()));
    key = value;
  }
  if (!key) fail(file, 0, "no key setting");
  return Settings{*key};
}

Settings readSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError("settings " + file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SettingsError("settings " + file.string() + ": cannot be read");
  return parseSettings(text.str(), file.string());
}

std::filesystem::path settingsFile() {
  Dl_info info{};
  // The address of a function in this module makes dladdr report this module's path, not the host
  // program's.
  if (dladdr(reinterpret_cast<void*>(&settingsFile), &info) == 0 || info.dli_fname == nullptr)
    throw SettingsError("settings: the module that holds palvik_requiem cannot be found");
  return std::filesystem::path(info.dli_fname).replace_extension(".settings");
}

const Settings& settings() {
  static std::mutex lock;
  static std::optional<Settings> read;
  std::lock_guard<std::mutex> hold(lock);
  // A throw leaves `read` empty, so the next call tries again; after a success, later edits to the
  // file go unseen.
  if (!read) read = readSettings(settingsFile());
  return *read;
}

}  // namespace palvik_requiem
