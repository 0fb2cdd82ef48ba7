/*
 * Extracts the scheme of an address and tells whether the desktop's default handler may open it.
 * Scheme letters are lower-cased so that the comparison ignores case.
 */
#include "url_rules.h"

#include <cctype>

namespace inkwarden {

std::optional<std::string> uriScheme(std::string_view uri) {
  const auto colon = uri.find(':');
  // A leading colon, as in ":x", means no scheme. "C:\x" yields the scheme "c".
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(uri[i]);
    // Only the first character must be a letter; digits, "+", "-" and "." are allowed after it.
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return std::nullopt;
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return scheme;
}

bool isExternallyOpenable(std::string_view uri) {
  const auto scheme = uriScheme(uri);
  return scheme && (*scheme == "http" || *scheme == "https" || *scheme == "mailto" || *scheme == "tel");
}

}  // namespace inkwarden
