/*
 * Checks the roster reader twice over: the shipped files must hold exact ids, positions and paths,
 * and small or altered texts must give the right value, warning or error. The shipped texts are
 * read once and parsed once, and tests share the two results through const references. A test that
 * needs a variation copies the texts, edits one string with replaced() and parses the set again
 * with readRoster. readRosterFile reads a single text into a given roster, while loadRoster starts
 * from a folder on disk. Broken input has to throw RosterError, and input that is wrong but usable
 * has to add a Warning to the roster.
 */
#include "platform/roster/roster.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace roster {
namespace {

using ::testing::HasSubstr;

// The path comes from a macro that the build must define. It is the folder above assets/config,
// not that folder itself, as the copy in the unreadable-file test shows by appending
// "assets/config" to it.
const std::filesystem::path kConfigDir = FC_ROSTER_CONFIG_DIR;

// The shipped files, read once.
const RosterTexts& shippedTexts() {
  // A function-local static is set up on the first call, so a read that throws does so inside the
  // test that asked, not before main. After such a throw the static stays uninitialised and the
  // next call tries again. Tests that edit texts must copy this value first.
  static const RosterTexts texts = readRosterTexts(kConfigDir);
  return texts;
}

// Parses the shared texts on first use and hands out one const roster. Most tests below take their
// expected values or sizes from it, so a shipped file that stops parsing fails them together, not
// just the test that covers that file.
const Roster& shipped() {
  static const Roster roster = readRoster(shippedTexts());
  return roster;
}

// Line (from 1) of the first occurrence of `needle` in `text`.
int lineOf(const std::string& text, const std::string& needle) {
  // The line is one more than the number of newlines before the match. In "a\nb" the needle "b"
  // stands at offset 2 with one newline before it, so the result is 2.
  const std::size_t at = text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// `text` with the first `from` replaced by `to`; `line` gets the line of the change.
std::string replaced(std::string text, const std::string& from, const std::string& to, int* line = nullptr) {
  // The parameter text is a copy, so a caller may assign the result back to the string it passed
  // in, as many tests here do. Later occurrences of from stay as they are, which lets a second
  // call with the same from reach the next one.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  // The count takes in just what stands before the match, and the replacement leaves that part
  // alone. The line therefore holds for the changed text too, even when to has more or fewer
  // newlines than from.
  if (line != nullptr) {
    *line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }
  text.replace(at, from.size(), to);
  return text;
}

// Keeps two cases apart that both lack an id: a position with no cell gives "<outside>", while an
// empty placeholder cell gives "". A row that has lost its trailing placeholders thus fails a
// comparison with "".
std::string idAt(const Grid& grid, int row, int column) {
  const Cell* cell = grid.at(row, column);
  return cell == nullptr ? "<outside>" : cell->id;
}

// Drops the line and the resolved flag of the references, so that a fighter list compares with
// plain strings in one expectation, order included.
std::vector<std::string> ids(const std::vector<Ref>& refs) {
  std::vector<std::string> out;
  for (const Ref& r : refs) out.push_back(r.id);
  return out;
}

// ---- The shipped files ----------------------------------------------------------------------------

TEST(ShippedRoster, FighterGridHoldsTheIdsAtTheirPositions) {
  const Grid& grid = shipped().fighterGrid;
  ASSERT_EQ(grid.rows.size(), 10u);
  for (const auto& row : grid.rows) EXPECT_EQ(row.size(), 13u);

  // Holds just the filled block of the grid, 4 rows of 9 ids. Its first item belongs at row 2,
  // column 3, and the cells around the block are expected to be empty placeholders.
  const std::vector<std::vector<std::string>> expected{
      {"new_tarbiden", "quenthblood", "kestrin", "fiddrun", "new_pelvast", "oldkest", "humbrek", "tirn", "carvesh"},
      {"shquenth", "new_QUENTH_3", "new_QUENTH_final", "heavenQUENTH", "wimbral", "Pelvast4", "gravink", "tozzek",
       "vantrel"},
      {"ulbre", "newpalvik", "Morvallo", "drem", "danv", "shurskel", "new_urskel_2", "yevr", "pelvast6"},
      {"lorvandferrund", "lorvand yavrosk", "newyavrosk", "tebb", "random", "yelbin", "kalzin", "oddren_guvrand",
       "wimbral_au"},
  };
  // Walks all 130 positions in grid coordinates, which count from 1, and shifts them into the
  // block by 2 rows and 3 columns. Position (5,7) reads expected[3][4], which is "random".
  // Positions outside the block want "", so an id that strays into the border fails as well.
  for (int r = 1; r <= 10; ++r) {
    for (int c = 1; c <= 13; ++c) {
      const bool inBlock = r >= 2 && r <= 5 && c >= 3 && c <= 11;
      const std::string want =
          inBlock ? expected[static_cast<std::size_t>(r - 2)][static_cast<std::size_t>(c - 3)] : "";
      EXPECT_EQ(idAt(grid, r, c), want) << "at (" << r << "," << c << ")";
    }
  }
  EXPECT_EQ(grid.find("random"), (Position{5, 7}));
  EXPECT_EQ(grid.find("lorvand yavrosk"), (Position{5, 4}));
  // 36 is the block of 4 rows by 9 columns; filled() passes over the empty placeholders. The cell
  // with the id "random" counts as filled but has a kind of its own, because it stands for no
  // entry.
  EXPECT_EQ(grid.filled().size(), 36u);
  for (const Cell* cell : grid.filled()) {
    EXPECT_EQ(cell->kind, cell->id == "random" ? CellKind::Random : CellKind::Entry) << cell->id;
  }
}

// Rows keep the number of items they have in the file and are not padded to the widest one. Code
// that walks this grid must therefore take the length from the row at hand.
TEST(ShippedRoster, AssistGridKeepsEmptyItemsAndUnequalRows) {
  const Grid& grid = shipped().assistGrid;
  std::vector<std::size_t> lengths;
  for (const auto& row : grid.rows) lengths.push_back(row.size());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{10, 13, 13, 13, 7, 10, 9, 10}));

  const std::vector<std::string> row2{"tarbi",    "kest",         "pelv",    "drumvel", "QUENTH",
                                      "wimbrala", "pelvastp4_ts", "lanvish", "fulbrick"};
  const std::vector<std::string> row3{"pindrask",       "quelmarn",         "palvik",
                                      "palvik2",        "morvallo_barrage", "morvallo_zipportal",
                                      "dwenlo_barrage", "dwenlogas",        "nesktarro"};
  // The ids of rows 2 and 3 both fill columns 3 to 11, so one loop checks both, with column 3 at
  // index 0.
  for (int c = 3; c <= 11; ++c) {
    EXPECT_EQ(idAt(grid, 2, c), row2[static_cast<std::size_t>(c - 3)]);
    EXPECT_EQ(idAt(grid, 3, c), row3[static_cast<std::size_t>(c - 3)]);
  }
  // Row 4: five placeholders, then tesk_manvor, random and pelvastp6_barrage at their own columns.
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(grid.at(4, c)->kind, CellKind::Empty) << c;
  EXPECT_EQ(grid.find("tesk_manvor"), (Position{4, 6}));
  EXPECT_EQ(grid.find("random"), (Position{4, 7}));
  EXPECT_EQ(grid.find("pelvastp6_barrage"), (Position{4, 8}));
  // The sum is 9 ids in row 2, 9 in row 3 and 3 in row 4. The last three rows and the first one
  // hold nothing but placeholders.
  EXPECT_EQ(grid.filled().size(), 21u);
  // A position past the end of its own row gives a null pointer, even though other rows are
  // longer. An empty placeholder inside the row gives a cell, so the two answers must not be mixed
  // up.
  EXPECT_EQ(grid.at(5, 8), nullptr);   // row 5 has 7 items
  EXPECT_NE(grid.at(6, 10), nullptr);  // row 6 has 10
  for (const Cell* cell : grid.filled()) {
    EXPECT_EQ(cell->kind, cell->id == "random" ? CellKind::Random : CellKind::Entry) << cell->id;
  }
}

