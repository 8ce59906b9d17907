#include "platform/roster/roster.hpp"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace roster {

namespace {

constexpr std::array<std::string_view, kRosterFileCount> kPaths{
    "assets/config/fighter.xml", "assets/config/assist.xml",  "assets/config/map.xml",  "assets/config/mission.xml",
    "assets/config/select.xml",  "assets/config/preload.xml", "assets/sounds/sound.xml"};

constexpr std::array<std::string_view, kRosterFileCount> kRoots{
    "fighter_config", "assist_config", "map_config", "mession", "select_config", "preload", "sound_list"};

constexpr int kStagesPerRun = 5;
constexpr std::string_view kRandom = "random";

std::size_t indexOf(RosterFile file) { return static_cast<std::size_t>(file); }

// The text content of an element: its character data and CDATA sections joined, comments skipped.
std::string textOf(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::string_view trimBlanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Decodes the UTF-8 sequence at `i` and moves `i` past it; nullopt for a byte that starts no valid
// sequence (overlong forms, surrogates and values above U+10FFFF included).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t length = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (s.size() - i < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  i += length;
  return c;
}

// Are the eight bytes at p all printable ASCII (0x20 to 0x7F)?
bool printableAscii8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  constexpr std::uint64_t kHigh = 0x8080808080808080ull, kSpace = 0x2020202020202020ull;
  // No byte has its high bit set, and none is below 0x20 (the classic test for a byte below n).
  return (w & kHigh) == 0 && ((w - kSpace) & ~w & kHigh) == 0;
}

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What a reference between "&" and ";" stands for: one of the five predefined entities or a decimal or
// hexadecimal character reference. nullopt for anything else.
std::optional<char32_t> referenced(std::string_view ref) {
  if (ref == "amp") return U'&';
  if (ref == "lt") return U'<';
  if (ref == "gt") return U'>';
  if (ref == "quot") return U'"';
  if (ref == "apos") return U'\'';
  if (ref.size() < 2 || ref[0] != '#') return std::nullopt;
  const bool hex = ref[1] == 'x';
  const std::string_view digits = ref.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<char32_t>(value);
}

