#pragma once
// Which navigations the web view may perform.

#include <string_view>

namespace inkwarden {

// The decision for a navigation or a response.
enum class NavigationVerdict {
  Allow,
  Block,
  OpenOutside,  // not in the web view: hand the address to the desktop's default handler
};

// Whether `uri` is on the app's own origin.
bool isAppOriginUri(std::string_view uri);

// A navigation the web view is about to start, in any frame. The app's own
// pages load; new windows and clicked web links open in the desktop's
// browser; mail and phone links go to their handlers; frames may load web,
// data, blob and about: pages; everything else (file:, unknown schemes) is
// blocked.
NavigationVerdict decideNavigation(std::string_view uri, bool newWindow, bool userClickedLink);

// A response about to replace the main page. Anything but the app's own
// origin is stopped, so the page's script interface never serves a foreign
// page; web addresses are handed to the desktop's browser instead.
NavigationVerdict decideMainFrameResponse(std::string_view uri);

}  // namespace inkwarden
