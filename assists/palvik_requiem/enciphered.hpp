// The enciphered statements of palvik_requiem and its time clip, read against a closed table.
//
// Both clips store the member names of a few statements enciphered: each name is the Base64 text of one or
// two DES blocks, deciphered in ECB mode under the key of the movie's settings (crypto::decipherText). A
// deciphered name is never looked up as a member or called by its text. It is matched against the table of
// what these statements may do, one small table per role:
//
//   role      names         what it is
//   object    mu            the root's time clip (its member "mu")
//             stage         the stage the clip stands on
//             parent        the clip's display parent
//   number    x, y          the object's position
//   method    addChild      the object takes the argument as its top child
//             removeChild   the object gives up the argument, its child
//
// A stored text that cannot be deciphered, or whose name is not in its role's table, makes its statement do
// nothing, and is reported to the diagnostics of the run's stage (the engine's trace shows it as "script_stopped")
// naming the clip and frame, the stored text and what was wrong; the clip's other statements still run. An object of
// the table that is not there (no time clip yet, a clip on no stage) stops the run, as a missing object does
// in any script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/display.hpp"

namespace palvik_requiem {

enum class Object { mu, stage, parent };
enum class Number { x, y };
enum class Method { addChild, removeChild };

// What a stored text names in its role, or nullopt once a report has said why not. `where` names the clip and
// the frame in the report ("palvik_requiem frame 78").
std::optional<Object> readObject(std::string_view stored, std::string_view key, const std::string& where);
std::optional<Number> readNumber(std::string_view stored, std::string_view key, const std::string& where);
std::optional<Method> readMethod(std::string_view stored, std::string_view key, const std::string& where);

// The stored texts of one assignment: `object`.`number` = `source`.`sourceNumber`.
struct Assignment {
  std::string_view object, number, source, sourceNumber;
};
// The stored texts of one call: `object`.`method`(argument).
struct Call {
  std::string_view object, method;
};

// The statements, run from the clip `from` (the objects are reached from it). Each reads all of its names
// first: any one that does not read leaves the statement undone.
void assign(display::Clip& from, const Assignment& s, std::string_view key, const std::string& where);
// The argument is an object of the table, by its stored text.
void call(display::Clip& from, const Call& s, std::string_view argument, std::string_view key,
          const std::string& where);
// The argument is the clip itself.
void callWithSelf(display::Clip& from, const Call& s, std::string_view key, const std::string& where);

}  // namespace palvik_requiem
