/*
 * Implements the path helpers and the two small JSON answers declared in paths.h. The name helpers
 * cut std::string_view inputs and copy only the result. The hidden-file test looks only at the
 * first byte of each path component. The version comparison pairs lines by position and does not
 * align them. The folder list gathers declared folders and every ancestor of listed files into an
 * ordered set, then writes that set through JsonWriter.
 */
#include "paths.h"

#include <algorithm>
#include <set>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

// The size check comes first, so the subtraction cannot wrap and substr is never given a start
// past the end.
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string normalizePath(std::string_view path) {
  std::string_view name = trimSpace(path);
  // Trimming happens first, and only one slash is dropped, so "  //a.md" becomes "/a".
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  // At most one suffix is removed, so "a.txt.md" becomes "a.txt".
  for (std::string_view suffix : {".md", ".txt", ".markdown"}) {
    if (endsWith(name, suffix)) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  return std::string(name);
}

std::string parentPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash));
}

std::string basenamePath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(path.substr(slash + 1));
}

// Unlike basenamePath, both separators count here, and a trailing separator returns the input
// unchanged: "a/b/" stays "a/b/" instead of becoming empty.
std::string pathBasename(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos || separator + 1 == path.size()) return std::string(path);
  return std::string(path.substr(separator + 1));
}

bool isHiddenCrossSearchFile(std::string_view path) {
  const std::string_view name = trimSpace(path);
  if (name.size() < 2) return false;
  // The loop stops one byte short, so a final "." is never tested. "notes/.draft" and ".." are
  // hidden, but "./a", "a/./b" and "a/." are not.
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const bool componentStart = i == 0 || isSeparator(name[i - 1]);
    if (componentStart && name[i] == '.' && !isSeparator(name[i + 1])) return true;
  }
  return false;
}

std::string isHiddenCrossSearchFileJson(std::string_view path) {
  return isHiddenCrossSearchFile(path) ? R"({"hidden":true})" : R"({"hidden":false})";
}

std::string compareVersionsJson(std::string_view oldText, std::string_view newText) {
  if (oldText == newText) return R"({"hasChanges":false,"added":0,"removed":0,"changed":0})";
  const auto oldLines = splitLines(oldText);
  const auto newLines = splitLines(newText);
  // Lines are compared index by index. Inserting one line at the top of a three-line text
  // therefore reports 3 changed and 1 added.
  const std::size_t common = std::min(oldLines.size(), newLines.size());
  std::size_t changed = 0;
  for (std::size_t k = 0; k < common; ++k) {
    if (oldLines[k] != newLines[k]) ++changed;
  }
  // Neither subtraction can wrap, because common is the smaller of the two sizes.
  const std::size_t added = newLines.size() - common;
  const std::size_t removed = oldLines.size() - common;
  JsonWriter json;
  json.beginObject()
      .key("hasChanges").boolean(true)
      .key("added").unsignedNumber(added)
      .key("removed").unsignedNumber(removed)
      .key("changed").unsignedNumber(changed)
      .endObject();
  return json.take();
}

std::string collectFolderPathsJson(std::string_view listing) {
  // The set is seeded with the empty string, so the root folder is always written, and always
  // first. std::set also removes duplicates and sorts by bytes. The views point into listing.
  std::set<std::string_view> folders{std::string_view{}};
  forEachPiece(listing, '\n', [&](std::string_view line) {
    const std::size_t tab = line.find('\t');
    // Lines with no tab, or with an empty name, are skipped. Only the first tab splits the line,
    // so a name may itself contain tabs.
    if (line.empty() || tab == std::string_view::npos) return;
    const std::string_view type = line.substr(0, tab);
    const std::string_view name = line.substr(tab + 1);
    if (name.empty()) return;
    if (type == "folder") {
      folders.insert(name);
    } else if (type == "file") {
      // Each prefix before a slash is an ancestor folder. "a/b/c.md" adds "a" and "a/b". A slash
      // at position 0 adds nothing.
      for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
        if (slash > 0) folders.insert(name.substr(0, slash));
      }
    }
  });

  JsonWriter json;
  json.beginObject().key("folders").beginArray();
  for (auto folder : folders) json.string(folder);
  json.endArray().endObject();
  return json.take();
}

}  // namespace text_engine
