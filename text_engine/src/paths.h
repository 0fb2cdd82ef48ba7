// Path rules for "/"-separated document names, the positional version
// comparison and the folder list derived from the document list.
#pragma once

#include <string>
#include <string_view>

namespace text_engine {

/// Trims white space, drops one leading "/" and one ".md", ".txt" or
/// ".markdown" suffix (exact case).
std::string normalizePath(std::string_view path);
/// Everything before the last "/" (empty without one).
std::string parentPath(std::string_view path);
/// Everything after the last "/" (the path itself without one).
std::string basenamePath(std::string_view path);
/// Everything after the last "/" or "\"; unchanged when that separator is the
/// last byte or there is none.
std::string pathBasename(std::string_view path);

/// True for names that stay out of cross-file search: a component starting
/// with "." followed by something other than a separator.
bool isHiddenCrossSearchFile(std::string_view path);
std::string isHiddenCrossSearchFileJson(std::string_view path);

/// JSON answer of compareVersions: changed/added/removed line positions.
std::string compareVersionsJson(std::string_view oldText, std::string_view newText);

/// JSON answer of collectFolderPaths for a listing of "type\tname" lines.
std::string collectFolderPathsJson(std::string_view listing);

}  // namespace text_engine
