/*
 * Turns a request path into a resource-table key by dropping the query, trying a few fallback
 * spellings and, when allowed, falling back to the start page. Also decodes percent escapes in
 * paths.
 */
#include "request_resolver.h"

#include <array>

namespace inkwarden {
namespace {

constexpr std::string_view kStartPage = "/index.html";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> resolveRequestKey(const ResourceTable& table, std::string_view requestPath,
                                             MissPolicy policy) {
  std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
  // Only one trailing slash is removed, so "/docs/" is tried as "/docs", "/docs.html" and
  // "/docs/index.html", in that order.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) {
    if (table.find(kStartPage) || policy == MissPolicy::StartPage) return std::string(kStartPage);
    return std::nullopt;
  }
  if (path.front() == '/') path.remove_prefix(1);

  const std::string base = "/" + std::string(path);
  for (const auto& candidate : std::array<std::string, 3>{base, base + ".html", base + "/index.html"}) {
    if (table.find(candidate)) return candidate;
  }
  if (policy == MissPolicy::StartPage) return std::string(kStartPage);
  return std::nullopt;
}

std::optional<std::string> percentDecodePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // An escape needs two more characters: "%4" at the end returns nothing, while "%41" decodes
      // to 'A'.
      if (i + 2 >= path.size()) return std::nullopt;
      const int hi = hexValue(path[i + 1]);
      const int lo = hexValue(path[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Literal and decoded NULs are both rejected.
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

}  // namespace inkwarden
