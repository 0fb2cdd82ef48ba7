// Finding every occurrence of a query in a text, and replacing them all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text_engine {

/// Context bytes on each side of a hit in its snippet.
constexpr std::size_t kSnippetContextBytes = 24;

/// One occurrence as byte offsets: [start, end).
struct Occurrence {
  std::size_t start;
  std::size_t end;
};

/// Finds a query in texts, ASCII letters folded on both sides unless
/// case-sensitive (other bytes always compared exactly).
class QueryMatcher {
 public:
  QueryMatcher(std::string_view query, bool caseSensitive);

  /// Position of the first occurrence at or after `from`, or npos.
  std::size_t findFrom(std::string_view text, std::size_t from) const;
  bool occursIn(std::string_view text) const { return findFrom(text, 0) != std::string_view::npos; }

  /// Every occurrence, overlapping ones included (the search resumes one byte
  /// after each start), minus those that start or end inside a multi-byte
  /// character.
  std::vector<Occurrence> occurrences(std::string_view text) const;

  std::size_t size() const { return needle_.size(); }

 private:
  std::string needle_;
  bool folded_;  // needle_ is lower-cased and texts must be folded while comparing
  // For folded searches: the first needle byte that is not a letter (so it
  // can be found with memchr), or npos when every byte is a letter.
  std::size_t anchor_;
};

/// The snippet of a hit: the UTF-8-safe slice from start-24 to end+24.
std::string_view hitSnippet(std::string_view text, const Occurrence& hit);

/// JSON answer of findInText.
std::string findInTextJson(std::string_view text, std::string_view query, bool caseSensitive);

/// JSON answer of replaceAllText: left-to-right, non-overlapping, literal.
std::string replaceAllTextJson(std::string_view text, std::string_view query, std::string_view replacement,
                               bool caseSensitive);

}  // namespace text_engine
