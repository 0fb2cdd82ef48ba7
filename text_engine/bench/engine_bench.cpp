// Native benchmarks of the engine's hot methods, each beside the
// straightforward version it replaces where there is one.
#include <benchmark/benchmark.h>

#include "corpus.h"
#include "line_diff.h"
#include "reference_algorithms.h"
#include "text_analysis.h"
#include "wasm_text_engine.h"

namespace text_engine {
namespace {

// Both texts are built once before the timed loop, so only diffJson is measured, at 1000, 10000
// and 20000 lines.
void BM_DiffBitParallel(benchmark::State& state) {
  const auto [oldText, newText] = bench::halfSharedTexts(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(diffJson(oldText, newText));
}
BENCHMARK(BM_DiffBitParallel)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Gets the same inputs as the bit-parallel diff for comparison, but is registered only up to 10000
// lines.
void BM_DiffFullTableReference(benchmark::State& state) {
  const auto [oldText, newText] = bench::halfSharedTexts(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(reference::fullTableDiff(oldText, newText));
}
BENCHMARK(BM_DiffFullTableReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// mixedText can run past 1200 bytes by one word and separator, so substr trims both strings to
// exactly 1200 bytes. The cut is by bytes and can fall inside a multi-byte CJK character.
void BM_LevenshteinBitParallel(benchmark::State& state) {
  // The same seed as the two-row benchmark, so both Levenshtein variants see identical strings.
  std::mt19937 rng(3);
  const std::string a = bench::mixedText(rng, 1200).substr(0, 1200);
  const std::string b = bench::mixedText(rng, 1200).substr(0, 1200);
  for (auto _ : state) benchmark::DoNotOptimize(levenshteinDistance(a, b));
}
BENCHMARK(BM_LevenshteinBitParallel)->Unit(benchmark::kMicrosecond);

void BM_LevenshteinTwoRowReference(benchmark::State& state) {
  std::mt19937 rng(3);
  const std::string a = bench::mixedText(rng, 1200).substr(0, 1200);
  const std::string b = bench::mixedText(rng, 1200).substr(0, 1200);
  for (auto _ : state) benchmark::DoNotOptimize(reference::twoRowLevenshtein(a, b));
}
BENCHMARK(BM_LevenshteinTwoRowReference)->Unit(benchmark::kMicrosecond);

// 5000 documents of about 10 KiB each are built outside the timed loop, while each iteration times
// clearing, indexing all of them and running one query.
void BM_SearchRebuildAndQuery(benchmark::State& state) {
  std::mt19937 rng(9);
  std::vector<std::string> docs;
  for (int k = 0; k < 5000; ++k) docs.push_back(bench::mixedText(rng, 10 * 1024));
  WasmTextEngine engine;
  for (auto _ : state) {
    // Empties the index first, so every iteration indexes from an empty start rather than
    // replacing existing entries.
    engine.clearIndex();
    for (std::size_t k = 0; k < docs.size(); ++k) engine.indexDocument(std::to_string(k), docs[k]);
    benchmark::DoNotOptimize(engine.search("搜索 formula", 20, false, false));
  }
}
BENCHMARK(BM_SearchRebuildAndQuery)->Unit(benchmark::kMillisecond);

void BM_SlashPalette(benchmark::State& state) {
  WasmTextEngine engine;
  // Iterations cycle through these six queries in turn via k % 6, mixing empty, short, Chinese and
  // two-word inputs.
  const char* queries[] = {"", "h", "h1", "导出", "exportword", "表格 table"};
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine.slashPalette(queries[k++ % 6], "zh", 80, false));
}
BENCHMARK(BM_SlashPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace text_engine

BENCHMARK_MAIN();
