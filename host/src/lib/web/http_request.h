#pragma once
// Parsing the head of an HTTP/1.x request, as much as a static file server
// needs.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace inkwarden {

// A parsed request head.
struct HttpRequest {
  std::string method;
  std::string target;  // as sent: "/assets/app.js?v=1"
  std::string path;    // the target's path, percent-decoded
  int minorVersion = 1;
  std::map<std::string, std::string> headers;  // names lower-cased; repeated headers joined with ", "
  bool keepAlive = true;
};

// The state of a buffer that should start with a request head.
enum class ParseStatus { Complete, Incomplete, Bad };

// Parses the request head at the start of `buffer`. On `Complete`,
// `consumed` is the head's length. `Bad` covers malformed request lines or
// headers, targets that are not absolute paths, malformed escapes, request
// bodies (nothing here accepts one) and heads over `maxHeadBytes`.
ParseStatus parseHttpRequestHead(std::string_view buffer, HttpRequest& request, size_t& consumed,
                                 size_t maxHeadBytes = 16 * 1024);

// Whether an Accept-Encoding value allows "br" (present, and not "q=0").
bool acceptsBrotli(std::string_view acceptEncoding);

}  // namespace inkwarden
