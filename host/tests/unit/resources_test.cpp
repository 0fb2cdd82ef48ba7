// The resource table, request resolution, content types and Brotli.

#include <gtest/gtest.h>

#include "resources/brotli_codec.h"
#include "resources/content_type.h"
#include "resources/embedded_resources.h"
#include "resources/request_resolver.h"
#include "resources/resource_table.h"

namespace inkwarden {
namespace {

// The content type comes from the key and the body, the stream is Brotli at quality 5, and the
// uncompressed size is recorded.
PackedResource pack(std::string key, const std::string& body) {
  auto type = contentTypeFor(key, body);
  return PackedResource{std::move(key), std::move(type), brotliCompress(body, 5), body.size()};
}

class ResourceTableTest : public ::testing::Test {
 protected:
  // Entries go in unsorted, and the table is parsed back from the serialized blob.
  void SetUp() override {
    blob_ = serializeResourceTable({pack("/index.html", "<!doctype html>start"), pack("/about.html", "about"),
                                    pack("/docs/index.html", "docs"), pack("/assets/app.js", "console.log(1)"),
                                    pack("/engine/te.wasm", std::string("\0asm\1\0\0\0", 8))});
    table_ = *ResourceTable::parse(blob_);
  }
  std::string blob_;
  ResourceTable table_;
};

TEST_F(ResourceTableTest, RoundTripsEntriesSortedWithTypesAndBytes) {
  ASSERT_EQ(table_.entries().size(), 5u);
  // Keys come back sorted by byte: "/about.html" sorts before "/assets/..." because 'b' < 's'.
  EXPECT_EQ(table_.entries().front().key, "/about.html");
  const auto* app = table_.find("/assets/app.js");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->contentType, "text/javascript");
  EXPECT_EQ(ResourceTable::decompress(*app), "console.log(1)");
  EXPECT_EQ(table_.find("/engine/te.wasm")->contentType, "application/wasm");
}

// find matches bytes exactly. It does not trim, fold letter case or add a leading slash, and an
// empty key never matches.
TEST_F(ResourceTableTest, LooksUpExactKeysOnly) {
  EXPECT_EQ(table_.find("/assets/app.js "), nullptr);
  EXPECT_EQ(table_.find("/ASSETS/app.js"), nullptr);
  EXPECT_EQ(table_.find("assets/app.js"), nullptr);
  EXPECT_EQ(table_.find(""), nullptr);
}

// Each kind of damage is reported with its own message, written through the optional error
// pointer.
TEST_F(ResourceTableTest, RejectsDamagedBlobs) {
  std::string error;
  EXPECT_FALSE(ResourceTable::parse("garbage", &error));
  EXPECT_EQ(error, "not a resource table");
  // With only 40 bytes, the blob passes the header test but the index no longer fits.
  EXPECT_FALSE(ResourceTable::parse(std::string_view(blob_).substr(0, 40), &error));
  EXPECT_EQ(error, "truncated index");
  // With 3 bytes cut off, the index is whole but an entry's data runs past the end.
  EXPECT_FALSE(ResourceTable::parse(std::string_view(blob_).substr(0, blob_.size() - 3), &error));
  EXPECT_EQ(error, "data outside the table");
}

TEST_F(ResourceTableTest, CorruptStreamDecompressesToNothing) {
  ResourceEntry entry = *table_.find("/index.html");
  // Half a stream cannot be finished, so decompress returns an empty optional and no partial text.
  const std::string broken = std::string(entry.compressed).substr(0, entry.compressed.size() / 2);
  entry.compressed = broken;
  EXPECT_FALSE(ResourceTable::decompress(entry));
}

// The query and fragment are dropped. Both "" and "/" map to "/index.html", and a name without an
// extension finds "name.html" or "name/index.html". On a miss, StartPage answers "/index.html"
// while NotFound gives no key.
TEST_F(ResourceTableTest, ResolvesRequestPaths) {
  struct Case {
    const char* request;
    const char* desktop;  // MissPolicy::StartPage
    const char* web;      // MissPolicy::NotFound; "" = no key
  };
  // "//" is not treated like "/", so it misses.
  const Case cases[] = {
      {"/", "/index.html", "/index.html"},
      {"", "/index.html", "/index.html"},
      {"/index.html", "/index.html", "/index.html"},
      {"/index.html?x=1#top", "/index.html", "/index.html"},
      {"/assets/app.js?v=3", "/assets/app.js", "/assets/app.js"},
      {"/about", "/about.html", "/about.html"},
      {"/about/", "/about.html", "/about.html"},
      {"/docs", "/docs/index.html", "/docs/index.html"},
      {"/docs/", "/docs/index.html", "/docs/index.html"},
      {"/missing.js", "/index.html", ""},
      {"/deep/er/path", "/index.html", ""},
      {"//", "/index.html", ""},
      {"/assets/app.js//", "/index.html", ""},  // only one trailing slash is removed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveRequestKey(table_, c.request, MissPolicy::StartPage).value_or(""), c.desktop) << c.request;
    EXPECT_EQ(resolveRequestKey(table_, c.request, MissPolicy::NotFound).value_or(""), c.web) << c.request;
  }
}

// Each %XX becomes one byte. A short escape, non-hex digits, or a decoded NUL makes the result
// empty.
TEST(PercentDecodePath, DecodesEscapesAndRejectsBadOnes) {
  EXPECT_EQ(percentDecodePath("/a%20b/%E4%B8%AD.md"), "/a b/\xE4\xB8\xAD.md");
  EXPECT_EQ(percentDecodePath("/plain"), "/plain");
  EXPECT_FALSE(percentDecodePath("/bad%2"));
  EXPECT_FALSE(percentDecodePath("/bad%zz"));
  EXPECT_FALSE(percentDecodePath("/nul%00byte"));
}

// Known extensions match in any letter case. "/blob" has no extension and is typed by its wasm
// magic bytes. If neither kind of match applies, the type is application/octet-stream.
TEST(ContentType, ByExtensionThenLeadingBytes) {
  struct Case {
    const char* path;
    std::string content;
    const char* type;
  };
  const Case cases[] = {
      {"/index.html", "", "text/html"},
      {"/a/B.JS", "", "text/javascript"},
      {"/pdf.worker.mjs", "", "text/javascript"},
      {"/style.css", "", "text/css"},
      {"/data.json", "", "application/json"},
      {"/icon.svg", "", "image/svg+xml"},
      {"/favicon.ico", "", "image/vnd.microsoft.icon"},
      {"/te.wasm", "", "application/wasm"},
      {"/manifest.webmanifest", "", "application/manifest+json"},
      {"/icon.png", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"/photo.jpg", "\xff\xd8\xff\xe0", "image/jpeg"},
      {"/font.woff2", "wOF2....", "font/woff2"},
      {"/font.woff", "wOFF....", "font/woff"},
      {"/KaTeX_Main.ttf", std::string("\0\1\0\0", 4), "font/ttf"},
      {"/blob", std::string("\0asm\1\0\0\0", 8), "application/wasm"},
      {"/emoji.gif", "GIF89a", "image/gif"},
      {"/unknown.bin", "random", "application/octet-stream"},
      {"/noext", "", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.path, c.content), c.type) << c.path;
}

TEST(Brotli, RoundTripsAndRejectsGarbage) {
  std::string text;
  // 20000 lines that cycle through 97 values are highly repetitive, so quality 9 must shrink them
  // below a quarter.
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 97) + "\n";
  const auto compressed = brotliCompress(text, 9);
  EXPECT_LT(compressed.size(), text.size() / 4);
  EXPECT_EQ(brotliDecompress(compressed), text);
  EXPECT_EQ(brotliDecompress(compressed, 10), text);  // a wrong size hint only costs reallocation
  // Bytes after a complete stream make decoding fail; they are not ignored.
  EXPECT_FALSE(brotliDecompress(compressed + "trailing"));
  EXPECT_FALSE(brotliDecompress("not brotli at all"));
}

// The table linked into the binary must hold an HTML start page, and every key must begin with
// "/".
TEST(EmbeddedResources, HoldTheStartPage) {
  const auto& table = embeddedResources();
  const auto* start = table.find("/index.html");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->contentType, "text/html");
  const auto html = ResourceTable::decompress(*start);
  ASSERT_TRUE(html);
  EXPECT_NE(html->find("<"), std::string::npos);
  for (const auto& entry : table.entries()) EXPECT_EQ(entry.key.front(), '/') << entry.key;
}

}  // namespace
}  // namespace inkwarden
