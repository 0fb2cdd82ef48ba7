// The client against the real WebAssembly build (build/wasm, made by
// `make wasm`), and against small fake loaders for the argument defaults and
// the failure answers.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { before, describe, it } from 'node:test';

import { loadModuleFactory, WasmTextEngineClient, type RawTextEngine } from './textEngineClient';

const WASM_LOADER = resolve('build/wasm/text_engine.js');
const CASES = JSON.parse(readFileSync(resolve('text_engine/tests/engine_cases.json'), 'utf8')).cases as EngineCase[];

interface EngineCase {
  name: string;
  method: string;
  args: unknown[];
  setup?: unknown[][];
  expect?: string;
  expectFields?: Record<string, unknown>;
}

/** Table arguments: strings, or {repeat, count, suffix} for large inputs. */
function caseArgument(arg: unknown): unknown {
  if (arg && typeof arg === 'object') {
    const { repeat, count, suffix = '' } = arg as { repeat: string; count: number; suffix?: string };
    return repeat.repeat(count) + suffix;
  }
  return arg;
}

/** Resolves a JSON pointer such as "/items/0/id" (undefined when absent). */
function atPointer(value: unknown, pointer: string): unknown {
  let node: any = value;
  for (const part of pointer.split('/').slice(1)) {
    if (node === null || typeof node !== 'object' || !(part in node)) return undefined;
    node = node[part];
  }
  return node;
}

/** Calls a client method with the table's positional engine arguments. */
function callClient(client: WasmTextEngineClient, method: string, args: unknown[]): unknown {
  const a = args.map(caseArgument) as any[];
  switch (method) {
    case 'search':
      return client.search(a[0], { limit: a[1], caseSensitive: a[2], wholeWord: a[3] });
    case 'findInText':
      return client.findInText(a[0], a[1], { caseSensitive: a[2] });
    case 'replaceAllText':
      return client.replaceAllText(a[0], a[1], a[2], { caseSensitive: a[3] });
    case 'slashPalette':
      return client.slashPalette(a[0], { language: a[1], limit: a[2], includeHidden: a[3] });
    default:
      return (client as any)[method](...a);
  }
}

/** Writes a CommonJS loader whose engine is `engineSource` (a class body). */
function fakeLoader(engineSource: string): string {
  const dir = mkdtempSync(join(tmpdir(), 'engine-loader-'));
  writeFileSync(join(dir, 'package.json'), '{"type":"commonjs"}');
  const file = join(dir, 'loader.js');
  writeFileSync(
    file,
    `module.exports = function (options) {
       globalThis.__fakeModuleOptions = options;
       return Promise.resolve({ WasmTextEngine: class { ${engineSource} } });
     };`,
  );
  return file;
}

describe('WasmTextEngineClient with the WebAssembly engine', () => {
  const client = new WasmTextEngineClient();
  let raw: RawTextEngine;

  before(async () => {
    const answer = await client.init({ modulePath: WASM_LOADER });
    assert.deepEqual(answer, { code: 200, message: 'initialized', data: { ready: true } });
    const module = await (await loadModuleFactory(WASM_LOADER))();
    raw = new module.WasmTextEngine();
  });

  for (const c of CASES) {
    it(`${c.method}: ${c.name}`, () => {
      // The raw engine gives the byte-exact text the native build gives ...
      for (const step of c.setup ?? []) (raw as any)[step[0] as string](...step.slice(1));
      const text = (raw as any)[c.method](...c.args.map(caseArgument));
      if (c.expect !== undefined) assert.equal(text, c.expect);
      for (const step of c.setup ?? []) {
        if (step[0] === 'indexDocument') raw.removeDocument(step[1] as string);
      }

      // ... and the client answers with the parsed envelope.
      const fresh = c.setup ? new WasmTextEngineClient() : client;
      const answer = (async () => {
        if (fresh !== client) await fresh.init({ modulePath: WASM_LOADER });
        for (const step of c.setup ?? []) callClient(fresh, step[0] as string, step.slice(1));
        return callClient(fresh, c.method, c.args) as any;
      })();
      return answer.then((result) => {
        const data = typeof result === 'string' ? result : (assert.equal(result.code, 200), result.data);
        if (c.expect !== undefined) {
          assert.deepEqual(data, typeof data === 'string' ? c.expect : JSON.parse(c.expect));
        }
        for (const [pointer, expected] of Object.entries(c.expectFields ?? {})) {
          assert.deepEqual(atPointer(data, pointer), expected === null ? undefined : expected, pointer);
        }
      });
    });
  }

  it('answers the index methods with their flag', () => {
    assert.deepEqual(client.indexDocument('7', 'text'), { code: 200, message: 'ok', data: { indexed: true } });
    assert.deepEqual(client.removeDocument('7'), { code: 200, message: 'ok', data: { removed: true } });
    assert.deepEqual(client.clearIndex(), { code: 200, message: 'ok', data: { cleared: true } });
  });

  it('passes lone surrogates and NUL without breaking the module', () => {
    const answer = client.findInText('a\u0000b\ud800c', 'c');
    assert.equal(answer.code, 200);
    assert.equal(answer.data.count, 1);
    assert.equal(client.normalizePath(' x\u0000.md '), 'x\u0000');
  });

  it('ends a call that runs out of memory and keeps working', () => {
    // 7,000,000 lines against as many others with none in common: the
    // diff's bit rows alone need more than the module's 2 GiB.
    const failed = client.diff('a\n'.repeat(7_000_000), 'b\n'.repeat(7_000_000));
    assert.equal(failed.code, 500);
    assert.match(failed.message, /^diff failed: out of memory$/);
    assert.equal(failed.data, undefined);
    const next = client.diff('x', 'y');
    assert.equal(next.code, 200);
    assert.equal(next.data.summary.added, 1);
  });
});

