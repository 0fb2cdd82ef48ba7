#!/usr/bin/env bash
# Runs the benchmarks that print figures (see docs/PERFORMANCE.md).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== native engine (Google Benchmark)"
./build/text_engine/bench/text_engine_bench --benchmark_min_time=0.5
echo "== WebAssembly engine from JavaScript"
node --import tsx text_engine/bench/wasm_bench.mjs
echo "== slash-command panel in Chromium"
node bench/slash-panel.mjs
