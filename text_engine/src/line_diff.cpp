// The LCS is computed bit-parallel (Allison & Dix 1986; Hyyrö 2004,
// "Bit-parallel LCS-length computation revisited"): row i of the dynamic
// programming table is a bit vector V over the new lines where bit j-1 is set
// exactly when LCS(i, j) == LCS(i, j-1). One row costs ceil(m/64) word
// additions. The walk back from (n, m) only needs that one bit per cell: on a
// mismatch it adds when LCS(i, j-1) == LCS(i, j) and deletes otherwise, which
// is the full table's "LCS(i, j-1) >= LCS(i-1, j)" test because neighbouring
// cells differ by at most one.
//
// Instead of keeping every row, rows are checkpointed every K rows and each
// block of K rows is recomputed once while the walk passes through it, so
// memory is O((n/K + K) * m/64) words, about 2*sqrt(n)*m bits.
#include "line_diff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "json_writer.h"
#include "text_rules.h"

namespace text_engine {
namespace {

using Word = std::uint64_t;
constexpr std::size_t kWordBits = 64;

/// Maps every distinct line to a small integer so that comparisons are
/// integer compares.
struct InternedLines {
  std::vector<std::uint32_t> oldIds;
  std::vector<std::uint32_t> newIds;
  std::uint32_t distinct = 0;
};

InternedLines intern(const std::vector<std::string_view>& oldLines, const std::vector<std::string_view>& newLines) {
  InternedLines result;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(oldLines.size() + newLines.size());
  auto idOf = [&](std::string_view line) {
    const auto [it, inserted] = ids.try_emplace(line, result.distinct);
    if (inserted) ++result.distinct;
    return it->second;
  };
  result.oldIds.reserve(oldLines.size());
  for (auto line : oldLines) result.oldIds.push_back(idOf(line));
  result.newIds.reserve(newLines.size());
  for (auto line : newLines) result.newIds.push_back(idOf(line));
  return result;
}

/// Bit-parallel LCS rows over new lines [0, m) for old lines [0, n).
class LcsRows {
 public:
  LcsRows(const std::vector<std::uint32_t>& oldIds, const std::vector<std::uint32_t>& newIds, std::size_t n,
          std::size_t m, std::uint32_t distinct)
      : oldIds_(oldIds), n_(n), words_((m + kWordBits - 1) / kWordBits), matchBits_(words_, 0) {
    // Positions of each line id among the new lines, grouped by id (CSR).
    positionStart_.assign(distinct + 1, 0);
    for (std::size_t j = 0; j < m; ++j) ++positionStart_[newIds[j] + 1];
    for (std::uint32_t id = 0; id < distinct; ++id) positionStart_[id + 1] += positionStart_[id];
    positions_.resize(m);
    std::vector<std::uint32_t> fill(positionStart_.begin(), positionStart_.end() - 1);
    for (std::size_t j = 0; j < m; ++j) positions_[fill[newIds[j]]++] = static_cast<std::uint32_t>(j);

    blockRows_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));
    // Checkpoint c holds row c*K; row 0 is all ones (every LCS(0, j) is 0).
    const std::size_t checkpoints = n / blockRows_ + 1;
    checkpoints_.assign(checkpoints * words_, 0);
    std::vector<Word> row(words_, ~Word{0});
    std::copy(row.begin(), row.end(), checkpoints_.begin());
    for (std::size_t i = 1; i <= n; ++i) {
      advance(row.data(), oldIds_[i - 1]);
      if (i % blockRows_ == 0) std::copy(row.begin(), row.end(), checkpoints_.begin() + (i / blockRows_) * words_);
    }
    block_.assign(blockRows_ * words_, 0);
  }

  /// True when LCS(i, j) == LCS(i, j-1), for 1 <= i <= n and 1 <= j <= m.
  bool sameAsLeft(std::size_t i, std::size_t j) {
    const std::size_t blockIndex = (i - 1) / blockRows_;
    if (blockIndex != loadedBlock_) loadBlock(blockIndex);
    const Word* row = block_.data() + (i - 1 - blockIndex * blockRows_) * words_;
    const std::size_t bit = j - 1;
    return (row[bit / kWordBits] >> (bit % kWordBits)) & 1U;
  }

