/*
 * Merges three texts position by position. It walks line index k up to the longest input and
 * decides each output line from the three lines at k alone. A line past the end of a shorter input
 * counts as empty. A change made on one side only is taken, and a clash is resolved by the
 * strategy or written as a marked block with a 1-based conflict record. The merged text and
 * conflicts are returned as JSON.
 */
#include "merge3.h"

#include <algorithm>
#include <vector>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

struct Conflict {
  std::size_t line;
  std::string_view local;
  std::string_view remote;
};

// A missing line and an empty line compare the same. Example: with a 3-line base and a 4-line
// local, local's fourth line is compared with empty base and remote lines.
std::string_view lineAt(const std::vector<std::string_view>& lines, std::size_t k) {
  return k < lines.size() ? lines[k] : std::string_view{};
}

}  // namespace

std::string merge3Json(std::string_view base, std::string_view local, std::string_view remote,
                       std::string_view strategy) {
  const auto baseLines = splitLines(base);
  const auto localLines = splitLines(local);
  const auto remoteLines = splitLines(remote);
  const std::size_t count = std::max({baseLines.size(), localLines.size(), remoteLines.size()});
  const bool takeLocal = strategy == "local";
  const bool takeRemote = strategy == "remote";

  std::string merged;
  merged.reserve(std::max(local.size(), remote.size()) + 16);
  std::vector<Conflict> conflicts;
  for (std::size_t k = 0; k < count; ++k) {
    const auto b = lineAt(baseLines, k);
    const auto l = lineAt(localLines, k);
    const auto r = lineAt(remoteLines, k);
    // Lines are joined with '\n', so none is added after the last line.
    if (k > 0) merged += '\n';
    // Sides that agree, or a remote side left as the base, take local. Example: base "x", local
    // "y", remote "x" gives "y".
    if (l == r || r == b) {
      merged += l;
    } else if (l == b) {
      merged += r;
    } else if (takeLocal) {
      merged += l;
    } else if (takeRemote) {
      merged += r;
    } else {
      merged += "<<<<<<< LOCAL\n";
      merged += l;
      merged += "\n=======\n";
      merged += r;
      merged += "\n>>>>>>> REMOTE";
      conflicts.push_back({k + 1, l, r});
    }
  }

  JsonWriter json(merged.size() + conflicts.size() * 64 + 96);
  json.beginObject()
      .key("mergedText").string(merged)
      .key("conflictCount").unsignedNumber(conflicts.size())
      .key("hasConflict").boolean(!conflicts.empty())
      .key("conflicts").beginArray();
  for (const auto& c : conflicts) {
    json.beginObject()
        .key("line").signedNumber(static_cast<std::int64_t>(c.line))
        .key("local").string(c.local)
        .key("remote").string(c.remote)
        .endObject();
  }
  json.endArray().endObject();
  return json.take();
}

}  // namespace text_engine
