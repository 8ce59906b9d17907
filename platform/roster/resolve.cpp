// Resolution of the references between the files: grid cells and arcade stages against the entries.
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/roster/constants.hpp"
#include "platform/roster/roster.hpp"

namespace engine::roster {

using namespace detail;

namespace {

// emplace keeps the first entry for an id, which agrees with Roster::findFighter and the other
// lookups. Views and pointers refer into `entries`, so the index is void once that vector changes.
template <typename Entry>
std::unordered_map<std::string_view, const Entry*> indexById(const std::vector<Entry>& entries) {
  std::unordered_map<std::string_view, const Entry*> index;
  index.reserve(entries.size());
  for (const Entry& e : entries) index.emplace(e.id, &e);
  return index;
}

// `roster` must stay the first member: members are initialised in order, and the three indexes are
// built from it. While a Resolver lives, the entry lists must not change; its methods alter only
// cells, Refs and warnings.
struct Resolver {
  Roster& roster;
  std::unordered_map<std::string_view, const FighterEntry*> fighters = indexById(roster.fighters);
  std::unordered_map<std::string_view, const AssistEntry*> assists = indexById(roster.assists);
  std::unordered_map<std::string_view, const MapEntry*> maps = indexById(roster.maps);

  void warn(RosterFile file, int line, std::string element, std::string id, std::string message) {
    roster.warnings.push_back(
        Warning{std::string(relativePath(file)), line, std::move(element), std::move(id), std::move(message)});
  }

  void grid(Grid& grid, bool forFighters) {
    const char* element = forFighters ? "char_list item" : "assist_list item";
    std::unordered_map<std::string_view, Position> seen;
    std::size_t count = 0;
    for (const std::vector<Cell>& cells : grid.rows) count += cells.size();
    seen.reserve(count);
    for (std::vector<Cell>& cells : grid.rows) {
      for (Cell& cell : cells) {
        if (cell.id.empty()) continue;
        const auto where = [&] { return fmt::format("row {}, column {}", cell.pos.row, cell.pos.column); };
        // Comes before the test for the reserved id, so a repeated "random" is reported as well. A
        // repeat is still resolved below, and a third occurrence also names the first position.
        if (const auto [it, fresh] = seen.emplace(cell.id, cell.pos); !fresh) {
          warn(RosterFile::Select, cell.line, element, cell.id,
               fmt::format("{}: the id stands a second time on the grid, first at row {}, column {}", where(),
                           it->second.row, it->second.column));
        }
        // Tested ahead of the entries, so the reserved id always means the random cell, even if an
        // entry carries it.
        if (cell.id == kRandom) {
          cell.kind = CellKind::Random;
        } else if (forFighters ? fighters.count(cell.id) != 0 : assists.count(cell.id) != 0) {
          cell.kind = CellKind::Entry;
        } else {
          cell.kind = CellKind::Unknown;
          std::string why;
          // The other index only serves to word the warning; an id of the wrong kind stays Unknown
          // like one found nowhere.
          if (forFighters && assists.count(cell.id) != 0) {
            why = "is an assist id, not a fighter id";
          } else if (!forFighters && fighters.count(cell.id) != 0) {
            why = "is a fighter id, not an assist id";
          } else {
            why = forFighters ? "names no fighter entry" : "names no assist entry";
          }
          warn(RosterFile::Select, cell.line, element, cell.id, fmt::format("{}: {}", where(), why));
        }
      }
    }
  }

  // Sets each `resolved` flag anew from the indexes. The reserved id has no special meaning here:
  // a stage with the map "random" resolves only if the maps file has such an entry.
  void stages() {
    for (std::size_t d = 0; d < roster.designs.size(); ++d) {
      std::vector<Stage>& stages = roster.designs[d].stages;
      for (std::size_t s = 0; s < stages.size(); ++s) {
        Stage& stage = stages[s];
        const auto where = [&] { return fmt::format("design {}, stage {}", d + 1, s + 1); };
        for (Ref& f : stage.fighters) {
          f.resolved = fighters.count(f.id) != 0;
          if (!f.resolved) {
            warn(
                RosterFile::Missions, stage.line, "stage fighter", f.id,
                fmt::format("{}: {}", where(),
                            assists.count(f.id) != 0 ? "is an assist id, not a fighter id" : "names no fighter entry"));
          }
        }
        stage.assister.resolved = assists.count(stage.assister.id) != 0;
        if (!stage.assister.resolved) {
          warn(RosterFile::Missions, stage.line, "stage assister", stage.assister.id,
               fmt::format("{}: {}", where(),
                           fighters.count(stage.assister.id) != 0 ? "is a fighter id, not an assist id"
                                                                  : "names no assist entry"));
        }
        stage.map.resolved = maps.count(stage.map.id) != 0;
        if (!stage.map.resolved) {
          warn(RosterFile::Missions, stage.line, "stage map", stage.map.id,
               fmt::format("{}: names no map entry", where()));
        }
      }
    }
  }
};

}  // namespace

// Needs the entry files read first, since ids from an unread file would be reported as missing.
// Warnings are appended on each call, so a second call on the same roster repeats them. The order
// of the three steps is the order of the warnings.
void resolveReferences(Roster& roster) {
  Resolver resolver{roster};
  resolver.grid(roster.fighterGrid, true);
  resolver.grid(roster.assistGrid, false);
  resolver.stages();
}

}  // namespace engine::roster