// An unresolved reference does not stop the load. It stays in its stage with resolved set to false
// and has one warning to match, so code that uses a stage has to look at the flag first.
TEST(ShippedRoster, OnlyTheSturvikRunsLeaveReferencesUnresolved) {
  const Roster& roster = shipped();
  ASSERT_EQ(roster.designs.size(), 4u);
  for (std::size_t d = 0; d < 2; ++d) {
    for (const Stage& s : roster.designs[d].stages) {
      for (const Ref& f : s.fighters) EXPECT_TRUE(f.resolved) << f.id;
      EXPECT_TRUE(s.assister.resolved) << s.assister.id;
      EXPECT_TRUE(s.map.resolved) << s.map.id;
    }
  }
  // Designs 3 and 4: 14 fighters, 5 assisters and 5 maps each, none of which resolves.
  std::size_t unresolved = 0;
  // A design here has one stage with 2 fighters and four with 3, which makes 14. With 5 assisters
  // and 5 maps that gives 24 references, and the two designs together give 48.
  for (std::size_t d = 2; d < 4; ++d) {
    for (const Stage& s : roster.designs[d].stages) {
      for (const Ref& f : s.fighters) unresolved += f.resolved ? 0 : 1;
      unresolved += (s.assister.resolved ? 0 : 1) + (s.map.resolved ? 0 : 1);
    }
  }
  EXPECT_EQ(unresolved, 48u);
  // The equal count shows that the shipped files raise no warning besides these references. A new
  // warning from some other shipped file would break this line, and so would a design that begins
  // to resolve.
  ASSERT_EQ(roster.warnings.size(), 48u);
  const int firstSturvikLine = roster.designs[2].line;
  // The file and line tie the warnings to the last two designs: the stages stand below the start
  // tag of design 3, so their lines must be greater than its line.
  for (const Warning& w : roster.warnings) {
    EXPECT_EQ(w.file, "assets/config/mission.xml") << w.text();
    EXPECT_GT(w.line, firstSturvikLine) << w.text();
  }
  // Element and id must match exactly and the message only in part, so the cases below can leave
  // out the rest of the wording. An id that exists as the other kind gets a message of its own, as
  // "wimbral" does, apart from one that is found nowhere.
  const auto has = [&](const std::string& element, const std::string& id, const std::string& message) {
    return std::any_of(roster.warnings.begin(), roster.warnings.end(), [&](const Warning& w) {
      return w.element == element && w.id == id && w.message.find(message) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("stage assister", "wimbral", "design 3, stage 1: is a fighter id, not an assist id"));
  EXPECT_TRUE(has("stage fighter", "Tozzek Ombriel", "design 4, stage 3: names no fighter entry"));
  EXPECT_TRUE(has("stage fighter", "HadrunPelvast·Vennaby（Hurvo）", "design 3, stage 5"));
  EXPECT_TRUE(has("stage map", "hestrovo", "design 4, stage 5: names no map entry"));
}

TEST(ShippedRoster, ArcadeRunsHaveFiveStagesWithRatesOnTheLast) {
  const Roster& roster = shipped();
  ASSERT_EQ(roster.designs.size(), 4u);
  // The designs stand in file order: team then single for side 0, then the same pair for side 1.
  // The tests that edit missions rely on this order, since the first match of a pattern belongs to
  // design 1.
  const int sides[] = {0, 0, 1, 1};
  const GameMode modes[] = {GameMode::Team, GameMode::Single, GameMode::Team, GameMode::Single};
  for (std::size_t d = 0; d < 4; ++d) {
    const ArcadeDesign& design = roster.designs[d];
    EXPECT_EQ(design.side, sides[d]);
    EXPECT_EQ(design.mode, modes[d]);
    ASSERT_EQ(design.stages.size(), 5u);
    // The rates are optional, so a stage without the attributes differs from one with a rate of 0.
    // Comparing an optional with 2 further down also fails when the value is absent.
    for (std::size_t s = 0; s < 4; ++s) {
      EXPECT_FALSE(design.stages[s].attackRate.has_value());
      EXPECT_FALSE(design.stages[s].hpRate.has_value());
    }
    EXPECT_EQ(design.stages[4].attackRate, 2);
    EXPECT_EQ(design.stages[4].hpRate, 2);
  }
  const auto& d1 = roster.designs[0].stages;
  EXPECT_EQ(ids(d1[0].fighters), (std::vector<std::string>{"quenthblood", "kalzin", "fiddrun"}));
  EXPECT_EQ(d1[0].assister.id, "tarbi");
  EXPECT_EQ(d1[0].map.id, "pillar");
  EXPECT_EQ(ids(d1[4].fighters), (std::vector<std::string>{"oddren_guvrand", "newyavrosk", "heavenQUENTH"}));
  const auto& d2 = roster.designs[1].stages;
  EXPECT_EQ(ids(d2[3].fighters), (std::vector<std::string>{"Morvallo", "shurskel", "new_urskel_2"}));
  EXPECT_EQ(d2[3].assister.id, "dwenlo_barrage");
  EXPECT_EQ(d2[4].assister.id, "pelvastp6_barrage");
  // The Sturvik runs are the same stage for stage; the first stage has two fighters and ids with blanks
  // stay whole in the comma list.
  const auto& d3 = roster.designs[2].stages;
  const auto& d4 = roster.designs[3].stages;
  for (std::size_t s = 0; s < 5; ++s) {
    EXPECT_EQ(ids(d3[s].fighters), ids(d4[s].fighters));
    EXPECT_EQ(d3[s].assister.id, d4[s].assister.id);
    EXPECT_EQ(d3[s].map.id, d4[s].map.id);
  }
  EXPECT_EQ(ids(d3[0].fighters), (std::vector<std::string>{"tirnoval", "GesmorthWimbral"}));
  EXPECT_EQ(ids(d3[2].fighters), (std::vector<std::string>{"Tozzek Ombriel", "pelvast", "quenth1"}));
  EXPECT_EQ(ids(d3[3].fighters), (std::vector<std::string>{"quenth2", "UlbrecSestrava", "HadrunYevrane(Parnuvo)"}));
}

// The order of the list is part of what is checked, since entries are compared by index. A null
// bgm in the table marks the map that must have neither music nor movie, and "random" is the one
// such row.
TEST(ShippedRoster, MapsInOrderAndTheRandomMapHasOnlyAnImage) {
  struct Want {
    const char* id;
    const char* name;
    const char* bgm;
  };
  const Want want[] = {
      {"random", "随机场景", nullptr},
      {"red", "red moon", "assets/bgm/wind.mp3"},
      {"torture", "torture", "assets/bgm/water.mp3"},
      {"pillar", "Part 2", "assets/bgm/pillar.mp3"},
      {"zubozubo", "zubozubo", "assets/bgm/pelvast.mp3"},
      {"diamond", "House", "assets/bgm/wimbr.mp3"},
      {"cliff", "Cliff", "assets/bgm/wind.mp3"},
      {"zubozubosand", "Egypt", "assets/bgm/wind.mp3"},
      {"QuenthMansion", "Quenth's Mansion", "assets/bgm/city.mp3"},
      {"quenthvspelvast", "Rome", "assets/bgm/city.mp3"},
      {"dream", "Dream world", "assets/bgm/city.mp3"},
  };
  const auto& maps = shipped().maps;
  ASSERT_EQ(maps.size(), std::size(want));
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const MapEntry& m = maps[i];
    EXPECT_EQ(m.id, want[i].id);
    EXPECT_EQ(m.name, want[i].name);
    // Image and movie paths are built from the id, not from the shown name: the map called "Part
    // 2" has the id "pillar" and the image assets/map/pillar.png.
    EXPECT_EQ(m.imageUrl, "assets/map/" + m.id + ".png");
    if (want[i].bgm == nullptr) {
      EXPECT_FALSE(m.bgmUrl.has_value());
      EXPECT_FALSE(m.movieUrl.has_value());
    } else {
      EXPECT_EQ(m.bgmUrl, want[i].bgm);
      EXPECT_EQ(m.movieUrl, "assets/map/" + m.id + ".so");
    }
  }
}

TEST(ShippedRoster, FighterEntriesBeginWithTheGivenEight) {
  // movie and face are base names, kept apart from the id because they can differ. The entry
  // "lorvandferrund" uses the file lorvand_ferrund.so, and "newyavrosk" takes its faces from
  // yavrosk.jpg. says counts the say items, and texts counts those among them that are not empty.
  struct Want {
    const char* id;
    const char* name;
    const char* movie;
    const char* face;
    const char* ext;
    std::size_t says;
    std::size_t texts;
    const char* bgm;
  };
  const Want want[] = {
      {"oddren_guvrand", "Oddren Guvrand", "oddren_guvrand", "oddren_guvrand", ".png", 1, 0, "plavosh"},
      {"newyavrosk", "New lorvand (Yavrosk)", "newyavrosk", "yavrosk", ".jpg", 3, 1, "lorv"},
      {"lorvand yavrosk", "Lorvand (yavrosk)", "lorvand yavrosk", "oldyavrosk", ".png", 3, 1, "lorv"},
      {"lorvandferrund", "Lorvand (ferrund)", "lorvand_ferrund", "lorvand_ferrund", ".png", 3, 1, "lorv"},
      {"Morvallo", "Keddis Morvallo", "Morvallo_Keddis", "Morvallo", ".png", 3, 1, "keddis"},
      {"ulbre", "Ulbrec sestrava", "ulbre", "ulbre", ".png", 3, 2, "ulbr"},
      {"new_urskel_2", "New Urskel", "new_urskel_2", "new_urskel_2", ".png", 3, 2, "urskel"},
  };
  const auto& fighters = shipped().fighters;
  ASSERT_GE(fighters.size(), 8u);
  // Runs over the seven rows of the table. The size check before it asks for 8 entries, so that
  // index 7, which is read after the loop, exists as well.
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const FighterEntry& f = fighters[i];
    const Want& w = want[i];
    EXPECT_EQ(f.id, w.id);
    EXPECT_EQ(f.name, w.name);
    EXPECT_EQ(f.movieUrl, std::string("assets/fighter/") + w.movie + ".so");
    EXPECT_EQ(f.faces.url, std::string("assets/face/") + w.face + w.ext);
    // The face pictures share one base name and extension: plain, "_b" for the big one and "_m"
    // for the bar. The win picture is the same file as the bar picture.
    EXPECT_EQ(f.faces.bigUrl, std::string("assets/face/") + w.face + "_b" + w.ext);
    EXPECT_EQ(f.faces.barUrl, std::string("assets/face/") + w.face + "_m" + w.ext);
    EXPECT_EQ(f.faces.winUrl, f.faces.barUrl);
    EXPECT_EQ(f.says.size(), w.says) << f.id;
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count_if(f.says.begin(), f.says.end(), [](const std::string& s) { return !s.empty(); })),
              w.texts)
        << f.id;
    EXPECT_EQ(f.bgmUrl, std::string("assets/bgm/") + w.bgm + ".mp3");
  }
  // The eighth entry is held to its id and name here, and in the loop below to the values that the
  // fighters have in common.
  EXPECT_EQ(fighters[7].id, "shurskel");
  EXPECT_EQ(fighters[7].name, "Shadow Urskel");
  // These values are expected of the whole list, not just of the first entries. A shipped fighter
  // with another side, start frame or music rate, or with a real friend or enemy, has to be
  // reflected here.
  for (const FighterEntry& f : fighters) {
    EXPECT_EQ(f.side, kSideCalvoren) << f.id;
    EXPECT_EQ(f.startFrame, 1) << f.id;
    EXPECT_EQ(f.bgmRate, 100) << f.id;
    EXPECT_EQ(f.friends, std::vector<std::string>{""}) << f.id;  // one empty placeholder each
    EXPECT_EQ(f.enemies, std::vector<std::string>{""}) << f.id;
    EXPECT_TRUE(f.says.size() >= 1 && f.says.size() <= 3) << f.id;
  }
}

