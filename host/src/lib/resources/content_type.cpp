/*
 * Decides a resource's content type in three steps. It first looks up the lower-cased file
 * extension in a fixed table, then checks signature bytes at the start of the content, and finally
 * falls back to application/octet-stream. The extension wins over the content, so a file named
 * .json is served as JSON whatever its bytes are.
 */
#include "content_type.h"

#include <array>
#include <cctype>
#include <utility>

namespace inkwarden {
namespace {

// Takes the part after the last dot of the last path segment and lower-cases it. "/assets/App.JS"
// gives "js", while "/v1.2/readme" and "/x." give "" because their last segment has no dot or ends
// in one.
std::string lowerExtension(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  std::string ext(name.substr(dot + 1));
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A prefix longer than `s` never matches, because substr then returns all of `s`, so short content
// is safe to test.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string_view contentTypeForExtension(std::string_view extension) {
  // The first block is what the web view needs by name to run the
  // interface; the rest names common files that leading bytes cannot
  // identify (text formats) so they are not sent as opaque bytes.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {"html", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"svg", "image/svg+xml"},
      {"ico", "image/vnd.microsoft.icon"},
      {"wasm", "application/wasm"},
      {"webmanifest", "application/manifest+json"},
      {"map", "application/json"},
      {"txt", "text/plain"},
      {"md", "text/markdown"},
      {"xml", "application/xml"},
      {"htm", "text/html"},
      {"cjs", "text/javascript"},
      {"csv", "text/csv"},
  }};
  // Linear scan over the 16 pairs. Matching is exact, so callers must pass the extension already
  // lower-cased.
  for (const auto& [ext, type] : kTypes) {
    if (ext == extension) return type;
  }
  return {};
}

std::string_view sniffContentType(std::string_view c) {
  if (startsWith(c, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (startsWith(c, "\xff\xd8\xff")) return "image/jpeg";
  if (startsWith(c, "GIF87a") || startsWith(c, "GIF89a")) return "image/gif";
  // The size guard is needed because substr at offset 8 throws on content shorter than 8 bytes.
  if (c.size() >= 12 && startsWith(c, "RIFF") && c.substr(8, 4) == "WEBP") return "image/webp";
  if (startsWith(c, "BM")) return "image/bmp";
  if (startsWith(c, std::string_view("\0\0\1\0", 4))) return "image/vnd.microsoft.icon";
  if (c.size() >= 12 && c.substr(4, 4) == "ftyp" && (c.substr(8, 4) == "avif" || c.substr(8, 4) == "avis"))
    return "image/avif";
  if (startsWith(c, "wOF2")) return "font/woff2";
  if (startsWith(c, "wOFF")) return "font/woff";
  if (startsWith(c, std::string_view("\0\1\0\0", 4)) || startsWith(c, "true")) return "font/ttf";
  if (startsWith(c, "OTTO")) return "font/otf";
  if (startsWith(c, "ttcf")) return "font/collection";
  if (startsWith(c, std::string_view("\0asm", 4))) return "application/wasm";
  if (startsWith(c, "%PDF-")) return "application/pdf";
  if (startsWith(c, "PK\x03\x04")) return "application/zip";
  if (startsWith(c, "\x1f\x8b")) return "application/gzip";
  return {};
}

std::string contentTypeFor(std::string_view path, std::string_view content) {
  if (auto byName = contentTypeForExtension(lowerExtension(path)); !byName.empty()) return std::string(byName);
  if (auto bySniff = sniffContentType(content); !bySniff.empty()) return std::string(bySniff);
  return "application/octet-stream";
}

}  // namespace inkwarden
