/*
 * Decides whether the web view allows a navigation or main-frame response, hands it to the system,
 * or blocks it. The app origin is matched by scheme and by the text that follows it, lowercasing
 * the URI's characters before comparing them. Mail and phone links always go outside. Web links go
 * outside when they open a new window or follow a user click.
 */
#include "navigation_policy.h"

#include <cctype>
#include <string>

#include "app_identity.h"
#include "url_rules.h"

namespace inkwarden {

bool isAppOriginUri(std::string_view uri) {
  const auto scheme = uriScheme(uri);
  if (!scheme || *scheme != kAppScheme) return false;
  const std::string_view rest = uri.substr(scheme->size() + 1);
  const std::string expected = "//" + std::string(kAppHost);
  if (rest.size() < expected.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(rest[i])) != expected[i]) return false;
  }
  // After the host, the URI must end or continue with '/', '?' or '#'. With host h, "//h/page" and
  // "//h?x" match, while "//hx" and "//h:80" do not.
  return rest.size() == expected.size() || rest[expected.size()] == '/' || rest[expected.size()] == '?' ||
         rest[expected.size()] == '#';
}

NavigationVerdict decideNavigation(std::string_view uri, bool newWindow, bool userClickedLink) {
  const auto scheme = uriScheme(uri).value_or("");
  // The app origin may load in the existing window only; new windows for it are blocked.
  if (isAppOriginUri(uri)) return newWindow ? NavigationVerdict::Block : NavigationVerdict::Allow;
  if (scheme == "mailto" || scheme == "tel") return NavigationVerdict::OpenOutside;
  if (scheme == "http" || scheme == "https") {
    return newWindow || userClickedLink ? NavigationVerdict::OpenOutside : NavigationVerdict::Allow;
  }
  // about:, data: and blob: URIs may load only in the current window; all other schemes are
  // blocked.
  if (!newWindow && (scheme == "about" || scheme == "data" || scheme == "blob")) return NavigationVerdict::Allow;
  return NavigationVerdict::Block;
}

NavigationVerdict decideMainFrameResponse(std::string_view uri) {
  if (isAppOriginUri(uri)) return NavigationVerdict::Allow;
  if (isExternallyOpenable(uri)) return NavigationVerdict::OpenOutside;
  return NavigationVerdict::Block;
}

}  // namespace inkwarden
