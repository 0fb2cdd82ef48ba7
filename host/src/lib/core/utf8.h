#pragma once
// UTF-8 checks and repairs for texts that cross into JSON.

#include <string>
#include <string_view>

namespace inkwarden {

// Whether `text` is well-formed UTF-8 (no overlongs, surrogates or values
// above U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

// `text` without leading and trailing Unicode white space (White_Space
// property: ASCII blanks and controls, U+0085, U+00A0, U+1680, U+2000 to
// U+200A, U+2028, U+2029, U+202F, U+205F, U+3000). `text` must be UTF-8.
std::string_view trimUnicodeWhitespace(std::string_view text);

}  // namespace inkwarden
