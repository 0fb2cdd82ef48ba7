/*
 * Defines WasmTextEngine as a thin layer over the library. Each method forwards its arguments
 * unchanged to a free function and returns that function's string. Only indexDocument,
 * removeDocument, clearIndex and search use state, the DocumentIndex member index_, and these four
 * are the only non-const methods. Every search result depends on the earlier index calls made on
 * the same object.
 */
#include "wasm_text_engine.h"

#include "find_replace.h"
#include "line_diff.h"
#include "merge3.h"
#include "palette_search.h"
#include "paths.h"
#include "tags.h"
#include "text_analysis.h"

namespace text_engine {

std::string WasmTextEngine::diff(std::string_view oldText, std::string_view newText) const {
  return diffJson(oldText, newText);
}

// strategy is passed on as raw text, and merge3Json alone decides how it is read.
std::string WasmTextEngine::merge3(std::string_view base, std::string_view local, std::string_view remote,
                                   std::string_view strategy) const {
  return merge3Json(base, local, remote, strategy);
}

void WasmTextEngine::indexDocument(std::string_view id, std::string_view content) {
  index_.indexDocument(id, content);
}

void WasmTextEngine::removeDocument(std::string_view id) { index_.removeDocument(id); }

void WasmTextEngine::clearIndex() { index_.clear(); }

// The signed limit and both flags go to DocumentIndex unchanged, and it decides how zero or
// negative limits behave.
std::string WasmTextEngine::search(std::string_view query, std::int32_t limit, bool caseSensitive, bool wholeWord) {
  return index_.searchJson(query, limit, caseSensitive, wholeWord);
}

std::string WasmTextEngine::analyze(std::string_view text) const { return analyzeJson(text); }

std::string WasmTextEngine::similarity(std::string_view a, std::string_view b) const { return similarityJson(a, b); }

std::string WasmTextEngine::extractTags(std::string_view text) const { return extractTagsJson(text); }

std::string WasmTextEngine::findInText(std::string_view text, std::string_view query, bool caseSensitive) const {
  return findInTextJson(text, query, caseSensitive);
}

// The text_engine:: qualifier matters here and in the three methods below: unqualified, the name
// would find this member and the call would recurse into itself.
std::string WasmTextEngine::normalizePath(std::string_view path) const { return text_engine::normalizePath(path); }

std::string WasmTextEngine::parentPath(std::string_view path) const { return text_engine::parentPath(path); }

std::string WasmTextEngine::basenamePath(std::string_view path) const { return text_engine::basenamePath(path); }

std::string WasmTextEngine::pathBasename(std::string_view path) const { return text_engine::pathBasename(path); }

std::string WasmTextEngine::compareVersions(std::string_view a, std::string_view b) const {
  return compareVersionsJson(a, b);
}

// Returns the JSON object {"hidden":...} rather than a bool, so every method of the class returns
// a string or nothing.
std::string WasmTextEngine::isHiddenCrossSearchFile(std::string_view name) const {
  return isHiddenCrossSearchFileJson(name);
}

std::string WasmTextEngine::collectFolderPaths(std::string_view listing) const {
  return collectFolderPathsJson(listing);
}

std::string WasmTextEngine::replaceAllText(std::string_view text, std::string_view query,
                                           std::string_view replacement, bool caseSensitive) const {
  return replaceAllTextJson(text, query, replacement, caseSensitive);
}

std::string WasmTextEngine::slashPalette(std::string_view query, std::string_view language, std::int32_t limit,
                                         bool includeHidden) const {
  return slashPaletteJson(query, language, limit, includeHidden);
}

std::string WasmTextEngine::slashPaletteSettings(std::string_view language) const {
  return slashPaletteSettingsJson(language);
}

}  // namespace text_engine
