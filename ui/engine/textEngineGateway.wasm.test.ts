// The gateway over the real WebAssembly build (build/wasm), as the page uses it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { createTextEngineGateway } from './textEngineGateway';
import { WasmTextEngineClient } from './textEngineClient';

const wasmDir = resolve(import.meta.dirname, '..', '..', 'build', 'wasm');
const built = existsSync(join(wasmDir, 'text_engine.js')) && existsSync(join(wasmDir, 'text_engine.wasm'));
const pageAddress = pathToFileURL(join(wasmDir, 'index.html')).href;

/** fetch over file: addresses, answering like a static server. */
async function fileFetch(url: string): Promise<Response> {
  const path = fileURLToPath(url);
  if (!existsSync(path)) return new Response('', { status: 404 });
  return new Response(readFileSync(path), { headers: { 'content-type': 'text/javascript' } });
}

function realGateway(files: unknown[]) {
  return createTextEngineGateway({
    createClient: () => new WasmTextEngineClient(),
    fetch: fileFetch,
    pageAddress: () => pageAddress,
    files: () => files as never,
  });
}

const startOptions = { modulePath: './text_engine.js', moduleOptions: { locateFile: (name: string) => join(wasmDir, name) } };

test('the real engine: unavailable before start, ready after, search and find in UTF-16 offsets', { skip: !built && 'build/wasm missing: run make wasm' }, async () => {
  const files = [
    { id: 'a', name: 'notes/中文笔记', type: 'file', content: '前言：引擎 engine 测试，engine 再来' },
    { id: 'b', name: 'plan', type: 'file', content: 'nothing here' },
    { id: 'o', name: '.inkwarden_orders', type: 'file', content: '{"engine":1}' },
    { id: 'f', name: 'notes', type: 'folder', content: '' },
  ];
  const gateway = realGateway(files);
  assert.deepEqual(gateway.searchFiles('engine'), { code: 500, message: 'smart search unavailable' });
  assert.throws(() => gateway.normalizePath('a'), { message: 'smart normalizePath unavailable' });

  const answer = await gateway.init(startOptions);
  assert.deepEqual(answer, { code: 200, message: 'ready', data: { enabled: true, ready: true } });
  assert.deepEqual(gateway.getStatus(), { enabled: true, ready: true, disabledByError: false, initError: null });

  const detailed = gateway.searchFilesDetailed('engine');
  assert.equal(detailed.code, 200, detailed.message);
  assert.equal(detailed.data.fileCount, 1, 'the orders record is hidden from search');
  const [entry] = detailed.data.files;
  assert.equal(entry.filename, 'notes/中文笔记');
  const content = files[0].content;
  for (const hit of entry.hits) assert.equal(content.slice(hit.start, hit.end), 'engine');
  assert.equal(detailed.data.totalMatches, 2);

  const found = gateway.findInText(content, '引擎');
  assert.equal(found.code, 200);
  assert.deepEqual(found.data.matches.map((m: { start: number; end: number }) => content.slice(m.start, m.end)), ['引擎']);

  assert.deepEqual(gateway.diff('a\nb', 'a\nc'), [
    { type: 'same', left: 'a', right: 'a' },
    { type: 'removed', left: 'b', right: '' },
    { type: 'added', left: '', right: 'c' },
  ]);
  assert.equal(gateway.normalizePath(' /docs/plan.md '), 'docs/plan');
  assert.equal(gateway.isHiddenCrossSearchFile('.inkwarden_orders'), true);
});

test('the real engine behind a wrong loader address: artifact not found, then every call unavailable', { skip: !built && 'build/wasm missing' }, async () => {
  const gateway = realGateway([]);
  const answer = await gateway.init({ modulePath: './missing/text_engine.js' });
  assert.deepEqual(answer, { code: 500, message: 'Text engine artifact not found' });
  assert.equal(gateway.findInText('x', 'x').message, 'smart find unavailable');
});
