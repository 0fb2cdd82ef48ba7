/*
 * Parses the head of an HTTP/1.0 or 1.1 request into method, target, decoded path, lower-cased
 * headers and a keep-alive decision, rejecting anything a body-less static server should not
 * accept. Callers call it again as bytes arrive, and it reports Incomplete until the blank line
 * ending the head is present. Also decides from Accept-Encoding whether Brotli may be sent.
 */
#include "http_request.h"

#include <algorithm>
#include <cctype>

#include "resources/request_resolver.h"

namespace inkwarden {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only HTTP token characters pass, so an empty method or a header name containing a space is
// rejected.
bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (!std::isalnum(c) && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  }
  return true;
}

// Whether a comma-separated header value lists `token` (case-insensitive).
bool listsToken(std::string_view value, std::string_view token) {
  size_t start = 0;
  // `<=` makes an empty value or a trailing comma still test one empty item. "close, Upgrade"
  // yields the items "close" and "upgrade".
  while (start <= value.size()) {
    auto end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    if (lower(trim(value.substr(start, end - start))) == token) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

ParseStatus parseHttpRequestHead(std::string_view buffer, HttpRequest& request, size_t& consumed,
                                 size_t maxHeadBytes) {
  const auto end = buffer.find("\r\n\r\n");
  // Without the terminator, a buffer already over the limit can never become valid, so it is Bad
  // rather than Incomplete.
  if (end == std::string_view::npos) return buffer.size() > maxHeadBytes ? ParseStatus::Bad : ParseStatus::Incomplete;
  if (end + 4 > maxHeadBytes) return ParseStatus::Bad;
  consumed = end + 4;
  std::string_view head = buffer.substr(0, end);

  request = HttpRequest{};
  const auto lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  // The method ends at the first space and the version starts after the last one, so a target
  // containing a space is caught by the whitespace check below.
  const auto sp1 = line.find(' ');
  const auto sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return ParseStatus::Bad;
  request.method = std::string(line.substr(0, sp1));
  request.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  const auto version = line.substr(sp2 + 1);
  if (!isToken(request.method) || request.target.empty() || request.target.front() != '/') return ParseStatus::Bad;
  if (request.target.find_first_of(" \t") != std::string::npos) return ParseStatus::Bad;
  if (version == "HTTP/1.1") request.minorVersion = 1;
  else if (version == "HTTP/1.0") request.minorVersion = 0;
  else return ParseStatus::Bad;

  // Only the part before any query or fragment is decoded, so "/a%20b?x=%zz" gives "/a b" and the
  // query is never checked.
  auto decoded = percentDecodePath(std::string_view(request.target).substr(0, request.target.find_first_of("?#")));
  if (!decoded) return ParseStatus::Bad;
  request.path = std::move(*decoded);

  size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (at < head.size()) {
    auto next = head.find("\r\n", at);
    if (next == std::string_view::npos) next = head.size();
    const auto header = head.substr(at, next - at);
    at = next + 2;
    const auto colon = header.find(':');
    if (colon == std::string_view::npos || !isToken(header.substr(0, colon))) return ParseStatus::Bad;
    // Headers repeated under any casing share one slot: "Accept: a" followed by "accept: b" gives
    // "a, b".
    auto& slot = request.headers[lower(header.substr(0, colon))];
    const auto value = trim(header.substr(colon + 1));
    slot = slot.empty() ? std::string(value) : slot + ", " + std::string(value);
  }

  // No body is ever read, so a request announcing one would leave its bytes to be parsed as the
  // next head. Refusing such requests keeps the buffer aligned on heads.
  if (request.headers.count("transfer-encoding")) return ParseStatus::Bad;
  if (auto length = request.headers.find("content-length"); length != request.headers.end() && length->second != "0")
    return ParseStatus::Bad;

  const auto connection = request.headers.find("connection");
  const std::string_view connectionValue = connection == request.headers.end() ? "" : connection->second;
  // HTTP/1.1 stays open unless Connection lists close, and HTTP/1.0 closes unless it lists
  // keep-alive.
  request.keepAlive = request.minorVersion == 1 ? !listsToken(connectionValue, "close")
                                                : listsToken(connectionValue, "keep-alive");
  return ParseStatus::Complete;
}

bool acceptsBrotli(std::string_view acceptEncoding) {
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    auto end = acceptEncoding.find(',', start);
    if (end == std::string_view::npos) end = acceptEncoding.size();
    const auto item = trim(acceptEncoding.substr(start, end - start));
    const auto semi = item.find(';');
    if (lower(trim(item.substr(0, semi))) == "br") {
      if (semi == std::string_view::npos) return true;
      std::string params = lower(item.substr(semi + 1));
      params.erase(std::remove_if(params.begin(), params.end(), [](char c) { return c == ' ' || c == '\t'; }),
                   params.end());
      // Parameters other than a leading q= do not limit acceptance. "br;level=1" is accepted,
      // "br;q=0" and "br;q=abc" are not, and "br; q=0.5" counts as 0.5 once blanks are removed.
      if (params.rfind("q=", 0) != 0) return true;
      try {
        return std::stod(params.substr(2)) > 0;
      } catch (...) {
        return false;
      }
    }
    start = end + 1;
  }
  return false;
}

}  // namespace inkwarden
