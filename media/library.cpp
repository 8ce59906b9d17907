// Library symbols: registration, lookup and instances.
#include <cmath>
#include <utility>

#include "display/recycle.hpp"
#include "media/media.hpp"

namespace media {

UnknownSymbol::UnknownSymbol(const std::string& library, const std::string& kind, const std::string& name)
    : display::MissingObject("library '" + library + "' has no " + kind + " symbol '" + name + "'") {}

Library::Library(std::string movie) : movie_(std::move(movie)) {}

// Symbol and class names of pictures and sounds share one map, so a sound cannot take a picture's
// name. Both names are checked before either is inserted, so a rejected registration leaves names_
// unchanged; callers claim first and store the symbol after.
void Library::claim(const std::string& kind, const std::string& name, const std::string& className) {
  auto fail = [&](const std::string& why) {
    throw std::invalid_argument("library '" + movie_ + "': " + kind + " symbol '" + name + "': " + why);
  };
  if (name.empty()) fail("empty symbol name");
  if (className.empty()) fail("empty class name");
  for (const std::string* n : {&name, &className}) {
    auto it = names_.find(*n);
    if (it != names_.end()) fail("the name '" + *n + "' is already taken by the symbol '" + it->second + "'");
  }
  names_.emplace(name, name);
  // For "djs" with class "quenth::djs" the map gets djs -> djs and quenth::djs -> djs, so a later
  // clash on either name is reported against the symbol "djs".
  if (className != name) names_.emplace(className, name);
}

Library& Library::picture(std::string name, display::Rect bounds, std::string className) {
  if (className.empty()) className = name;
  // The finite test also catches NaN, which compares false with 0 and would pass the size checks.
  // A negative x or y and a size of 0 are accepted.
  if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
      !std::isfinite(bounds.height) || bounds.width < 0 || bounds.height < 0) {
    throw std::invalid_argument("library '" + movie_ + "': picture symbol '" + name +
                                "': bounds must be finite with a width and height of 0 or more");
  }
  claim("picture", name, className);
  pictures_.push_back({std::move(name), std::move(className), bounds});
  return *this;
}

Library& Library::sound(std::string name, int lengthFrames, std::string className) {
  if (className.empty()) className = name;
  if (lengthFrames < 1) {
    throw std::invalid_argument("library '" + movie_ + "': sound symbol '" + name + "': length " +
                                std::to_string(lengthFrames) + " frames, expected 1 or more");
  }
  claim("sound", name, className);
  sounds_.push_back({std::move(name), std::move(className), lengthFrames});
  return *this;
}

template <class T>
const T* Library::find(const std::vector<T>& list, std::string_view name) {
  // Symbol names are tried before class names. The result points into the vector, so registering
  // another symbol of the same kind may reallocate the storage and leave it dangling.
  for (const T& s : list)
    if (s.name == name) return &s;
  for (const T& s : list)
    if (s.className == name) return &s;
  return nullptr;
}

const PictureSymbol* Library::findPicture(std::string_view name) const { return find(pictures_, name); }
const SoundSymbol* Library::findSound(std::string_view name) const { return find(sounds_, name); }

const PictureSymbol& Library::pictureSymbol(std::string_view name) const {
  const PictureSymbol* p = findPicture(name);
  if (p == nullptr) throw UnknownSymbol(movie_, "picture", std::string(name));
  return *p;
}

const SoundSymbol& Library::soundSymbol(std::string_view name) const {
  const SoundSymbol* s = findSound(name);
  if (s == nullptr) throw UnknownSymbol(movie_, "sound", std::string(name));
  return *s;
}

std::shared_ptr<display::DisplayObject> Library::newPicture(std::string_view name) const {
  const PictureSymbol& p = pictureSymbol(name);
  // The instance reports the class name whichever name was asked for: "bsface1" and
  // "quenth::bsface1" both give "quenth::bsface1".
  auto obj = std::make_shared<display::DisplayObject>(p.className);
  obj->setContentBounds(p.bounds);
  return obj;
}

// The Sound holds its own copy of the symbol, so it does not depend on the library's vector
// afterwards.
std::shared_ptr<Sound> Library::newSound(std::string_view name) const {
  // A recycled block: a movie may make a sound on its first play, in a steady frame.
  return std::allocate_shared<Sound>(display::Recycling<Sound>(), soundSymbol(name));
}

}  // namespace media
