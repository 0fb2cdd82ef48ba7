#pragma once
// The page's file system operations (`__VELVIK__.fs`): whole-file reading
// and writing, folders, metadata and open file handles. Binary data crosses
// the bridge as Base64.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "command_registry.h"

namespace inkwarden {

// Open file handles of the page, by resource id. Closed when the page goes
// away.
class FileHandles {
 public:
  std::int64_t add(int fd);
  int get(std::int64_t id) const;  // -1 if unknown
  bool close(std::int64_t id);
  void closeAll();
  ~FileHandles() { closeAll(); }

 private:
  std::map<std::int64_t, int> fds_;
  std::int64_t next_ = 1;
};

// Registers the "fs.*" operations. `handles` must outlive the registry.
void registerFsOperations(Registry& registry, FileHandles& handles);

}  // namespace inkwarden
