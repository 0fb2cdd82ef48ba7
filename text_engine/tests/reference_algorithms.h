// Straightforward reference versions of the engine's fast algorithms: the
// full-table line diff and the two-row Levenshtein distance. Tests compare
// the engine against them and the benchmarks measure against them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "line_diff.h"
#include "text_rules.h"

namespace text_engine::reference {

/// Line diff with the full (n+1) x (m+1) table of 32-bit counters and the
/// walk back from (n, m) that prefers additions on ties.
inline std::vector<DiffOp> fullTableDiff(std::string_view oldText, std::string_view newText) {
  const auto a = splitLines(oldText);
  const auto b = splitLines(newText);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::uint32_t> table((n + 1) * (m + 1), 0);
  auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (m + 1) + j]; };
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      cell(i, j) = a[i - 1] == b[j - 1] ? cell(i - 1, j - 1) + 1 : std::max(cell(i - 1, j), cell(i, j - 1));
    }
  }
  std::vector<DiffOp> ops;
  std::size_t i = n;
  std::size_t j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && a[i - 1] == b[j - 1]) {
      ops.push_back({DiffOp::Kind::Equal, a[i - 1]});
      --i;
      --j;
    } else if (j > 0 && (i == 0 || cell(i, j - 1) >= cell(i - 1, j))) {
      ops.push_back({DiffOp::Kind::Add, b[j - 1]});
      --j;
    } else {
      ops.push_back({DiffOp::Kind::Delete, a[i - 1]});
      --i;
    }
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

/// Levenshtein distance with two rows of counters.
inline std::size_t twoRowLevenshtein(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace text_engine::reference