int newlinesBefore(std::string_view s, std::size_t at) {
  return static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// At most `max` bytes of `s` for a message, cut at a character boundary.
std::string excerpt(std::string_view s, std::size_t max = 24) {
  if (s.size() <= max) return std::string(s);
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

// The reference that starts `s` ("&" and the name or number after it, with its ";"), for a message.
std::string referenceExcerpt(std::string_view s) {
  std::size_t end = 1;
  while (end < s.size() && end < 16 &&
         (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '#' || s[end] == '_')) {
    ++end;
  }
  if (end < s.size() && s[end] == ';') ++end;
  return std::string(s.substr(0, end));
}

// What the parser needed where it stopped.
const char* expectation(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_unrecognized_tag:
      return "an element, comment or end tag after \"<\"";
    case pugi::status_bad_pi:
      return "a declaration or processing instruction closed by \"?>\"";
    case pugi::status_bad_comment:
      return "a comment closed by \"-->\"";
    case pugi::status_bad_cdata:
      return "a CDATA section closed by \"]]>\"";
    case pugi::status_bad_doctype:
      return "a document type declaration closed by \">\"";
    case pugi::status_bad_pcdata:
      return "text";
    case pugi::status_bad_start_element:
      return "a start tag such as <name attribute=\"value\">";
    case pugi::status_bad_attribute:
      return "attributes written name=\"value\"";
    case pugi::status_bad_end_element:
      return "an end tag such as </name>";
    case pugi::status_end_element_mismatch:
      return "every start tag closed by its own end tag, in order";
    default:
      return "well-formed XML";
  }
}

// "<fighter id="drem">" for messages: the element and, where it has one, its id.
std::string describe(pugi::xml_node node) {
  if (pugi::xml_attribute id = node.attribute("id")) return fmt::format("<{} id=\"{}\">", node.name(), id.value());
  return fmt::format("<{}>", node.name());
}

// The reading of one file: its text, the parsed document and the warnings found in it.
class FileReader {
 public:
  FileReader(RosterFile file, std::string_view text) : file_(file), text_(text) {}

  pugi::xml_node parse() {
    checkCharacters();
    // pugixml accepts text outside the root element, unknown entity references and a few other faults
    // that make a file not well-formed. It is asked to keep what it would silently drop (comments, text
    // at the document level) and to leave references alone; checkTree() then rejects those faults and
    // expands the references itself.
    constexpr unsigned kOptions =
        (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_comments | pugi::parse_fragment;
    const pugi::xml_parse_result result = doc_.load_buffer(text_.data(), text_.size(), kOptions, pugi::encoding_utf8);
    if (!result) {
      throw RosterError(
          std::string(fileName()), lineAt(result.offset),
          fmt::format("not well-formed XML: {}, expected {}", result.description(), expectation(result.status)));
    }
    checkTree();
    pugi::xml_node root;
    for (pugi::xml_node node : doc_.children()) {
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        const std::string_view raw = node.value();
        const std::string_view text = trimBlanks(raw);
        failAtLine(lineOf(node) + newlinesBefore(raw, static_cast<std::size_t>(text.data() - raw.data())),
                   fmt::format("not well-formed XML: text \"{}\" outside the root element, expected only <{}>",
                               excerpt(text), rootName()));
      }
      if (node.type() != pugi::node_element) continue;
      if (root) fail(node, fmt::format("a second root element <{}>, expected only <{}>", node.name(), rootName()));
      root = node;
    }
    if (!root) throw RosterError(std::string(fileName()), 0, fmt::format("no root element, expected <{}>", rootName()));
    if (rootName() != root.name()) {
      fail(root, fmt::format("root element <{}>, expected <{}>", root.name(), rootName()));
    }
    return root;
  }

  std::string_view fileName() const { return kPaths[indexOf(file_)]; }
  std::string_view rootName() const { return kRoots[indexOf(file_)]; }

  int lineOf(pugi::xml_node node) const {
    const std::ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : lineAt(offset);
  }

  [[noreturn]] void fail(pugi::xml_node node, std::string message) const {
    throw RosterError(std::string(fileName()), lineOf(node), std::move(message));
  }

  void warn(pugi::xml_node node, std::string element, std::string id, std::string message) {
    warnings_.push_back(
        Warning{std::string(fileName()), lineOf(node), std::move(element), std::move(id), std::move(message)});
  }

  std::vector<Warning> takeWarnings() { return std::move(warnings_); }

  // Warns about element children that are none of `known`.
  void checkChildren(pugi::xml_node node, std::initializer_list<std::string_view> known) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::find(known.begin(), known.end(), std::string_view(child.name())) == known.end()) {
        warn(child, fmt::format("<{}>", child.name()), "",
             fmt::format("unexpected element in {}, ignored", describe(node)));
      }
    }
  }

  // The element children of `node` named `name`, in file order.
  static std::vector<pugi::xml_node> elements(pugi::xml_node node, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element && name == child.name()) out.push_back(child);
    }
    return out;
  }

  // A list element whose children are all `name`: those children, with a warning for any other.
  std::vector<pugi::xml_node> listOf(pugi::xml_node node, const char* name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), name) == 0) {
        out.push_back(child);
      } else {
        warn(child, fmt::format("<{}>", child.name()), "",
             fmt::format("unexpected element in {}, ignored", describe(node)));
      }
    }
    return out;
  }

  pugi::xml_node requireChild(pugi::xml_node node, const char* name) const {
    pugi::xml_node child = node.child(name);
    if (!child) fail(node, fmt::format("{} lacks the element <{}>", describe(node), name));
    return child;
  }

  std::string requireText(pugi::xml_node node, const char* attr) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) fail(node, fmt::format("{} lacks the attribute \"{}\"", describe(node), attr));
    return a.value();
  }

  std::optional<int> optionalInt(pugi::xml_node node, const char* attr) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return std::nullopt;
    const std::string_view text = trimBlanks(a.value());
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      fail(node,
           fmt::format("{} attribute \"{}\" is \"{}\", expected a decimal integer", describe(node), attr, a.value()));
    }
    return value;
  }

  int requireInt(pugi::xml_node node, const char* attr) const {
    if (!node.attribute(attr)) fail(node, fmt::format("{} lacks the attribute \"{}\"", describe(node), attr));
    return *optionalInt(node, attr);
  }

  // An attribute that takes "0" or "1" (sides, game modes).
  int requireFlag(pugi::xml_node node, const char* attr) const {
    const int value = requireInt(node, attr);
    if (value != 0 && value != 1) {
      fail(node, fmt::format("{} attribute \"{}\" is \"{}\", expected 0 or 1", describe(node), attr,
                             node.attribute(attr).value()));
    }
    return value;
  }

  // A path attribute: relative to the app root and inside it.
  std::string requirePath(pugi::xml_node node, const char* attr) const {
    std::string path = requireText(node, attr);
    if (const char* fault = pathFault(path)) failPath(node, fmt::format("attribute \"{}\"", attr), path, fault);
    return path;
  }

  void checkPath(pugi::xml_node node, std::string_view path, std::string_view what) const {
    if (const char* fault = pathFault(path)) failPath(node, what, path, fault);
  }

 private:
  [[noreturn]] void failAtLine(int line, std::string message) const {
    throw RosterError(std::string(fileName()), line, std::move(message));
  }

  [[noreturn]] void failPath(pugi::xml_node node, std::string_view what, std::string_view path,
                             const char* fault) const {
    fail(node, fmt::format("{} {} is \"{}\": {}, expected a relative path inside the app root", describe(node), what,
                           path, fault));
  }

  // The raw text must be UTF-8 and hold only characters that XML allows.
  void checkCharacters() const {
    std::size_t i = 0;
    while (i < text_.size()) {
      // Printable ASCII, nearly all of a file, is allowed as it is: eight bytes at a time where they all are.
      if (i + 8 <= text_.size() && printableAscii8(text_.data() + i)) {
        i += 8;
        continue;
      }
      if (const auto b = static_cast<unsigned char>(text_[i]); b >= 0x20 && b < 0x80) {
        ++i;
        continue;
      }
      const std::size_t at = i;
      const std::optional<char32_t> c = decodeUtf8(text_, i);
      if (!c) {
        failAtLine(lineAt(static_cast<std::ptrdiff_t>(at)),
                   fmt::format("not well-formed XML: byte 0x{:02X} is not UTF-8, expected UTF-8 text",
                               static_cast<unsigned char>(text_[at])));
      }
      if (!isXmlChar(*c)) {
        failAtLine(lineAt(static_cast<std::ptrdiff_t>(at)),
                   fmt::format("not well-formed XML: character U+{:04X} is not allowed in XML",
                               static_cast<std::uint32_t>(*c)));
      }
    }
  }

  // Checks every node in document order (without recursion, whatever the depth) and expands the
  // references in texts and attribute values.
  void checkTree() {
    pugi::xml_node node = doc_.first_child();
    while (node) {
      checkNode(node);
      if (pugi::xml_node child = node.first_child()) {
        node = child;
        continue;
      }
      while (node && !node.next_sibling()) {
        node = node.parent();
        if (node.type() == pugi::node_document) node = pugi::xml_node();
      }
      if (node) node = node.next_sibling();
    }
  }

  void checkNode(pugi::xml_node node) {
    switch (node.type()) {
      case pugi::node_element: {
        // An element has a few attributes: each is compared with those before it, unless there are many.
        constexpr int kCompared = 16;
        std::unordered_set<std::string_view> names;
        int count = 0;
        for (pugi::xml_attribute a : node.attributes()) {
          bool twice = false;
          if (++count <= kCompared) {
            const char* name = a.name();
            for (pugi::xml_attribute b = node.first_attribute(); b != a && !twice; b = b.next_attribute()) {
              const char* other = b.name();
              twice = other[0] == name[0] && std::strcmp(name, other) == 0;
            }
          } else {
            if (names.empty())
              for (pugi::xml_attribute b = node.first_attribute(); b != a; b = b.next_attribute())
                names.insert(b.name());
            twice = !names.insert(a.name()).second;
          }
          if (twice) {
            fail(node, fmt::format("not well-formed XML: <{}> has the attribute \"{}\" twice, expected "
                                   "each attribute once",
                                   node.name(), a.name()));
          }
          const std::string_view raw = a.value();
          if (raw.find('<') != std::string_view::npos) {
            fail(node, fmt::format("not well-formed XML: attribute \"{}\" of <{}> holds \"<\", expected "
                                   "&lt;",
                                   a.name(), node.name()));
          }
          if (raw.find('&') != std::string_view::npos) a.set_value(expand(raw, node).c_str());
        }
        break;
      }
      case pugi::node_pcdata: {
        const std::string_view raw = node.value();
        if (const std::size_t at = raw.find("]]>"); at != std::string_view::npos) {
          failAtLine(lineOf(node) + newlinesBefore(raw, at),
                     "not well-formed XML: \"]]>\" in text, expected \"]]&gt;\"");
        }
        if (raw.find('&') != std::string_view::npos) node.set_value(expand(raw, node).c_str());
        break;
      }
      case pugi::node_comment: {
        const std::string_view raw = node.value();
        if (raw.find("--") != std::string_view::npos || (!raw.empty() && raw.back() == '-')) {
          fail(node, "not well-formed XML: \"--\" inside a comment, expected a comment without \"--\"");
        }
        break;
      }
      default:
        break;
    }
  }

  // `raw` with its entity and character references replaced by what they stand for. `raw` is the text
  // of `at` or an attribute value of it; a fault is reported on its line (counted only then, as
  // counting costs a pass over the file).
  std::string expand(std::string_view raw, pugi::xml_node at) const {
    const auto lineAtByte = [&](std::size_t i) {
      return lineOf(at) + (at.type() == pugi::node_pcdata ? newlinesBefore(raw, i) : 0);
    };
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
      if (raw[i] != '&') {
        out += raw[i++];
        continue;
      }
      const std::size_t semicolon = raw.find(';', i);
      const std::string_view ref =
          semicolon == std::string_view::npos ? std::string_view() : raw.substr(i + 1, semicolon - i - 1);
      const std::optional<char32_t> c = referenced(ref);
      if (!c) {
        failAtLine(lineAtByte(i),
                   fmt::format("not well-formed XML: \"{}\" is not a reference, expected &amp;, &lt;, &gt;, "
                               "&quot;, &apos; or a character reference",
                               referenceExcerpt(raw.substr(i))));
      }
      if (!isXmlChar(*c)) {
        failAtLine(lineAtByte(i), fmt::format("not well-formed XML: \"{}\" names a character that XML does not allow",
                                              referenceExcerpt(raw.substr(i))));
      }
      appendUtf8(out, *c);
      i = semicolon + 1;
    }
    return out;
  }

  // Why `path` cannot name a file under the app root, or nullptr if it can.
  static const char* pathFault(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.find('\0') != std::string_view::npos) return "holds a NUL character";
    if (path.front() == '/') return "absolute";
    // Folders are divided by "/" only: a backslash divides them elsewhere, where "..\\" would lead out.
    if (path.find('\\') != std::string_view::npos) return "holds a backslash (folders are divided by \"/\")";
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      if (path.substr(start, end - start) == "..") return "leads out through \"..\"";
      start = end + 1;
    }
    return nullptr;
  }

  // Line (from 1) of the byte at `offset`. The offsets of the line breaks are gathered on the first call,
  // so that a file with many elements is not counted through once per element.
  int lineAt(std::ptrdiff_t offset) const {
    if (!newlinesIndexed_) {
      for (std::size_t i = text_.find('\n'); i != std::string_view::npos; i = text_.find('\n', i + 1)) {
        newlines_.push_back(i);
      }
      newlinesIndexed_ = true;
    }
    const std::size_t end = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text_.size());
    return 1 + static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), end) - newlines_.begin());
  }

  RosterFile file_;
  std::string_view text_;
  pugi::xml_document doc_;
  std::vector<Warning> warnings_;
  mutable std::vector<std::size_t> newlines_;
  mutable bool newlinesIndexed_ = false;
};

