// Deterministic inputs shared by the native benchmarks.
#pragma once

#include <random>
#include <string>

namespace text_engine::bench {

/// Two texts of `lines` lines each of which about half the lines are shared,
/// in the same order, the rest being edits of the old line.
inline std::pair<std::string, std::string> halfSharedTexts(int lines) {
  std::mt19937 rng(12345);
  std::string oldText;
  std::string newText;
  for (int k = 0; k < lines; ++k) {
    const std::string line = "line " + std::to_string(k) + " of the document with some words " + std::to_string(rng() % 1000);
    oldText += line + '\n';
    newText += (rng() % 2 ? line : "edited " + std::to_string(rng())) + '\n';
  }
  return {oldText, newText};
}

/// `bytes` of mixed ASCII words and CJK text.
inline std::string mixedText(std::mt19937& rng, std::size_t bytes) {
  static const char* const kWords[] = {"alpha", "beta", "Markdown", "editor", "中文", "搜索", "文档", "gamma", "delta",
                                       "同步", "表格", "formula", "chart", "图表", "数据", "notes"};
  std::string text;
  while (text.size() < bytes) {
    text += kWords[rng() % 16];
    text += rng() % 12 == 0 ? '\n' : ' ';
  }
  return text;
}

}  // namespace text_engine::bench