TEST(ShippedRoster, AssistEntriesBeginWithTheGivenNineteen) {
  const char* const want[] = {"tulvessa", "pemvira",  "kossvel",  "drobmar", "savrek_white2",   "mulbrin",  "quarvel",
                              "wesbrin",  "wendavor", "pennavar", "yulbet",  "savrek_padipata", "tuddomar", "dabrel",
                              "fessnik",  "nuvrell",  "hobvik",   "quivra",  "besmel"};
  const auto& assists = shipped().assists;
  ASSERT_GE(assists.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const AssistEntry& a = assists[i];
    EXPECT_EQ(a.id, want[i]);
    // Indexes 0 to 15 are on the Calvoren side; the last three, from hobvik on, are on the Sturvik
    // side.
    EXPECT_EQ(a.side, i < 16 ? kSideCalvoren : kSideSturvik) << a.id;
    // Two entries use file names that differ from their ids. For wesbrin the movie and the big
    // face are spelled "wessbrin" while the small face keeps the id; for hobvik the three files
    // are spelled "hobbvik". Paths must therefore be taken from the entry, not put together from
    // the id.
    if (a.id == "wesbrin") {
      EXPECT_EQ(a.movieUrl, "assets/fighter/fz/wessbrin.so");
      EXPECT_EQ(a.faceUrl, "assets/face/wesbrin.png");
      EXPECT_EQ(a.bigFaceUrl, "assets/face/wessbrin_b.png");
    } else if (a.id == "hobvik") {
      EXPECT_EQ(a.movieUrl, "assets/fighter/fz/hobbvik.so");
      EXPECT_EQ(a.faceUrl, "assets/face/hobbvik.png");
      EXPECT_EQ(a.bigFaceUrl, "assets/face/hobbvik_b.png");
    } else {
      EXPECT_EQ(a.movieUrl, "assets/fighter/fz/" + a.id + ".so");
      EXPECT_EQ(a.faceUrl, "assets/face/" + a.id + ".png");
      EXPECT_EQ(a.bigFaceUrl, "assets/face/" + a.id + "_b.png");
    }
  }
  // Index 4 is savrek_white2 and index 11 is savrek_padipata, two separate entries whose names
  // begin alike. The comparison covers the UTF-8 bytes of the names.
  EXPECT_EQ(assists[4].name, "Savrek·Tiskra·二段");
  EXPECT_EQ(assists[11].name, "Savrek·修行");
}

// Which movie stands behind each roster id: a movie is built at the file its entries name. Every fighter
// entry and every assist of the assist grid is in these tables, so a movie that no entry names, an entry
// whose file no movie is built at, or two movies on one file all fail here.
struct MovieCase {
  const char* movie;  // the movie's own name
  const char* file;   // base name of its file in the folder of its kind
  std::vector<std::string> ids;
};

// One movie can stand behind several ids: zolbet serves kestrin and oldkest, and wimbral serves
// wimbral and wimbral_au. Such ids belong in one row, because a second row with the same file
// fails the check for two movies on one file.
const std::vector<MovieCase>& fighterMovies() {
  static const std::vector<MovieCase> movies{
      {"恢复_恢复_恢复_Tobrask模板", "tobrask_template", {"tirn"}},
      {"tobrask", "tobrask", {"tozzek"}},
      {"tobrask_1", "tobrask_1", {"danv"}},
      {"Drembel", "drembel", {"drem"}},
      {"zolbet", "zolbet", {"kestrin", "oldkest"}},
      {"Urskel", "urskel", {"shurskel"}},
      {"_2q", "_2q", {"carvesh"}},
      {"Morvallo", "Morvallo_Keddis", {"Morvallo"}},
      {"Tebbrik_Nurrow", "tebbrik_nurrow", {"tebb"}},
      {"白衣Pelvast", "white_pelvast", {"new_pelvast"}},
      {"Fiddrun", "fiddrun", {"fiddrun"}},
      {"Kalzin_Obbrin", "kalzin_obbrin", {"kalzin"}},
      {"GesmorthOrveth", "oddren_guvrand", {"oddren_guvrand"}},
      {"优化212121212", "ulbre", {"ulbre"}},
      {"Yavrosk", "lorvand yavrosk", {"lorvand yavrosk"}},
      {"truvell", "truvell", {"vantrel"}},
      {"humbrek", "humbrek", {"humbrek"}},
      {"Lorvand神父_Ferrund__gastrel", "lorvand_ferrund", {"lorvandferrund"}},
      {"pelvast", "pelvast", {"Pelvast4"}},
      {"Calvoren版quenth", "calvoren_quenth", {"new_QUENTH_3"}},
      {"heavenQUENTH", "heavenquenth", {"heavenQUENTH"}},
      {"pelvast_6P", "pelvast_6p", {"pelvast6"}},
      {"HadrunYevrane", "hadrunyevrane", {"yevr"}},
      {"Selbrin", "selbrin", {"yelbin"}},
      {"highquenth", "highquenth", {"new_QUENTH_final"}},
      {"Tarbiden", "tarbiden", {"new_tarbiden"}},
      {"Gravink", "gravink", {"gravink"}},
      {"testurskel", "new_urskel_2", {"new_urskel_2"}},
      {"yavrosk", "newyavrosk", {"newyavrosk"}},
      // Four fighters whose movies carry their own names.
      {"quenthblood", "quenthblood", {"quenthblood"}},
      {"wimbral", "wimbral", {"wimbral", "wimbral_au"}},
      {"newpalvik", "newpalvik", {"newpalvik"}},
      {"shquenth", "shquenth", {"shquenth"}},
  };
  return movies;
}

