#include "platform/engine/modules.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <system_error>

namespace engine {

std::shared_ptr<display::Clip> Movie::createRoot() const {
  auto root = info->createRoot();
  if (!root) throw MovieLoadError(file.string() + ": the movie made no root clip");
  return root;
}

Movie loadMovie(const std::filesystem::path& file, const std::string& what) {
  static std::mutex lock;
  static std::map<std::string, const api::MovieInfo*> loaded;
  std::string label = what.empty() ? file.string() : what + " (" + file.string() + ")";
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(file, ec);
  if (ec || !std::filesystem::exists(canonical)) throw MovieLoadError("movie " + label + ": no such file");
  if (!std::filesystem::is_regular_file(canonical)) throw MovieLoadError("movie " + label + ": not a file");
  std::lock_guard<std::mutex> g(lock);
  auto it = loaded.find(canonical.string());
  std::string asked = what.empty() ? file.filename().string() : what;
  if (it != loaded.end()) return {file, asked, it->second};
  // The path is opened as given (absolute, so no library search path applies); modules are never closed.
  void* h = dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* err = dlerror();
    throw MovieLoadError("movie " + label + ": cannot be loaded: " + (err ? err : "unknown error"));
  }
  auto entry = reinterpret_cast<const api::MovieInfo* (*)()>(dlsym(h, "fc_movie_info"));
  if (entry == nullptr) throw MovieLoadError("movie " + label + ": not a movie module (no entry function)");
  const api::MovieInfo* info = entry();
  if (info == nullptr || info->abi != api::kMovieAbi || info->createRoot == nullptr)
    throw MovieLoadError("movie " + label + ": built for another version of the engine");
  loaded[canonical.string()] = info;
  return {file, asked, info};
}

}  // namespace engine
