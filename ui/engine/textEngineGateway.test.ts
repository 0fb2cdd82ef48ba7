import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createTextEngineGateway, type GatewayDeps, type TextEngineClientLike } from './textEngineGateway';
import type { EngineAnswer } from './engineAnswer';

const ok = (data: unknown = {}): EngineAnswer => ({ code: 200, message: 'ok', data });

/** A client that answers from tables and records what it was asked. */
function fakeClient(overrides: Partial<TextEngineClientLike> = {}) {
  const calls: string[] = [];
  const indexed: Array<[string, string]> = [];
  let initOptions: { modulePath?: string; moduleOptions?: Record<string, unknown> } | undefined;
  const client: TextEngineClientLike = {
    init: async (options) => { initOptions = options; calls.push('init'); return { code: 200, message: 'initialized', data: { ready: true } }; },
    diff: () => ok({ ops: [{ type: 'equal', text: 'a' }, { type: 'add', text: 'b' }, { type: 'delete', text: 'c' }, { type: 'weird', text: 'd' }] }),
    merge3: (_b, _l, _r, strategy) => ok({ strategy }),
    indexDocument: (id = '', content = '') => { indexed.push([id, content]); return ok({ indexed: true }); },
    clearIndex: () => { calls.push('clearIndex'); indexed.length = 0; return ok({ cleared: true }); },
    search: () => ok({ query: 'é', results: [], total: 0 }),
    analyze: () => ok({}),
    similarity: () => ok({}),
    extractTags: () => ok({ tags: [] }),
    findInText: () => ok({ query: '', count: 0, matches: [] }),
    replaceAllText: () => ok({ text: '', replaced: 0 }),
    normalizePath: (p = '') => p.replace(/^\/+|\/+$/g, ''),
    parentPath: () => '',
    basenamePath: () => '',
    pathBasename: () => '',
    compareVersions: () => ok({ cmp: 1 }),
    isHiddenCrossSearchFile: (name = '') => ok({ hidden: name.startsWith('.') }),
    collectFolderPaths: () => ok({ folders: ['a', 'a/b'] }),
    ...overrides,
  };
  return { client, calls, indexed, initOptions: () => initOptions };
}

function deps(client: TextEngineClientLike, responses: Record<string, Response | Error> = {}, files: unknown[] = []) {
  const fetched: Array<{ url: string; cache?: string }> = [];
  const d: GatewayDeps = {
    createClient: () => client,
    fetch: async (url, init) => {
      fetched.push({ url, cache: init?.cache });
      const answer = responses[url.split('?')[0]];
      if (answer instanceof Error) throw answer;
      return answer ?? new Response('not found', { status: 404 });
    },
    pageAddress: () => 'http://127.0.0.1:4173/index.html',
    files: () => files as never,
  };
  return { deps: d, fetched };
}

const JS = () => new Response('var TextEngineModule;', { headers: { 'content-type': 'text/javascript' } });
const HTML = () => new Response('<!doctype html>', { headers: { 'content-type': 'text/html; charset=utf-8' } });
const FIRST = 'http://127.0.0.1:4173/wasm_text_engine/text_engine.js';
const SECOND = 'http://127.0.0.1:4173/wasm_text_engine/dist/text_engine.js';

test('every member answers "unavailable" before start-up, never hangs', () => {
  const gateway = createTextEngineGateway(deps(fakeClient().client).deps);
  assert.equal(gateway.diff('a', 'b'), null);
  const answers: Array<[string, EngineAnswer]> = [
    ['smart merge unavailable', gateway.merge3('', '', '')],
    ['smart search unavailable', gateway.searchFiles('x')],
    ['smart search unavailable', gateway.searchFilesDetailed('x')],
    ['smart find unavailable', gateway.findInText('x', 'x')],
    ['smart replace unavailable', gateway.replaceAllText('x', 'x', 'y')],
    ['smart analyze unavailable', gateway.analyze('x')],
    ['smart similarity unavailable', gateway.similarity('x', 'y')],
    ['smart extractTags unavailable', gateway.extractTags('x')],
    ['slash palette unavailable', gateway.slashPalette('x')],
    ['slash palette settings unavailable', gateway.slashPaletteSettings('zh')],
  ];
  for (const [message, answer] of answers) assert.deepEqual(answer, { code: 500, message });
  for (const name of ['normalizePath', 'parentPath', 'basenamePath', 'pathBasename'] as const) {
    assert.throws(() => gateway[name]('a'), { message: `smart ${name} unavailable` });
  }
  assert.throws(() => gateway.compareVersions('1', '2'), { message: 'smart compareVersions unavailable' });
  assert.throws(() => gateway.isHiddenCrossSearchFile('a'), { message: 'smart isHiddenCrossSearchFile unavailable' });
  assert.throws(() => gateway.collectFolderPaths(''), { message: 'smart collectFolderPaths unavailable' });
  assert.deepEqual(gateway.getStatus(), { enabled: true, ready: false, disabledByError: false, initError: null });
});

