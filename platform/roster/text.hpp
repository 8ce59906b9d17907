// Text handling for the reader: UTF-8 and the characters and references that XML allows, the text of an
// element, and the excerpts and descriptions that messages quote. Internal to the roster library.
#pragma once

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace engine::roster::detail {

// The text content of an element: its character data and CDATA sections joined, comments skipped.
inline std::string textOf(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

inline std::string_view trimBlanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Decodes the UTF-8 sequence at `i` and moves `i` past it; nullopt for a byte that starts no valid
// sequence (overlong forms, surrogates and values above U+10FFFF included).
inline std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i) {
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
inline bool printableAscii8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  constexpr std::uint64_t kHigh = 0x8080808080808080ull, kSpace = 0x2020202020202020ull;
  // No byte has its high bit set, and none is below 0x20 (the classic test for a byte below n).
  return (w & kHigh) == 0 && ((w - kSpace) & ~w & kHigh) == 0;
}

inline bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

inline void appendUtf8(std::string& out, char32_t c) {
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
inline std::optional<char32_t> referenced(std::string_view ref) {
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

inline int newlinesBefore(std::string_view s, std::size_t at) {
  return static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// At most `max` bytes of `s` for a message, cut at a character boundary.
inline std::string excerpt(std::string_view s, std::size_t max = 24) {
  if (s.size() <= max) return std::string(s);
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

// The reference that starts `s` ("&" and the name or number after it, with its ";"), for a message.
inline std::string referenceExcerpt(std::string_view s) {
  std::size_t end = 1;
  while (end < s.size() && end < 16 &&
         (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '#' || s[end] == '_')) {
    ++end;
  }
  if (end < s.size() && s[end] == ';') ++end;
  return std::string(s.substr(0, end));
}

// What the parser needed where it stopped.
inline const char* expectation(pugi::xml_parse_status status) {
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
inline std::string describe(pugi::xml_node node) {
  if (pugi::xml_attribute id = node.attribute("id")) return fmt::format("<{} id=\"{}\">", node.name(), id.value());
  return fmt::format("<{}>", node.name());
}

}  // namespace engine::roster::detail
