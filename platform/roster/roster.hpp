// The roster configuration: which fighters, assists and stage maps exist, the files of their movies,
// portraits and music, the two selection grids, the arcade runs and what is loaded ahead.
//
// Seven XML files under the app root make up the roster. `loadRoster` reads all of them and either
// returns a complete `Roster` or throws `RosterError`: a missing file, XML that is not well-formed, a wrong
// root element, a missing required attribute or element, or a value of the wrong form stops the load, and
// the error names the file, the line and what was expected. References between the files (grid cells,
// the fighters, assist and map of an arcade stage) are resolved after reading; those that resolve to
// nothing do not stop the load but become warnings that name the file, line, element and id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roster {

// The seven files, in the order in which they are read.
enum class RosterFile { Fighters, Assists, Maps, Missions, Select, Preload, Sounds };
inline constexpr std::size_t kRosterFileCount = 7;
inline constexpr std::array<RosterFile, kRosterFileCount> kRosterFiles{
    RosterFile::Fighters, RosterFile::Assists, RosterFile::Maps,  RosterFile::Missions,
    RosterFile::Select,   RosterFile::Preload, RosterFile::Sounds};

// Path of the file relative to the app root ("assets/config/fighter.xml", ...).
std::string_view relativePath(RosterFile file);
// Name of the root element the file must have ("fighter_config", ...).
std::string_view rootElement(RosterFile file);

