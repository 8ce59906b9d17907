// The readers of the seven files: each turns the checked document of its file into its part of the roster.
#include <fmt/format.h>
#include <pugixml.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/roster/constants.hpp"
#include "platform/roster/file_reader.hpp"
#include "platform/roster/roster.hpp"
#include "platform/roster/text.hpp"

namespace roster {

using namespace detail;

namespace {

// A run of another length draws a warning in readDesigns but is kept with the stages it has.
constexpr int kStagesPerRun = 5;

// Warns about entries whose id an earlier entry already has (lookups find the first) and about
// entries that take the reserved id.
template <typename Entry>
void checkIds(FileReader& reader, const std::vector<Entry>& entries, const std::vector<pugi::xml_node>& nodes,
              const char* element, bool randomIsReserved) {
  // Maps each id to the line of its first entry. The keys are views into `entries`, which must
  // stay unchanged while the map is in use.
  std::unordered_map<std::string_view, int> seen;
  seen.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& id = entries[i].id;
    // Only a warning: the entry stays in the list, and its id still takes part in the duplicate
    // check below.
    if (randomIsReserved && id == kRandom) {
      reader.warn(nodes[i], element, id, "the id \"random\" is reserved for the random cell of the grids");
    }
    const auto [it, fresh] = seen.emplace(id, entries[i].line);
    if (!fresh) {
      reader.warn(nodes[i], element, id, fmt::format("duplicate id, the entry on line {} is kept", it->second));
    }
  }
}

// Reads the entries that the `element` children of `root` hold: each with its line, id and name, then what
// `rest` reads of its kind's own; then warns about their ids (checkIds).
template <typename Entry, typename Rest>
std::vector<Entry> readEntries(FileReader& r, pugi::xml_node root, const char* element, bool randomIsReserved,
                               Rest rest) {
  // Gets exactly one entry for each node, in the same order; checkIds depends on this when it uses
  // one index for both lists.
  std::vector<Entry> out;
  const std::vector<pugi::xml_node> nodes = r.listOf(root, element);
  for (pugi::xml_node node : nodes) {
    Entry e;
    e.line = r.lineOf(node);
    e.id = r.requireText(node, "id");
    e.name = r.requireText(node, "name");
    // Runs after the id and name are set, because the callbacks use them: readMaps decides by the
    // id what is required, and readFighters names it in a warning.
    rest(node, e);
    out.push_back(std::move(e));
  }
  // Checked once the list is complete, as growing it could move the ids that checkIds holds views
  // of.
  checkIds(r, out, nodes, element, randomIsReserved);
  return out;
}

// Supplies readEntries with the part that only fighters have. `file`, `face` and `bgm` are
// required, while `contact` and `says` may be missing and then leave their lists empty.
std::vector<FighterEntry> readFighters(FileReader& r, pugi::xml_node root) {
  return readEntries<FighterEntry>(r, root, "fighter", true, [&r](pugi::xml_node node, FighterEntry& e) {
    e.side = r.requireFlag(node, "comic_type");
    r.checkChildren(node, {"file", "face", "contact", "says", "bgm"});
    const pugi::xml_node file = r.requireChild(node, "file");
    e.movieUrl = r.requirePath(file, "url");
    e.startFrame = r.requireInt(file, "startFrame");
    // Keeps the rule that a stored startFrame is 1 or more: a 0 or -3 in the file is reported with
    // its own value and then replaced by 1.
    if (e.startFrame < 1) {
      r.warn(file, "fighter", e.id,
             fmt::format("startFrame {} is below 1, the first frame of a movie; read as 1", e.startFrame));
      e.startFrame = 1;
    }
    const pugi::xml_node face = r.requireChild(node, "face");
    e.faces.url = r.requirePath(face, "url");
    e.faces.bigUrl = r.requirePath(face, "big_url");
    e.faces.barUrl = r.requirePath(face, "bar_url");
    e.faces.winUrl = r.requirePath(face, "win_url");
    // A missing child is a null node, which tests false, so the block is skipped without a
    // warning.
    if (const pugi::xml_node contact = node.child("contact")) {
      r.checkChildren(contact, {"friend", "enemy"});
      for (pugi::xml_node f : FileReader::elements(contact, "friend")) e.friends.push_back(textOf(f));
      for (pugi::xml_node en : FileReader::elements(contact, "enemy")) e.enemies.push_back(textOf(en));
    }
    if (const pugi::xml_node says = node.child("says")) {
      for (pugi::xml_node s : r.listOf(says, "say_item")) e.says.push_back(textOf(s));
    }
    const pugi::xml_node bgm = r.requireChild(node, "bgm");
    e.bgmUrl = r.requirePath(bgm, "url");
    e.bgmRate = r.requireInt(bgm, "rate");
  });
}

// The entries of this file are `fighter` elements as well, so warnings about their ids say
// "fighter" although they concern assists.
std::vector<AssistEntry> readAssists(FileReader& r, pugi::xml_node root) {
  return readEntries<AssistEntry>(r, root, "fighter", true, [&r](pugi::xml_node node, AssistEntry& e) {
    e.side = r.requireFlag(node, "comic_type");
    r.checkChildren(node, {"file", "face"});
    e.movieUrl = r.requirePath(r.requireChild(node, "file"), "url");
    const pugi::xml_node face = r.requireChild(node, "face");
    e.faceUrl = r.requirePath(face, "url");
    e.bigFaceUrl = r.requirePath(face, "big_url");
  });
}

// The reserved id is no fault here, hence the false: a map entry may carry it, and the callback
// relaxes its rules for that entry.
std::vector<MapEntry> readMaps(FileReader& r, pugi::xml_node root) {
  return readEntries<MapEntry>(r, root, "map", false, [&r](pugi::xml_node node, MapEntry& e) {
    r.checkChildren(node, {"file", "img", "bgm"});
    // Only the random stage goes without a movie and music: it stands for one of the others.
    const bool random = e.id == kRandom;
    // For the random map a missing `file` gives a null node and leaves movieUrl unset. If the
    // element is there after all, its url is required and read as for other maps; `bgm` below
    // works the same way.
    const pugi::xml_node file = random ? node.child("file") : r.requireChild(node, "file");
    if (file) e.movieUrl = r.requirePath(file, "url");
    e.imageUrl = r.requirePath(r.requireChild(node, "img"), "url");
    const pugi::xml_node bgm = random ? node.child("bgm") : r.requireChild(node, "bgm");
    if (bgm) e.bgmUrl = r.requirePath(bgm, "url");
  });
}

// Cuts the list at its commas and keeps the order. "a,,b" gives a and b with one warning for the
// gap. Blanks beside a comma stay part of the id, and lookups compare ids exactly. The Refs start
// unresolved until resolveReferences marks them.
std::vector<Ref> splitIds(FileReader& r, pugi::xml_node stage, std::string_view list) {
  std::vector<Ref> out;
  std::size_t start = 0;
  // The bound includes size() so that a trailing comma yields a last, empty piece. For "a," the
  // first pass takes 0 to 1, the second starts at 2, which equals the size, finds an empty id and
  // warns; start then becomes 3 and the loop ends.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view id = list.substr(start, end - start);
    if (id.empty()) {
      r.warn(stage, "stage fighter", "", fmt::format("empty id in the fighter list \"{}\", skipped", list));
    } else {
      out.push_back(Ref{std::string(id), false});
    }
    start = end + 1;
  }
  return out;
}

