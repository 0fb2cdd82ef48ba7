/*
 * Implements the non-template byte rules declared in text_rules.h. Only ASCII letters are
 * case-folded. UTF-8 is handled solely through continuation-byte tests, so no character is ever
 * decoded.
 */
#include "text_rules.h"

namespace text_engine {

std::string asciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string_view trimSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpaceByte(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && isSpaceByte(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A text ending with a line feed yields the final empty line as the last piece.
  if (!text.empty()) forEachPiece(text, '\n', [&](std::string_view line) { lines.push_back(line); });
  return lines;
}

// Lowering before trimming gives the same result as the reverse order, because lowering never
// touches space bytes.
std::string normalizeText(std::string_view text) { return std::string(trimSpace(asciiLowered(text))); }

std::string compactNormalized(std::string_view normalized) {
  std::string out;
  out.reserve(normalized.size());
  for (char c : normalized) {
    const auto byte = static_cast<unsigned char>(c);
    if (isAsciiWordByte(byte) || byte >= 0x80) out += c;
  }
  return out;
}

// Example: " Hello, World! " becomes "hello, world!" and then "helloworld".
std::string compactText(std::string_view text) { return compactNormalized(normalizeText(text)); }

// Example: in "aé" (bytes 61 C3 A9), slicing [2, 3) starts on A9, which moves back to 1 and gives
// "é". Slicing [1, 2) ends on A9, which moves forward to 3.
std::string_view utf8SafeSlice(std::string_view text, std::size_t from, std::size_t to) {
  const std::size_t length = text.size();
  std::size_t start;
  if (from >= length) {
    start = length;
  } else if (from == 0) {
    start = 0;
  } else {
    start = from;
    while (start > 0 && isContinuationByte(static_cast<unsigned char>(text[start]))) --start;
  }
  std::size_t end;
  if (to >= length) {
    end = length;
  } else {
    end = to;
    while (end < length && isContinuationByte(static_cast<unsigned char>(text[end]))) ++end;
  }
  // This happens when to is before from, for example (5, 2), and gives an empty view.
  if (end < start) return {};
  return text.substr(start, end - start);
}

bool onCharacterBoundaries(std::string_view text, std::size_t start, std::size_t end) {
  // Positions at or past the end count as boundaries.
  if (start < text.size() && isContinuationByte(static_cast<unsigned char>(text[start]))) return false;
  if (end < text.size() && isContinuationByte(static_cast<unsigned char>(text[end]))) return false;
  return true;
}

}  // namespace text_engine
