// The form switch: the two passages of a fighter's bodies that dress a change of form.
//
// A fighter with several forms has one form frame per form on its template root (templateRootTimeline with
// several Forms, each placing its own body as "mc"). A body asks for another form with doZarvu(): the root
// goes to the next form frame (doZarvu(n): to root frame n), whose set-up runs whole and binds that form's
// body. Two passages of the bodies dress the change:
//
//   transformation passage, at the end of the old body: the form-change presentation (startZarvu with a
//   face that both forms register), a continuous shake, then doZarvu() as the last statement of the
//   passage's last scripted frame. The presentation and the shake run on into the new form. A passage cut
//   short before its switch (a hit, another move) ends them as the body leaves it: passage guards
//   (passage_guard.hpp) armed where they start, disarmed on the switch frame (on endCutInAt for a cut-in that
//   the passage ends itself).
//
//   form entrance passage, in the new body: it ends the shake and the presentation, whichever body began
//   them, and returns the fighter to standing with idle().
//
// The engine plays a transformation passage from the label "变身" on the transformation input, and a new
// body from "出场" right after a switch; the helpers put those labels on the passages' first frames.
//
//   routines::addTransformationPassage(body, {.first = 1060, .face = "Tobrask4", .cutIn = 1069,
//                                             .shakeAt = 1091, .switchAt = 1141});
//   routines::addEntrancePassage(body, {.first = 957, .startShakeAt = 971, .endShakeAt = {1025},
//                                       .endCutInAt = 1033, .idleAt = 1043});
//
// Frames are body frames, as the movie's frame table gives them. A passage whose frames are out of the
// body, out of order or outside the passage is an std::invalid_argument naming the frame: passages are data
// fixed in the movie, and its tests build them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "engine_api/names.hpp"
#include "engine_api/records.hpp"

namespace routines {

// The continuous shake of both passages: startShake(0, 3).
inline constexpr double kZarvuShakeX = 0;
inline constexpr double kZarvuShakeY = 3;

struct TransformationPassage {
  int first = 0;  // the passage's first frame
  // The label on the first frame; none: the movie labels the passage itself (or leaves it unlabelled).
  std::optional<std::string> label = std::string(api::label::transformation);
  // The presentation: startZarvu(face) on frame cutIn. No face: no presentation.
  std::optional<std::string> face = std::nullopt;
  int cutIn = 0;
  // endZarvu() inside the passage, for a body that ends its own presentation before the switch.
  std::optional<int> endCutInAt = std::nullopt;
  // The continuous shake: on frame shakeAt, shine(shine) when a colour is given, then startShake.
  std::optional<int> shakeAt = std::nullopt;
  std::optional<api::Rgb> shine = std::nullopt;
  double shakeX = kZarvuShakeX, shakeY = kZarvuShakeY;
  // The switch: doZarvu() (toForm none: the next form frame) or doZarvu(toForm), on the passage's last
  // scripted frame, as that frame's last statement.
  int switchAt = 0;
  std::optional<int> toForm = std::nullopt;
};

// Puts the passage's label and scripts on the body. The scripts are added to whatever the movie already
// put on those frames, after it; a movie adds nothing to the switch frame after this call.
void addTransformationPassage(display::Timeline& body, const TransformationPassage& p);

struct EntrancePassage {
  int first = 0;  // the passage's first frame
  std::optional<std::string> label = std::string(api::label::entrance);
  // startShake on this frame, when given.
  std::optional<int> startShakeAt = std::nullopt;
  double shakeX = kZarvuShakeX, shakeY = kZarvuShakeY;
  // endShake() on each of these frames (a second one with no shake running does no harm).
  std::vector<int> endShakeAt = {};
  // endZarvu() on this frame, when given.
  std::optional<int> endCutInAt = std::nullopt;
  // idle(): the passage's last scripted frame, back to standing.
  int idleAt = 0;
};

void addEntrancePassage(display::Timeline& body, const EntrancePassage& p);

}  // namespace routines