// The base names are relative to the assist folder, so a name may also occur among the fighter
// movies: "tarbiden" is in both tables and means two different files. The grid cell "random" has
// no row because no movie belongs to it.
const std::vector<MovieCase>& assistMovies() {
  static const std::vector<MovieCase> movies{
      {"quenth_over_heaven", "quenth_over_heaven", {"QUENTH"}},
      {"quelmarn", "quelmarn", {"quelmarn"}},
      {"kobrath", "kobrath", {"morvallo_barrage"}},
      {"morvallo", "morvallo", {"morvallo_zipportal"}},
      {"pesvarn", "pesvarn", {"dwenlo_barrage"}},
      {"UlbrUlbr", "ulbrulbr", {"palvik"}},
      {"palvik_requiem", "palvik_requiem", {"palvik2"}},
      {"dwenlo", "dwenlo", {"dwenlogas"}},
      {"pelvast_vel_mora_a", "pelvast_vel_mora_a", {"pelvastp4_ts"}},
      {"pelvast_vel_mora_b", "pelvast_vel_mora_b", {"pelv"}},
      {"pindrask", "pindrask", {"pindrask"}},
      {"pelvast_fel_drosk", "pelvast_fel_drosk", {"pelvastp6_barrage"}},
      {"drumvel_requiem", "drumvel_requiem", {"drumvel"}},
      {"nesk_tarro", "nesk_tarro", {"nesktarro"}},
      {"tarbiden", "tarbiden", {"tarbi"}},
      {"kestrin", "kestrin", {"kest"}},
      {"wimbral_mol_vask", "wimbral_mol_vask", {"wimbrala"}},
      {"lanvish", "lanvish", {"lanvish"}},
      {"fulbrick", "fulbrick", {"fulbrick"}},
      {"tesk_manvor", "tesk_manvor", {"tesk_manvor"}},
  };
  return movies;
}

TEST(ShippedRoster, EveryMovieIsNamedByItsEntries) {
  const Roster& roster = shipped();
  // The lookup is passed in as a generic parameter since it returns a pointer to a fighter entry
  // in one call and to an assist entry in the other; both have a movieUrl. The lambda returns the
  // ids it saw, so that the callers can check the opposite direction, from entry to table.
  const auto check = [](const std::vector<MovieCase>& movies, const std::string& folder, auto find) {
    std::set<std::string> files;
    std::set<std::string> ids;
    for (const MovieCase& m : movies) {
      EXPECT_TRUE(files.insert(m.file).second) << "two movies on " << m.file;
      for (const std::string& id : m.ids) {
        EXPECT_TRUE(ids.insert(id).second) << id;
        const auto* entry = find(id);
        // An ASSERT macro returns without a value and would not compile in a lambda that returns a
        // set. An unknown id is recorded as a failure and skipped before the pointer is used, and
        // the remaining rows are still checked.
        if (entry == nullptr) {
          ADD_FAILURE() << m.movie << ": no entry " << id;
          continue;
        }
        EXPECT_EQ(entry->movieUrl, folder + m.file + ".so") << m.movie << " behind " << id;
      }
    }
    return ids;
  };
  const std::set<std::string> fighterIds =
      check(fighterMovies(), "assets/fighter/", [&](const std::string& id) { return roster.findFighter(id); });
  // This is the way back: the table was checked against the entries, and now the entries are
  // checked against the table. A fighter added to the file without a row in fighterMovies() fails
  // here, whether or not it is on the grid.
  for (const FighterEntry& f : roster.fighters) {
    EXPECT_EQ(fighterIds.count(f.id), 1u) << f.id << " names " << f.movieUrl << ", where no movie is built";
  }
  const std::set<std::string> assistIds =
      check(assistMovies(), "assets/fighter/fz/", [&](const std::string& id) { return roster.findAssist(id); });
  // For assists the grid decides, not the list of entries. An assist entry that is on no grid
  // cell, such as tulvessa, needs no row in the table.
  for (const Cell* cell : roster.assistGrid.filled()) {
    if (cell->kind == CellKind::Entry) {
      EXPECT_EQ(assistIds.count(cell->id), 1u) << cell->id;
    }
  }
  // The table has 20 ids and the grid 21 filled cells. The loop above shows that the grid ids are
  // in the table; the equal count shows that the table holds nothing beyond them.
  EXPECT_EQ(assistIds.size(), roster.assistGrid.filled().size() - 1);  // all but "random"
}

TEST(ShippedRoster, MovieFilesLieInTheFolderOfTheirKind) {
  for (const FighterEntry& f : shipped().fighters) {
    // The assist folder lies inside the fighter folder, so the prefix alone would let a fighter
    // point at an assist movie. The second check rules that out.
    EXPECT_EQ(f.movieUrl.rfind("assets/fighter/", 0), 0u) << f.id;
    EXPECT_EQ(f.movieUrl.find("assets/fighter/fz/"), std::string::npos) << f.id;
  }
  std::set<std::string> assistFiles;
  for (const AssistEntry& a : shipped().assists) {
    EXPECT_EQ(a.movieUrl.rfind("assets/fighter/fz/", 0), 0u) << a.id;
    // Assist movies are expected to be one per entry. Fighters are not held to this, since two of
    // them may share a file.
    EXPECT_TRUE(assistFiles.insert(a.movieUrl).second) << "named twice: " << a.movieUrl;
  }
  EXPECT_EQ(shipped().findFighter("lorvand yavrosk")->movieUrl, "assets/fighter/lorvand yavrosk.so");
  EXPECT_EQ(shipped().findFighter("Morvallo")->movieUrl, "assets/fighter/Morvallo_Keddis.so");
  EXPECT_EQ(shipped().findFighter("newyavrosk")->faces.url, "assets/face/yavrosk.jpg");
  // A movie URL is relative to the app root and is resolved by joining the two. The blank in the
  // file name has to survive as it is, without quoting or escaping.
  EXPECT_EQ(resolvePath("/app", shipped().findFighter("lorvand yavrosk")->movieUrl),
            std::filesystem::path("/app/assets/fighter/lorvand yavrosk.so"));
}

TEST(ShippedRoster, SelectLayoutPreloadAndSoundList) {
  const Roster& roster = shipped();
  const Layout& l = roster.layout;
  // Collecting the eight numbers in a vector makes a single expectation, and a failure prints the
  // whole layout at once. The order follows the names in the first vector.
  EXPECT_EQ((std::vector<int>{l.x, l.y, l.width, l.height, l.left, l.right, l.top, l.bottom}),
            (std::vector<int>{0, 0, 800, 600, 0, 0, 0, 69}));
  EXPECT_EQ(roster.preloadBgm.path, "assets/bgm");
  EXPECT_EQ(roster.preloadBgm.items,
            (std::vector<std::string>{"loading.mp3", "op.mp3", "select.mp3", "continue.mp3", "back.mp3",
                                      "congratulation.mp3", "win.mp3", "winloop.mp3"}));
  EXPECT_EQ(roster.preloadBgm.fullPath(0), "assets/bgm/loading.mp3");
  const std::vector<std::string> steps{"step1.mp3", "step2.mp3", "step3.mp3"};
  EXPECT_EQ(roster.preloadSounds.path, "assets/sounds");
  EXPECT_EQ(roster.preloadSounds.items, steps);
  // The sound list and the preload list come from two different files but are expected to name the
  // same three steps, in the same order. A sound added to one of them has to be added to the other
  // and here.
  EXPECT_EQ(roster.soundList, steps);
}

