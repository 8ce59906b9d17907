/*
 * Builds move tables from shared rows and a form's own rows. Every MoveList method ends in add(),
 * which keeps names unique and rows in the order they arrive, and the methods return the list so
 * that calls chain. Lookups by name go through findMove; a null result there becomes an exception
 * when a builder asked for the row.
 */
#include "routines/mechanics/moves.hpp"

#include <algorithm>
#include <stdexcept>

namespace routines {

// The first five parameters are all doubles, so swapped columns compile silently; check new rows
// against this order.
api::MoveDef moveDef(double power, double hitType, double hitx, double hity, double hurtTime, int hurtType,
                     bool isBreakDef, std::optional<bool> checkDirect) {
  api::MoveDef d;
  d.power = power;
  d.hitType = hitType;
  d.hitx = hitx;
  d.hity = hity;
  d.hurtTime = hurtTime;
  d.hurtType = hurtType;
  d.isBreakDef = isBreakDef;
  // Unset and false stay distinct: the core's "sbs" and "sbs2" pass false, its other rows carry no
  // value.
  d.checkDirect = checkDirect;
  return d;
}

// Filled from a braced list, so add() does not check these names. Keep them unique: findMove would
// return only the first of two equal names, and coreAll() would throw on the second.
const MoveRows& standardMoveCore() {
  static const MoveRows core = {
      {"tk", moveDef(30, 2, 3, 6, 300, 0, false)},         {"tz", moveDef(50, 3, 3, 5, 400, 0, false)},
      {"k1", moveDef(20, 2, 2, 0, 300, 0, false)},         {"k2", moveDef(30, 2, 3, 0, 600, 0, false)},
      {"k3", moveDef(40, 2, 5, 0, 600, 0, false)},         {"kj1", moveDef(100, 5, 8, -1, 0, 1, true)},
      {"kj2", moveDef(10, 2, 3, 0, 200, 0, false)},        {"kj22", moveDef(20, 2, 5, 0, 400, 0, false)},
      {"kj23", moveDef(20, 2, 3, 0, 300, 0, false)},       {"kj24", moveDef(40, 3, 5, 0, 400, 0, false)},
      {"kj25", moveDef(40, 3, 4, -7, 400, 0, false)},      {"zh2", moveDef(20, 1, 5, 0, 300, 0, false)},
      {"zh3", moveDef(30, 1, 10, -7, 500, 0, false)},      {"zh32", moveDef(60, 3, 8, 0, 0, 1, false)},
      {"sh1", moveDef(0, 11, 0, 0, 1000, 0, true)},        {"sh12", moveDef(50, 3, 5, 0, 1000, 0, false)},
      {"sh2", moveDef(0, 11, 0, 0, 1000, 0, true)},        {"sh21", moveDef(20, 4, 0, 0, 1000, 0, false)},
      {"sh22", moveDef(20, 4, -10, 0, 1000, 1, false)},    {"bs1", moveDef(10, 4, 10, 0, 1000, 0, false)},
      {"bs3", moveDef(30, 4, 0, 0, 800, 0, false)},        {"bs", moveDef(100, 5, 10, 0, 0, 1, true)},
      {"sbs", moveDef(30, 2, 0, 2, 800, 0, false, false)}, {"sbs2", moveDef(30, 1, 10, 0, 0, 1, false, false)},
      {"cbs1", moveDef(15, 1, 0, 0, 1000, 0, false)},      {"cbs2", moveDef(20, 1, 0, -10, 2000, 0, false)},
      {"cbs3", moveDef(30, 4, 0, 10, 1000, 0, true)},      {"cbs", moveDef(200, 5, 20, 0, 0, 1, false)},
  };
  return core;
}

// A linear search that returns a pointer into the table itself, valid only while that table lives
// and is not modified.
const Move* findMove(const MoveRows& table, std::string_view name) {
  auto it = std::find_if(table.begin(), table.end(), [&](const Move& m) { return m.name == name; });
  return it == table.end() ? nullptr : &*it;
}

const Move* coreMove(std::string_view name) { return findMove(standardMoveCore(), name); }

namespace {

constexpr const char* kCore = "the standard move core";
constexpr const char* kShared = "the shared table it is taken from";

// The text in which serves only the message: core({"zz"}) reports that "zz" is not a row of the
// standard move core.
const Move& rowOrThrow(const MoveRows& shared, const char* which, std::string_view name) {
  const Move* m = findMove(shared, name);
  if (m == nullptr) throw std::invalid_argument("move table: \"" + std::string(name) + "\" is not a row of " + which);
  return *m;
}

}  // namespace

// Both checks come before the push, so a refused row leaves the list as it was.
void MoveList::add(Move m) {
  if (m.name.empty()) throw std::invalid_argument("move table: a row without a name");
  if (findMove(rows_, m.name) != nullptr)
    throw std::invalid_argument("move table: \"" + m.name + "\" is defined twice");
  rows_.push_back(std::move(m));
}

// Rows are copied one at a time; if a name fails, those before it are already in the list.
MoveList& MoveList::take(const MoveRows& shared, const char* which, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) add(rowOrThrow(shared, which, n));
  return *this;
}

MoveList& MoveList::takeAll(const MoveRows& shared, const char* which, std::initializer_list<std::string_view> except) {
  // Looked up only for the exception: without this pass a misspelt name would exclude nothing and
  // its row would slip in unnoticed. It runs before any row is added.
  for (std::string_view n : except) rowOrThrow(shared, which, n);
  // Walks the shared table, not the exceptions, which keeps its order: coreAll({"tk"}) on an empty
  // list adds 27 of the 28 rows, starting with "tz".
  for (const Move& m : shared)
    if (std::find(except.begin(), except.end(), m.name) == except.end()) add(m);
  return *this;
}

MoveList& MoveList::core(std::initializer_list<std::string_view> names) {
  return take(standardMoveCore(), kCore, names);
}
MoveList& MoveList::coreAll(std::initializer_list<std::string_view> except) {
  return takeAll(standardMoveCore(), kCore, except);
}
MoveList& MoveList::from(const MoveRows& shared, std::initializer_list<std::string_view> names) {
  return take(shared, kShared, names);
}
MoveList& MoveList::allFrom(const MoveRows& shared, std::initializer_list<std::string_view> except) {
  return takeAll(shared, kShared, except);
}

// Replaces nothing: to change a shared row, leave it out of the take and add it here under the
// same name.
MoveList& MoveList::own(std::string name, api::MoveDef def) {
  add({std::move(name), def});
  return *this;
}

}  // namespace routines
