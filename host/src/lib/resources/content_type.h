#pragma once
// Content types of the interface's files.

#include <string>
#include <string_view>

namespace inkwarden {

// The content type of a resource: chosen from the file extension for the
// types the interface loads by name (pages, scripts, styles, JSON, SVG, icons,
// WebAssembly), else recognised from the content's leading bytes (images,
// fonts, WebAssembly), else "application/octet-stream". `path` is the
// resource key or any path; `content` may be only the first bytes.
std::string contentTypeFor(std::string_view path, std::string_view content);

// The type for a known extension (lower-case, without the dot), or "" when
// the extension alone does not decide it.
std::string_view contentTypeForExtension(std::string_view extension);

// The type recognised from leading bytes, or "" when nothing matches.
std::string_view sniffContentType(std::string_view content);

}  // namespace inkwarden
