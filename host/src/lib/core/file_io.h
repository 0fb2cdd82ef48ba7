#pragma once
// Reading and writing whole files with the system's error texts.

#include <string>
#include <string_view>

namespace inkwarden {

// The outcome of a file operation: empty `error` means success.
struct FileResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads the whole file at `path` into `bytes`.
FileResult readWholeFile(const std::string& path, std::string& bytes);

// Reads the file at `path` as UTF-8 text; a file that is not valid UTF-8
// fails with "stream did not contain valid UTF-8".
FileResult readUtf8File(const std::string& path, std::string& text);

// Replaces the contents of the file at `path` with `bytes`, creating it if
// missing (its folder is not created).
//
// An existing regular file is replaced through a temporary file in the same
// folder and a rename, so a failure part-way (a full disk, a crash) leaves
// the old contents intact instead of a truncated file. The replacement keeps
// the file's permission bits, and a symbolic link keeps pointing at the
// replaced file. Where a rename would change what others see (the file has
// other hard links or another owner) or cannot be done (no temporary file in
// that folder), the file is overwritten in place instead.
FileResult replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace inkwarden
