// Move tables: the rows that a form frame hands to defineAction, and the standard move core.
//
// A form's table is built in its definition order from rows of shared tables (the standard move core, a
// standard form set's table, taken by name, value for value) and rows of its own:
//
//   const routines::MoveRows& moves = routines::MoveList()
//       .core({"tk", "tz", "k1", "k2", "k3"})
//       .own("da", routines::moveDef(40, 2, 2, 0, 600, 0, false))
//       .core({"kj1"})
//       .from(routines::standardSecondFormMoves(), {"zh11"})
//       .table();
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine_api/records.hpp"

namespace routines {

// One row: the move's name (also the name of its hit-area child, bare or with "atm") and its definition.
struct Move {
  std::string name;
  api::MoveDef def;
  friend bool operator==(const Move&, const Move&) = default;
};
// A movie's rows, in the order it defines them: the data it hands to the engine, which keeps what was defined
// in its own engine::DefinedMoves.
using MoveRows = std::vector<Move>;

// A definition in the column order of the tables: power, hitType, hitx, hity, hurtTime, hurtType,
// isBreakDef and, only where a row carries it, checkDirect.
api::MoveDef moveDef(double power, double hitType, double hitx, double hity, double hurtTime, int hurtType,
                     bool isBreakDef, std::optional<bool> checkDirect = std::nullopt);

// The 28 rows that the first forms of the standard fighters share, in their definition order.
const MoveRows& standardMoveCore();
// The core row of that name, or null.
const Move* coreMove(std::string_view name);

// Builds a table row by row. A name that the shared table does not hold, or a name already in the table,
// is an std::invalid_argument naming it: a table is data fixed in the movie, and its tests build it.
class MoveList {
 public:
  // Core rows by name, in the order given.
  MoveList& core(std::initializer_list<std::string_view> names);
  // Every core row in the core's order, but the names in `except` (each of which must be a core name).
  MoveList& coreAll(std::initializer_list<std::string_view> except = {});
  // Rows of another shared table by name, in the order given.
  MoveList& from(const MoveRows& shared, std::initializer_list<std::string_view> names);
  // Every row of a shared table in its order, but the names in `except` (each of which must be in it).
  MoveList& allFrom(const MoveRows& shared, std::initializer_list<std::string_view> except = {});
  // A row of the form's own.
  MoveList& own(std::string name, api::MoveDef def);

  const MoveRows& table() const { return rows_; }
  operator const MoveRows&() const { return rows_; }

 private:
  MoveList& take(const MoveRows& shared, const char* which, std::initializer_list<std::string_view> names);
  MoveList& takeAll(const MoveRows& shared, const char* which, std::initializer_list<std::string_view> except);
  void add(Move m);
  MoveRows rows_;
};

// The row of that name in a table, or null.
const Move* findMove(const MoveRows& table, std::string_view name);

}  // namespace routines
