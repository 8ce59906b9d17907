// The checked reading of one roster file, internal to the roster library.
#pragma once

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/roster/constants.hpp"
#include "platform/roster/roster.hpp"
#include "platform/roster/text.hpp"

namespace engine::roster::detail {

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

}  // namespace engine::roster::detail
