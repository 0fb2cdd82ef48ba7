// The desktop settings file and the per-user folders.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/desktop_settings.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// The file is two-space indented JSON with one key and no trailing newline, which the round-trip
// test below compares byte for byte.
TEST(DesktopSettings, FormatIsTwoSpaceIndentedWithoutFinalNewline) {
  EXPECT_EQ(formatDesktopSettings(false), "{\n  \"mdFileAssociationEnabled\": false\n}");
  EXPECT_EQ(formatDesktopSettings(true), "{\n  \"mdFileAssociationEnabled\": true\n}");
}

// Surrounding whitespace and extra top-level keys are tolerated and a one-element boolean array is
// accepted; a repeated key, a non-boolean value, a nested key, a wrong array length, a bare value,
// truncated text and empty text all give nullopt.
TEST(DesktopSettings, ParsesAcceptedLayoutsOnly) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"{\"mdFileAssociationEnabled\":false}", false},
      {"  \n{ \"mdFileAssociationEnabled\" : true }\n\n", true},
      {"{\"other\":1,\"mdFileAssociationEnabled\":false,\"more\":[1,2]}", false},
      {"[false]", false},
      {"[true]", true},
      {"{\"mdFileAssociationEnabled\":false,\"mdFileAssociationEnabled\":true}", std::nullopt},
      {"{\"mdFileAssociationEnabled\":\"false\"}", std::nullopt},
      {"{\"mdFileAssociationEnabled\":0}", std::nullopt},
      {"{}", std::nullopt},
      {"[true, false]", std::nullopt},
      {"[]", std::nullopt},
      {"true", std::nullopt},
      {"{\"nested\":{\"mdFileAssociationEnabled\":false}}", std::nullopt},
      {"{\"mdFileAssociationEnabled\":false", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseDesktopSettings(text), expected) << text;
}

// Builds UserDirs under the temporary folder; settingsFile is where the flag is expected to be
// stored inside configDir.
class AssociationFlag : public ::testing::Test {
 protected:
  UserDirs dirs() const {
    UserDirs d;
    d.configDir = temp_ / "config/org.inkwarden.Inkwarden";
    d.dataDir = temp_ / "data/org.inkwarden.Inkwarden";
    return d;
  }
  std::string settingsFile() const { return temp_ / "config/org.inkwarden.Inkwarden/desktop-settings.json"; }
  TempDir temp_;
};

// With no file the flag reads true; writeMdAssociation returns the value read back after writing,
// so writing false returns false.
TEST_F(AssociationFlag, DefaultsToTrueAndRoundTrips) {
  EXPECT_TRUE(readMdAssociation(dirs()));
  EXPECT_FALSE(writeMdAssociation(dirs(), false));
  EXPECT_EQ(readText(settingsFile()), "{\n  \"mdFileAssociationEnabled\": false\n}");
  EXPECT_FALSE(readMdAssociation(dirs()));
  EXPECT_TRUE(writeMdAssociation(dirs(), true));
  EXPECT_TRUE(readMdAssociation(dirs()));
}

// Unparseable contents fall back to true, and the next write overwrites them with a valid file.
TEST_F(AssociationFlag, BrokenFileReadsTrueAndIsReplacedByTheNextWrite) {
  writeMdAssociation(dirs(), false);
  writeText(settingsFile(), "{not json");
  EXPECT_TRUE(readMdAssociation(dirs()));
  EXPECT_FALSE(writeMdAssociation(dirs(), false));
  EXPECT_FALSE(readMdAssociation(dirs()));
}

// When a write fails the returned value is whatever can be read, here the default true because a
// folder stands at the file's path; with no folders at all, reading gives true and writing false
// still returns true.
TEST_F(AssociationFlag, FailedWriteReportsTheStoredValue) {
  writeMdAssociation(dirs(), false);
  // A folder where the file should be makes every write fail.
  std::filesystem::remove(settingsFile());
  std::filesystem::create_directory(settingsFile());
  EXPECT_TRUE(writeMdAssociation(dirs(), false));  // unreadable, so the default
  UserDirs none;
  EXPECT_TRUE(readMdAssociation(none));
  EXPECT_TRUE(writeMdAssociation(none, false));
}

// Missing folders are reported as error text; localFilesDir creates local_files under dataDir, and
// a dataDir below a regular file fails with ENOTDIR, error 20.
TEST_F(AssociationFlag, FolderResolution) {
  UserDirs none;
  EXPECT_EQ(desktopSettingsPath(none).error, "config directory is unavailable");
  EXPECT_EQ(localFilesDir(none).error, "local data directory is unavailable");
  const auto local = localFilesDir(dirs());
  EXPECT_EQ(local.path, temp_ / "data/org.inkwarden.Inkwarden/local_files");
  EXPECT_TRUE(std::filesystem::is_directory(local.path));

  UserDirs blocked;
  writeText(temp_ / "file", "x");
  blocked.dataDir = temp_ / "file/sub";
  EXPECT_EQ(localFilesDir(blocked).error, "Not a directory (os error 20)");
}

// An absolute XDG_CONFIG_HOME is used, a relative XDG_DATA_HOME is ignored in favour of
// HOME/.local/share, and an unset XDG_CACHE_HOME falls back to HOME/.cache; each gets the app
// folder name appended.
TEST(UserDirsFromEnvironment, FollowsXdgAndIgnoresRelativeValues) {
  setenv("HOME", "/home/tester", 1);
  setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  unsetenv("XDG_CACHE_HOME");
  const auto dirs = UserDirs::fromEnvironment();
  EXPECT_EQ(dirs.configDir, "/xdg/config/org.inkwarden.Inkwarden");
  EXPECT_EQ(dirs.dataDir, "/home/tester/.local/share/org.inkwarden.Inkwarden");
  EXPECT_EQ(dirs.cacheDir, "/home/tester/.cache/org.inkwarden.Inkwarden");
}

}  // namespace
}  // namespace inkwarden
