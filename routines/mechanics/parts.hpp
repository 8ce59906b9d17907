// Parts that movies place on their timelines: hit areas, hurt boxes and plain clips without scripts.
#pragma once

#include <memory>
#include <string>

#include "display/display.hpp"
#include "engine_api/records.hpp"

namespace routines {

// Boxes in a body's own coordinates: x along the facing from the fighter's feet, y growing downward. They
// are the sizes the engine assumes for parts without bounds (api::geometry, where the engine's rules take
// them from), so a body drawn with them behaves like one that leaves its geometry to the engine. A movie
// that draws its parts otherwise passes its own.
inline constexpr display::Rect kHitAreaBox = api::geometry::hitArea;  // in front of the body, chest high
inline constexpr display::Rect kHurtBox = api::geometry::hurtBox;     // the standing body

// Makes a child with no frames of its own and that content box: a hit area, a hurt box, a marker.
display::Factory box(display::Rect bounds = kHitAreaBox, std::string className = display::kClipClass);

// Places a run of `count` blows of the hit area `name` on a timeline: the first from frame `first`, each
// standing `every` frames and the next following at once. Each is a new instance, so that each can hit once.
void placeBlows(display::Timeline& timeline, const std::string& name, int first, int count, int every,
                display::Rect bounds = kHitAreaBox);

// Makes a clip of `frames` frames without scripts (an attacker clip that only plays out, a drawing).
// Every instance shares one timeline.
display::Factory plainClip(int frames, std::string className = display::kClipClass);

// Makes instances of a clip class: one shared timeline, built once by the movie.
display::Factory clipOf(std::shared_ptr<const display::Timeline> timeline, std::string className);

}  // namespace routines
