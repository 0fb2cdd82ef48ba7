#!/usr/bin/env bash
# Builds the text engine to WebAssembly with Debian's Emscripten:
# build/wasm/text_engine.js (MODULARIZE loader, factory TextEngineModule) and
# build/wasm/text_engine.wasm.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out="$PWD/build/wasm"
mkdir -p "$out"
emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DTEXT_ENGINE_WASM_OUTPUT_DIR="$out" >/dev/null
cmake --build build-wasm -j"${JOBS:-2}"
# The loader is a CommonJS script; the repository's package.json says "module".
echo '{"type":"commonjs"}' > "$out/package.json"
ls -l "$out"/text_engine.*
