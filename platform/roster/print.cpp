// `launch roster`: the roster as the engine reads it, grid cells with their (row, column) positions.
#include "platform/roster/roster.hpp"

#include <fmt/format.h>

#include <ostream>
#include <string_view>
#include <unordered_set>

namespace roster {

namespace {

// Joins the sizes of the rows with single blanks, so rows of 8, 8 and 5 cells give "8 8 5".
// Placeholders count too, and a grid without rows gives an empty text.
std::string rowLengths(const Grid& grid) {
  std::string out;
  for (const std::vector<Cell>& cells : grid.rows) {
    if (!out.empty()) out += ' ';
    out += std::to_string(cells.size());
  }
  return out;
}

// The entries that lookups find: with duplicate ids, the first of each (a later one is passed over, and warned
// about).
template <typename Entry>
std::size_t entriesFound(const std::vector<Entry>& entries) {
  // The set holds views into the entries' own ids, so nothing is copied; it must not outlive
  // `entries`.
  std::unordered_set<std::string_view> ids;
  for (const Entry& e : entries) ids.insert(e.id);
  return ids.size();
}

std::string ref(const Ref& r) { return r.resolved ? r.id : fmt::format("{} (unresolved)", r.id); }

// Relies on the cell kinds that resolveReferences sets. On a roster that was read but not
// resolved, each filled cell is still Unknown and prints as having no fighter entry.
void printFighterGrid(const Roster& roster, std::ostream& out) {
  const std::vector<const Cell*> cells = roster.fighterGrid.filled();
  out << fmt::format("fighter grid: {} rows of {} items, {} cells filled\n", roster.fighterGrid.rows.size(),
                     rowLengths(roster.fighterGrid), cells.size());
  for (const Cell* cell : cells) {
    const std::string pos = fmt::format("({},{})", cell->pos.row, cell->pos.column);
    // Only an Entry cell is looked up. A Random cell therefore prints its bare id even when some
    // fighter entry has taken the reserved id.
    const FighterEntry* f = cell->kind == CellKind::Entry ? roster.findFighter(cell->id) : nullptr;
    if (f != nullptr) {
      out << fmt::format("  {:<8} {:<20} {:<26} {}\n", pos, cell->id, f->name, f->movieUrl);
    } else {
      out << fmt::format("  {:<8} {}{}\n", pos, cell->id, cell->kind == CellKind::Random ? "" : " (no fighter entry)");
    }
  }
}

// Works as printFighterGrid does, with the same column widths, so that the two tables line up;
// only the lookup and the closing note differ.
void printAssistGrid(const Roster& roster, std::ostream& out) {
  const std::vector<const Cell*> cells = roster.assistGrid.filled();
  out << fmt::format("assist grid: {} rows of {} items, {} cells filled\n", roster.assistGrid.rows.size(),
                     rowLengths(roster.assistGrid), cells.size());
  for (const Cell* cell : cells) {
    const std::string pos = fmt::format("({},{})", cell->pos.row, cell->pos.column);
    const AssistEntry* a = cell->kind == CellKind::Entry ? roster.findAssist(cell->id) : nullptr;
    if (a != nullptr) {
      out << fmt::format("  {:<8} {:<20} {:<26} {}\n", pos, cell->id, a->name, a->movieUrl);
    } else {
      out << fmt::format("  {:<8} {}{}\n", pos, cell->id, cell->kind == CellKind::Random ? "" : " (no assist entry)");
    }
  }
}

void printMaps(const Roster& roster, std::ostream& out) {
  // The count in the heading equals the number of lines below it, since both keep one entry for
  // each distinct id.
  out << fmt::format("maps: {}\n", entriesFound(roster.maps));
  // The lookup returns a pointer into this same vector, so comparing addresses tells the first
  // entry with an id from later ones, even when their contents are equal.
  for (const MapEntry& m : roster.maps) {
    if (roster.findMap(m.id) != &m) continue;  // a duplicate id: the first entry stands for it
    std::string line = fmt::format("  {:<16} {:<18} img {}", m.id, m.name, m.imageUrl);
    if (m.movieUrl) line += fmt::format("  movie {}", *m.movieUrl);
    if (m.bgmUrl) line += fmt::format("  bgm {}", *m.bgmUrl);
    out << line << '\n';
  }
}

// Runs and stages are numbered from 1 in file order, the numbering that the warnings use, so
// "design 2, stage 3" in a warning can be found in this listing.
void printDesigns(const Roster& roster, std::ostream& out) {
  out << fmt::format("arcade runs: {}\n", roster.designs.size());
  for (std::size_t d = 0; d < roster.designs.size(); ++d) {
    const ArcadeDesign& design = roster.designs[d];
    out << fmt::format("  design {}: side {}, {}, {} stages\n", d + 1, design.side,
                       design.mode == GameMode::Team ? "TEAM" : "SINGLE", design.stages.size());
    for (std::size_t s = 0; s < design.stages.size(); ++s) {
      const Stage& stage = design.stages[s];
      std::string fighters;
      for (const Ref& f : stage.fighters) {
        if (!fighters.empty()) fighters += ", ";
        fighters += ref(f);
      }
      std::string line =
          fmt::format("    stage {}: {} | assist {} | map {}", s + 1, fighters, ref(stage.assister), ref(stage.map));
      // Tests whether the rate is present, not its value: an attackRate of 0 is printed.
      if (stage.attackRate) line += fmt::format(" | attackRate {}", *stage.attackRate);
      if (stage.hpRate) line += fmt::format(" | hpRate {}", *stage.hpRate);
      out << line << '\n';
    }
  }
}

}  // namespace

// Only reads the roster, which should be resolved by then. Warnings come last in stored order:
// after readRoster, those of the readers file by file, then those of the resolution.
void printRoster(const Roster& roster, std::ostream& out) {
  out << fmt::format("roster: {} fighters, {} assists, {} maps\n", entriesFound(roster.fighters),
                     entriesFound(roster.assists), entriesFound(roster.maps));
  printFighterGrid(roster, out);
  printAssistGrid(roster, out);
  printMaps(roster, out);
  printDesigns(roster, out);
  out << fmt::format("warnings: {}\n", roster.warnings.size());
  for (const Warning& w : roster.warnings) out << "  " << w.text() << '\n';
}

}  // namespace roster
