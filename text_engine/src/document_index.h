// In-memory full-text index: document table, inverted word table, ranked
// search with per-document hits and snippets.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace text_engine {

/// Documents keyed by id with a posting table from token to the ids that
/// contain it. The posting table only serves whole-word searches, so it is
/// built on the first such search after a change rather than on every
/// indexDocument: the interface rebuilds the whole index before each search,
/// and most searches are substring searches that never look at postings.
class DocumentIndex {
 public:
  /// Stores (or replaces) a document.
  void indexDocument(std::string_view id, std::string_view content);
  /// Forgets a document; an unknown id does nothing.
  void removeDocument(std::string_view id);
  /// Forgets every document.
  void clear();

  /// JSON answer of search. A limit of 0 or below means 20.
  std::string searchJson(std::string_view query, int limit, bool caseSensitive, bool wholeWord);

  std::size_t documentCount() const { return documents_.size(); }
  /// Number of distinct tokens in the posting table (built on demand).
  std::size_t tokenCount();

 private:
  void ensurePostings();
  void addPostings(const std::string& id, std::string_view content);

  std::unordered_map<std::string, std::string> documents_;
  std::unordered_map<std::string, std::unordered_set<std::string>> postings_;
  bool postingsCurrent_ = true;
};

}  // namespace text_engine