TEST(ShippedRoster, TheAppRootCopyLoads) {
  // This root is taken from the environment when the test runs, unlike the config folder, which is
  // fixed at compile time. The test fails if the variable is not set, and the ASSERT keeps the
  // null pointer from being turned into a path.
  const char* appRoot = std::getenv("FC_APP_ROOT");
  ASSERT_NE(appRoot, nullptr);
  const Roster copy = loadRoster(appRoot);
  // Just the sizes are compared. An entry whose values differ between the two copies would not
  // show here.
  EXPECT_EQ(copy.fighters.size(), shipped().fighters.size());
  EXPECT_EQ(copy.assists.size(), shipped().assists.size());
  EXPECT_EQ(copy.warnings.size(), shipped().warnings.size());
}

TEST(ShippedRoster, PrintShowsPositionsMapsRunsAndWarnings) {
  std::ostringstream out;
  printRoster(shipped(), out);
  const std::string text = out.str();
  // The output is checked in pieces, so lines may be added around them, but the wording and
  // spacing of these pieces are fixed. The row lengths are printed one by one because rows can
  // differ.
  EXPECT_THAT(text, HasSubstr("fighter grid: 10 rows of 13 13 13 13 13 13 13 13 13 13 items, 36 cells filled"));
  EXPECT_THAT(text, HasSubstr("(5,7)    random\n"));
  EXPECT_THAT(text, HasSubstr("(5,4)    lorvand yavrosk"));
  EXPECT_THAT(text, HasSubstr("assist grid: 8 rows of 10 13 13 13 7 10 9 10 items, 21 cells filled"));
  EXPECT_THAT(text, HasSubstr("(4,6)    tesk_manvor"));
  EXPECT_THAT(text, HasSubstr("maps: 11\n"));
  EXPECT_THAT(text, HasSubstr("  design 2: side 0, SINGLE, 5 stages\n"));
  // The rates appear at the end of the line for a stage that has them. In the next piece the line
  // ends right after the map, since the first stage has none.
  EXPECT_THAT(text, HasSubstr("stage 5: yevr, pelvast6, newyavrosk | assist pelvastp6_barrage | map quenthvspelvast"
                              " | attackRate 2 | hpRate 2\n"));
  EXPECT_THAT(text, HasSubstr("stage 1: tirnoval (unresolved), GesmorthWimbral (unresolved) | assist wimbral "
                              "(unresolved) | map fraskel (unresolved)\n"));
  EXPECT_THAT(text, HasSubstr("warnings: 48\n"));
  EXPECT_THAT(text, HasSubstr("stage assister \"wimbral\": design 3, stage 1: is a fighter id, not an assist id"));
}

// ---- Reading details on small files ----------------------------------------------------------------

TEST(RosterReading, CommentsBetweenItemsDoNotShiftColumns) {
  // Covers how positions are counted. A column is the number of the item element within its row,
  // so comments and line breaks add nothing while an empty item adds one: a, the empty item and "b
  // c" give column 3. The row without items still counts, which puts "zz" in row 3, and that id is
  // joined from plain text and a CDATA section on the two sides of a comment.
  Roster roster;
  readRosterFile(RosterFile::Select,
                 "<!-- before the root -->\n<select_config>\n"
                 "<stage_setting><layout x='0' y='0' width='800' height='600' left='0' right='0' top='0' "
                 "bottom='69'/></stage_setting>\n"
                 "<char_list><!-- c --><row><!-- a --><item>a</item><!-- b --><item/>\n<item>b c</item></row>"
                 "<row></row><row><item><!-- x -->z<![CDATA[z]]></item></row></char_list>\n"
                 "<assist_list/></select_config>",
                 roster);
  EXPECT_EQ(roster.fighterGrid.find("b c"), (Position{1, 3}));
  EXPECT_EQ(roster.fighterGrid.rows[1].size(), 0u);
  EXPECT_EQ(roster.fighterGrid.find("zz"), (Position{3, 1}));
  EXPECT_EQ(roster.fighterGrid.at(1, 3)->line, 5);
  EXPECT_TRUE(roster.assistGrid.rows.empty());
  // The ids name no fighter of this roster, yet nothing is reported. Reading one file does not
  // look up references; those warnings come when readRoster has the whole set of texts.
  EXPECT_TRUE(roster.warnings.empty());
}

TEST(RosterReading, ReferencesAreExpandedInTextsAndAttributes) {
  Roster roster;
  readRosterFile(RosterFile::Maps,
                 "<map_config><map id='a&amp;b' name='&#x968F;&#26426; &lt;1&gt; &quot;&apos;'>"
                 "<file url='assets/map/a.so'/><img url='assets/map/a.png'/><bgm url='assets/bgm/a.mp3'/></map>"
                 "</map_config>",
                 roster);
  ASSERT_EQ(roster.maps.size(), 1u);
  EXPECT_EQ(roster.maps[0].id, "a&b");
  // Hexadecimal and decimal references both become characters: &#x968F; is 随 and &#26426; is 机.
  // The named references for angle brackets and quotes are expanded in the same pass.
  EXPECT_EQ(roster.maps[0].name, "随机 <1> \"'");
  readRosterFile(RosterFile::Sounds,
                 "<sound_list><sound>a&amp;b.mp3</sound><sound><![CDATA[c&amp;d.mp3]]></sound></sound_list>", roster);
  // In a CDATA section "&amp;" is plain text and must stay five characters long. Expanding it
  // there would change the second file name to "c&d.mp3".
  EXPECT_EQ(roster.soundList, (std::vector<std::string>{"a&b.mp3", "c&amp;d.mp3"}));
}

TEST(RosterReading, UnknownElementsAreWarnedOnceAndEmptyPlaceholdersKept) {
  Roster roster;
  readRosterFile(RosterFile::Fighters,
                 "<fighter_config><fighter id='a' name='A' comic_type='0'>\n"
                 "<file url='a.so' startFrame='1'/><face url='f' big_url='f' bar_url='f' win_url='f'/>\n"
                 "<contact><friend></friend><ally/><enemy>b</enemy><friend>c</friend></contact>\n"
                 "<says><say_item></say_item><say_item>hi</say_item><say_item/></says><bgm url='a.mp3' rate='100'/>"
                 "</fighter></fighter_config>",
                 roster);
  ASSERT_EQ(roster.fighters.size(), 1u);
  // Items are collected by kind in document order, so the second friend joins the first although
  // an enemy stands between them. An element with nothing inside gives an empty string and keeps
  // its place, and the same goes for both spellings of an empty say item.
  EXPECT_EQ(roster.fighters[0].friends, (std::vector<std::string>{"", "c"}));
  EXPECT_EQ(roster.fighters[0].enemies, (std::vector<std::string>{"b"}));
  EXPECT_EQ(roster.fighters[0].says, (std::vector<std::string>{"", "hi", ""}));
  ASSERT_EQ(roster.warnings.size(), 1u);
  // Fixes the full form of a warning: file, line, element, message. This one has no id, so nothing
  // stands in quotes after the element.
  EXPECT_EQ(roster.warnings[0].text(), "assets/config/fighter.xml:3: <ally>: unexpected element in <contact>, ignored");
}

// A broken file: the error names the file, the line and what was expected.
struct BrokenCase {
  // Becomes part of the test's name, so it must be unique in the table and consist of characters
  // that GoogleTest accepts there, such as letters and digits.
  const char* name;
  RosterFile file;
  std::string text;
  // Counts from 1 within the text of the case. A 0 means that the error belongs to the file as a
  // whole, as with an empty text that has no root element.
  int line;
  const char* message;
};

const std::string kFighterHead = "<fighter_config>\n";
const std::string kGoodFighterBody =
    "<file url='assets/fighter/a.so' startFrame='1'/>\n"
    "<face url='f.png' big_url='f_b.png' bar_url='f_m.png' win_url='f_m.png'/>\n"
    "<bgm url='assets/bgm/a.mp3' rate='100'/>\n";

