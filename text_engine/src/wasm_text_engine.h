// WasmTextEngine: the engine object the interface creates once per page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document_index.h"

namespace text_engine {

/// Twenty text methods taking strings and returning (mostly JSON) strings.
/// Stateful only through the document index; every other method is a pure
/// function of its arguments. Methods accept any input; the only failure is
/// memory exhaustion, reported as std::bad_alloc.
class WasmTextEngine {
 public:
  std::string diff(std::string_view oldText, std::string_view newText) const;
  std::string merge3(std::string_view base, std::string_view local, std::string_view remote,
                     std::string_view strategy) const;
  void indexDocument(std::string_view id, std::string_view content);
  void removeDocument(std::string_view id);
  void clearIndex();
  std::string search(std::string_view query, std::int32_t limit, bool caseSensitive, bool wholeWord);
  std::string analyze(std::string_view text) const;
  std::string similarity(std::string_view a, std::string_view b) const;
  std::string extractTags(std::string_view text) const;
  std::string findInText(std::string_view text, std::string_view query, bool caseSensitive) const;
  std::string normalizePath(std::string_view path) const;
  std::string parentPath(std::string_view path) const;
  std::string basenamePath(std::string_view path) const;
  std::string pathBasename(std::string_view path) const;
  std::string compareVersions(std::string_view a, std::string_view b) const;
  std::string isHiddenCrossSearchFile(std::string_view name) const;
  std::string collectFolderPaths(std::string_view listing) const;
  std::string replaceAllText(std::string_view text, std::string_view query, std::string_view replacement,
                             bool caseSensitive) const;
  std::string slashPalette(std::string_view query, std::string_view language, std::int32_t limit,
                           bool includeHidden) const;
  std::string slashPaletteSettings(std::string_view language) const;

 private:
  DocumentIndex index_;
};

}  // namespace text_engine
