#pragma once
// The bytes a save command writes for a `content` text.

#include <optional>
#include <string>
#include <string_view>

namespace inkwarden {

// The bytes to write, or the reason there are none.
struct ContentBytes {
  std::optional<std::string> bytes;
  std::string error;
};

// A `content` of five or more characters beginning with "data:" is a data
// address: everything after its first "," is decoded as standard Base64
// ("invalid data url" without a comma; the decoder's message on bad Base64).
// The media type before the comma is not examined. Any other text is
// written as its UTF-8 bytes.
ContentBytes contentBytesForWrite(std::string_view content);

}  // namespace inkwarden
