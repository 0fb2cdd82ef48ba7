// Engine behaviour that the shared case table cannot express: invalid UTF-8
// bytes, the Levenshtein implementation against its reference, and the
// catalogue's own invariants.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <set>

#include "command_catalogue.h"
#include "find_replace.h"
#include "json_writer.h"
#include "reference_algorithms.h"
#include "text_analysis.h"
#include "text_rules.h"
#include "wasm_text_engine.h"

namespace text_engine {
namespace {

TEST(FindInText, DropsOccurrencesInsideMultiByteCharacters) {
  // "\xB8" is the middle byte of U+4E2D; matching it would cut the character.
  WasmTextEngine engine;
  EXPECT_EQ(engine.findInText("\xE4\xB8\xAD", "\xB8", false), "{\"query\":\"\xB8\",\"count\":0,\"matches\":[]}");
  // A lead byte alone matches at a boundary but ends inside the character;
  // dropping that occurrence does not stop the search.
  const auto hits = QueryMatcher("a\xE4", false).occurrences("a\xE4\xB8\xAD" "a\xE4");
  ASSERT_EQ(hits.size(), 1U);
  EXPECT_EQ(hits[0].start, 4U);
}

// The expected offsets come from std::string::find stepping one byte past each hit, so overlapping
// occurrences count: "aa" in "aaa" gives 0 and 1.
TEST(QueryMatcher, FindsWhatANaiveFoldedScanFinds) {
  // Small alphabets with letters in both cases, digits and punctuation make
  // the anchored and the letters-only paths both run often.
  std::mt19937 rng(11);
  const std::string alphabet = "aAbB1-";
  auto randomString = [&](int maxLength) {
    std::string text(rng() % (maxLength + 1), ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string text = randomString(40);
    const std::string query = randomString(4);
    // With an empty needle find reports every offset, so there would be nothing to compare.
    if (query.empty()) continue;
    // Every third round is case-sensitive; the others lower both sides with asciiLowered before
    // the naive scan.
    const bool caseSensitive = round % 3 == 0;
    std::vector<std::size_t> expected;
    const std::string haystack = caseSensitive ? text : asciiLowered(text);
    const std::string needle = caseSensitive ? query : asciiLowered(query);
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
      expected.push_back(at);
    }
    std::vector<std::size_t> actual;
    for (const auto& hit : QueryMatcher(query, caseSensitive).occurrences(text)) actual.push_back(hit.start);
    ASSERT_EQ(actual, expected) << "text " << text << " query " << query;
  }
}

TEST(Utf8SafeSlice, WidensToCharacterBoundaries) {
  const std::string text = "a\xE4\xB8\xAD" "b";  // a, U+4E2D, b
  // Offsets inside U+4E2D (bytes 1 to 3) widen to the whole character: {2, 3} moves back to 1 and
  // forward to 4. An end past the text clamps to its size, a start past it gives "", and a start
  // after the end gives "".
  struct Case {
    std::size_t from, to;
    std::string expected;
  } cases[] = {
      {0, 1, "a"}, {2, 3, "\xE4\xB8\xAD"}, {1, 2, "\xE4\xB8\xAD"}, {3, 5, "\xE4\xB8\xAD" "b"},
      {9, 12, ""}, {0, 99, text},         {4, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8SafeSlice(text, c.from, c.to), c.expected) << c.from << "-" << c.to;
}

TEST(JsonEscaper, EscapesEveryControlByte) {
  std::string all;
  for (int byte = 0; byte < 0x20; ++byte) all += static_cast<char>(byte);
  std::string out;
  appendEscaped(out, all);
  EXPECT_EQ(out,
            "\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f"
            "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a\\u001b\\u001c\\u001d"
            "\\u001e\\u001f");
}

TEST(Levenshtein, BitParallelMatchesTwoRowVersion) {
  std::mt19937 rng(42);
  for (int round = 0; round < 2000; ++round) {
    // Lengths up to 300 cross block boundaries; a tiny alphabet gives many ties.
    std::uniform_int_distribution<int> length(0, round % 20 == 0 ? 300 : 70);
    // The alphabet runs from two to five letters as round % 4 cycles.
    std::uniform_int_distribution<int> letter(0, 1 + round % 4);
    std::string a(length(rng), 'x');
    std::string b(length(rng), 'x');
    for (char& c : a) c = static_cast<char>('a' + letter(rng));
    for (char& c : b) c = static_cast<char>('a' + letter(rng));
    if (round % 7 == 0) a += "\xE4\xB8\xAD";  // high bytes index the match table too
    // Both versions compare raw bytes, so the appended bytes count as three extra characters for
    // each.
    ASSERT_EQ(levenshteinDistance(a, b), reference::twoRowLevenshtein(a, b)) << a << " / " << b;
  }
}

TEST(WasmTextEngine, EveryMethodAcceptsArbitraryText) {
  // Random texts from pieces that stress the byte rules: controls, NUL,
  // quotes, CR/LF, CJK, emoji, slashes, dots, hashes, front-matter dashes.
  using namespace std::string_view_literals;
  static constexpr std::string_view kPieces[] = {"a", "Z", "0", "_", " ", "\t", "\n", "\r", "\0"sv, "\"", "\\", "/",
                                                 ".", "#", "---\n", "tags:", "[", "]", ",", "中", "文", "😀", "\x01",
                                                 "\x7f", "-", "md", ".md", "\u00e9"};
  std::mt19937 rng(99);
  auto randomText = [&](int maxPieces = 40) {
    std::string text;
    const int pieces = static_cast<int>(rng() % (maxPieces + 1));
    for (int k = 0; k < pieces; ++k) text += kPieces[rng() % std::size(kPieces)];
    return text;
  };
  WasmTextEngine engine;
  // accept checks that the text is valid JSON without building a value, and EXPECT lets the loop
  // go on after a failure.
  auto parses = [](const std::string& json) {
    EXPECT_TRUE(nlohmann::json::accept(json)) << json;
  };
  for (int round = 0; round < 400; ++round) {
    const std::string a = randomText();
    const std::string b = randomText();
    const std::string c = randomText();
    parses(engine.diff(a, b));
    parses(engine.merge3(a, b, c, round % 2 ? "manual" : "local"));
    // Ids cycle through seven values, so the same id is indexed again, and every fifth round
    // removes one of the first three ids.
    engine.indexDocument(std::to_string(round % 7), a);
    if (round % 5 == 0) engine.removeDocument(std::to_string(round % 3));
    // The limit runs from 0 to 29, so a zero limit is tried too.
    parses(engine.search(b, round % 30, round % 2 == 0, round % 3 == 0));
    parses(engine.analyze(a));
    parses(engine.similarity(a, b));
    parses(engine.extractTags(a));
    parses(engine.findInText(a, randomText(3), round % 2 == 0));
    parses(engine.replaceAllText(a, randomText(2), c, false));
    parses(engine.compareVersions(a, b));
    parses(engine.isHiddenCrossSearchFile(a));
    parses(engine.collectFolderPaths(a));
    // The limit runs from -5 to 84, so negative and zero limits are tried.
    parses(engine.slashPalette(randomText(4), b, round % 90 - 5, round % 2 == 0));
    parses(engine.slashPaletteSettings(a));
    (void)engine.normalizePath(a);
    (void)engine.parentPath(a);
    (void)engine.basenamePath(a);
    (void)engine.pathBasename(a);
  }
  // After clearing, a search must give the exact empty result, with keys in this order.
  engine.clearIndex();
  EXPECT_EQ(engine.search("a", 0, false, false), R"({"query":"a","results":[],"total":0})");
}

TEST(CommandCatalogue, HoldsEightyOneWellFormedEntries) {
  const auto& catalogue = commandCatalogue();
  ASSERT_EQ(catalogue.size(), 81U);
  std::set<std::string_view> ids;
  for (const auto& command : catalogue) {
    SCOPED_TRACE(std::string(command.id));
    EXPECT_TRUE(ids.insert(command.id).second) << "duplicate id";
    // The test reads the label 常用 as the sign of a group that commandGroup does not know.
    EXPECT_NE(commandGroup(command.group).labelZh, "常用") << "unknown group";
    EXPECT_FALSE(command.descriptionZh.empty());
    EXPECT_FALSE(command.descriptionEn.empty());
    EXPECT_FALSE(command.icon.empty());
    EXPECT_GE(command.aliases.size(), 2U);
    EXPECT_LE(command.aliases.size(), 9U);
    EXPECT_GE(command.keywords.size(), 2U);
    EXPECT_LE(command.keywords.size(), 6U);
    // A keyword passes only if asciiLowered leaves it unchanged, that is if it holds no ASCII
    // capital letter.
    for (auto keyword : command.keywords) EXPECT_EQ(asciiLowered(keyword), keyword);
    EXPECT_FALSE(command.hidden);
  }
  // These fixed positions pin the order of the catalogue, not only its contents.
  EXPECT_EQ(catalogue.front().id, "fileList");
  EXPECT_EQ(catalogue.back().id, "uncertainty");
  EXPECT_EQ(catalogue[42].action, "saveCurrentFile");
}

}  // namespace
}  // namespace text_engine
