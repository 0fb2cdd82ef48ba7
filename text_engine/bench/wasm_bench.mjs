// Benchmarks of the WebAssembly engine from JavaScript, string passing
// included, each beside a plain JavaScript way of doing the same work.
// Run: node --import tsx text_engine/bench/wasm_bench.mjs  (after `make wasm`)
import { performance } from 'node:perf_hooks';
import { resolve } from 'node:path';
import { diffLines } from 'diff';

import { loadModuleFactory, WasmTextEngineClient } from '../../ui/engine/textEngineClient.ts';

const LOADER = resolve('build/wasm/text_engine.js');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Median wall time in ms of `runs` calls of `fn` (after one warm-up unless it is slow). */
function time(fn, runs = 5, warmUp = true) {
  if (warmUp) fn();
  const samples = [];
  for (let k = 0; k < runs; k++) {
    const start = performance.now();
    fn();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

/** Deterministic pseudo-random numbers (xorshift32). */
function rng(seed) {
  let x = seed >>> 0 || 1;
  return () => {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    return x;
  };
}

function halfSharedTexts(lines) {
  const next = rng(12345);
  const oldLines = [];
  const newLines = [];
  for (let k = 0; k < lines; k++) {
    const line = `line ${k} of the document with some words ${next() % 1000}`;
    oldLines.push(line);
    newLines.push(next() % 2 ? line : `edited ${next()}`);
  }
  return [oldLines.join('\n') + '\n', newLines.join('\n') + '\n'];
}

/** The straightforward diff: full table of 32-bit counters, walk back. */
function fullTableDiff(oldText, newText) {
  const a = oldText === '' ? [] : oldText.split('\n');
  const b = newText === '' ? [] : newText.split('\n');
  const n = a.length;
  const m = b.length;
  const table = new Uint32Array((n + 1) * (m + 1));
  for (let i = 1; i <= n; i++) {
    for (let j = 1; j <= m; j++) {
      table[i * (m + 1) + j] = a[i - 1] === b[j - 1]
        ? table[(i - 1) * (m + 1) + j - 1] + 1
        : Math.max(table[(i - 1) * (m + 1) + j], table[i * (m + 1) + j - 1]);
    }
  }
  const ops = [];
  let i = n;
  let j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && a[i - 1] === b[j - 1]) { ops.push(['equal', a[--i]]); j--; }
    else if (j > 0 && (i === 0 || table[i * (m + 1) + j - 1] >= table[(i - 1) * (m + 1) + j])) ops.push(['add', b[--j]]);
    else ops.push(['delete', a[--i]]);
  }
  return ops.reverse();
}

const WORDS = ['alpha', 'beta', 'Markdown', 'editor', '中文', '搜索', '文档', 'gamma', 'delta', '同步', '表格', 'formula',
  'chart', '图表', '数据', 'notes'];
function mixedText(next, chars) {
  let text = '';
  while (text.length < chars) text += WORDS[next() % WORDS.length] + (next() % 12 === 0 ? '\n' : ' ');
  return text;
}

async function freshModule() {
  const factory = await loadModuleFactory(LOADER);
  return factory();
}

const row = (name, value) => console.log(`${name.padEnd(58)} ${value}`);
const mb = (bytes) => `${(bytes / 1048576).toFixed(1)} MB`;

