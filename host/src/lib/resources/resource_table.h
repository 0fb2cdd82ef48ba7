#pragma once
// The read-only table of the interface's files, each kept as one Brotli
// stream, looked up by exact key ("/index.html", "/assets/app-1a2b.js").
//
// The table is one contiguous blob so it can be linked into the executable
// as raw bytes: an index (keys, content types, sizes, offsets) followed by
// the compressed data. `serializeResourceTable` writes it at build time and
// `ResourceTable::parse` reads it in place without copying.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inkwarden {

// One file of the table, viewing the blob's bytes.
struct ResourceEntry {
  std::string_view key;          // "/" + path from the build root, forward slashes
  std::string_view contentType;  // decided when the table was built
  std::string_view compressed;   // the Brotli stream
  std::uint64_t originalSize = 0;
};

// One file to be written into a blob.
struct PackedResource {
  std::string key;
  std::string contentType;
  std::string compressed;
  std::uint64_t originalSize = 0;
};

// A parsed view over a resource blob. The blob must outlive the table.
class ResourceTable {
 public:
  ResourceTable() = default;

  // Reads a blob; on a malformed one returns nothing and sets `error`.
  static std::optional<ResourceTable> parse(std::string_view blob, std::string* error = nullptr);

  // The entry stored under exactly `key`, or null.
  const ResourceEntry* find(std::string_view key) const;

  // Every entry, ordered by key.
  const std::vector<ResourceEntry>& entries() const { return entries_; }

  // The decompressed bytes of `entry`, or nothing if its stream is corrupt.
  static std::optional<std::string> decompress(const ResourceEntry& entry);

 private:
  std::vector<ResourceEntry> entries_;
};

// Writes a blob holding `resources` (any order; keys must be unique).
std::string serializeResourceTable(std::vector<PackedResource> resources);

}  // namespace inkwarden
