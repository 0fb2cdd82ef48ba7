/*
 * Writes and reads the resource blob: a magic string, a record count, one index record per file,
 * then every Brotli stream back to back. Serialising sorts the files by key and computes absolute
 * data offsets. Parsing checks every length and offset against the blob and builds entries that
 * view the blob's bytes, and find binary-searches those entries.
 */
#include "resource_table.h"

#include <algorithm>
#include <cstring>

#include "brotli_codec.h"

namespace inkwarden {
namespace {

constexpr std::string_view kMagic = "IWRES001";

// Fixed part of one index record: key length, type length (u32 each), data
// offset, data size, original size (u64 each), little-endian.
constexpr size_t kRecordSize = 4 + 4 + 8 + 8 + 8;

// Writes the least significant byte first whatever the host's byte order, and `get` reverses it.
template <typename T>
void put(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

template <typename T>
T get(std::string_view in, size_t at) {
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::string serializeResourceTable(std::vector<PackedResource> resources) {
  std::sort(resources.begin(), resources.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  // The index size must be known before any record is written, because each record stores an
  // absolute offset into the blob. For one file with key "/x" and type "text/css", the index is 8
  // + 4 + 32 + 2 + 8 = 54 bytes, so its data starts at offset 54.
  size_t indexSize = kMagic.size() + 4;
  for (const auto& r : resources) indexSize += kRecordSize + r.key.size() + r.contentType.size();

  std::string out;
  out.append(kMagic);
  put<std::uint32_t>(out, static_cast<std::uint32_t>(resources.size()));
  std::uint64_t offset = indexSize;
  for (const auto& r : resources) {
    put<std::uint32_t>(out, static_cast<std::uint32_t>(r.key.size()));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(r.contentType.size()));
    put<std::uint64_t>(out, offset);
    put<std::uint64_t>(out, r.compressed.size());
    put<std::uint64_t>(out, r.originalSize);
    out.append(r.key);
    out.append(r.contentType);
    offset += r.compressed.size();
  }
  for (const auto& r : resources) out.append(r.compressed);
  return out;
}

std::optional<ResourceTable> ResourceTable::parse(std::string_view blob, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<ResourceTable> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (blob.size() < kMagic.size() + 4 || blob.substr(0, kMagic.size()) != kMagic) return fail("not a resource table");
  const auto count = get<std::uint32_t>(blob, kMagic.size());
  size_t at = kMagic.size() + 4;

  ResourceTable table;
  table.entries_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // `at` never passes the blob's end, so this subtraction cannot wrap.
    if (blob.size() - at < kRecordSize) return fail("truncated index");
    const auto keyLen = get<std::uint32_t>(blob, at);
    const auto typeLen = get<std::uint32_t>(blob, at + 4);
    const auto offset = get<std::uint64_t>(blob, at + 8);
    const auto size = get<std::uint64_t>(blob, at + 16);
    ResourceEntry entry;
    entry.originalSize = get<std::uint64_t>(blob, at + 24);
    at += kRecordSize;
    if (blob.size() - at < static_cast<std::uint64_t>(keyLen) + typeLen) return fail("truncated index");
    entry.key = blob.substr(at, keyLen);
    entry.contentType = blob.substr(at + keyLen, typeLen);
    at += keyLen + typeLen;
    // Written as two comparisons so that offset plus size is never computed and cannot overflow.
    if (offset > blob.size() || size > blob.size() - offset) return fail("data outside the table");
    entry.compressed = blob.substr(offset, size);
    // Keys must strictly increase, which also rejects duplicates; find's binary search depends on
    // this order.
    if (!table.entries_.empty() && !(table.entries_.back().key < entry.key)) return fail("keys not sorted");
    table.entries_.push_back(entry);
  }
  return table;
}

const ResourceEntry* ResourceTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const ResourceEntry& e, std::string_view k) { return e.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string> ResourceTable::decompress(const ResourceEntry& entry) {
  auto bytes = brotliDecompress(entry.compressed, entry.originalSize);
  // A stream that decodes cleanly but to a different length than recorded is treated as corrupt.
  if (bytes && bytes->size() != entry.originalSize) return std::nullopt;
  return bytes;
}

}  // namespace inkwarden
