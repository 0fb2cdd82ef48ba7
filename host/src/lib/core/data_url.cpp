/*
 * Turns save content into bytes: text beginning with an exact-case "data:" is Base64-decoded after
 * its first comma, and any other text passes through unchanged.
 */
#include "data_url.h"

#include "base64.h"

namespace inkwarden {

ContentBytes contentBytesForWrite(std::string_view content) {
  if (content.size() < 5 || content.substr(0, 5) != "data:") return ContentBytes{std::string(content), {}};
  const auto comma = content.find(',');
  if (comma == std::string_view::npos) return ContentBytes{std::nullopt, "invalid data url"};
  auto decoded = decodeBase64(content.substr(comma + 1));
  return ContentBytes{std::move(decoded.bytes), std::move(decoded.error)};
}

}  // namespace inkwarden