// GoogleTest finds this overload through the namespace of the type and prints the case name with a
// failure. Without it the parameter would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

std::vector<BrokenCase> brokenCases() {
  return {
      {"EmptyText", RosterFile::Sounds, "", 0, "no root element, expected <sound_list>"},
      {"OnlyAComment", RosterFile::Sounds, "<!-- nothing -->\n", 0, "no root element"},
      {"MismatchedEndTag", RosterFile::Fighters, "<fighter_config>\n<fighter id='a'>\n</fighter_config>\n", 3,
       "not well-formed XML"},
      {"Unterminated", RosterFile::Maps, "<map_config>\n<map id='x' name='y'>\n<img url='a.png'", 3,
       "not well-formed XML"},
      {"BadAttributeSyntax", RosterFile::Missions, "<mession>\n\n<design comicType=0/></mession>", 3,
       "not well-formed XML"},
      {"WrongRoot", RosterFile::Assists, "<!-- c -->\n<fighter_config></fighter_config>", 2,
       "root element <fighter_config>, expected <assist_config>"},
      {"SecondRoot", RosterFile::Sounds, "<sound_list/>\n<sound_list/>\n", 2, "a second root element"},
      {"FighterWithoutName", RosterFile::Fighters,
       kFighterHead + "<fighter id='a' comic_type='0'>\n" + kGoodFighterBody + "</fighter></fighter_config>", 2,
       "<fighter id=\"a\"> lacks the attribute \"name\""},
      {"FighterWithoutBgm", RosterFile::Fighters,
       kFighterHead + "\n<fighter id='a' name='A' comic_type='0'>\n"
                      "<file url='assets/fighter/a.so' startFrame='1'/>\n"
                      "<face url='f.png' big_url='f_b.png' bar_url='f_m.png' win_url='f_m.png'/>\n"
                      "</fighter></fighter_config>",
       3, "<fighter id=\"a\"> lacks the element <bgm>"},
      {"StartFrameNotANumber", RosterFile::Fighters,
       kFighterHead + "<fighter id='a' name='A' comic_type='0'>\n<file url='a.so' startFrame='one'/>\n"
                      "<face url='f.png' big_url='f_b.png' bar_url='f_m.png' win_url='f_m.png'/>\n"
                      "<bgm url='a.mp3' rate='100'/></fighter></fighter_config>",
       3, "<file> attribute \"startFrame\" is \"one\", expected a decimal integer"},
      {"SideOutOfRange", RosterFile::Assists,
       "<assist_config>\n<fighter id='a' name='A' comic_type='2'><file url='a.so'/>"
       "<face url='a.png' big_url='a_b.png'/></fighter></assist_config>",
       2, "attribute \"comic_type\" is \"2\", expected 0 or 1"},
      {"AttackRateNotANumber", RosterFile::Missions,
       "<mession><design comicType='0' gameMode='0'>\n\n"
       "<stage fighter='a,b' assister='c' map='d' attackRate='2x' hpRate='2'/></design></mession>",
       3, "attribute \"attackRate\" is \"2x\", expected a decimal integer"},
      {"EmptyGameMode", RosterFile::Missions, "<mession>\n<design comicType='0' gameMode=''/></mession>", 2,
       "attribute \"gameMode\" is \"\", expected a decimal integer"},
      {"StageWithoutAssister", RosterFile::Missions,
       "<mession><design comicType='1' gameMode='1'>\n<stage fighter='a' map='m'/></design></mession>", 2,
       "<stage> lacks the attribute \"assister\""},
      {"LayoutWidthNotANumber", RosterFile::Select,
       "<select_config><stage_setting>\n<layout x='0' y='0' width='80O' height='600' left='0' right='0' "
       "top='0' bottom='69'/></stage_setting><char_list/><assist_list/></select_config>",
       2, "attribute \"width\" is \"80O\", expected a decimal integer"},
      {"SelectWithoutAssistList", RosterFile::Select,
       "<select_config><stage_setting><layout x='0' y='0' width='8' height='6' left='0' right='0' top='0' "
       "bottom='0'/></stage_setting><char_list/></select_config>",
       1, "<select_config> lacks the element <assist_list>"},
      {"MapWithoutImage", RosterFile::Maps,
       "<map_config>\n\n\n<map id='m' name='M'><file url='m.so'/></map></map_config>", 4,
       "<map id=\"m\"> lacks the element <img>"},
      {"MapWithoutMovie", RosterFile::Maps,
       "<map_config><map id='random' name='R'><img url='r.png'/></map>\n"
       "<map id='red' name='red moon'><img url='assets/map/red.png'/><bgm url='assets/bgm/wind.mp3'/></map>"
       "</map_config>",
       2, "<map id=\"red\"> lacks the element <file>"},
      {"MovieOutsideTheAppRoot", RosterFile::Assists,
       "<assist_config><fighter id='a' name='A' comic_type='0'>\n<file url='assets/../../etc/passwd'/>"
       "<face url='a.png' big_url='a_b.png'/></fighter></assist_config>",
       2, "leads out through \"..\""},
      {"BackslashInAMovieUrl", RosterFile::Fighters,
       kFighterHead + "<fighter id='a' name='A' comic_type='0'>\n<file url='assets\\..\\..\\x.so' startFrame='1'/>\n"
                      "<face url='f.png' big_url='f_b.png' bar_url='f_m.png' win_url='f_m.png'/>\n"
                      "<bgm url='a.mp3' rate='100'/></fighter></fighter_config>",
       3, "<file> attribute \"url\" is \"assets\\..\\..\\x.so\": holds a backslash"},
      {"AbsoluteBgm", RosterFile::Maps,
       "<map_config><map id='m' name='M'><file url='m.so'/><img url='m.png'/>\n<bgm url='/tmp/x.mp3'/>"
       "</map></map_config>",
       2, "is \"/tmp/x.mp3\": absolute"},
      {"PreloadItemOutsideItsFolder", RosterFile::Preload,
       "<preload><bgm path='assets/bgm'>\n<item>../../x</item></bgm><sound path='assets/sounds'/></preload>", 2,
       "<item> file name is \"../../x\""},
      {"PreloadWithoutSound", RosterFile::Preload, "<preload><bgm path='assets/bgm'/></preload>", 1,
       "<preload> lacks the element <sound>"},
      {"TextAfterTheRoot", RosterFile::Sounds, "<sound_list>\n<sound>a.mp3</sound>\n</sound_list>\nx\n", 4,
       "text \"x\" outside the root element, expected only <sound_list>"},
      {"AttributeTwice", RosterFile::Fighters,
       kFighterHead + "<fighter id='a' name='A'\n comic_type='0' id='b'>\n" + kGoodFighterBody +
           "</fighter></fighter_config>",
       2, "<fighter> has the attribute \"id\" twice"},
      {"AttributeTwiceAmongMany", RosterFile::Maps,
       "<map_config>\n<map id='m' name='M' a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' a10='' a11='' "
       "a12='' a13='' a14='' a15='' a16='' a17='' a18='' id='n'><img url='m.png'/></map></map_config>",
       2, "<map> has the attribute \"id\" twice"},
      {"ControlCharacter", RosterFile::Sounds, "<sound_list>\n<sound>a\x01.mp3</sound></sound_list>", 2,
       "character U+0001 is not allowed in XML"},
      {"BareAmpersandInAText", RosterFile::Sounds, "<sound_list>\n<sound>a\nb & c.mp3</sound></sound_list>", 3,
       "\"&\" is not a reference, expected &amp;"},
      {"UnknownEntityInAName", RosterFile::Maps,
       "<map_config>\n<map id='m' name='a&nbsp;b'><img url='m.png'/></map></map_config>", 2,
       "\"&nbsp;\" is not a reference"},
      {"ReferenceToNul", RosterFile::Sounds, "<sound_list><sound>a&#0;.mp3</sound></sound_list>", 1,
       "\"&#0;\" names a character that XML does not allow"},
      {"NotUtf8", RosterFile::Maps,
       "<map_config>\n<map id='random' name='\xCB\xE6\xBB\xFA'><img url='m.png'/></map></map_config>", 2,
       "byte 0xCB is not UTF-8, expected UTF-8 text"},
      {"DoubleHyphenInAComment", RosterFile::Assists, "<assist_config>\n<!-- side 0 -- Calvoren -->\n</assist_config>",
       2, "\"--\" inside a comment"},
  };
}