describe('WasmTextEngineClient defaults and failures', () => {
  const recordingEngine = `
    constructor() { this.calls = []; globalThis.__fakeEngine = this; }
    diff(...a) { this.calls.push(['diff', ...a]); return '{}'; }
    merge3(...a) { this.calls.push(['merge3', ...a]); return '{}'; }
    search(...a) { this.calls.push(['search', ...a]); return '{}'; }
    findInText(...a) { this.calls.push(['findInText', ...a]); return '{}'; }
    replaceAllText(...a) { this.calls.push(['replaceAllText', ...a]); return '{}'; }
    normalizePath(p) { throw new Error('bad path ' + p); }
    parentPath() { return ''; } basenamePath() { return ''; } pathBasename() { return ''; }
    compareVersions() { return 'not json'; } isHiddenCrossSearchFile() { return '{}'; }
    collectFolderPaths() { return '{}'; }`;

  it('fills in defaults for missing arguments and options', async () => {
    const client = new WasmTextEngineClient();
    const path = fakeLoader(recordingEngine);
    const answer = await client.init({ modulePath: path, moduleOptions: { marker: 1 } });
    assert.equal(answer.code, 200);
    assert.deepEqual((globalThis as any).__fakeModuleOptions, { marker: 1 });
    client.search('q');
    client.search('q', { limit: 0 });
    client.merge3();
    client.diff();
    client.findInText('t', 'q');
    client.replaceAllText();
    assert.deepEqual((globalThis as any).__fakeEngine.calls, [
      ['search', 'q', 20, false, false],
      ['search', 'q', 20, false, false],
      ['merge3', '', '', '', 'manual'],
      ['diff', '', ''],
      ['findInText', 't', 'q', false],
      ['replaceAllText', '', '', '', false],
    ]);
  });

  it('names the method in failure answers and path errors', async () => {
    const client = new WasmTextEngineClient();
    await client.init({ modulePath: fakeLoader(recordingEngine) });
    assert.equal(client.compareVersions('a', 'b').code, 500);
    assert.match(client.compareVersions('a', 'b').message, /^compareVersions failed: /);
    assert.throws(() => client.normalizePath('x'), { message: 'normalizePath failed: bad path x' });
    assert.deepEqual(client.slashPalette('h1'), {
      code: 500,
      message: 'slashPalette failed: wasm method slashPalette is unavailable',
    });
    assert.deepEqual(client.extractTags('x'), {
      code: 500,
      message: 'extractTags failed: wasm method extractTags is unavailable',
    });
  });

  it('refuses a module that lacks a required method', async () => {
    const client = new WasmTextEngineClient();
    const answer = await client.init({ modulePath: fakeLoader('diff() { return "{}"; }') });
    assert.deepEqual(answer, {
      code: 500,
      message: 'init failed: wasm engine methods are incomplete (possibly stale artifact)',
    });
  });

  it('reports a loader that cannot be loaded', async () => {
    const answer = await new WasmTextEngineClient().init({ modulePath: '/nonexistent/loader.js' });
    assert.equal(answer.code, 500);
    assert.match(answer.message, /^init failed: /);
  });
});