test('start-up skips an HTML fallback page, versions the loader and its files', async () => {
  const fake = fakeClient();
  const { deps: d, fetched } = deps(fake.client, { [FIRST]: HTML(), [SECOND]: JS() });
  const gateway = createTextEngineGateway(d);
  const first = gateway.init();
  const second = gateway.init();
  assert.equal(first, second, 'a second init joins the running one');
  assert.deepEqual(await first, { code: 200, message: 'ready', data: { enabled: true, ready: true } });
  assert.deepEqual(fetched, [{ url: `${FIRST}?v=v420`, cache: 'no-store' }, { url: `${SECOND}?v=v420`, cache: 'no-store' }]);
  const options = fake.initOptions()!;
  assert.equal(options.modulePath, `${SECOND}?v=v420`);
  const locate = options.moduleOptions!.locateFile as (p: string) => string;
  assert.equal(locate('text_engine.wasm'), 'http://127.0.0.1:4173/wasm_text_engine/dist/text_engine.wasm?v=v420');
  assert.equal(locate('x.wasm?v=7'), 'http://127.0.0.1:4173/wasm_text_engine/dist/x.wasm?v=7');
  assert.equal(locate('file:///opt/x.wasm'), 'file:///opt/x.wasm');
  assert.deepEqual(await gateway.ensureReady(), { code: 200, message: 'ready', data: {} });
  assert.equal(fake.calls.filter((c) => c === 'init').length, 1);
});

test('a caller-given module path is the only candidate and keeps its own version; moduleOptions win', async () => {
  const fake = fakeClient();
  const { deps: d, fetched } = deps(fake.client, { 'http://127.0.0.1:4173/custom/te.js': JS() });
  const gateway = createTextEngineGateway(d);
  const locateFile = () => 'mine';
  await gateway.init({ modulePath: '/custom/te.js?v=9', moduleOptions: { locateFile } });
  assert.deepEqual(fetched.map((f) => f.url), ['http://127.0.0.1:4173/custom/te.js?v=9']);
  assert.equal(fake.initOptions()!.moduleOptions!.locateFile, locateFile);
});

test('no loader found: "artifact not found" is kept for the page but does not disable', async () => {
  const gateway = createTextEngineGateway(deps(fakeClient().client, { [FIRST]: new Error('offline') }).deps);
  const missing = { code: 500, message: 'Text engine artifact not found' };
  assert.deepEqual(await gateway.init(), missing);
  assert.deepEqual(await gateway.init(), missing);
  assert.deepEqual(await gateway.ensureReady(), missing);
  assert.equal(gateway.getStatus().disabledByError, false);
});

test('a failed client start disables the engine for the page with the first error', async () => {
  const warnings: unknown[][] = [];
  const originalWarn = console.warn;
  console.warn = (...args: unknown[]) => warnings.push(args);
  try {
    let attempts = 0;
    const fake = fakeClient({
      init: async () => { attempts += 1; return { code: 500, message: 'init failed: wasm engine methods are incomplete (possibly stale artifact)' }; },
    });
    const gateway = createTextEngineGateway(deps(fake.client, { [FIRST]: JS() }).deps);
    const failure = { code: 500, message: 'init failed: wasm engine methods are incomplete (possibly stale artifact)' };
    assert.deepEqual(await gateway.init(), failure);
    assert.deepEqual(await gateway.init(), failure);
    assert.deepEqual(await gateway.ensureReady(), failure);
    assert.equal(attempts, 1);
    assert.deepEqual(gateway.getStatus(), { enabled: true, ready: false, disabledByError: true, initError: failure.message });
    assert.equal(warnings.length, 1);
    assert.equal(gateway.findInText('a', 'a').message, 'smart find unavailable');
  } finally {
    console.warn = originalWarn;
  }
});

