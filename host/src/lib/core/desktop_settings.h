#pragma once
// The desktop settings file "desktop-settings.json": one JSON object with the
// boolean member `mdFileAssociationEnabled`.

#include <optional>
#include <string>
#include <string_view>

#include "user_dirs.h"

namespace inkwarden {

// The file's text for `enabled`, exactly as the host writes it: two-space
// indentation and no newline after the closing brace.
std::string formatDesktopSettings(bool enabled);

// The stored flag, or nothing when `text` is not a readable settings record.
// Accepted: an object in which `mdFileAssociationEnabled` occurs exactly
// once with a boolean value (other members ignored), or a one-element array
// holding the boolean, with any white space around.
std::optional<bool> parseDesktopSettings(std::string_view text);

// The user's ".md file association" preference: the stored flag, or true when
// the file is missing, unreadable or broken.
bool readMdAssociation(const UserDirs& dirs);

// Stores `enabled` and returns the value now in effect: `enabled` after a
// successful write, else what `readMdAssociation` reports.
bool writeMdAssociation(const UserDirs& dirs, bool enabled);

}  // namespace inkwarden