// The fixture is empty and exists to carry the case as a parameter.
class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, IsAnErrorThatNamesFileAndLineAndLeavesTheRosterAsItWas) {
  const BrokenCase& c = GetParam();
  // Starts from a full copy, not an empty roster, so that a reader which clears or fills a part
  // before it meets the error is noticed. The reader has to build its result apart and hand it
  // over after the whole file has been accepted.
  Roster roster = shipped();
  try {
    readRosterFile(c.file, c.text, roster);
    FAIL() << "no error";
  } catch (const RosterError& e) {
    EXPECT_EQ(e.file(), relativePath(c.file));
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_THAT(e.message(), HasSubstr(c.message));
    const std::string prefix = c.line > 0 ? std::string(relativePath(c.file)) + ":" + std::to_string(c.line) + ": "
                                          : std::string(relativePath(c.file)) + ": ";
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
  }
  // Nothing of the shipped roster is lost.
  EXPECT_EQ(roster.fighters.size(), shipped().fighters.size());
  EXPECT_EQ(roster.assists.size(), shipped().assists.size());
  EXPECT_EQ(roster.maps.size(), shipped().maps.size());
  EXPECT_EQ(roster.designs.size(), shipped().designs.size());
  EXPECT_EQ(roster.fighterGrid.rows.size(), shipped().fighterGrid.rows.size());
  EXPECT_EQ(roster.preloadBgm.items, shipped().preloadBgm.items);
  EXPECT_EQ(roster.soundList, shipped().soundList);
  // Warnings met before the error must not stay behind either. Otherwise reading a broken file and
  // then a good one would report them on a roster they do not belong to.
  EXPECT_EQ(roster.warnings.size(), shipped().warnings.size());
}

// Builds one test per case and names it after the case instead of its index, so that inserting a
// case does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFile, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RosterLoading, ABrokenShippedFileStopsTheWholeLoad) {
  RosterTexts texts = shippedTexts();
  const std::string& fighters = texts[static_cast<std::size_t>(RosterFile::Fighters)];
  // The line is taken before the edit. Removing the name attribute does not move the start tag, so
  // the number still fits the changed text.
  const int line = lineOf(fighters, "<fighter id=\"drem\"");
  texts[static_cast<std::size_t>(RosterFile::Fighters)] = replaced(fighters, "name=\"Drembel\" ", "");
  try {
    readRoster(texts);
    FAIL() << "no error";
  } catch (const RosterError& e) {
    // The whole message is compared here, not a part of it, so file, line, element, id and
    // attribute must stand in exactly this form.
    EXPECT_EQ(e.what(), "assets/config/fighter.xml:" + std::to_string(line) +
                            ": <fighter id=\"drem\"> lacks the attribute \"name\"");
  }
}

TEST(RosterLoading, AFileThatCannotBeReadIsAnErrorNamingIt) {
  // What stands at assets/sounds/sound.xml, and the error it gives.
  struct Case {
    const char* what;
    // Puts something at the given path, or nothing at all for the first case. The folder above it
    // already exists when this is called.
    std::function<void(const std::filesystem::path&)> make;
    const char* message;
  };
  // Besides a file that is not there and an empty one, the cases have things that exist under the
  // right name but are not regular files. These have to be recognised by their type before they
  // are opened.
  const std::vector<Case> cases = {
      {"missing", [](const std::filesystem::path&) {}, "cannot open"},
      {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
       "sound.xml is a directory, expected the file <sound_list>"},
      {"empty", [](const std::filesystem::path& p) { std::ofstream(p).flush(); }, "no root element"},
      // Nothing writes to it: opening it to read would wait for ever.
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "sound.xml is not a regular file, expected the file <sound_list>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Whatever an earlier run left under the same name is removed before the tree is built.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("fc_roster_unreadable_file." + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets/config");
    std::filesystem::create_directories(root / "assets/sounds");
    // The config files are real copies, so the sound file is the one thing that can stop the load
    // and the error must name it.
    std::filesystem::copy(kConfigDir / "assets/config", root / "assets/config",
                          std::filesystem::copy_options::recursive);
    c.make(root / "assets/sounds/sound.xml");
    try {
      loadRoster(root);
      ADD_FAILURE() << "no error";
    } catch (const RosterError& e) {
      EXPECT_EQ(e.file(), "assets/sounds/sound.xml");
      // The file could not be read or has no root element, so there is no line to point at.
      EXPECT_EQ(e.line(), 0);
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // The next case uses the same path and must not find the directory or FIFO of this one.
    std::filesystem::remove_all(root);
  }
}

// A reference or entry that is wrong but does not stop the load: a warning that names file, line,
// element and id.
struct WarningCase {
  const char* name;
  RosterFile file;
  std::string from;    // replaced in the shipped file...
  std::string to;      // ...by this
  std::string lineOf;  // the warning's line is that of this text in the changed file (empty: of the change)
  const char* element;
  const char* id;
  const char* message;
};

// As for BrokenCase: it lets a failure show the name of the case.
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

// The edit hits the first place where from occurs in the shipped file. Element and id together
// must pick out the wanted warning from the 48 that the shipped missions give already: "tirnoval"
// is also an unresolved stage fighter there, and the element "char_list item" tells the two apart.
std::vector<WarningCase> warningCases() {
  // Positions follow from the shipped grids: "tirn" is the eighth id of a block that begins in
  // column 3, hence column 10. lineOf is filled where the warning belongs to another line than the
  // edit. A run that loses a stage is reported at its design tag, and a duplicate at the later
  // entry, which is Drembel's own, because the renamed tozzek stands before it.
  return {
      {"UnknownFighterInGrid", RosterFile::Select, "<item>tirn</item>", "<item>tirnoval</item>", "", "char_list item",
       "tirnoval", "row 2, column 10: names no fighter entry"},
      {"AssistIdInFighterGrid", RosterFile::Select, "<item>tirn</item>", "<item>kest</item>", "", "char_list item",
       "kest", "is an assist id, not a fighter id"},
      {"FighterIdInAssistGrid", RosterFile::Select, "<item>lanvish</item>", "<item>drem</item>", "", "assist_list item",
       "drem", "row 2, column 10: is a fighter id, not an assist id"},
      {"IdTwiceOnAGrid", RosterFile::Select, "<item>oldkest</item>", "<item>fiddrun</item>", "", "char_list item",
       "fiddrun", "first at row 2, column 6"},
      {"CaseCountsInIds", RosterFile::Select, "<item>Morvallo</item>", "<item>morvallo</item>", "", "char_list item",
       "morvallo", "names no fighter entry"},
      {"UnknownMapInARun", RosterFile::Missions, "map=\"pillar\"", "map=\"pilar\"", "", "stage map", "pilar",
       "design 1, stage 1: names no map entry"},
      {"AssistIdAsStageFighter", RosterFile::Missions, "fighter=\"gravink,tozzek,vantrel\"",
       "fighter=\"gravink,kest,vantrel\"", "", "stage fighter", "kest",
       "design 1, stage 2: is an assist id, not a fighter id"},
      {"EmptyIdInAFighterList", RosterFile::Missions, "fighter=\"gravink,tozzek,vantrel\"",
       "fighter=\"gravink,,vantrel\"", "", "stage fighter", "", "empty id in the fighter list"},
      {"RunWithFourStages", RosterFile::Missions,
       "<stage fighter=\"quenthblood,kalzin,fiddrun\" assister=\"tarbi\" map=\"pillar\"/>", "",
       "<design comicType=\"0\" gameMode=\"0\">", "design", "", "arcade run 1 has 4 stages, expected 5"},
      {"DuplicateFighterEntry", RosterFile::Fighters, "<fighter id=\"tozzek\"", "<fighter id=\"drem\"",
       "<fighter id=\"drem\" name=\"Drembel\"", "fighter", "drem", "duplicate id, the entry on line"},
      {"StartFrameBelowOne", RosterFile::Fighters, "<file url=\"assets/fighter/oddren_guvrand.so\" startFrame=\"1\"/>",
       "<file url=\"assets/fighter/oddren_guvrand.so\" startFrame=\"0\"/>", "", "fighter", "oddren_guvrand",
       "startFrame 0 is below 1, the first frame of a movie; read as 1"},
      {"HpRateOfZero", RosterFile::Missions, "attackRate=\"2\" hpRate=\"2\"", "attackRate=\"2\" hpRate=\"0\"", "",
       "stage", "", "design 1, stage 5: hpRate 0 is not above 0, ignored"},
      {"NegativeHpRate", RosterFile::Missions, "attackRate=\"2\" hpRate=\"2\"", "attackRate=\"2\" hpRate=\"-3\"", "",
       "stage", "", "design 1, stage 5: hpRate -3 is not above 0, ignored"},
      {"NegativeAttackRate", RosterFile::Missions, "attackRate=\"2\" hpRate=\"2\"", "attackRate=\"-1\" hpRate=\"2\"",
       "", "stage", "", "design 1, stage 5: attackRate -1 is below 0, ignored"},
      {"UnknownElement", RosterFile::Maps, "<img url=\"assets/map/red.png\"/>",
       "<img url=\"assets/map/red.png\"/><imgs url=\"x\"/>", "", "<imgs>", "",
       "unexpected element in <map id=\"red\">, ignored"},
  };
}

