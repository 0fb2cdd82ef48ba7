#pragma once
// Classifying addresses by scheme.

#include <optional>
#include <string>
#include <string_view>

namespace inkwarden {

// The lower-cased scheme of `uri` (a letter followed by letters, digits, "+",
// "-" or ".", then ":"), or nothing when it has none.
std::optional<std::string> uriScheme(std::string_view uri);

// Whether `uri` is an address the desktop's default handler may open for
// the interface: http, https, mailto or tel.
bool isExternallyOpenable(std::string_view uri);

}  // namespace inkwarden
