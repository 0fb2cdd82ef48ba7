import { test } from 'node:test';
import assert from 'node:assert/strict';
import { okAnswer, failAnswer } from '../../engine/engineAnswer';
import { fakePathGateway } from '../testSupport.testutil';
import { runTreeSearch, type SearchGateway, type SearchableNode } from './treeSearch';

function countOccurrences(text: string, query: string): number {
  let count = 0;
  const haystack = text.toLowerCase();
  const needle = query.toLowerCase();
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) count += 1;
  return count;
}

function gateway(contents: Record<string, string>, overrides: Partial<SearchGateway> = {}): SearchGateway {
  return {
    ensureReady: async () => okAnswer({}, 'ready'),
    findInText: (text, query) => okAnswer({ query, count: countOccurrences(text, query), matches: [] }),
    searchFilesDetailed: (query) => {
      const files = Object.entries(contents)
        .map(([docId, text]) => ({ docId, filename: docId, matchCount: countOccurrences(text, query), hits: [] }))
        .filter((file) => file.matchCount > 0);
      return okAnswer({ query, files, fileCount: files.length, totalMatches: 0 });
    },
    isHiddenCrossSearchFile: (name) => /(^|\/)\.[^/]/.test(name),
    basenamePath: fakePathGateway.basenamePath,
    ...overrides,
  };
}

const nodes: SearchableNode[] = [
  { id: 'f1', text: 'plans', type: 'folder', path: 'plans' },
  { id: 'd1', text: 'plan a', type: 'file', path: 'plans/plan a' },
  { id: 'd2', text: 'notes', type: 'file', path: 'notes' },
  { id: 'd3', text: '.plan', type: 'file', path: '.plan' },
  { id: 'o', text: '.inkwarden_orders', type: 'file', path: '.inkwarden_orders' },
];
// The engine's index leaves hidden names out, so d3 has no content entry here.
const contents = { d1: 'nothing', d2: 'a plan inside, another PLAN' };
const latest = () => true;

test('title search matches folders and documents by their base name, never hidden files or the orders record', async () => {
  const outcome = await runTreeSearch('  plan ', 'title', nodes, gateway(contents), latest);
  assert.equal(outcome.kind, 'filtered');
  if (outcome.kind !== 'filtered') return;
  assert.deepEqual([...outcome.matched].sort(), ['d1', 'f1']);
  assert.equal(outcome.total, 2);
  assert.equal(outcome.status, '标题匹配（文件+文件夹）：2');
});

test('full-text search adds the documents whose content matches and their hit counts', async () => {
  const outcome = await runTreeSearch('plan', 'fullText', nodes, gateway(contents), latest);
  assert.equal(outcome.kind, 'filtered');
  if (outcome.kind !== 'filtered') return;
  assert.deepEqual([...outcome.matched].sort(), ['d1', 'd2', 'f1']);
  assert.equal(outcome.total, 2 + 2);
  assert.equal(outcome.status, '匹配节点：3，标题/全文总命中：4');
});

test('no match, an empty query, a missing or failing engine, and a superseded search', async () => {
  const none = await runTreeSearch('zzz', 'title', nodes, gateway(contents), latest);
  assert.deepEqual(none.kind === 'filtered' && [none.matched.size, none.status], [0, '未匹配到文件或文件夹']);
  assert.deepEqual(await runTreeSearch('   ', 'fullText', nodes, gateway(contents), latest), { kind: 'showAll' });
  assert.deepEqual(await runTreeSearch('x', 'title', nodes, null, latest), { kind: 'error', message: 'WASM 搜索不可用' });
  const notReady = gateway(contents, { ensureReady: async () => failAnswer('Text engine artifact not found') });
  assert.deepEqual(await runTreeSearch('x', 'title', nodes, notReady, latest), { kind: 'error', message: 'Text engine artifact not found' });
  const broken = gateway(contents, { searchFilesDetailed: () => failAnswer('') });
  assert.deepEqual(await runTreeSearch('plan', 'fullText', nodes, broken, latest), { kind: 'error', message: '搜索失败' });
  assert.deepEqual(await runTreeSearch('plan', 'title', nodes, gateway(contents), () => false), { kind: 'stale' });
});