// Warns about entries whose id an earlier entry already has (lookups find the first) and about
// entries that take the reserved id.
template <typename Entry>
void checkIds(FileReader& reader, const std::vector<Entry>& entries, const std::vector<pugi::xml_node>& nodes,
              const char* element, bool randomIsReserved) {
  std::unordered_map<std::string_view, int> seen;
  seen.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& id = entries[i].id;
    if (randomIsReserved && id == kRandom) {
      reader.warn(nodes[i], element, id, "the id \"random\" is reserved for the random cell of the grids");
    }
    const auto [it, fresh] = seen.emplace(id, entries[i].line);
    if (!fresh) {
      reader.warn(nodes[i], element, id, fmt::format("duplicate id, the entry on line {} is kept", it->second));
    }
  }
}

std::vector<FighterEntry> readFighters(FileReader& r, pugi::xml_node root) {
  std::vector<FighterEntry> out;
  const std::vector<pugi::xml_node> nodes = r.listOf(root, "fighter");
  for (pugi::xml_node node : nodes) {
    FighterEntry e;
    e.line = r.lineOf(node);
    e.id = r.requireText(node, "id");
    e.name = r.requireText(node, "name");
    e.side = r.requireFlag(node, "comic_type");
    r.checkChildren(node, {"file", "face", "contact", "says", "bgm"});
    const pugi::xml_node file = r.requireChild(node, "file");
    e.movieUrl = r.requirePath(file, "url");
    e.startFrame = r.requireInt(file, "startFrame");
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
    out.push_back(std::move(e));
  }
  checkIds(r, out, nodes, "fighter", true);
  return out;
}

