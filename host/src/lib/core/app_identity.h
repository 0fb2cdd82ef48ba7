#pragma once
// Fixed identity of the application and of the origin its pages load from.

#include <string_view>

namespace inkwarden {

inline constexpr std::string_view kProductName = "Inkwarden";
inline constexpr std::string_view kProductVersion = "2.6.3";
// Names the per-user folders, the desktop entry and the GTK application.
inline constexpr std::string_view kAppIdentifier = "org.inkwarden.Inkwarden";

// Pages load from a scheme of our own on a reserved host name, so the
// interface gets a stable, secure origin that is neither a file nor a
// loopback address.
inline constexpr std::string_view kAppScheme = "inkwarden";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppOrigin = "inkwarden://app";
inline constexpr std::string_view kStartPageUrl = "inkwarden://app/index.html";

// The label of the one window.
inline constexpr std::string_view kMainWindowLabel = "main";

}  // namespace inkwarden