// --- diff -----------------------------------------------------------------
{
  const [oldText, newText] = halfSharedTexts(10000);
  const module = await freshModule();
  const engine = new module.WasmTextEngine();
  const before = module.memoryBytes();
  let result = engine.diff(oldText, newText);
  const after = module.memoryBytes();
  const wasmMs = time(() => { result = engine.diff(oldText, newText); });
  const check = JSON.parse(result);
  const referenceMs = time(() => fullTableDiff(oldText, newText), 1, false);
  const reference = fullTableDiff(oldText, newText);
  const identical = reference.length === check.ops.length &&
    reference.every(([type, text], k) => check.ops[k].type === type && check.ops[k].text === text);
  const packageMs = time(() => diffLines(oldText, newText), 1, false);
  console.log('diff, two 10,000-line texts with about half their lines shared');
  row('  engine (WebAssembly, bit-parallel LCS), median ms', wasmMs.toFixed(2));
  row('  full-table reference (JavaScript, 400 MB table), ms', referenceMs.toFixed(0));
  row('  speed-up over the full table', `${(referenceMs / wasmMs).toFixed(0)}x`);
  row('  "diff" npm package diffLines (one run), ms', packageMs.toFixed(0));
  row('  diff package / engine time ratio', `${(packageMs / wasmMs).toFixed(0)}x`);
  row('  ops identical to the full-table walk', identical ? 'yes' : 'NO');
  row('  wasm memory before / after the first call', `${mb(before)} / ${mb(after)}`);
  engine.delete();
}
{
  const [oldText, newText] = halfSharedTexts(20000);
  const module = await freshModule();
  const engine = new module.WasmTextEngine();
  const start = performance.now();
  const summary = JSON.parse(engine.diff(oldText, newText)).summary;
  row('diff 20,000 x 20,000 lines: ms, wasm memory after', `${(performance.now() - start).toFixed(1)}, ${mb(module.memoryBytes())} (added ${summary.added})`);
  engine.delete();
}

// --- search ---------------------------------------------------------------
{
  const next = rng(9);
  const docs = Array.from({ length: 5000 }, (_, k) => ({ id: String(k), content: mixedText(next, 10 * 1024) }));
  const totalChars = docs.reduce((sum, d) => sum + d.content.length, 0);
  const client = new WasmTextEngineClient();
  await client.init({ modulePath: LOADER });
  const query = '搜索 Formula';
  let engineHits = 0;
  const engineMs = time(() => {
    client.clearIndex();
    for (const d of docs) client.indexDocument(d.id, d.content);
    engineHits = client.search(query).data.total;
  });
  let scanHits = 0;
  const scanMs = time(() => {
    const needle = query.toLowerCase();
    scanHits = 0;
    for (const d of docs) {
      const lower = d.content.toLowerCase();
      let count = 0;
      for (let at = lower.indexOf(needle); at !== -1; at = lower.indexOf(needle, at + 1)) count++;
      if (count) scanHits++;
    }
  });
  console.log(`search, 5,000 documents of 10 K characters (${(totalChars / 1e6).toFixed(1)} M characters, ASCII and CJK)`);
  row('  engine: rebuild index + search via the client, median ms', `${engineMs.toFixed(1)} (${engineHits} documents)`);
  row('  plain JavaScript scan (toLowerCase + indexOf), median ms', `${scanMs.toFixed(1)} (${scanHits} documents)`);
  row('  engine / scan time ratio', (engineMs / scanMs).toFixed(2));
}

// --- similarity -------------------------------------------------------------
{
  const next = rng(3);
  const a = mixedText(next, 1200).slice(0, 1200);
  const b = mixedText(next, 1200).slice(0, 1200);
  const client = new WasmTextEngineClient();
  await client.init({ modulePath: LOADER });
  const ms = time(() => client.similarity(a, b), 20);
  row('similarity of two 1,200-character texts via the client, median ms', ms.toFixed(3));
}

// --- slashPalette -----------------------------------------------------------
{
  const client = new WasmTextEngineClient();
  await client.init({ modulePath: LOADER });
  const queries = ['', 'h', 'h1', '导出', 'exportword', '表格 table', 'set', 'pdf'];
  const calls = 400;
  client.slashPalette('warm', { limit: 80 });
  const start = performance.now();
  for (let k = 0; k < calls; k++) client.slashPalette(queries[k % queries.length], { language: 'zh', limit: 80 });
  row('slashPalette via the client (limit 80), ms per call', ((performance.now() - start) / calls).toFixed(3));
}
