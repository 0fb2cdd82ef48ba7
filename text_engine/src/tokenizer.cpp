/*
 * Copies the views from forEachToken into owned strings, because each view dies after its sink
 * call.
 */
#include "tokenizer.h"

namespace text_engine {

std::vector<std::string> tokenize(std::string_view text, bool keepCase) {
  std::vector<std::string> tokens;
  forEachToken(text, keepCase, [&](std::string_view token) { tokens.emplace_back(token); });
  return tokens;
}

}  // namespace text_engine
