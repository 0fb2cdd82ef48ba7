// UTF-8, Base64, data addresses and URL schemes.

#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/data_url.h"
#include "core/url_rules.h"
#include "core/utf8.h"

namespace inkwarden {
namespace {

// Overlong forms, surrogates, code points above U+10FFFF and truncated sequences are all rejected.
// Repair swaps each bad byte for U+FFFD, which is EF BF BD.
TEST(Utf8, ValidatesAndRepairs) {
  EXPECT_TRUE(isValidUtf8("plain \xE4\xB8\xAD \xF0\x9F\x98\x80"));
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(isValidUtf8("\xE4\xB8"));          // truncated
  EXPECT_EQ(toValidUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Utf8, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trimUnicodeWhitespace(" \t\r\n x y \n"), "x y");
  // Trimming removes ASCII white space and Unicode white space such as U+3000 and U+00A0 from both
  // ends.
  EXPECT_EQ(trimUnicodeWhitespace("\xE3\x80\x80x\xC2\xA0"), "x");  // U+3000, U+00A0
  EXPECT_EQ(trimUnicodeWhitespace("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // U+200B is not white space
  EXPECT_EQ(trimUnicodeWhitespace("   "), "");
}

TEST(Base64, DecodesStandardPaddedText) {
  EXPECT_EQ(decodeBase64("aGVsbG8=").bytes, "hello");
  EXPECT_EQ(decodeBase64("aGk=").bytes, "hi");
  EXPECT_EQ(decodeBase64("").bytes, "");
  EXPECT_EQ(decodeBase64("+/+/").bytes, std::string("\xfb\xff\xbf", 3));
  EXPECT_EQ(encodeBase64(std::string("\0\1\2\xff", 4)), "AAEC/w==");
  EXPECT_EQ(decodeBase64(encodeBase64("round trip!")).bytes, "round trip!");
}

// The messages name the bad byte's value and its zero-based offset, for example '-' = 45 at index
// 3. A length that is not a multiple of 4, or "=" before the end, is rejected too.
TEST(Base64, ReportsDecoderErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"aGV-bG8=", "Invalid symbol 45, offset 3."},
      {"aGVsbG8", "Invalid input length."},
      {"aG=sbG8=", "Invalid padding."},
      {"a===", "Invalid padding."},
      {"aGVs bG8=", "Invalid symbol 32, offset 4."},
  };
  // A failed decode leaves bytes empty and sets error.
  for (const auto& [in, error] : cases) {
    const auto decoded = decodeBase64(in);
    EXPECT_FALSE(decoded.bytes) << in;
    EXPECT_EQ(decoded.error, error) << in;
  }
}

// Only text that starts with "data:" and is long enough is treated as an address. The part after
// the comma is always Base64-decoded, whatever the header says.
TEST(DataUrl, DecidesWhatIsWritten) {
  EXPECT_EQ(contentBytesForWrite("# plain text").bytes, "# plain text");
  EXPECT_EQ(contentBytesForWrite("data").bytes, "data");  // too short to be an address
  EXPECT_EQ(contentBytesForWrite("data:image/png;base64,aGk=").bytes, "hi");
  EXPECT_EQ(contentBytesForWrite("data:,aGk=").bytes, "hi");  // media type not examined
  // Without a comma there is no data part, so the address itself is reported as invalid.
  EXPECT_EQ(contentBytesForWrite("data:text/plain;base64").error, "invalid data url");
  // The Base64 error passes through unchanged: the space sits at offset 5 of "hello world".
  EXPECT_EQ(contentBytesForWrite("data:text/plain,hello world").error, "Invalid symbol 32, offset 5.");
}

// Only http, https, mailto and tel open outside, in any letter case; every other scheme, and text
// with no scheme, stays inside.
TEST(UrlRules, OnlyWebAndContactAddressesOpenOutside) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com", true}, {"HTTP://example.com", true}, {"mailto:a@b.c", true}, {"tel:+4912345", true},
      {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"ftp://x", false}, {"smb://host/share", false},
      {"example.com", false},        {":nothing", false},
  };
  for (const auto& [uri, openable] : cases) EXPECT_EQ(isExternallyOpenable(uri), openable) << uri;
  // The scheme is lowercased and may contain '+', '.' and '-' after its first letter.
  EXPECT_EQ(uriScheme("Web+Cal.x-y:rest"), "web+cal.x-y");
  // A scheme that starts with a digit is not recognised.
  EXPECT_FALSE(uriScheme("1abc:rest"));
}

}  // namespace
}  // namespace inkwarden
