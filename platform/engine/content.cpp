#include "platform/engine/content.hpp"

#include <set>
#include <vector>

#include "platform/engine/side.hpp"

namespace engine {

Content::Content(std::filesystem::path appRoot) : appRoot_(std::move(appRoot)), roster_(roster::loadRoster(appRoot_)) {}

Movie Content::load(const std::string& arg, bool fighter) const {
  std::map<std::string, Movie, std::less<>>& found = fighter ? fighters_ : assists_;
  {
    std::lock_guard<std::mutex> g(foundLock_);
    if (auto it = found.find(arg); it != found.end()) {
      std::error_code ec;
      const std::filesystem::file_status st = std::filesystem::status(it->second.file, ec);
      if (!ec && std::filesystem::is_regular_file(st)) return it->second;
    }
  }
  Movie movie = find(arg, fighter);
  std::lock_guard<std::mutex> g(foundLock_);
  found.insert_or_assign(arg, movie);
  return movie;
}

Movie Content::find(const std::string& arg, bool fighter) const {
  const char* kind = fighter ? "fighter" : "assist";
  // A roster id first: ids are the users' names for movies; a path is taken as a file.
  std::string url;
  if (fighter) {
    if (const auto* e = roster_.findFighter(arg)) url = e->movieUrl;
  } else if (const auto* e = roster_.findAssist(arg)) {
    url = e->movieUrl;
  }
  // The file system's answer, and why it has none (a name too long for a file name): the questions below
  // never throw.
  std::error_code ec;
  auto why = [&] { return ec ? " (" + ec.message() + ")" : std::string(); };
  if (!url.empty()) {
    std::filesystem::path file = roster::resolvePath(appRoot_, url);
    if (!std::filesystem::exists(file, ec))
      throw MovieLoadError(std::string(kind) + " \"" + arg + "\": its movie file " + url +
                           " is not part of this build" + why());
    return loadMovie(file, arg);
  }
  std::filesystem::path file = appRoot_ / arg;
  if (arg.empty() || !std::filesystem::exists(file, ec))
    throw MovieLoadError(std::string(kind) + " \"" + arg + "\": neither a roster id nor a movie file under " +
                         appRoot_.string() + why());
  return loadMovie(file, arg);
}

Movie Content::fighter(const std::string& arg) const { return load(arg, true); }
Movie Content::assist(const std::string& arg) const { return load(arg, false); }

const roster::MapEntry& Content::map(const std::string& id) const {
  const auto* m = roster_.findMap(id);
  if (m == nullptr) throw std::invalid_argument("map \"" + id + "\": no such id in assets/config/map.xml");
  return *m;
}

bool placesChild(const display::Clip& root, const std::string& name) {
  // The timelines are walked, not the clips that stand now: a child appears only on its frames. A placed
  // clip's own timeline is known by making one instance of it; clips of one class share their timeline.
  // The instances made are kept until the walk is over, and with them the timelines they may own.
  std::vector<std::shared_ptr<display::DisplayObject>> made;
  std::vector<const display::Timeline*> todo{&root.timeline()};
  std::set<const display::Timeline*> seen{&root.timeline()};
  for (size_t i = 0; i < todo.size(); ++i) {
    for (const auto& p : todo[i]->placements()) {
      if (p.name == name) return true;
      if (!p.make) continue;
      try {
        made.push_back(p.make());
      } catch (const std::exception&) {
        continue;  // an instance that cannot be made outside a match has nothing to look into
      }
      if (display::Clip* c = made.back() ? made.back()->asClip() : nullptr; c && seen.insert(&c->timeline()).second)
        todo.push_back(&c->timeline());
    }
  }
  return false;
}

void applyStageRates(Side& side, std::optional<int> attackRate, std::optional<int> hpRate) {
  if (attackRate) side.gauges.scaleAttackRate(*attackRate);
  if (hpRate) side.gauges.scaleHpMax(*hpRate);
  side.match.traceEvent("stage_rates", side.index,
                        {{"attackRate", attackRate}, {"hpRate", hpRate}, {"hp", side.gauges.hp()}});
}

}  // namespace engine
