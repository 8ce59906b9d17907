// The movie modules that the build lays out and the roster entries that name them, for the tests that run
// over every built movie. The list comes from the build (every fc_movie target, written into
// built_movies.inc when CMake configures), so the tests grow by themselves as movies are added.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "platform/roster/roster.hpp"
#include "testing/harness.hpp"

namespace testkit {

// Paths of the movie modules relative to the app root, as their fc_movie targets place them.
inline const std::vector<std::string>& builtMovies() {
  static const std::vector<std::string> list = {
#include "built_movies.inc"
  };
  return list;
}

// A built movie and the roster entries that name its file, in roster order.
struct BuiltMovie {
  std::string file;
  std::vector<std::string> fighterIds;  // fighter.xml entries
  std::vector<std::string> assistIds;   // assist.xml entries
};

// The roster entry's url as the build lists files.
inline std::string normalUrl(const std::string& url) {
  return std::filesystem::path(url).lexically_normal().generic_string();
}

// Every built movie with the entries that name it. Throws roster::RosterError when the roster cannot be read.
inline std::vector<BuiltMovie> builtMoviesByRoster(const roster::Roster& roster) {
  std::vector<BuiltMovie> out;
  for (const auto& file : builtMovies()) {
    BuiltMovie m{file, {}, {}};
    for (const auto& f : roster.fighters)
      if (normalUrl(f.movieUrl) == file) m.fighterIds.push_back(f.id);
    for (const auto& a : roster.assists)
      if (normalUrl(a.movieUrl) == file) m.assistIds.push_back(a.id);
    out.push_back(std::move(m));
  }
  return out;
}

// The built fighters (or assists) of the roster in the app root, one per movie file, each with the first
// entry that names it. Empty when the roster cannot be read: the test of the roster itself then fails.
struct RosterMovie {
  std::string file;
  std::string id;
};
inline void PrintTo(const RosterMovie& m, std::ostream* os) { *os << m.file << " (" << m.id << ")"; }
inline std::vector<RosterMovie> builtRosterMovies(bool fighters) {
  std::vector<RosterMovie> out;
  try {
    for (const auto& m : builtMoviesByRoster(roster::loadRoster(appRoot()))) {
      const auto& ids = fighters ? m.fighterIds : m.assistIds;
      if (!ids.empty()) out.push_back({m.file, ids.front()});
    }
  } catch (const std::exception&) {
  }
  return out;
}
inline std::vector<RosterMovie> builtFighters() { return builtRosterMovies(true); }
inline std::vector<RosterMovie> builtAssists() { return builtRosterMovies(false); }

// A name for a test case: the file below assets/fighter/ without its extension, other characters than letters
// and digits as '_' ("assets/fighter/fz/mulbrin.so" -> "fz_mulbrin").
inline std::string caseName(const std::string& file) {
  std::filesystem::path p = std::filesystem::path(file).replace_extension();
  std::string name = p.lexically_relative("assets/fighter").generic_string();
  if (name.empty() || name.starts_with("..")) name = p.generic_string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Script errors: the trace holds those of the runs on the match's stage (script_stopped), which its stage's
// diagnostics keep too; the display layer keeps those of runs on no stage apart. Taken from a fresh start.
class ScriptErrors {
 public:
  ScriptErrors() { display::Diagnostics::offStage().take(); }
  // Every error since the start, each once.
  std::vector<std::string> take(Harness& h) {
    std::vector<std::string> out = display::Diagnostics::offStage().take();
    for (std::string& m : h.match().stage().diagnostics().take())
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(std::move(m));
    for (const auto* e : h.events("script_stopped")) {
      std::string m = e->fields.value("message", std::string());
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    return out;
  }
};

// Lines for a failure message, each on its own indented line.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

}  // namespace testkit
