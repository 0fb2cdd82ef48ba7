// The build-time packer: picks the interface's output or the placeholder,
// caches compressed files, and rewrites the blob only when something changed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "resources/resource_table.h"
#include "temp_dir.h"

namespace inkwarden {
namespace {

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Every test gets a fresh folder with an empty dist/assets and a placeholder folder holding only
// index.html.
class Packer : public ::testing::Test {
 protected:
  Packer() {
    std::filesystem::create_directories(temp_ / "dist/assets");
    std::filesystem::create_directories(temp_ / "placeholder");
    writeText(temp_ / "placeholder/index.html", "<p>placeholder</p>");
  }
  // Runs the packer; returns its exit status.
  int pack() {
    // Runs the built packer through the shell and sends both output streams to the log.
    // std::system returns 0 only when the command exits with status 0. The concatenation works
    // because TempDir's operator/ yields std::string.
    const std::string command = std::string(INKWARDEN_PACK_EXE) + " --source " + (temp_ / "dist") + " --fallback " +
                                (temp_ / "placeholder") + " --cache " + (temp_ / "cache") + " --output " +
                                (temp_ / "ui.bin") + " --quality 5 --jobs 2 > " + (temp_ / "log") + " 2>&1";
    return std::system(command.c_str());
  }
  ResourceTable table() {
    blob_ = readText(temp_ / "ui.bin");
    // A blob that fails to parse becomes an empty table, so the entry-count assertions fail
    // instead of the test crashing.
    return ResourceTable::parse(blob_).value_or(ResourceTable{});
  }
  std::string body(const ResourceTable& t, const char* key) {
    const auto* entry = t.find(key);
    // "<missing>" and "<corrupt>" keep the two kinds of failure apart in the assertion messages.
    return entry ? ResourceTable::decompress(*entry).value_or("<corrupt>") : "<missing>";
  }
  std::int64_t mtimeNs(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Nanosecond precision lets the test see a rewrite that happens within the same second.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  TempDir temp_;
  std::string blob_;
};

// dist has no index.html, so the placeholder is packed. app.js from dist is left out, which leaves
// exactly one entry.
TEST_F(Packer, UsesThePlaceholderUntilTheInterfaceIsBuilt) {
  writeText(temp_ / "dist/assets/app.js", "console.log('no start page yet')");
  ASSERT_EQ(pack(), 0) << readText(temp_ / "log");
  const auto t = table();
  ASSERT_EQ(t.entries().size(), 1u);
  EXPECT_EQ(body(t, "/index.html"), "<p>placeholder</p>");
}

TEST_F(Packer, PacksTheInterfaceAndRepacksOnlyOnChange) {
  writeText(temp_ / "dist/index.html", "<!doctype html><script src=/assets/app.js></script>");
  writeText(temp_ / "dist/assets/app.js", "console.log(1)");
  writeText(temp_ / "dist/assets/te.wasm", std::string("\0asm\1\0\0\0", 8));
  ASSERT_EQ(pack(), 0) << readText(temp_ / "log");
  auto t = table();
  ASSERT_EQ(t.entries().size(), 3u);
  EXPECT_EQ(body(t, "/assets/app.js"), "console.log(1)");
  EXPECT_EQ(t.find("/assets/te.wasm")->contentType, "application/wasm");
  EXPECT_EQ(t.find("/index.html")->contentType, "text/html");
  // On the first run the cache is empty, so all three files are compressed.
  EXPECT_NE(readText(temp_ / "log").find("3 compressed now, 0 cached"), std::string::npos) << readText(temp_ / "log");

  // Nothing changed: everything comes from the cache and the blob is left alone.
  const auto before = mtimeNs(temp_ / "ui.bin");
  // The cache is keyed by file content and quality, so every file hits. The blob bytes are
  // identical, so the file is not rewritten and its mtime stays the same.
  ASSERT_EQ(pack(), 0);
  EXPECT_NE(readText(temp_ / "log").find("0 compressed now, 3 cached), table unchanged"), std::string::npos)
      << readText(temp_ / "log");
  EXPECT_EQ(mtimeNs(temp_ / "ui.bin"), before);

  // One file changed: only it is compressed again and the blob follows.
  writeText(temp_ / "dist/assets/app.js", "console.log(2)");
  ASSERT_EQ(pack(), 0);
  // Only the changed app.js misses the cache; the two other files are read from it.
  EXPECT_NE(readText(temp_ / "log").find("1 compressed now, 2 cached"), std::string::npos) << readText(temp_ / "log");
  EXPECT_EQ(body(table(), "/assets/app.js"), "console.log(2)");
}

}  // namespace
}  // namespace inkwarden