std::vector<AssistEntry> readAssists(FileReader& r, pugi::xml_node root) {
  std::vector<AssistEntry> out;
  const std::vector<pugi::xml_node> nodes = r.listOf(root, "fighter");
  for (pugi::xml_node node : nodes) {
    AssistEntry e;
    e.line = r.lineOf(node);
    e.id = r.requireText(node, "id");
    e.name = r.requireText(node, "name");
    e.side = r.requireFlag(node, "comic_type");
    r.checkChildren(node, {"file", "face"});
    e.movieUrl = r.requirePath(r.requireChild(node, "file"), "url");
    const pugi::xml_node face = r.requireChild(node, "face");
    e.faceUrl = r.requirePath(face, "url");
    e.bigFaceUrl = r.requirePath(face, "big_url");
    out.push_back(std::move(e));
  }
  checkIds(r, out, nodes, "fighter", true);
  return out;
}

std::vector<MapEntry> readMaps(FileReader& r, pugi::xml_node root) {
  std::vector<MapEntry> out;
  const std::vector<pugi::xml_node> nodes = r.listOf(root, "map");
  for (pugi::xml_node node : nodes) {
    MapEntry e;
    e.line = r.lineOf(node);
    e.id = r.requireText(node, "id");
    e.name = r.requireText(node, "name");
    r.checkChildren(node, {"file", "img", "bgm"});
    // Only the random stage goes without a movie and music: it stands for one of the others.
    const bool random = e.id == kRandom;
    const pugi::xml_node file = random ? node.child("file") : r.requireChild(node, "file");
    if (file) e.movieUrl = r.requirePath(file, "url");
    e.imageUrl = r.requirePath(r.requireChild(node, "img"), "url");
    const pugi::xml_node bgm = random ? node.child("bgm") : r.requireChild(node, "bgm");
    if (bgm) e.bgmUrl = r.requirePath(bgm, "url");
    out.push_back(std::move(e));
  }
  checkIds(r, out, nodes, "map", false);
  return out;
}

