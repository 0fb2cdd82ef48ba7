// Byte-level text rules shared by every engine method: line splitting,
// normalising, compacting, ASCII case folding and UTF-8-safe slicing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

/// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isSpaceByte(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// ASCII letter, digit or underscore.
constexpr bool isAsciiWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// A UTF-8 continuation byte (10xxxxxx).
constexpr bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

/// Copy of `text` with ASCII A-Z lower-cased; other bytes unchanged.
std::string asciiLowered(std::string_view text);

/// `text` without leading and trailing space bytes (see isSpaceByte).
std::string_view trimSpace(std::string_view text);

/// Calls `visit(piece)` for every piece of `text` between `separator` bytes,
/// empty pieces included (so an empty text is one empty piece).
template <class Visit>
void forEachPiece(std::string_view text, char separator, Visit&& visit) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      visit(text.substr(start));
      return;
    }
    visit(text.substr(start, end - start));
    start = end + 1;
  }
}

/// Cuts `text` at every line feed. A carriage return stays in its line; an
/// empty text has no lines; a non-empty text ending with a line feed gets a
/// final empty line. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

/// ASCII lower-casing followed by trimSpace.
std::string normalizeText(std::string_view text);

/// The normalised text keeping only ASCII letters, digits, underscores and
/// bytes of 0x80 or above.
std::string compactText(std::string_view text);

/// Keeps the bytes of an already normalised text that compactText keeps.
std::string compactNormalized(std::string_view normalized);

/// The byte range [from, to) widened to whole UTF-8 characters: the start moves
/// back and the end forward past continuation bytes, both clamped to the text.
std::string_view utf8SafeSlice(std::string_view text, std::size_t from, std::size_t to);

/// True when an occurrence [start, end) neither starts nor ends inside a
/// multi-byte character.
bool onCharacterBoundaries(std::string_view text, std::size_t start, std::size_t end);

}  // namespace text_engine
