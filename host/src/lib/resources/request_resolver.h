#pragma once
// Maps a request path under the app's origin to a key of the resource table.

#include <optional>
#include <string>
#include <string_view>

#include "resource_table.h"

namespace inkwarden {

// What happens when a path matches no key, not even after the ".html" and
// "/index.html" fallbacks.
enum class MissPolicy {
  StartPage,  // answer with the start page (the desktop window: never an error)
  NotFound,   // report the miss (the web edition answers 404)
};

// Resolves `requestPath` (the path of a request, possibly with a query) to
// the key to serve: the query is dropped, one trailing "/" removed; an empty
// path is the start page; otherwise the path itself, then the path + ".html",
// then the path + "/index.html" are looked up, and finally "/index.html" when
// `policy` allows it. The path must already be percent-decoded.
std::optional<std::string> resolveRequestKey(const ResourceTable& table, std::string_view requestPath,
                                             MissPolicy policy);

// Decodes %XX escapes of a URL path. Returns nothing on a malformed escape
// or a decoded NUL byte.
std::optional<std::string> percentDecodePath(std::string_view path);

}  // namespace inkwarden
