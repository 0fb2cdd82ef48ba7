// Property checks of the bit-parallel line diff against the full-table walk.
#include <gtest/gtest.h>

#include <random>

#include "line_diff.h"
#include "reference_algorithms.h"

namespace text_engine {
namespace {

/// Random text over a small alphabet of lines so that repeats and ties are
/// frequent; sometimes with a final line feed.
std::string randomText(std::mt19937& rng, int maxLines, int alphabet) {
  std::uniform_int_distribution<int> count(0, maxLines);
  std::uniform_int_distribution<int> pick(0, alphabet - 1);
  std::string text;
  const int lines = count(rng);
  for (int k = 0; k < lines; ++k) {
    if (k > 0) text += '\n';
    text += static_cast<char>('a' + pick(rng));
  }
  if (rng() % 4 == 0) text += '\n';
  return text;
}

std::string joinLines(const std::vector<std::string_view>& lines) {
  std::string out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += '\n';
    out += lines[k];
  }
  return out;
}

void expectSameOps(const std::vector<DiffOp>& actual, const std::vector<DiffOp>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) {
    EXPECT_EQ(actual[k].kind, expected[k].kind) << "op " << k;
    EXPECT_EQ(actual[k].text, expected[k].text) << "op " << k;
  }
}

TEST(LineDiff, MatchesFullTableWalkOnRandomTexts) {
  std::mt19937 rng(20261215);
  for (int round = 0; round < 3000; ++round) {
    // Line counts up to 200 cross several 64-bit words and checkpoint blocks.
    const int maxLines = round % 10 == 0 ? 200 : 40;
    const int alphabet = 1 + round % 6;
    const std::string oldText = randomText(rng, maxLines, alphabet);
    const std::string newText = randomText(rng, maxLines, alphabet);
    SCOPED_TRACE("round " + std::to_string(round));
    expectSameOps(diffLines(oldText, newText), reference::fullTableDiff(oldText, newText));
  }
}

TEST(LineDiff, OperationsRebuildBothTextsAndAreMinimal) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    const std::string oldText = randomText(rng, 120, 4);
    const std::string newText = randomText(rng, 120, 4);
    const auto ops = diffLines(oldText, newText);
    std::vector<std::string_view> before;
    std::vector<std::string_view> after;
    std::size_t changes = 0;
    for (const auto& op : ops) {
      if (op.kind != DiffOp::Kind::Add) before.push_back(op.text);
      if (op.kind != DiffOp::Kind::Delete) after.push_back(op.text);
      if (op.kind != DiffOp::Kind::Equal) ++changes;
    }
    EXPECT_EQ(joinLines(before), joinLines(splitLines(oldText)));
    EXPECT_EQ(joinLines(after), joinLines(splitLines(newText)));
    EXPECT_EQ(before.size(), splitLines(oldText).size());
    // Minimal: n + m - 2 * LCS, the LCS taken from the full table's diff.
    std::size_t lcs = 0;
    for (const auto& op : reference::fullTableDiff(oldText, newText)) lcs += op.kind == DiffOp::Kind::Equal;
    EXPECT_EQ(changes, before.size() + after.size() - 2 * lcs);
  }
}

TEST(LineDiff, LargeInputsWithSharedHalf) {
  // 3,000 x 3,000 lines, every other line shared: many words per row and
  // many checkpoint blocks.
  std::string oldText;
  std::string newText;
  for (int k = 0; k < 3000; ++k) {
    oldText += (k % 2 ? "shared " + std::to_string(k) : "old " + std::to_string(k)) + '\n';
    newText += (k % 2 ? "shared " + std::to_string(k) : "new " + std::to_string(k * 7 % 3000)) + '\n';
  }
  expectSameOps(diffLines(oldText, newText), reference::fullTableDiff(oldText, newText));
}

}  // namespace
}  // namespace text_engine