// Reads each run with its stages in file order. Ids are stored as written, since whether they name
// entries is settled only after the other files are read.
std::vector<ArcadeDesign> readDesigns(FileReader& r, pugi::xml_node root) {
  std::vector<ArcadeDesign> out;
  for (pugi::xml_node node : r.listOf(root, "design")) {
    ArcadeDesign d;
    d.line = r.lineOf(node);
    d.side = r.requireFlag(node, "comicType");
    // The enumerators of GameMode are numbered to match the attribute, 0 for Team and 1 for
    // Single, so changing their values would change how the file is read.
    d.mode = static_cast<GameMode>(r.requireFlag(node, "gameMode"));
    for (pugi::xml_node s : r.listOf(node, "stage")) {
      Stage stage;
      stage.line = r.lineOf(s);
      stage.fighters = splitIds(r, s, r.requireText(s, "fighter"));
      stage.assister.id = r.requireText(s, "assister");
      stage.map.id = r.requireText(s, "map");
      stage.attackRate = r.optionalInt(s, "attackRate");
      stage.hpRate = r.optionalInt(s, "hpRate");
      // A rate scales the stage's opponents: an attack rate of 0 takes their damage away, but a negative one
      // means nothing, and neither do hit points scaled to 0 or below. Such a rate is left out.
      const auto where = [&] { return fmt::format("design {}, stage {}", out.size() + 1, d.stages.size() + 1); };
      // The numbers in `where` are right only until the stage is stored: with one run in `out` and
      // two stages in `d`, this is design 2, stage 3. The checks must therefore stay ahead of the
      // push_back calls.
      if (stage.attackRate && *stage.attackRate < 0) {
        r.warn(s, "stage", "", fmt::format("{}: attackRate {} is below 0, ignored", where(), *stage.attackRate));
        stage.attackRate.reset();
      }
      // Once reset, the rate looks the same as one that the file never gave; only the warning
      // tells them apart.
      if (stage.hpRate && *stage.hpRate <= 0) {
        r.warn(s, "stage", "", fmt::format("{}: hpRate {} is not above 0, ignored", where(), *stage.hpRate));
        stage.hpRate.reset();
      }
      d.stages.push_back(std::move(stage));
    }
    if (d.stages.size() != kStagesPerRun) {
      r.warn(node, "design", "",
             fmt::format("arcade run {} has {} stages, expected {}", out.size() + 1, d.stages.size(), kStagesPerRun));
    }
    out.push_back(std::move(d));
  }
  return out;
}