test('searches rebuild the index from the file list first, skipping folders, id-less and hidden records', async () => {
  const files = [
    { id: 1, name: 'a', type: 'file', content: 'alpha' },
    { id: 'f', name: 'dir', type: 'folder', content: '' },
    { name: 'noid', type: 'file', content: 'x' },
    { id: 'o', name: '.inkwarden_orders', type: 'file', content: '{}' },
    { id: 'b', name: 'dir/b', type: 'file' },
    null,
  ];
  const fake = fakeClient();
  const gateway = createTextEngineGateway(deps(fake.client, { [FIRST]: JS() }, files).deps);
  await gateway.init();
  fake.indexed.push(['stale', 'old']);
  assert.equal(gateway.searchFiles('alpha').code, 200);
  assert.deepEqual(fake.indexed, [['1', 'alpha'], ['b', '']]);
});

test('detailed search converts byte offsets per file and fills missing snippets', async () => {
  const content = 'héllo wörld 🙂 wörld';
  const files = [{ id: 'd1', name: 'notes/x', type: 'file', content }];
  const worldBytes = Buffer.byteLength('héllo ');
  const secondBytes = Buffer.byteLength('héllo wörld 🙂 ');
  const fake = fakeClient({
    search: () => ok({
      query: 'wörld',
      results: [
        { docId: 'd1', score: 3, snippet: 's', matchCount: 2, hits: [
          { start: worldBytes, end: worldBytes + 6, snippet: 'engine snippet' },
          { start: secondBytes, end: secondBytes + 6, snippet: '' },
        ] },
        { docId: 'gone', filename: 'old name', score: 1, snippet: '', matchCount: 0, hits: [] },
      ],
      total: 2,
    }),
  });
  const gateway = createTextEngineGateway(deps(fake.client, { [FIRST]: JS() }, files).deps);
  await gateway.init();
  const answer = gateway.searchFilesDetailed('wörld');
  assert.equal(answer.code, 200);
  assert.deepEqual(answer.data, {
    query: 'wörld',
    files: [
      { docId: 'd1', filename: 'notes/x', matchCount: 2, hits: [
        { index: 0, start: 6, end: 11, snippet: 'engine snippet' },
        { index: 1, start: 15, end: 20, snippet: content },
      ] },
      { docId: 'gone', filename: 'old name', matchCount: 0, hits: [] },
    ],
    fileCount: 2,
    totalMatches: 2,
  });
});

test('detailed search reports engine failures as "smart search failed"', async () => {
  const fake = fakeClient({ search: () => ({ code: 500, message: 'search failed: boom' }) });
  const gateway = createTextEngineGateway(deps(fake.client, { [FIRST]: JS() }).deps);
  await gateway.init();
  assert.deepEqual(gateway.searchFilesDetailed('x'), { code: 500, message: 'smart search failed: search failed: boom' });
});

test('adapters: diff display ops, find matches, merge default strategy, path and list answers', async () => {
  const text = '中文 abc 中文';
  const fake = fakeClient({
    findInText: () => ok({ query: '中文', count: 2, matches: [{ start: 0, end: 6, snippet: 'x' }, { start: 11, end: 17, snippet: 'y' }] }),
    collectFolderPaths: () => ok({ folders: 'not a list' }),
    compareVersions: () => ({ code: 500, message: '' }),
  });
  const gateway = createTextEngineGateway(deps(fake.client, { [FIRST]: JS() }).deps);
  await gateway.init();
  assert.deepEqual(gateway.diff('a', 'b'), [
    { type: 'same', left: 'a', right: 'a' },
    { type: 'added', left: '', right: 'b' },
    { type: 'removed', left: 'c', right: '' },
  ]);
  assert.deepEqual(gateway.findInText(text, '中文'), {
    code: 200, message: 'ok',
    data: { query: '中文', count: 2, matches: [{ start: 0, end: 2, snippet: text }, { start: 7, end: 9, snippet: text }] },
  });
  assert.deepEqual(gateway.merge3('b', 'l', 'r').data, { strategy: 'manual' });
  assert.equal(gateway.normalizePath('/a/b/'), 'a/b');
  assert.equal(gateway.isHiddenCrossSearchFile('.x'), true);
  assert.throws(() => gateway.collectFolderPaths('x'), { message: 'collectFolderPaths failed' });
  assert.throws(() => gateway.compareVersions('1', '2'), { message: 'compareVersions failed' });
  assert.deepEqual(gateway.slashPalette('x'), { code: 500, message: 'slash palette unavailable' });
});
