// The roster model: the file table, errors and warnings, grid and roster lookups, and the reading of a
// whole roster from the app root, from its texts or from one untrusted input.
#include "platform/roster/roster.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/roster/constants.hpp"

namespace engine::roster {

using namespace detail;

std::string_view relativePath(RosterFile file) { return kPaths[indexOf(file)]; }
std::string_view rootElement(RosterFile file) { return kRoots[indexOf(file)]; }

RosterError::RosterError(std::string file, int line, std::string message)
    : std::runtime_error(line > 0 ? fmt::format("{}:{}: {}", file, line, message)
                                  : fmt::format("{}: {}", file, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

// Leaves out the line when it is 0 and the quoted id when it is empty.
std::string Warning::text() const {
  std::string where = line > 0 ? fmt::format("{}:{}", file, line) : file;
  if (id.empty()) return fmt::format("{}: {}: {}", where, element, message);
  return fmt::format("{}: {} \"{}\": {}", where, element, id, message);
}

const Cell* Grid::at(int row, int column) const {
  // The tests against 1 come first because a negative number cast to std::size_t would become
  // huge. The column is checked against its own row, as rows differ in length.
  if (row < 1 || column < 1 || static_cast<std::size_t>(row) > rows.size()) return nullptr;
  const std::vector<Cell>& cells = rows[static_cast<std::size_t>(row - 1)];
  if (static_cast<std::size_t>(column) > cells.size()) return nullptr;
  return &cells[static_cast<std::size_t>(column - 1)];
}

std::optional<Position> Grid::find(std::string_view id) const {
  // Placeholders hold an empty id, so without this an empty search would return the first of them.
  if (id.empty()) return std::nullopt;
  for (const std::vector<Cell>& cells : rows) {
    for (const Cell& cell : cells) {
      if (cell.id == id) return cell.pos;
    }
  }
  return std::nullopt;
}

// The pointers lead into this grid and hold only while its rows are unchanged.
std::vector<const Cell*> Grid::filled() const {
  std::vector<const Cell*> out;
  for (const std::vector<Cell>& cells : rows) {
    for (const Cell& cell : cells) {
      if (cell.kind != CellKind::Empty) out.push_back(&cell);
    }
  }
  return out;
}

// at() throws std::out_of_range when `i` is not below the number of items.
std::string PreloadGroup::fullPath(std::size_t i) const { return path + "/" + items.at(i); }

namespace {
template <typename Entry>
const Entry* findById(const std::vector<Entry>& entries, std::string_view id) {
  for (const Entry& e : entries) {
    if (e.id == id) return &e;
  }
  return nullptr;
}
}  // namespace

const FighterEntry* Roster::findFighter(std::string_view id) const { return findById(fighters, id); }
const AssistEntry* Roster::findAssist(std::string_view id) const { return findById(assists, id); }
const MapEntry* Roster::findMap(std::string_view id) const { return findById(maps, id); }

// Resolution waits for the last file, because grid cells and stages refer to entries of others.
Roster readRoster(const RosterTexts& texts) {
  Roster roster;
  for (RosterFile file : kRosterFiles) readRosterFile(file, texts[indexOf(file)], roster);
  resolveReferences(roster);
  return roster;
}

// All texts are fetched before any is parsed, so a missing last file is reported ahead of a fault
// inside the first.
Roster loadRoster(const std::filesystem::path& appRoot) { return readRoster(readRosterTexts(appRoot)); }

int checkUntrustedInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int read = 0;
  // Each reading gets a fresh roster, so references find only entries from the same text and
  // mostly end as warnings.
  for (RosterFile file : kRosterFiles) {
    Roster roster;
    try {
      readRosterFile(file, text, roster);
    } catch (const RosterError&) {
      continue;
    }
    ++read;
    resolveReferences(roster);
    // The printed text is discarded; printing just runs that code on the input too.
    std::ostringstream out;
    printRoster(roster, out);
  }
  return read;
}

}  // namespace engine::roster