// A load that cannot give a complete roster. `line` is 0 when the fault has no line (a missing file).
class RosterError : public std::runtime_error {
 public:
  RosterError(std::string file, int line, std::string message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  // The fault without the "file:line: " prefix that what() carries.
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Something that does not stop the load: an id that resolves to nothing, a duplicate, an element that
// the reader does not know, a number out of its range (read as its default, or left out).
struct Warning {
  std::string file;          // relative path of the file, as relativePath() gives it
  int line = 0;              // line of the element in that file
  std::string element;       // what holds the id: "char_list item", "stage assister", "fighter", ...
  std::string id;            // the id concerned (may be empty)
  std::string message;       // what is wrong
  std::string text() const;  // "file:line: element "id": message"
};

// Sides of the roster, as fighter and assist entries (`comic_type`) and arcade designs (`comicType`)
// carry them: 0 Calvoren, 1 Sturvik.
inline constexpr int kSideCalvoren = 0;
inline constexpr int kSideSturvik = 1;

struct Faces {
  std::string url;     // portrait
  std::string bigUrl;  // large portrait
  std::string barUrl;  // life-bar portrait
  std::string winUrl;  // win-screen portrait
};

struct FighterEntry {
  std::string id;
  std::string name;
  int side = 0;                      // comic_type
  std::string movieUrl;              // <file url>, relative to the app root
  int startFrame = 1;                // <file startFrame>, 1 or more
  Faces faces;                       // <face>
  std::vector<std::string> friends;  // texts of <contact><friend>, placeholders as empty texts
  std::vector<std::string> enemies;  // texts of <contact><enemy>
  std::vector<std::string> says;     // texts of <says><say_item>, placeholders as empty texts
  std::string bgmUrl;                // <bgm url>
  int bgmRate = 100;                 // <bgm rate>
  int line = 0;                      // line of the <fighter> element
};

struct AssistEntry {
  std::string id;
  std::string name;
  int side = 0;            // comic_type
  std::string movieUrl;    // <file url>
  std::string faceUrl;     // <face url>
  std::string bigFaceUrl;  // <face big_url>
  int line = 0;
};

struct MapEntry {
  std::string id;
  std::string name;
  std::optional<std::string> movieUrl;  // <file url>; the map "random" has none
  std::string imageUrl;                 // <img url>
  std::optional<std::string> bgmUrl;    // <bgm url>; the map "random" has none
  int line = 0;
};

// An id named by another file, and whether it names an entry there.
struct Ref {
  std::string id;
  bool resolved = false;
};

// One fight of an arcade run.
struct Stage {
  std::vector<Ref> fighters;  // the comma list of `fighter`, in order
  Ref assister;
  Ref map;
  std::optional<int> attackRate;  // absent on all but the last stage of a run; 0 or more
  std::optional<int> hpRate;      // above 0
  int line = 0;
};

enum class GameMode { Team = 0, Single = 1 };

// One arcade run (<design>).
struct ArcadeDesign {
  int side = 0;  // comicType
  GameMode mode = GameMode::Team;
  std::vector<Stage> stages;
  int line = 0;
};

struct Position {
  int row = 0;     // from 1
  int column = 0;  // from 1
  bool operator==(const Position&) const = default;
};

enum class CellKind {
  Empty,    // a placeholder item
  Random,   // the reserved id "random"
  Entry,    // an id that names an entry of the grid's file
  Unknown,  // an id that names no entry (reported as a warning)
};

struct Cell {
  Position pos;
  std::string id;  // empty for a placeholder
  CellKind kind = CellKind::Empty;
  int line = 0;
};

// A selection grid. Every item of the file is a cell, placeholders included, so a cell's column is its
// place in its row; rows may differ in length.
struct Grid {
  std::vector<std::vector<Cell>> rows;  // rows[r - 1][c - 1] is the cell at (r, c)

  const Cell* at(int row, int column) const;                // nullptr outside the grid
  std::optional<Position> find(std::string_view id) const;  // first cell that holds the id
  std::vector<const Cell*> filled() const;                  // the cells that are not placeholders, in file order
};

struct Layout {
  int x = 0, y = 0, width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
};

// One group of files loaded ahead: the full path of an item is `path` + "/" + item.
struct PreloadGroup {
  std::string path;
  std::vector<std::string> items;
  std::string fullPath(std::size_t i) const;
};

struct Roster {
  std::vector<FighterEntry> fighters;  // fighter.xml, in file order
  std::vector<AssistEntry> assists;    // assist.xml
  std::vector<MapEntry> maps;          // map.xml
  std::vector<ArcadeDesign> designs;   // mission.xml
  Layout layout;                       // select.xml <stage_setting><layout>
  Grid fighterGrid;                    // select.xml <char_list>
  Grid assistGrid;                     // select.xml <assist_list>
  PreloadGroup preloadBgm;             // preload.xml <bgm>
  PreloadGroup preloadSounds;          // preload.xml <sound>
  std::vector<std::string> soundList;  // sound.xml, names in assets/sounds
  std::vector<Warning> warnings;

  // Lookups by exact id (case and blanks count). With duplicate ids the first entry wins.
  const FighterEntry* findFighter(std::string_view id) const;
  const AssistEntry* findAssist(std::string_view id) const;
  const MapEntry* findMap(std::string_view id) const;
};

// The texts of the seven files, indexed by RosterFile.
using RosterTexts = std::array<std::string, kRosterFileCount>;

// Reads the seven files under `appRoot` and resolves their references. Throws RosterError.
Roster loadRoster(const std::filesystem::path& appRoot);

// Reads the seven files under `appRoot` without parsing them. Throws RosterError for a file that is
// missing or cannot be read.
RosterTexts readRosterTexts(const std::filesystem::path& appRoot);

// Parses the seven texts and resolves their references. Throws RosterError.
Roster readRoster(const RosterTexts& texts);

// Parses the text of one file and replaces that file's part of `into`, adding the file's own warnings.
// On error `into` is left as it was. References are not resolved: call resolveReferences after the
// last file.
void readRosterFile(RosterFile file, std::string_view text, Roster& into);

// Resolves grid cells and arcade stages against the entries, marking each Cell and Ref and adding a
// warning for each id that names nothing (or names an entry of the wrong kind) and for ids that stand
// twice on one grid.
void resolveReferences(Roster& roster);

// The file that `url` names under `appRoot`. Every url of a roster that loaded is relative and
// stays inside the app root.
std::filesystem::path resolvePath(const std::filesystem::path& appRoot, std::string_view url);

// Prints the grids with their positions, the maps, the arcade runs and the warnings.
void printRoster(const Roster& roster, std::ostream& out);

// Feeds one untrusted input to the reader as each of the seven files in turn, resolves and prints what
// was read. Returns how many of the seven readings succeeded; RosterError is the only exception that
// the reader may raise on bad input, and it is caught here. Entry of the fuzz target and its regression
// test.
int checkUntrustedInput(const std::uint8_t* data, std::size_t size);

}  // namespace roster
