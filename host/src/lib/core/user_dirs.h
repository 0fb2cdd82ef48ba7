#pragma once
// The per-user folders of the application (XDG base directories).

#include <optional>
#include <string>

namespace inkwarden {

// Folders named by the application identifier under the user's base
// directories. A folder is absent when its base cannot be determined.
struct UserDirs {
  std::optional<std::string> configDir;  // $XDG_CONFIG_HOME or ~/.config, + identifier
  std::optional<std::string> dataDir;    // $XDG_DATA_HOME or ~/.local/share, + identifier
  std::optional<std::string> cacheDir;   // $XDG_CACHE_HOME or ~/.cache, + identifier

  // Resolves the folders from the environment. Relative XDG values are
  // ignored, as the XDG rules require.
  static UserDirs fromEnvironment();
};

// The outcome of resolving and creating a folder or a file path inside one.
struct PathOrError {
  std::string path;
  std::string error;  // set on failure, then `path` is empty
};

// The "local_files" folder inside the data folder, created with its parents
// when missing ("local data directory is unavailable" without a data folder).
PathOrError localFilesDir(const UserDirs& dirs);

// "desktop-settings.json" inside the configuration folder, whose folder is
// created when missing ("config directory is unavailable" without one).
PathOrError desktopSettingsPath(const UserDirs& dirs);

}  // namespace inkwarden
