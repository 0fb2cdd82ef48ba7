// The word tokenizer behind the document index, search queries and word counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text_rules.h"

namespace text_engine {

/// Calls `sink(std::string_view token)` for every token of `text`, in order
/// and without de-duplication. ASCII letters, digits and underscores form
/// words (A-Z lower-cased unless `keepCase`); any other byte ends a word; a run
/// of bytes >= 0x80 is one token taken as is (so a run of CJK text, CJK
/// punctuation included, is a single token up to the next ASCII byte). The
/// view handed to the sink is only valid during the call.
template <class Sink>
void forEachToken(std::string_view text, bool keepCase, Sink&& sink) {
  std::string word;
  const std::size_t size = text.size();
  std::size_t i = 0;
  auto flushWord = [&] {
    if (!word.empty()) {
      sink(std::string_view(word));
      word.clear();
    }
  };
  while (i < size) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (isAsciiWordByte(byte)) {
      word += keepCase ? text[i] : asciiLower(text[i]);
      ++i;
      continue;
    }
    flushWord();
    if (byte >= 0x80) {
      std::size_t end = i + 1;
      while (end < size && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
      sink(text.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
  }
  flushWord();
}

/// The tokens of `text` as owned strings (see forEachToken).
std::vector<std::string> tokenize(std::string_view text, bool keepCase);

}  // namespace text_engine
