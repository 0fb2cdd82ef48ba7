/*
 * Turns paths and file addresses from the interface into plain paths, and picks file names that
 * can be joined to a folder. The caller chooses Windows or POSIX rules. Whether a name is usable
 * rests on the UTF-8 checks of utf8.h.
 */
#include "path_rules.h"

#include <cctype>

#include "utf8.h"

namespace inkwarden {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Counts characters, not bytes, so that short non-ASCII texts are treated
// like short ASCII ones.
size_t characterCount(std::string_view s) {
  size_t count = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so only lead bytes are counted; "ü" (two
  // bytes) counts as one character.
  for (unsigned char c : s) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

std::string normalizeLocalPath(std::string_view path, PathFlavor flavor) {
  if (characterCount(path) < 4) return std::string(path);
  if (flavor == PathFlavor::Windows) {
    if (startsWith(path, R"(\\?\)")) return std::string(path.substr(4));
    if (startsWith(path, "file:///")) {
      std::string out(path.substr(8));
      for (auto& c : out) c = c == '/' ? '\\' : c;
      return out;
    }
  }
  if (startsWith(path, "file://")) return std::string(path.substr(7));
  return std::string(path);
}

std::string sanitizeFileName(std::string_view name, PathFlavor flavor, std::int64_t nowMs) {
  std::string_view last = name;
  if (const auto sep = last.find_last_of("/\\"); sep != std::string_view::npos) last = last.substr(sep + 1);
  // The drive prefix is dropped only after the separator split, so "C:name.md" gives "name.md" and
  // a bare "C:" becomes empty and falls back.
  if (flavor == PathFlavor::Windows && last.size() >= 2 && last[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(last[0]))) {
    last.remove_prefix(2);
  }
  const bool usable = !last.empty() && last != "." && last != ".." && last.find('\0') == std::string_view::npos &&
                      isValidUtf8(last) && !trimUnicodeWhitespace(last).empty();
  if (usable) return std::string(last);
  // Example: with nowMs 42 an unusable name becomes "local-42.md".
  return "local-" + std::to_string(nowMs) + ".md";
}

std::optional<std::string> fileNamePart(std::string_view path, PathFlavor flavor) {
  const auto sep = flavor == PathFlavor::Windows ? path.find_last_of("/\\") : path.find_last_of('/');
  const std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
  if (name.empty() || !isValidUtf8(name)) return std::nullopt;
  return std::string(name);
}

}  // namespace inkwarden
