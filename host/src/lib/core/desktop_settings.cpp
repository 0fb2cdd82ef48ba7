/*
 * Converts the ".md association" flag to and from the settings file text, and reads or writes that
 * file under the user folders. The parser accepts everything formatDesktopSettings produces.
 * Reading falls back to true on any failure. Writing returns the flag actually in effect: after a
 * failed write it rereads the file instead of trusting `enabled`.
 */
#include "desktop_settings.h"

#include <nlohmann/json.hpp>

#include "file_io.h"

namespace inkwarden {
namespace {

constexpr const char* kMember = "mdFileAssociationEnabled";

}  // namespace

std::string formatDesktopSettings(bool enabled) {
  return std::string("{\n  \"") + kMember + "\": " + (enabled ? "true" : "false") + "\n}";
}

std::optional<bool> parseDesktopSettings(std::string_view text) {
  // The callback counts the member at the top level; a parser that kept the
  // last of several copies would hide a damaged file.
  int occurrences = 0;
  const auto countMember = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Only keys at depth 1 are counted, so a nested object with the same member name does not
    // change the count. For example {"m":true,"m":false} at the top level gives 2 and is rejected
    // below. Returning true keeps every element in the parsed result.
    if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed == kMember) ++occurrences;
    return true;
  };
  const auto doc = nlohmann::json::parse(text.begin(), text.end(), countMember, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::nullopt;
  if (doc.is_array() && doc.size() == 1 && doc[0].is_boolean()) return doc[0].get<bool>();
  if (doc.is_object() && occurrences == 1) {
    const auto it = doc.find(kMember);
    if (it != doc.end() && it->is_boolean()) return it->get<bool>();
  }
  return std::nullopt;
}

bool readMdAssociation(const UserDirs& dirs) {
  const auto settings = desktopSettingsPath(dirs);
  if (!settings.error.empty()) return true;
  std::string text;
  if (!readWholeFile(settings.path, text).ok()) return true;
  return parseDesktopSettings(text).value_or(true);
}

bool writeMdAssociation(const UserDirs& dirs, bool enabled) {
  const auto settings = desktopSettingsPath(dirs);
  if (!settings.error.empty()) return readMdAssociation(dirs);
  if (!replaceFileContents(settings.path, formatDesktopSettings(enabled)).ok()) return readMdAssociation(dirs);
  return enabled;
}

}  // namespace inkwarden