 private:
  /// V' = (V + U) | (V - U) with U = V & match(id), carried across words.
  void advance(Word* row, std::uint32_t id) {
    const std::uint32_t* begin = positions_.data() + positionStart_[id];
    const std::uint32_t* end = positions_.data() + positionStart_[id + 1];
    if (begin == end) return;  // no match in this row: V is unchanged
    for (const std::uint32_t* p = begin; p != end; ++p) matchBits_[*p / kWordBits] |= Word{1} << (*p % kWordBits);
    Word carry = 0;
    for (std::size_t w = 0; w < words_; ++w) {
      const Word v = row[w];
      const Word u = v & matchBits_[w];
      const Word partial = v + u;
      const Word sum = partial + carry;
      carry = static_cast<Word>(partial < v) | static_cast<Word>(sum < partial);
      row[w] = sum | (v - u);
    }
    for (const std::uint32_t* p = begin; p != end; ++p) matchBits_[*p / kWordBits] = 0;
  }

  void loadBlock(std::size_t blockIndex) {
    std::vector<Word> row(checkpoints_.begin() + blockIndex * words_,
                          checkpoints_.begin() + (blockIndex + 1) * words_);
    const std::size_t first = blockIndex * blockRows_ + 1;
    const std::size_t last = std::min(n_, first + blockRows_ - 1);
    for (std::size_t i = first; i <= last; ++i) {
      advance(row.data(), oldIds_[i - 1]);
      std::copy(row.begin(), row.end(), block_.begin() + (i - first) * words_);
    }
    loadedBlock_ = blockIndex;
  }

  const std::vector<std::uint32_t>& oldIds_;
  std::size_t n_;
  std::size_t words_;
  std::vector<std::uint32_t> positionStart_;
  std::vector<std::uint32_t> positions_;
  std::vector<Word> matchBits_;
  std::size_t blockRows_ = 1;
  std::vector<Word> checkpoints_;
  std::vector<Word> block_;
  std::size_t loadedBlock_ = static_cast<std::size_t>(-1);
};

}  // namespace

std::vector<DiffOp> diffLines(std::string_view oldText, std::string_view newText) {
  const auto oldLines = splitLines(oldText);
  const auto newLines = splitLines(newText);
  const auto ids = intern(oldLines, newLines);

  // Shortcut: a common suffix is always walked diagonally first, so it is
  // kept as is. (A common prefix is not: the walk may pair its lines with
  // later copies.)
  std::size_t n = oldLines.size();
  std::size_t m = newLines.size();
  std::size_t suffix = 0;
  while (n > 0 && m > 0 && ids.oldIds[n - 1] == ids.newIds[m - 1]) {
    --n;
    --m;
    ++suffix;
  }

  std::vector<DiffOp> reversed;
  reversed.reserve(oldLines.size() + newLines.size());
  for (std::size_t k = 0; k < suffix; ++k) reversed.push_back({DiffOp::Kind::Equal, oldLines[n + suffix - 1 - k]});

  std::size_t i = n;
  std::size_t j = m;
  if (n > 0 && m > 0) {
    LcsRows rows(ids.oldIds, ids.newIds, n, m, ids.distinct);
    while (i > 0 && j > 0) {
      if (ids.oldIds[i - 1] == ids.newIds[j - 1]) {
        reversed.push_back({DiffOp::Kind::Equal, oldLines[i - 1]});
        --i;
        --j;
      } else if (rows.sameAsLeft(i, j)) {
        reversed.push_back({DiffOp::Kind::Add, newLines[j - 1]});
        --j;
      } else {
        reversed.push_back({DiffOp::Kind::Delete, oldLines[i - 1]});
        --i;
      }
    }
  }
  for (; j > 0; --j) reversed.push_back({DiffOp::Kind::Add, newLines[j - 1]});
  for (; i > 0; --i) reversed.push_back({DiffOp::Kind::Delete, oldLines[i - 1]});

  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

std::string diffJson(std::string_view oldText, std::string_view newText) {
  const auto ops = diffLines(oldText, newText);
  std::size_t added = 0;
  std::size_t deleted = 0;
  for (const auto& op : ops) {
    if (op.kind == DiffOp::Kind::Add) ++added;
    if (op.kind == DiffOp::Kind::Delete) ++deleted;
  }
  const std::size_t equal = ops.size() - added - deleted;
  JsonWriter json(oldText.size() + newText.size() + ops.size() * 32 + 96);
  json.beginObject().key("summary").beginObject()
      .key("added").unsignedNumber(added)
      .key("deleted").unsignedNumber(deleted)
      .key("beforeLines").unsignedNumber(equal + deleted)
      .key("afterLines").unsignedNumber(equal + added)
      .endObject();
  json.key("ops").beginArray();
  for (const auto& op : ops) {
    const char* type = op.kind == DiffOp::Kind::Equal ? "equal" : op.kind == DiffOp::Kind::Add ? "add" : "delete";
    json.beginObject().key("type").string(type).key("text").string(op.text).endObject();
  }
  json.endArray().endObject();
  return json.take();
}

}  // namespace text_engine
