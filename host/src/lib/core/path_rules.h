#pragma once
// How paths and file addresses from the interface become file system paths.
//
// Two flavours exist: the Windows rules (paths such as "C:\notes\a.md",
// the "\\?\" long-path prefix, "file:///C:/x" addresses) and their natural
// POSIX reading used on Linux ("file:///home/u/a.md" is "/home/u/a.md").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inkwarden {

// Which operating system's path rules apply.
enum class PathFlavor { Windows, Posix };

// The flavour of the system this host runs on.
constexpr PathFlavor kNativePathFlavor = PathFlavor::Posix;

// Turns a path or file address from the interface into a plain path:
//   Windows: "\\?\" is removed; "file:///" is removed and every "/" becomes
//            "\"; otherwise "file://" is removed.
//   POSIX:   "file://" is removed, which keeps the root "/" of
//            "file:///home/u/a.md"; "\\?\" has no meaning and stays.
// Texts shorter than four characters stay as they are. No percent-decoding
// takes place.
std::string normalizeLocalPath(std::string_view path, PathFlavor flavor);

// A file name that is safe to join to a folder: the last component of `name`
// (both "/" and "\" separate components; a Windows drive prefix such as "C:"
// is not part of it). When there is no usable last component (empty, blank,
// ".", "..", a trailing separator, a NUL byte) the name becomes
// "local-<nowMs>.md".
std::string sanitizeFileName(std::string_view name, PathFlavor flavor, std::int64_t nowMs);

// The file name part of `path` (after the last separator of the flavour),
// or nothing if the path ends in a separator or the name is not valid UTF-8.
std::optional<std::string> fileNamePart(std::string_view path, PathFlavor flavor);

}  // namespace inkwarden