// An empty fixture again, which carries a WarningCase.
class RosterWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(RosterWarning, NamesFileLineElementAndId) {
  const WarningCase& c = GetParam();
  RosterTexts texts = shippedTexts();
  std::string& text = texts[static_cast<std::size_t>(c.file)];
  int changed = 0;
  text = replaced(text, c.from, c.to, &changed);
  // The whole set is read again, not the one file, because references are checked between files: a
  // changed grid id has to be looked up among the fighters and assists.
  const Roster roster = readRoster(texts);
  const auto it = std::find_if(roster.warnings.begin(), roster.warnings.end(),
                               [&](const Warning& w) { return w.element == c.element && w.id == c.id; });
  // The iterator is used in the lines below, so the test has to end here if no warning was found.
  ASSERT_NE(it, roster.warnings.end()) << "no warning for " << c.element << " \"" << c.id << "\"";
  EXPECT_EQ(it->file, relativePath(c.file));
  // With lineOf empty the expected line is the one that replaced() reported. Otherwise the text is
  // searched in the changed file, where an edit may have moved the lines.
  EXPECT_EQ(it->line, c.lineOf.empty() ? changed : lineOf(text, c.lineOf)) << it->text();
  EXPECT_THAT(it->message, HasSubstr(c.message));
  EXPECT_THAT(it->text(), HasSubstr(std::string(relativePath(c.file)) + ":" + std::to_string(it->line) + ": "));
  // The entries are all still there.
  EXPECT_EQ(roster.maps.size(), shipped().maps.size());
  // A warning takes no entry away. This holds for a duplicate too: it stays in the list although
  // lookups pass it over.
  EXPECT_EQ(roster.fighters.size(), shipped().fighters.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterWarning, ::testing::ValuesIn(warningCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RosterReading, ValuesOutOfRangeAreReadAsTheirDefaults) {
  // A start frame below 1 is read as 1; a rate that means nothing is left out, as if the stage had none. An
  // attack rate of 0 (opponents that deal no damage) is a rate and stays.
  RosterTexts texts = shippedTexts();
  std::string& fighters = texts[static_cast<std::size_t>(RosterFile::Fighters)];
  fighters = replaced(fighters, "oddren_guvrand.so\" startFrame=\"1\"", "oddren_guvrand.so\" startFrame=\"-4\"");
  std::string& missions = texts[static_cast<std::size_t>(RosterFile::Missions)];
  // The same pattern is replaced twice. The first call changes stage 5 of design 1, which then no
  // longer matches, so the second call reaches stage 5 of design 2.
  missions = replaced(missions, "attackRate=\"2\" hpRate=\"2\"", "attackRate=\"-2\" hpRate=\"0\"");
  missions = replaced(missions, "attackRate=\"2\" hpRate=\"2\"", "attackRate=\"0\" hpRate=\"1\"");
  const Roster roster = readRoster(texts);
  EXPECT_EQ(roster.findFighter("oddren_guvrand")->startFrame, 1);
  const Stage& first = roster.designs[0].stages[4];
  // The limits differ for the two rates: an attack rate may be 0 but not below, while an hp rate
  // must be above 0. Here -2 and 0 are both refused and leave the optionals empty, and in the next
  // design 0 and 1 are kept.
  EXPECT_FALSE(first.attackRate.has_value());
  EXPECT_FALSE(first.hpRate.has_value());
  const Stage& second = roster.designs[1].stages[4];
  EXPECT_EQ(second.attackRate, 0);
  EXPECT_EQ(second.hpRate, 1);
  // The three are the start frame of -4, the attack rate of -2 and the hp rate of 0. The attack
  // rate of 0 in design 2 adds none.
  EXPECT_EQ(roster.warnings.size(), shipped().warnings.size() + 3);
}

TEST(RosterPrint, CountsTheEntriesThatLookupsFindNotTheDuplicatesPassedOver) {
  // A fighter and a map whose id an earlier entry has: each is warned about and passed over, in the counts
  // and in the list of maps.
  RosterTexts texts = shippedTexts();
  std::string& fighters = texts[static_cast<std::size_t>(RosterFile::Fighters)];
  fighters = replaced(fighters, "<fighter id=\"tozzek\"", "<fighter id=\"drem\"");
  std::string& maps = texts[static_cast<std::size_t>(RosterFile::Maps)];
  // The entry "red" stands before "pillar" in the file, so once renamed it is the one that counts,
  // and the real pillar entry becomes the duplicate.
  maps = replaced(maps, "<map id=\"red\"", "<map id=\"pillar\"");
  std::ostringstream was, is;
  printRoster(shipped(), was);
  printRoster(readRoster(texts), is);
  const Roster& s = shipped();
  EXPECT_THAT(was.str(), HasSubstr(fmt::format("roster: {} fighters, {} assists, {} maps\n", s.fighters.size(),
                                               s.assists.size(), s.maps.size())));
  // The roster still holds both entries with the shared id, so printing the size of the list would
  // be one too high. The output must count distinct ids, for fighters and for maps.
  EXPECT_THAT(is.str(), HasSubstr(fmt::format("roster: {} fighters, {} assists, {} maps\n", s.fighters.size() - 1,
                                              s.assists.size(), s.maps.size() - 1)));
  EXPECT_THAT(is.str(), HasSubstr(fmt::format("maps: {}\n", s.maps.size() - 1)));
  // Counts the lines that begin with two blanks, the id and another blank. The newline in front
  // and the blank behind keep out longer ids and mentions inside a line. The search goes on one
  // character after the last match, so the loop moves forward and ends.
  const auto listed = [](const std::string& text, const std::string& id) {
    std::size_t n = 0;
    for (std::size_t at = text.find("\n  " + id + " "); at != std::string::npos;
         at = text.find("\n  " + id + " ", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(listed(is.str(), "pillar"), 1u) << is.str();
  EXPECT_THAT(is.str(), HasSubstr("duplicate id, the entry on line"));
}

TEST(RosterLookup, DuplicateIdsFindTheFirstEntry) {
  RosterTexts texts = shippedTexts();
  std::string& fighters = texts[static_cast<std::size_t>(RosterFile::Fighters)];
  // Renaming tozzek gives two entries with the id "drem" and none with "tozzek", so one edit sets
  // up both lookups below.
  fighters = replaced(fighters, "<fighter id=\"tozzek\"", "<fighter id=\"drem\"");
  const Roster roster = readRoster(texts);
  // The entry of tozzek, now with the id drem, stands before Drembel's.
  EXPECT_EQ(roster.findFighter("drem")->name, "Tozzek");
  EXPECT_EQ(roster.findFighter("tozzek"), nullptr);
  // Fighters, assists and maps are looked up separately. An id that exists as a fighter gives a
  // null pointer when it is asked for as an assist.
  EXPECT_EQ(roster.findAssist("drem"), nullptr);
  EXPECT_EQ(roster.findMap("random")->imageUrl, "assets/map/random.png");
}

}  // namespace
}  // namespace roster
