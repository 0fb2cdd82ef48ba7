/*
 * Keeps documents by id and answers queries with a JSON result list. Content is stored whole; the
 * token-to-ids postings are rebuilt lazily in ensurePostings. Any add or remove only clears
 * postingsCurrent_. Whole-word search scores through postings, while substring search scans every
 * document with a QueryMatcher. Both branches rank by score, then id, and report hits and snippets
 * found by that matcher.
 */
#include "document_index.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "find_replace.h"
#include "json_writer.h"
#include "tokenizer.h"

namespace text_engine {
namespace {

// Used when the caller passes a limit of zero or less.
constexpr int kDefaultSearchLimit = 20;
/// Bytes of a document's start used as its snippet when it has no hit.
constexpr std::size_t kLeadSnippetBytes = 120;
// Whole-word mode adds 2 per query token whose posting holds the document, so a doc matching both
// tokens of "a b" scores 4.
constexpr std::int64_t kWholeWordScore = 2;
// Substring mode adds 3 once per document that contains the query.
constexpr std::int64_t kSubstringScore = 3;

// The id points at the key stored in documents_, so ranking never copies id strings.
struct Scored {
  const std::string* id;
  std::int64_t score;
};

}  // namespace

void DocumentIndex::indexDocument(std::string_view id, std::string_view content) {
  std::string key(id);
  // An existing id gets its content replaced.
  documents_.insert_or_assign(key, std::string(content));
  // Replacing a document invalidates postings wholesale; they are rebuilt
  // from the document table when a whole-word search needs them.
  postingsCurrent_ = false;
}

void DocumentIndex::removeDocument(std::string_view id) {
  const auto it = documents_.find(std::string(id));
  // An unknown id returns early, so postings stay current.
  if (it == documents_.end()) return;
  documents_.erase(it);
  postingsCurrent_ = false;
}

void DocumentIndex::clear() {
  documents_.clear();
  postings_.clear();
  // Empty postings match an empty table, so no rebuild is pending.
  postingsCurrent_ = true;
}

void DocumentIndex::addPostings(const std::string& id, std::string_view content) {
  forEachToken(content, false, [&](std::string_view token) {
    auto it = postings_.find(std::string(token));
    if (it == postings_.end()) it = postings_.emplace(std::string(token), std::unordered_set<std::string>{}).first;
    // A set, so a document is listed once per token however often the token repeats.
    it->second.insert(id);
  });
}

// Rebuilds all postings from every stored document whenever any change has been made since the
// last build.
void DocumentIndex::ensurePostings() {
  if (postingsCurrent_) return;
  postings_.clear();
  for (const auto& [id, content] : documents_) addPostings(id, content);
  postingsCurrent_ = true;
}

std::size_t DocumentIndex::tokenCount() {
  ensurePostings();
  return postings_.size();
}

std::string DocumentIndex::searchJson(std::string_view query, int limit, bool caseSensitive, bool wholeWord) {
  const auto tokens = tokenize(query, caseSensitive);
  // Returns an empty "query" even when the raw query was non-empty but had no tokens.
  if (tokens.empty()) return R"({"query":"","results":[],"total":0})";
  if (limit <= 0) limit = kDefaultSearchLimit;

  const QueryMatcher matcher(query, caseSensitive);
  std::unordered_map<const std::string*, std::int64_t> scores;
  if (wholeWord) {
    ensurePostings();
    for (const auto& token : tokens) {
      const auto posting = postings_.find(token);
      if (posting == postings_.end()) continue;
      for (const auto& id : posting->second) {
        const auto doc = documents_.find(id);
        if (doc != documents_.end()) scores[&doc->first] += kWholeWordScore;
      }
    }
  } else {
    for (const auto& [id, content] : documents_) {
      if (matcher.occursIn(content)) scores[&id] += kSubstringScore;
    }
  }

  std::vector<Scored> ranked;
  ranked.reserve(scores.size());
  for (const auto& [id, score] : scores) ranked.push_back({id, score});
  std::sort(ranked.begin(), ranked.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    return *a.id < *b.id;
  });
  const std::size_t returned = std::min(ranked.size(), static_cast<std::size_t>(limit));

  JsonWriter json(256 + returned * 256);
  json.beginObject().key("query").string(query).key("results").beginArray();
  for (std::size_t r = 0; r < returned; ++r) {
    const std::string& id = *ranked[r].id;
    const auto doc = documents_.find(id);
    const std::string_view content = doc != documents_.end() ? std::string_view(doc->second) : std::string_view{};
    // Hits always come from the substring matcher, so a whole-word result can report zero matches
    // and fall back to its first 120 bytes.
    const auto hits = matcher.occurrences(content);
    const std::string_view snippet =
        hits.empty() ? utf8SafeSlice(content, 0, kLeadSnippetBytes) : hitSnippet(content, hits.front());
    json.beginObject()
        .key("docId").string(id)
        .key("score").signedNumber(ranked[r].score)
        .key("snippet").string(snippet)
        .key("matchCount").unsignedNumber(hits.size())
        .key("hits").beginArray();
    for (const auto& hit : hits) {
      json.beginObject()
          .key("start").unsignedNumber(hit.start)
          .key("end").unsignedNumber(hit.end)
          .key("snippet").string(hitSnippet(content, hit))
          .endObject();
    }
    json.endArray().endObject();
  }
  // The total counts every scored document, not only the ones returned.
  json.endArray().key("total").unsignedNumber(ranked.size()).endObject();
  return json.take();
}

}  // namespace text_engine
