// Whole-file reading and the safe replacement of file contents.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_io.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Errors are the system message with its errno number, here 2, 21 and 22; a path with an embedded
// NUL byte gives EINVAL, and a lone 0xE9 byte fails the UTF-8 check.
TEST(FileIo, ReadsUtf8AndReportsSystemErrors) {
  TempDir dir;
  std::string text;
  writeText(dir / "a.md", "# Title \xE4\xB8\xAD\n");
  EXPECT_TRUE(readUtf8File(dir / "a.md", text).ok());
  EXPECT_EQ(text, "# Title \xE4\xB8\xAD\n");

  writeText(dir / "latin1.txt", "caf\xE9");
  EXPECT_EQ(readUtf8File(dir / "latin1.txt", text).error, "stream did not contain valid UTF-8");
  EXPECT_EQ(readUtf8File(dir / "missing", text).error, "No such file or directory (os error 2)");
  EXPECT_EQ(readUtf8File(dir.path(), text).error, "Is a directory (os error 21)");
  EXPECT_EQ(readUtf8File(std::string("a\0b", 3), text).error, "Invalid argument (os error 22)");
}

// Writing through a symlink changes the target's contents while the link stays a link and the
// target keeps mode 0640; afterwards the folder holds only doc.md and link.md.
TEST(FileIo, ReplacesContentsKeepingModeAndLinks) {
  TempDir dir;
  const auto target = dir / "doc.md";
  writeText(target, "old contents that are longer");
  ::chmod(target.c_str(), 0640);
  ::symlink(target.c_str(), (dir / "link.md").c_str());

  EXPECT_TRUE(replaceFileContents(dir / "link.md", "new").ok());
  EXPECT_EQ(readText(target), "new");
  struct stat st {};
  ::lstat((dir / "link.md").c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
  ::stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A missing parent folder is an error and is not created; a directory as the target fails with
// EISDIR, error 21.
TEST(FileIo, CreatesNewFilesButNotFolders) {
  TempDir dir;
  EXPECT_TRUE(replaceFileContents(dir / "fresh.md", "x").ok());
  EXPECT_EQ(readText(dir / "fresh.md"), "x");
  EXPECT_EQ(replaceFileContents(dir / "no/such/folder/a.md", "x").error, "No such file or directory (os error 2)");
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  EXPECT_EQ(replaceFileContents(dir.path(), "x").error, "Is a directory (os error 21)");
}

// b.md shares the inode of a.md, so seeing "after" in b.md shows the contents were rewritten in
// the same file, not in a new file renamed over a.md.
TEST(FileIo, HardLinkedFilesAreOverwrittenInPlace) {
  TempDir dir;
  writeText(dir / "a.md", "before");
  ::link((dir / "a.md").c_str(), (dir / "b.md").c_str());
  EXPECT_TRUE(replaceFileContents(dir / "a.md", "after").ok());
  EXPECT_EQ(readText(dir / "b.md"), "after");
}

}  // namespace
}  // namespace inkwarden
