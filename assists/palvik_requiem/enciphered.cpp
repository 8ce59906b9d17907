/*
 * Turns stored, enciphered member names into enum values and runs the small statements built from
 * them. Each public reader passes its role's table to one shared template, which deciphers the
 * text, compares it with the table and either returns the value or reports and returns nullopt.
 * The statement functions read their names first, and only then are the enum values resolved to
 * live display objects and acted on. No state is kept between calls, so every run of a statement
 * deciphers its names again.
 */
#include "assists/palvik_requiem/enciphered.hpp"

#include <array>
#include <cstdio>
#include <utility>

#include "platform/crypto/crypto.hpp"

namespace palvik_requiem {

namespace {

template <class E, std::size_t N>
using Table = std::array<std::pair<std::string_view, E>, N>;

constexpr Table<Object, 3> kObjects{{{"mu", Object::mu}, {"stage", Object::stage}, {"parent", Object::parent}}};
constexpr Table<Number, 2> kNumbers{{{"x", Number::x}, {"y", Number::y}}};
constexpr Table<Method, 2> kMethods{{{"addChild", Method::addChild}, {"removeChild", Method::removeChild}}};

// The text as a report may show it: printable ASCII as it is, every other byte as \xNN, at most 40 bytes.
std::string shown(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMost; ++i) {
    // Without the unsigned cast, a byte from 0x80 up could be negative as a plain char, pass to
    // snprintf sign-extended and print as more than two digits.
    const auto c = static_cast<unsigned char>(text[i]);
    // Quotes and backslashes are escaped too, since the report puts the text between quotes: a
    // quote comes out as \x22.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      // Holds backslash, x, two digits and the terminating null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (text.size() > kMost) out += "...";
  return out;
}

void report(const std::string& where, std::string_view stored, const std::string& what) {
  // To the stage of the run in progress (the clip's script), as the runner's own reports go.
  display::Diagnostics::of(display::currentRunner())
      .report(where + ": the enciphered name \"" + shown(stored) + "\" " + what + "; its statement does nothing");
}

// Only CryptoError becomes a report; another exception passes through to the caller.
template <class E, std::size_t N>
std::optional<E> read(const Table<E, N>& table, const char* role, std::string_view stored, std::string_view key,
                      const std::string& where) {
  std::string name;
  try {
    name = crypto::decipherText(stored, key);
  } catch (const crypto::CryptoError& e) {
    report(where, stored, std::string("cannot be deciphered with the key setting: ") + e.what());
    return std::nullopt;
  }
  for (const auto& [text, value] : table)
    if (text == name) return value;
  std::string known;
  for (const auto& [text, value] : table) known += (known.empty() ? "" : ", ") + std::string(text);
  report(where, stored, "reads \"" + shown(name) + "\", which is no " + role + " that it may name (" + known + ")");
  return std::nullopt;
}

display::DisplayObject& reach(display::Clip& from, Object o) {
  switch (o) {
    case Object::mu:
      return from.get("mu").need<display::DisplayObject>("mu");
    case Object::stage:
      return display::require(static_cast<display::DisplayObject*>(from.stage()), "stage");
    case Object::parent:
      return from.parentOrStop();
  }
  display::missing("object");
}

// Returns a reference so that assign can use it both to read the source and to write the target.
double& number(display::DisplayObject& o, Number n) { return n == Number::x ? o.x : o.y; }

void run(display::DisplayObject& object, Method m, display::DisplayObject& argument) {
  switch (m) {
    case Method::addChild:
      object.addChild(argument.self());
      return;
    case Method::removeChild:
      object.removeChild(argument);
      return;
  }
}

}  // namespace

std::optional<Object> readObject(std::string_view stored, std::string_view key, const std::string& where) {
  return read(kObjects, "object", stored, key, where);
}
std::optional<Number> readNumber(std::string_view stored, std::string_view key, const std::string& where) {
  return read(kNumbers, "number", stored, key, where);
}
std::optional<Method> readMethod(std::string_view stored, std::string_view key, const std::string& where) {
  return read(kMethods, "method", stored, key, where);
}

void assign(display::Clip& from, const Assignment& s, std::string_view key, const std::string& where) {
  auto object = readObject(s.object, key, where);
  auto n = readNumber(s.number, key, where);
  auto source = readObject(s.source, key, where);
  auto sourceNumber = readNumber(s.sourceNumber, key, where);
  // Tested after all four reads, so each bad name gets its own report in one run.
  if (!object || !n || !source || !sourceNumber) return;
  // The source is reached and read before the target, so a missing source stops the run with
  // nothing written.
  const double value = number(reach(from, *source), *sourceNumber);
  number(reach(from, *object), *n) = value;
}

void call(display::Clip& from, const Call& s, std::string_view argument, std::string_view key,
          const std::string& where) {
  auto object = readObject(s.object, key, where);
  auto m = readMethod(s.method, key, where);
  auto arg = readObject(argument, key, where);
  if (!object || !m || !arg) return;
  // Both objects are reached before run's body starts, so a missing one leaves the display tree
  // unchanged.
  run(reach(from, *object), *m, reach(from, *arg));
}

void callWithSelf(display::Clip& from, const Call& s, std::string_view key, const std::string& where) {
  auto object = readObject(s.object, key, where);
  auto m = readMethod(s.method, key, where);
  if (!object || !m) return;
  run(reach(from, *object), *m, from);
}

}  // namespace palvik_requiem
