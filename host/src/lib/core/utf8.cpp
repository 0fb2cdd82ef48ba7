/*
 * Validates, repairs and trims UTF-8 with a single decoder, sequenceLength. It rejects overlong
 * forms, surrogates and values above U+10FFFF.
 */
#include "utf8.h"

namespace inkwarden {
namespace {

// Length of the well-formed sequence at `at`, or 0 if it is ill-formed.
size_t sequenceLength(std::string_view s, size_t at, char32_t* codePoint = nullptr) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  size_t len;
  char32_t cp;
  if (b0 < 0x80) {
    if (codePoint) *codePoint = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is ill-formed.
  if (at + len > s.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Example: E0 80 80 decodes to 0, below 0x800, and is rejected as overlong; ED A0 80 decodes to
  // 0xD800, a surrogate.
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  if (codePoint) *codePoint = cp;
  return len;
}

// The Unicode White_Space code points.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t len = sequenceLength(text, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t len = sequenceLength(text, i);
    if (len == 0) {
      // Each ill-formed byte becomes one U+FFFD and decoding resumes at the next byte, so two
      // stray bytes give two replacement characters.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string_view trimUnicodeWhitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp = 0;
    const size_t len = sequenceLength(text, begin, &cp);
    // Trimming stops at the first ill-formed or non-space sequence and keeps it.
    if (len == 0 || !isWhiteSpace(cp)) break;
    begin += len;
  }
  size_t end = text.size();
  while (end > begin) {
    size_t start = end - 1;  // step back to the lead byte of the last sequence
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t cp = 0;
    const size_t len = sequenceLength(text, start, &cp);
    // If the bytes from start to end are not exactly one valid sequence, trimming stops there and
    // those bytes are kept.
    if (len != end - start || !isWhiteSpace(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace inkwarden
