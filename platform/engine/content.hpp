// The shipped content as the engine sees it: the app root, its roster, and the movies it names.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "display/display.hpp"

#include "platform/engine/modules.hpp"
#include "platform/roster/roster.hpp"

namespace engine {

class Side;

class Content {
 public:
  // Reads the roster of the app root; throws roster::RosterError when it cannot be read.
  explicit Content(std::filesystem::path appRoot);
  const std::filesystem::path& appRoot() const { return appRoot_; }
  const roster::Roster& roster() const { return roster_; }

  // A fighter or an assist named by a movie file relative to the app root or by a roster id. An id whose
  // entry names a movie file that is not there is an error naming the id and the file.
  Movie fighter(const std::string& fileOrId) const;
  Movie assist(const std::string& fileOrId) const;
  const roster::MapEntry& map(const std::string& id) const;

 private:
  Movie load(const std::string& fileOrId, bool fighter) const;
  Movie find(const std::string& fileOrId, bool fighter) const;
  std::filesystem::path appRoot_;
  roster::Roster roster_;
  // The movies found so far, by kind and name as asked: a warm look-up of a movie found before costs a
  // map search and one question to the file system (is its file still a file) instead of resolving the
  // roster's path, making it absolute and copying it around again. A file that is gone or no longer a file
  // is looked up afresh, so its error is the one a first look-up gives.
  mutable std::mutex foundLock_;
  mutable std::map<std::string, Movie, std::less<>> fighters_, assists_;
};

// Whether a clip of the movie whose root clip this is, the root itself or any clip inside it at any depth,
// places a child of that instance name on some frame of its timeline.
bool placesChild(const display::Clip& root, const std::string& name);

// Scales an opponent by an arcade stage's rates: its attack and its hit points (maximum and current).
void applyStageRates(Side& side, std::optional<int> attackRate, std::optional<int> hpRate);

}  // namespace engine
