#include "routines/mechanics/parts.hpp"

namespace routines {

display::Factory box(display::Rect bounds, std::string className) {
  // The class name made once and shared by every box: a hit area placed again and again copies no string.
  return [bounds, className = std::make_shared<const std::string>(
                      std::move(className))]() -> std::shared_ptr<display::DisplayObject> {
    auto c = std::allocate_shared<display::Clip>(display::Recycling<display::Clip>{}, nullptr, className);
    c->setContentBounds(bounds);
    return c;
  };
}

void placeBlows(display::Timeline& timeline, const std::string& name, int first, int count, int every,
                display::Rect bounds) {
  for (int i = 0; i < count; ++i) {
    const int from = first + i * every;
    timeline.place(name, from, from + every - 1, box(bounds));
  }
}

display::Factory clipOf(std::shared_ptr<const display::Timeline> timeline, std::string className) {
  // The frame index is made with the movie, here, and not by the first instance that plays: a projectile
  // fired for the first time builds nothing, and every instance reads the one index.
  if (timeline) timeline->prepare();
  // The class name made once and shared by every instance: a projectile fired copies no string.
  return [timeline = std::move(timeline), className = std::make_shared<const std::string>(
                                              std::move(className))]() -> std::shared_ptr<display::DisplayObject> {
    return std::allocate_shared<display::Clip>(display::Recycling<display::Clip>{}, timeline, className);
  };
}

display::Factory plainClip(int frames, std::string className) {
  return clipOf(std::make_shared<const display::Timeline>(frames), std::move(className));
}

}  // namespace routines
