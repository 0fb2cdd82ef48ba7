#pragma once
// Files of the shell linked into the executable.

#include <string_view>

namespace inkwarden {

// The script interface injected into the app's page (with a token placeholder).
std::string_view velvikBridgeScript();

// The page the self-test mode loads instead of the interface.
std::string_view selfTestPage();

}  // namespace inkwarden
