// Loading movie modules: a movie is a shared module at the path its roster entry names.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine_api/movie.hpp"

namespace engine {

class MovieLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Movie {
  std::filesystem::path file;
  std::string label;  // how it was asked for: a roster id or a path relative to the app root
  const api::MovieInfo* info = nullptr;
  // A fresh root clip; a movie whose timelines cannot be built is a MovieLoadError naming the file and the movie.
  std::shared_ptr<display::Clip> createRoot() const;
};

// Opens the module at `file` (once per process; modules stay loaded, since clips made by them may live
// anywhere). `what` names the request in errors (a roster id, or the file itself).
// The file's ELF header and program headers are checked before the system loader maps it: a module cut short
// is an error, not a fault in the loader.
// Throws MovieLoadError naming the file when it is missing, unreadable, cut short, not a module or not a movie.
Movie loadMovie(const std::filesystem::path& file, const std::string& what = {});

}  // namespace engine
