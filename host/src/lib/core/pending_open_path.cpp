/*
 * Hands one path between threads: store overwrites any earlier value, and take moves it out and
 * clears it, each under a single lock.
 */
#include "pending_open_path.h"

namespace inkwarden {

void PendingOpenFilePath::store(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = std::move(path);
}

std::optional<std::string> PendingOpenFilePath::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto taken = std::move(path_);
  path_.reset();
  return taken;
}

}  // namespace inkwarden
