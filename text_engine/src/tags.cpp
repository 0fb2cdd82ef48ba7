/*
 * Collects tags from two sources into one std::set, so the JSON lists each tag once, in byte
 * order. The first source is a "tags:" key in the leading front matter, written as an inline
 * value, a bracketed list, or following "- item" lines. The second is #hashtags anywhere in the
 * text, including inside the front matter. Both sources go through cleanTag, which strips quoting
 * and punctuation and lower-cases ASCII. Hashtags must also be at least kMinHashtagBytes long.
 */
#include "tags.h"

#include <set>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

/// Shortest hashtag kept, in bytes after cleaning.
constexpr std::size_t kMinHashtagBytes = 2;

// Example: "'#Foo-Bar.'," loses the leading quote and '#', then the trailing ',', quote and '.',
// and becomes "foo-bar".
std::string cleanTag(std::string_view candidate) {
  std::string_view tag = trimSpace(candidate);
  while (!tag.empty() && (tag.front() == '"' || tag.front() == '#' || tag.front() == '\'' || tag.front() == '-')) {
    tag.remove_prefix(1);
  }
  while (!tag.empty() && (tag.back() == ',' || tag.back() == '.' || tag.back() == ';' || tag.back() == '"' ||
                          tag.back() == '\'' || tag.back() == ']')) {
    tag.remove_suffix(1);
  }
  return asciiLowered(trimSpace(tag));
}

void addTag(std::set<std::string>& tags, std::string_view candidate) {
  std::string tag = cleanTag(candidate);
  if (!tag.empty()) tags.insert(std::move(tag));
}

/// The front matter body, or an empty view when the text has none.
std::string_view frontMatter(std::string_view text) {
  std::size_t start;
  // The opening fence must be the very first bytes. The body ends at the first line that starts
  // with "---", so a line such as "----" also closes it.
  if (text.substr(0, 4) == "---\n") {
    start = 4;
  } else if (text.substr(0, 5) == "---\r\n") {
    start = 5;
  } else {
    return {};
  }
  const std::size_t close = text.find("\n---", start);
  if (close == std::string_view::npos) return {};
  return text.substr(start, close - start);
}

void collectFrontMatterTags(std::string_view body, std::set<std::string>& tags) {
  bool listMode = false;
  forEachPiece(body, '\n', [&](std::string_view line) {
    const std::string_view trimmed = trimSpace(line);
    // The key is matched without regard to case. An empty value switches to list mode: each
    // following "- x" line adds a tag until a line appears that does not start with '-', and a
    // blank line also ends the list.
    if (asciiLowered(trimmed.substr(0, 5)) == "tags:") {
      const std::string_view value = trimSpace(line.substr(line.find(':') + 1));
      listMode = value.empty();
      if (listMode) return;
      // Only a bracketed value is split on commas: "[a, B]" gives "a" and "b". Without brackets,
      // "tags: a, b" yields the single tag "a, b".
      if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
        forEachPiece(value.substr(1, value.size() - 2), ',', [&](std::string_view piece) { addTag(tags, piece); });
      } else {
        addTag(tags, value);
      }
    } else if (listMode) {
      if (!trimmed.empty() && trimmed.front() == '-') {
        addTag(tags, trimmed.substr(1));
      } else {
        listMode = false;
      }
    }
  });
}

bool isHashtagByte(unsigned char c) { return isAsciiWordByte(c) || c == '-' || c >= 0x80; }

void collectHashtags(std::string_view text, std::set<std::string>& tags) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '#') continue;
    // A '#' that follows a word byte, a '-' or a byte of 0x80 or above does not start a hashtag,
    // so "issue#12" is skipped.
    if (i > 0) {
      const auto before = static_cast<unsigned char>(text[i - 1]);
      if (before >= 0x80 || isAsciiWordByte(before) || before == '-') continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && isHashtagByte(static_cast<unsigned char>(text[end]))) ++end;
    // A bare '#' yields nothing. In "##tag" the second '#' is tested next, and since a '#' before
    // it is allowed, "tag" is collected.
    if (end == i + 1) continue;
    std::string tag = cleanTag(text.substr(i + 1, end - i - 1));
    // Bytes of 0x80 or above count toward the minimum, so one two-byte UTF-8 character passes,
    // while "#a" is dropped.
    if (tag.size() >= kMinHashtagBytes) tags.insert(std::move(tag));
    // The loop's ++i then lands on the byte that ended the tag.
    i = end - 1;
  }
}

}  // namespace

std::string extractTagsJson(std::string_view text) {
  std::set<std::string> tags;
  collectFrontMatterTags(frontMatter(text), tags);
  collectHashtags(text, tags);
  JsonWriter json;
  json.beginObject().key("tags").beginArray();
  for (const auto& tag : tags) json.string(tag);
  json.endArray().key("count").unsignedNumber(tags.size()).endObject();
  return json.take();
}

}  // namespace text_engine
