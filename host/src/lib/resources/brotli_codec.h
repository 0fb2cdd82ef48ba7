#pragma once
// Thin wrappers over the Brotli encoder and decoder (RFC 7932).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inkwarden {

// Compresses `input` into one Brotli stream. Quality 11 is what release
// resources use; lower qualities exist for quick tests.
std::string brotliCompress(std::string_view input, int quality = 11);

// Decompresses one complete Brotli stream. `sizeHint` (the original size
// when known) lets the output be allocated once. Returns nothing when the
// stream is corrupt or truncated.
std::optional<std::string> brotliDecompress(std::string_view stream, std::uint64_t sizeHint = 0);

}  // namespace inkwarden
