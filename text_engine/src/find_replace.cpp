#include "find_replace.h"

#include <algorithm>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

bool hasAsciiLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const char lower = asciiLower(c);
    return lower >= 'a' && lower <= 'z';
  });
}

}  // namespace

QueryMatcher::QueryMatcher(std::string_view query, bool caseSensitive)
    : needle_(caseSensitive ? std::string(query) : asciiLowered(query)),
      folded_(!caseSensitive && hasAsciiLetter(query)) {}

std::size_t QueryMatcher::findFrom(std::string_view text, std::size_t from) const {
  const std::size_t n = needle_.size();
  if (n == 0 || from > text.size() || text.size() - from < n) return std::string_view::npos;
  if (!folded_) return text.find(needle_, from);

  // Folded scan: look for the first byte (both cases), then compare the rest.
  const char first = needle_[0];
  const char* data = text.data();
  const std::size_t last = text.size() - n;
  for (std::size_t i = from; i <= last; ++i) {
    if (asciiLower(data[i]) != first) continue;
    std::size_t k = 1;
    while (k < n && asciiLower(data[i + k]) == needle_[k]) ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

std::vector<Occurrence> QueryMatcher::occurrences(std::string_view text) const {
  std::vector<Occurrence> found;
  std::size_t position = findFrom(text, 0);
  while (position != std::string_view::npos) {
    const Occurrence hit{position, position + needle_.size()};
    if (onCharacterBoundaries(text, hit.start, hit.end)) found.push_back(hit);
    position = findFrom(text, position + 1);
  }
  return found;
}

std::string_view hitSnippet(std::string_view text, const Occurrence& hit) {
  const std::size_t from = hit.start > kSnippetContextBytes ? hit.start - kSnippetContextBytes : 0;
  return utf8SafeSlice(text, from, hit.end + kSnippetContextBytes);
}

std::string findInTextJson(std::string_view text, std::string_view query, bool caseSensitive) {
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
      if (hit.start < copiedUpTo) continue;  // overlaps the previous replacement
      result.append(text.data() + copiedUpTo, hit.start - copiedUpTo);
      result.append(replacement);
      copiedUpTo = hit.end;
      ++replaced;
    }
    result.append(text.data() + copiedUpTo, text.size() - copiedUpTo);
  } else {
    result.assign(text);
  }
  JsonWriter json(result.size() + 48);
  json.beginObject().key("text").string(result).key("replaced").unsignedNumber(replaced).endObject();
  return json.take();
}

}  // namespace text_engine
