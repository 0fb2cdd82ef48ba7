/*
 * TempDir makes a unique folder under the system temporary directory with mkdtemp and deletes its
 * whole tree when destroyed, ignoring removal errors. Copying is deleted so only one owner ever
 * removes the folder. operator/ joins a name with "/" into a plain string, which writeText and
 * readText then use to write and read whole files in binary mode.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace inkwarden::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inkwarden-test-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs the writable buffer of pattern
    // rather than a temporary string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if the folder is already gone.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace inkwarden::testing
