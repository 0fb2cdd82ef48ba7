/*
 * Resolves the per-user config, data and cache folders from the XDG variables or from HOME.
 * Folders are created on demand when a path inside them is requested. fromEnvironment only
 * computes strings; localFilesDir and desktopSettingsPath create the folders.
 */
#include "user_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app_identity.h"
#include "os_error.h"

namespace inkwarden {
namespace {

std::optional<std::string> baseDir(const char* variable, std::string_view homeRelative) {
  // Only absolute values count: a relative XDG value falls through to HOME, and a relative or
  // unset HOME gives nothing.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return std::string(value);
  // Example: with XDG_DATA_HOME unset and HOME=/home/u, the base is "/home/u/.local/share".
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/" + std::string(homeRelative);
  return std::nullopt;
}

std::optional<std::string> appDir(const char* variable, std::string_view homeRelative) {
  auto base = baseDir(variable, homeRelative);
  if (!base) return std::nullopt;
  return *base + "/" + std::string(kAppIdentifier);
}

// Creates `folder` and its parents; returns the error text or "".
std::string ensureFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is not an error; a failure returns the system text with its error
  // number.
  if (ec) return osErrorText(ec.value());
  return {};
}

}  // namespace

UserDirs UserDirs::fromEnvironment() {
  UserDirs dirs;
  dirs.configDir = appDir("XDG_CONFIG_HOME", ".config");
  dirs.dataDir = appDir("XDG_DATA_HOME", ".local/share");
  dirs.cacheDir = appDir("XDG_CACHE_HOME", ".cache");
  return dirs;
}

PathOrError localFilesDir(const UserDirs& dirs) {
  if (!dirs.dataDir) return {"", "local data directory is unavailable"};
  const std::string folder = *dirs.dataDir + "/local_files";
  // The folder is created, if missing, on every call.
  if (auto error = ensureFolder(folder); !error.empty()) return {"", error};
  return {folder, ""};
}

PathOrError desktopSettingsPath(const UserDirs& dirs) {
  if (!dirs.configDir) return {"", "config directory is unavailable"};
  // Only the folder is created; the settings file itself is neither created nor read.
  if (auto error = ensureFolder(*dirs.configDir); !error.empty()) return {"", error};
  return {*dirs.configDir + "/desktop-settings.json", ""};
}

}  // namespace inkwarden
