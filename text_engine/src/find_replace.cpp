/*
 * Finds every occurrence of a query in a text and builds the JSON answers for find and
 * replace-all. QueryMatcher keeps the needle, lower-cased when the search ignores case. findFrom
 * returns the next start at or after a position, and occurrences calls it repeatedly, resuming one
 * byte after each start. Hits that onCharacterBoundaries rejects are dropped. findInTextJson
 * writes each kept hit with a snippet, and replaceAllTextJson splices the replacement over hits
 * that do not overlap.
 */
#include "find_replace.h"

#include <algorithm>
#include <cstring>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

// A byte counts as a letter when its asciiLower form lies in a..z.
bool isAsciiLetter(char c) {
  const char lower = asciiLower(c);
  return lower >= 'a' && lower <= 'z';
}

bool hasAsciiLetter(std::string_view text) { return std::any_of(text.begin(), text.end(), isAsciiLetter); }

/// True when text[at, at + needle.size()) equals the lower-case needle with
/// the text's ASCII letters folded.
bool equalsFolded(const char* text, std::string_view needle) {
  // Reads needle.size() bytes from text, so the caller must guarantee that many remain; findFrom
  // does this through `last`. Only the text side is folded because the needle is already
  // lower-case.
  for (std::size_t k = 0; k < needle.size(); ++k) {
    if (asciiLower(text[k]) != needle[k]) return false;
  }
  return true;
}

}  // namespace

// folded_ is false for a case-sensitive search and for a query with no ASCII letter, because then
// an exact find gives the same answer. Example: needle "a.b" gives anchor 1 ('.'), while "abc"
// gives anchor 3 == size, which becomes npos.
QueryMatcher::QueryMatcher(std::string_view query, bool caseSensitive)
    : needle_(caseSensitive ? std::string(query) : asciiLowered(query)),
      folded_(!caseSensitive && hasAsciiLetter(query)),
      anchor_(std::find_if_not(needle_.begin(), needle_.end(), isAsciiLetter) - needle_.begin()) {
  if (anchor_ == needle_.size()) anchor_ = std::string::npos;
}

std::size_t QueryMatcher::findFrom(std::string_view text, std::size_t from) const {
  const std::size_t n = needle_.size();
  // An empty needle finds nothing. The size test is written as a subtraction so that from + n
  // cannot overflow.
  if (n == 0 || from > text.size() || text.size() - from < n) return std::string_view::npos;
  if (!folded_) return text.find(needle_, from);

  const char* data = text.data();
  // `last` is the last possible start: a 10-byte text and a 3-byte needle give 7.
  const std::size_t last = text.size() - n;
  if (anchor_ != std::string::npos) {
    // Shortcut: a byte that is not a letter has one case, so memchr finds the
    // candidates; each is then compared folded.
    const char anchor = needle_[anchor_];
    std::size_t i = from;
    while (i <= last) {
      // Scans the anchor positions of starts i..last. Example: text "xxA.b", needle "a.b", anchor
      // 1, last 2: memchr scans bytes 1..3 and finds '.' at 3, so start is 2, and "A.b" folds to a
      // match.
      const void* hit = std::memchr(data + i + anchor_, anchor, last - i + 1);
      if (!hit) break;
      const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(hit) - data) - anchor_;
      if (equalsFolded(data + start, needle_)) return start;
      // Resumes one past the failed start, not past the anchor byte, so no start is skipped.
      i = start + 1;
    }
    return std::string_view::npos;
  }
  // Every needle byte is a letter: look for the first one in both cases.
  const char first = needle_[0];
  for (std::size_t i = from; i <= last; ++i) {
    if (asciiLower(data[i]) == first && equalsFolded(data + i, needle_)) return i;
  }
  return std::string_view::npos;
}

std::vector<Occurrence> QueryMatcher::occurrences(std::string_view text) const {
  std::vector<Occurrence> found;
  std::size_t position = findFrom(text, 0);
  while (position != std::string_view::npos) {
    const Occurrence hit{position, position + needle_.size()};
    // A rejected hit is skipped, but the search still continues one byte after it.
    if (onCharacterBoundaries(text, hit.start, hit.end)) found.push_back(hit);
    position = findFrom(text, position + 1);
  }
  return found;
}

std::string_view hitSnippet(std::string_view text, const Occurrence& hit) {
  // The left edge clamps at zero. Example: start 30 and end 33 request bytes 6..57, while start 10
  // requests bytes 0..37.
  const std::size_t from = hit.start > kSnippetContextBytes ? hit.start - kSnippetContextBytes : 0;
  return utf8SafeSlice(text, from, hit.end + kSnippetContextBytes);
}

std::string findInTextJson(std::string_view text, std::string_view query, bool caseSensitive) {
  // An empty query returns this fixed answer without scanning the text.
  if (query.empty()) return R"({"query":"","matches":[],"count":0})";
  const auto hits = QueryMatcher(query, caseSensitive).occurrences(text);
  JsonWriter json(64 + hits.size() * 96);
  json.beginObject().key("query").string(query).key("count").unsignedNumber(hits.size());
  json.key("matches").beginArray();
  for (const auto& hit : hits) {
    json.beginObject()
        .key("start").unsignedNumber(hit.start)
        .key("end").unsignedNumber(hit.end)
        .key("snippet").string(hitSnippet(text, hit))
        .endObject();
  }
  json.endArray().endObject();
  return json.take();
}

std::string replaceAllTextJson(std::string_view text, std::string_view query, std::string_view replacement,
                               bool caseSensitive) {
  std::string result;
  std::size_t replaced = 0;
  if (!query.empty()) {
    const auto hits = QueryMatcher(query, caseSensitive).occurrences(text);
    result.reserve(text.size());
    std::size_t copiedUpTo = 0;
    for (const auto& hit : hits) {
      // Overlapping hits are skipped. Example: "aaa" with query "aa" gives hits [0,2) and [1,3),
      // so only the first is replaced, the "a" after it is kept, and replaced is 1.
      if (hit.start < copiedUpTo) continue;  // overlaps the previous replacement
      result.append(text.data() + copiedUpTo, hit.start - copiedUpTo);
      result.append(replacement);
      copiedUpTo = hit.end;
      ++replaced;
    }
    // Copies the tail after the last replacement, or the whole text when nothing was replaced.
    result.append(text.data() + copiedUpTo, text.size() - copiedUpTo);
  } else {
    // An empty query returns the text unchanged with replaced 0.
    result.assign(text);
  }
  JsonWriter json(result.size() + 48);
  json.beginObject().key("text").string(result).key("replaced").unsignedNumber(replaced).endObject();
  return json.take();
}

}  // namespace text_engine