// Rows and columns are counted from 1 over the listed elements, and an empty item still takes a
// column. Items "a", "" and "b" in the first row become cells (1,1), (1,2) and (1,3).
Grid readGrid(FileReader& r, pugi::xml_node list) {
  Grid grid;
  int row = 0;
  for (pugi::xml_node rowNode : r.listOf(list, "row")) {
    ++row;
    std::vector<Cell> cells;
    int column = 0;
    for (pugi::xml_node item : r.listOf(rowNode, "item")) {
      ++column;
      Cell cell;
      cell.pos = Position{row, column};
      cell.id = textOf(item);
      // Provisional for filled cells: Unknown stands until resolveReferences turns it into Random
      // or Entry, or confirms it with a warning. Empty is final.
      cell.kind = cell.id.empty() ? CellKind::Empty : CellKind::Unknown;
      cell.line = r.lineOf(item);
      cells.push_back(std::move(cell));
    }
    grid.rows.push_back(std::move(cells));
  }
  return grid;
}

void readSelect(FileReader& r, pugi::xml_node root, Roster& into) {
  r.checkChildren(root, {"stage_setting", "char_list", "assist_list"});
  const pugi::xml_node setting = r.requireChild(root, "stage_setting");
  r.checkChildren(setting, {"layout"});
  const pugi::xml_node layout = r.requireChild(setting, "layout");
  Layout l;
  l.x = r.requireInt(layout, "x");
  l.y = r.requireInt(layout, "y");
  l.width = r.requireInt(layout, "width");
  l.height = r.requireInt(layout, "height");
  l.left = r.requireInt(layout, "left");
  l.right = r.requireInt(layout, "right");
  l.top = r.requireInt(layout, "top");
  l.bottom = r.requireInt(layout, "bottom");
  // Both grids are read into locals before anything is assigned, so an error in the second leaves
  // `into` without a half-read selection.
  Grid fighters = readGrid(r, r.requireChild(root, "char_list"));
  Grid assists = readGrid(r, r.requireChild(root, "assist_list"));
  into.layout = l;
  into.fighterGrid = std::move(fighters);
  into.assistGrid = std::move(assists);
}

// Names of files in a folder: each must stay inside it. Empty items name nothing and are skipped.
std::vector<std::string> readNames(FileReader& r, pugi::xml_node parent, const char* element) {
  std::vector<std::string> out;
  for (pugi::xml_node node : r.listOf(parent, element)) {
    std::string name = textOf(node);
    if (name.empty()) {
      r.warn(node, fmt::format("<{}>", element), "", "empty file name, skipped");
      continue;
    }
    // Must come before the move below, which leaves `name` without a usable value.
    r.checkPath(node, name, "file name");
    out.push_back(std::move(name));
  }
  return out;
}

// The items are stored as bare names; PreloadGroup::fullPath joins them to the path when one is
// needed.
PreloadGroup readPreloadGroup(FileReader& r, pugi::xml_node root, const char* element) {
  const pugi::xml_node node = r.requireChild(root, element);
  PreloadGroup group;
  group.path = r.requirePath(node, "path");
  group.items = readNames(r, node, "item");
  return group;
}

}  // namespace

// Replaces the file's own part of `into` but appends its warnings, so reading the same file twice
// into one roster keeps the warnings of both readings.
void readRosterFile(RosterFile file, std::string_view text, Roster& into) {
  FileReader reader(file, text);
  const pugi::xml_node root = reader.parse();
  // Everything is read into locals first, so that an error leaves `into` untouched.
  switch (file) {
    case RosterFile::Fighters: {
      auto fighters = readFighters(reader, root);
      into.fighters = std::move(fighters);
      break;
    }
    case RosterFile::Assists: {
      auto assists = readAssists(reader, root);
      into.assists = std::move(assists);
      break;
    }
    case RosterFile::Maps: {
      auto maps = readMaps(reader, root);
      into.maps = std::move(maps);
      break;
    }
    case RosterFile::Missions: {
      auto designs = readDesigns(reader, root);
      into.designs = std::move(designs);
      break;
    }
    case RosterFile::Select: {
      // A scratch roster that carries just the layout and the two grids; the rest of it is
      // dropped.
      Roster part;
      readSelect(reader, root, part);
      into.layout = part.layout;
      into.fighterGrid = std::move(part.fighterGrid);
      into.assistGrid = std::move(part.assistGrid);
      break;
    }
    case RosterFile::Preload: {
      reader.checkChildren(root, {"bgm", "sound"});
      // Both groups are read before either is stored, so a fault in `sound` leaves the old `bgm`
      // group in place too.
      PreloadGroup bgm = readPreloadGroup(reader, root, "bgm");
      PreloadGroup sound = readPreloadGroup(reader, root, "sound");
      into.preloadBgm = std::move(bgm);
      into.preloadSounds = std::move(sound);
      break;
    }
    case RosterFile::Sounds: {
      auto sounds = readNames(reader, root, "sound");
      into.soundList = std::move(sounds);
      break;
    }
  }
  // Reached only when the whole file was read. If a reader throws, the warnings it had gathered go
  // with it and `into` gets none.
  std::vector<Warning> warnings = reader.takeWarnings();
  into.warnings.insert(into.warnings.end(), std::make_move_iterator(warnings.begin()),
                       std::make_move_iterator(warnings.end()));
}

}  // namespace roster
