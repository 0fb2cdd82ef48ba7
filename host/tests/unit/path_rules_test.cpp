// Path and file-name rules in both flavours.

#include <gtest/gtest.h>

#include "core/path_rules.h"

namespace inkwarden {
namespace {

TEST(NormalizeLocalPath, WindowsFlavour) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(\\?\C:\Users\u\a.md)", R"(C:\Users\u\a.md)"},
      {"file:///C:/Users/u/notes/a.md", R"(C:\Users\u\notes\a.md)"},
      {"file://server/share/a.md", "server/share/a.md"},
      {"file:///C:/a%20b.md", R"(C:\a%20b.md)"},  // no percent-decoding
      {R"(C:\plain\a.md)", R"(C:\plain\a.md)"},
      {"abc", "abc"},
      {R"(\\?)", R"(\\?)"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalizeLocalPath(in, PathFlavor::Windows), out) << in;
}

TEST(NormalizeLocalPath, PosixFlavour) {
  const std::pair<const char*, const char*> cases[] = {
      {"file:///home/u/a.md", "/home/u/a.md"},
      {"file:///home/u/a%20b.md", "/home/u/a%20b.md"},
      {"/home/u/a.md", "/home/u/a.md"},
      {R"(\\?\C:\x)", R"(\\?\C:\x)"},  // the long-path prefix means nothing here
      {"file://", ""},
      {"rel/a.md", "rel/a.md"},
      {"a.m", "a.m"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalizeLocalPath(in, PathFlavor::Posix), out) << in;
}

// The result is the last component after the path separators. When none is usable, it is "local-"
// followed by now in milliseconds and ".md", as in local-1700000000123.md.
TEST(SanitizeFileName, KeepsTheLastUsableComponentElseFallsBack) {
  constexpr std::int64_t now = 1700000000123;
  const std::string fallback = "local-1700000000123.md";
  struct Case {
    const char* name;
    std::string windows, posix;
  };
  // "C:" is a drive prefix only on Windows; on Posix it is ordinary text. Outer spaces stay in the
  // name, yet a name made only of white space, the ideographic space included, falls back. So do
  // ".", ".." and a trailing separator.
  const Case cases[] = {
      {"notes.md", "notes.md", "notes.md"},
      {"../../etc/passwd", "passwd", "passwd"},
      {R"(..\..\evil.md)", "evil.md", "evil.md"},
      {"C:evil.md", "evil.md", "C:evil.md"},
      {"C:", fallback, "C:"},
      {" spaced name.md ", " spaced name.md ", " spaced name.md "},
      {"", fallback, fallback},
      {"   ", fallback, fallback},
      {"folder/", fallback, fallback},
      {"..", fallback, fallback},
      {"a/..", fallback, fallback},
      {".", fallback, fallback},
      {"\xE6\x96\x87\xE6\xA1\xA3.md", "\xE6\x96\x87\xE6\xA1\xA3.md", "\xE6\x96\x87\xE6\xA1\xA3.md"},
      {"\xE3\x80\x80", fallback, fallback},  // ideographic space only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitizeFileName(c.name, PathFlavor::Windows, now), c.windows) << c.name;
    EXPECT_EQ(sanitizeFileName(c.name, PathFlavor::Posix, now), c.posix) << c.name;
  }
  // An embedded NUL, and bytes that are not valid UTF-8, also give the fallback name.
  EXPECT_EQ(sanitizeFileName(std::string("a\0b", 3), PathFlavor::Posix, now), fallback);
  EXPECT_EQ(sanitizeFileName("bad\xff.md", PathFlavor::Posix, now), fallback);
}

// Posix treats a backslash as an ordinary character. A trailing slash or invalid UTF-8 gives no
// name at all.
TEST(FileNamePart, PerFlavour) {
  EXPECT_EQ(fileNamePart(R"(C:\a\b.md)", PathFlavor::Windows), "b.md");
  EXPECT_EQ(fileNamePart("/home/u/b.md", PathFlavor::Posix), "b.md");
  EXPECT_EQ(fileNamePart(R"(/home/u/a\b.md)", PathFlavor::Posix), R"(a\b.md)");
  EXPECT_FALSE(fileNamePart("/home/u/", PathFlavor::Posix));
  EXPECT_FALSE(fileNamePart("/home/u/bad\xff", PathFlavor::Posix));
}

}  // namespace
}  // namespace inkwarden
