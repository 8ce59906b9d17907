#include "platform/engine/content.hpp"

#include "platform/engine/side.hpp"

namespace engine {

Content::Content(std::filesystem::path appRoot) : appRoot_(std::move(appRoot)), roster_(roster::loadRoster(appRoot_)) {}

Movie Content::load(const std::string& arg, bool fighter) const {
  const char* kind = fighter ? "fighter" : "assist";
  // A roster id first: ids are the users' names for movies; a path is taken as a file.
  std::string url;
  if (fighter) {
    if (const auto* e = roster_.findFighter(arg)) url = e->movieUrl;
  } else if (const auto* e = roster_.findAssist(arg)) {
    url = e->movieUrl;
  }
  if (!url.empty()) {
    std::filesystem::path file = roster::resolvePath(appRoot_, url);
    if (!std::filesystem::exists(file))
      throw MovieLoadError(std::string(kind) + " \"" + arg + "\": its movie file " + url +
                           " is not part of this build");
    return loadMovie(file, arg);
  }
  std::filesystem::path file = appRoot_ / arg;
  if (arg.empty() || !std::filesystem::exists(file))
    throw MovieLoadError(std::string(kind) + " \"" + arg + "\": neither a roster id nor a movie file under " +
                         appRoot_.string());
  return loadMovie(file, arg);
}

Movie Content::fighter(const std::string& arg) const { return load(arg, true); }
Movie Content::assist(const std::string& arg) const { return load(arg, false); }

const roster::MapEntry& Content::map(const std::string& id) const {
  const auto* m = roster_.findMap(id);
  if (m == nullptr) throw std::invalid_argument("map \"" + id + "\": no such id in assets/config/map.xml");
  return *m;
}

void applyStageRates(Side& side, std::optional<int> attackRate, std::optional<int> hpRate) {
  if (attackRate) side.gauges.scaleAttackRate(*attackRate);
  if (hpRate) side.gauges.scaleHpMax(*hpRate);
  side.match.traceEvent("stage_rates", side.index,
                        Json{{"attackRate", attackRate ? Json(*attackRate) : Json(nullptr)},
                             {"hpRate", hpRate ? Json(*hpRate) : Json(nullptr)},
                             {"hp", side.gauges.hp()}});
}

}  // namespace engine
