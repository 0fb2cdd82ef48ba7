#pragma once
// The file path handed from the command line to the interface.

#include <mutex>
#include <optional>
#include <string>

namespace inkwarden {

// `PendingOpenFilePath`: at most one path, stored once by the start-up hook
// and taken once by the interface. Guarded by a lock held for a single store
// or a single take.
class PendingOpenFilePath {
 public:
  // Replaces the stored path.
  void store(std::string path);

  // Returns the stored path and leaves the state empty.
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> path_;
};

}  // namespace inkwarden