std::vector<Ref> splitIds(FileReader& r, pugi::xml_node stage, std::string_view list) {
  std::vector<Ref> out;
  std::size_t start = 0;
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

std::vector<ArcadeDesign> readDesigns(FileReader& r, pugi::xml_node root) {
  std::vector<ArcadeDesign> out;
  for (pugi::xml_node node : r.listOf(root, "design")) {
    ArcadeDesign d;
    d.line = r.lineOf(node);
    d.side = r.requireFlag(node, "comicType");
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
      if (stage.attackRate && *stage.attackRate < 0) {
        r.warn(s, "stage", "", fmt::format("{}: attackRate {} is below 0, ignored", where(), *stage.attackRate));
        stage.attackRate.reset();
      }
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
    r.checkPath(node, name, "file name");
    out.push_back(std::move(name));
  }
  return out;
}

PreloadGroup readPreloadGroup(FileReader& r, pugi::xml_node root, const char* element) {
  const pugi::xml_node node = r.requireChild(root, element);
  PreloadGroup group;
  group.path = r.requirePath(node, "path");
  group.items = readNames(r, node, "item");
  return group;
}

}  // namespace

std::string_view relativePath(RosterFile file) { return kPaths[indexOf(file)]; }
std::string_view rootElement(RosterFile file) { return kRoots[indexOf(file)]; }

