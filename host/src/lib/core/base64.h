#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding).

#include <optional>
#include <string>
#include <string_view>

namespace inkwarden {

// The result of a decode: the bytes, or the decoder's message.
struct Base64Decoded {
  std::optional<std::string> bytes;
  std::string error;  // set when `bytes` is empty
};

// Decodes padded standard Base64. Rejects characters outside the alphabet
// ("Invalid symbol 45, offset 3."), a length that is not a multiple of four
// ("Invalid input length.") and misplaced padding ("Invalid padding.").
Base64Decoded decodeBase64(std::string_view text);

// Encodes bytes as padded standard Base64.
std::string encodeBase64(std::string_view bytes);

}  // namespace inkwarden
