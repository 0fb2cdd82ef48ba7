#include "text_analysis.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "json_writer.h"
#include "tokenizer.h"

namespace text_engine {
namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBits = 64;

/// One block step of Myers/Hyyrö: updates the vertical delta vectors of a
/// 64-row block for one text byte and returns the horizontal delta (+1, 0, -1)
/// leaving row `outBit` of the block, given the delta entering above it.
int advanceBlock(Word& pv, Word& mv, Word eq, int hin, unsigned outBit) {
  const Word hinNegative = hin < 0 ? 1 : 0;
  const Word xv = eq | mv;
  eq |= hinNegative;
  const Word xh = (((eq & pv) + pv) ^ pv) | eq;
  Word ph = mv | ~(xh | pv);
  Word mh = pv & xh;
  int hout = 0;
  if ((ph >> outBit) & 1U) hout = 1;
  if ((mh >> outBit) & 1U) hout = -1;
  ph <<= 1;
  mh <<= 1;
  if (hin < 0) {
    mh |= 1;
  } else if (hin > 0) {
    ph |= 1;
  }
  pv = mh | ~(xv | ph);
  mv = ph & xv;
  return hout;
}

}  // namespace

std::uint32_t fnv1a32(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return hash;
}

std::string analyzeJson(std::string_view text) {
  const std::size_t lines = text.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::size_t words = 0;
  forEachToken(text, false, [&](std::string_view) { ++words; });
  JsonWriter json;
  json.beginObject()
      .key("lines").unsignedNumber(lines)
      .key("words").unsignedNumber(words)
      .key("chars").unsignedNumber(text.size())
      .key("fingerprint").string(std::to_string(fnv1a32(text)))
      .endObject();
  return json.take();
}

std::size_t levenshteinDistance(std::string_view a, std::string_view b) {
  // The shorter string is the pattern (the rows); the longer one is walked.
  if (a.size() > b.size()) std::swap(a, b);
  const std::size_t m = a.size();
  if (m == 0) return b.size();
  const std::size_t blocks = (m + kWordBits - 1) / kWordBits;
  const unsigned lastBit = static_cast<unsigned>((m - 1) % kWordBits);

  // Match vectors per byte value, block-major so one byte's blocks are adjacent.
  std::vector<Word> peq(256 * blocks, 0);
  for (std::size_t i = 0; i < m; ++i) {
    peq[static_cast<unsigned char>(a[i]) * blocks + i / kWordBits] |= Word{1} << (i % kWordBits);
  }
  std::vector<Word> pv(blocks, ~Word{0});  // column 0: D(i, 0) = i, every vertical delta +1
  std::vector<Word> mv(blocks, 0);
  std::size_t score = m;
  for (char c : b) {
    const Word* eq = peq.data() + static_cast<unsigned char>(c) * blocks;
    int h = 1;  // row 0: D(0, j) = j
    for (std::size_t w = 0; w < blocks; ++w) {
      h = advanceBlock(pv[w], mv[w], eq[w], h, w + 1 == blocks ? lastBit : kWordBits - 1);
    }
    score = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(score) + h);
  }
  return score;
}

std::string similarityJson(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return R"({"score":1,"distance":0})";
  const std::size_t distance = levenshteinDistance(a, b);
  const double longest = static_cast<double>(std::max(a.size(), b.size()));
  const double score = 1.0 - static_cast<double>(distance) / longest;
  char formatted[32];
  std::snprintf(formatted, sizeof formatted, "%.6g", score);
  JsonWriter json;
  json.beginObject().key("score").raw(formatted).key("distance").unsignedNumber(distance).endObject();
  return json.take();
}

}  // namespace text_engine