RosterError::RosterError(std::string file, int line, std::string message)
    : std::runtime_error(line > 0 ? fmt::format("{}:{}: {}", file, line, message)
                                  : fmt::format("{}: {}", file, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

std::string Warning::text() const {
  std::string where = line > 0 ? fmt::format("{}:{}", file, line) : file;
  if (id.empty()) return fmt::format("{}: {}: {}", where, element, message);
  return fmt::format("{}: {} \"{}\": {}", where, element, id, message);
}

const Cell* Grid::at(int row, int column) const {
  if (row < 1 || column < 1 || static_cast<std::size_t>(row) > rows.size()) return nullptr;
  const std::vector<Cell>& cells = rows[static_cast<std::size_t>(row - 1)];
  if (static_cast<std::size_t>(column) > cells.size()) return nullptr;
  return &cells[static_cast<std::size_t>(column - 1)];
}

std::optional<Position> Grid::find(std::string_view id) const {
  if (id.empty()) return std::nullopt;
  for (const std::vector<Cell>& cells : rows) {
    for (const Cell& cell : cells) {
      if (cell.id == id) return cell.pos;
    }
  }
  return std::nullopt;
}

std::vector<const Cell*> Grid::filled() const {
  std::vector<const Cell*> out;
  for (const std::vector<Cell>& cells : rows) {
    for (const Cell& cell : cells) {
      if (cell.kind != CellKind::Empty) out.push_back(&cell);
    }
  }
  return out;
}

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
      Roster part;
      readSelect(reader, root, part);
      into.layout = part.layout;
      into.fighterGrid = std::move(part.fighterGrid);
      into.assistGrid = std::move(part.assistGrid);
      break;
    }
    case RosterFile::Preload: {
      reader.checkChildren(root, {"bgm", "sound"});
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
  std::vector<Warning> warnings = reader.takeWarnings();
  into.warnings.insert(into.warnings.end(), std::make_move_iterator(warnings.begin()),
                       std::make_move_iterator(warnings.end()));
}

namespace {

template <typename Entry>
std::unordered_map<std::string_view, const Entry*> indexById(const std::vector<Entry>& entries) {
  std::unordered_map<std::string_view, const Entry*> index;
  index.reserve(entries.size());
  for (const Entry& e : entries) index.emplace(e.id, &e);
  return index;
}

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
        if (const auto [it, fresh] = seen.emplace(cell.id, cell.pos); !fresh) {
          warn(RosterFile::Select, cell.line, element, cell.id,
               fmt::format("{}: the id stands a second time on the grid, first at row {}, column {}", where(),
                           it->second.row, it->second.column));
        }
        if (cell.id == kRandom) {
          cell.kind = CellKind::Random;
        } else if (forFighters ? fighters.count(cell.id) != 0 : assists.count(cell.id) != 0) {
          cell.kind = CellKind::Entry;
        } else {
          cell.kind = CellKind::Unknown;
          std::string why;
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

void resolveReferences(Roster& roster) {
  Resolver resolver{roster};
  resolver.grid(roster.fighterGrid, true);
  resolver.grid(roster.assistGrid, false);
  resolver.stages();
}

Roster readRoster(const RosterTexts& texts) {
  Roster roster;
  for (RosterFile file : kRosterFiles) readRosterFile(file, texts[indexOf(file)], roster);
  resolveReferences(roster);
  return roster;
}

namespace {

// Closes a file descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

// The whole of one roster file: opened, asked its size and read in as few calls as the system allows.
std::string readRosterText(const std::filesystem::path& appRoot, RosterFile file) {
  const std::filesystem::path path = appRoot / std::string(relativePath(file));
  const auto fault = [&](std::string message) {
    return RosterError(std::string(relativePath(file)), 0, std::move(message));
  };
  const auto directory = [&] {
    return fault(fmt::format("{} is a directory, expected the file <{}>", path.string(), rootElement(file)));
  };
  // Opened without waiting: a FIFO in the file's place would hold the open until something writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw directory();
    throw fault(fmt::format("cannot open {}, expected the file <{}>", path.string(), rootElement(file)));
  }
  const Descriptor close{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw fault(fmt::format("cannot read {}", path.string()));
  if (S_ISDIR(st.st_mode)) throw directory();
  // Only a file holds a roster: a FIFO, socket or device in its place could wait for ever or never end.
  if (!S_ISREG(st.st_mode))
    throw fault(fmt::format("{} is not a regular file, expected the file <{}>", path.string(), rootElement(file)));
  // The size the file has now: one read takes it all, and one more finds the end.
  const std::size_t expected = static_cast<std::size_t>(st.st_size);
  std::string text;
  text.resize(std::max<std::size_t>(expected + 1, 4096));
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EISDIR) throw directory();
      throw fault(fmt::format("cannot read {}", path.string()));
    }
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

RosterTexts readRosterTexts(const std::filesystem::path& appRoot) {
  RosterTexts texts;
  for (RosterFile file : kRosterFiles) texts[indexOf(file)] = readRosterText(appRoot, file);
  return texts;
}

Roster loadRoster(const std::filesystem::path& appRoot) { return readRoster(readRosterTexts(appRoot)); }

std::filesystem::path resolvePath(const std::filesystem::path& appRoot, std::string_view url) {
  return appRoot / std::filesystem::path(std::string(url));
}

int checkUntrustedInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int read = 0;
  for (RosterFile file : kRosterFiles) {
    Roster roster;
    try {
      readRosterFile(file, text, roster);
    } catch (const RosterError&) {
      continue;
    }
    ++read;
    resolveReferences(roster);
    std::ostringstream out;
    printRoster(roster, out);
  }
  return read;
}

}  // namespace roster
