import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { FileRecord } from '../fileRecord';
import { fakePathGateway } from '../testSupport.testutil';
import { buildTreeNodes, inlinePreview, nestTreeNodes, ROOT_ID, sortTreeNodes, stringHash, virtualFolderId, type TreeNode } from './treeNodes';

function record(name: string, extra: Partial<FileRecord> = {}): FileRecord {
  return { id: `id:${name}`, name, type: 'file', content: '', lastModified: 0, isSynced: false, ...extra };
}

const build = (files: FileRecord[], orders: Record<string, number> = {}, openId: string | null = null) =>
  buildTreeNodes(files, orders, fakePathGateway, openId);

test('the string hash is the signed 32-bit Java hash over UTF-16 units', () => {
  const cases: Array<[string, number]> = [
    ['', 0],
    ['a', 97],
    ['ab', 97 * 31 + 98],
    ['hello world', 1794106052],
    ['a/b', (97 * 31 + 47) * 31 + 98],
    // long enough to wrap around 32 bits, and CJK units
    ['这是一个很长的文件夹路径/子文件夹/更深的一层', stringHashReference('这是一个很长的文件夹路径/子文件夹/更深的一层')],
  ];
  for (const [text, expected] of cases) assert.equal(stringHash(text), expected, text);
  assert.equal(virtualFolderId('hello world'), 'v_folder_1794106052');
  const negative = 'polygenelubricants';
  assert.ok(stringHash(negative) < 0);
  assert.equal(virtualFolderId(negative), `v_folder_${-stringHash(negative)}`);
});

function stringHashReference(text: string): number {
  let hash = 0n;
  for (const unit of text.split('').map((c) => BigInt(c.charCodeAt(0)))) hash = BigInt.asIntN(32, hash * 31n + unit);
  return Number(hash);
}

test('a document a/b/c without folder records gets virtual folders a and a/b', () => {
  const nodes = build([record('a/b/c'), record('top')]);
  const byPath = new Map(nodes.map((node) => [node.data.path, node]));
  assert.deepEqual([...byPath.keys()].sort(), ['a', 'a/b', 'a/b/c', 'top']);
  const a = byPath.get('a')!;
  const ab = byPath.get('a/b')!;
  assert.equal(a.id, virtualFolderId('a'));
  assert.deepEqual([a.parent, a.type, a.data.isVirtual, a.text], [ROOT_ID, 'folder', true, 'a']);
  assert.deepEqual([ab.parent, ab.text, ab.data.isVirtual], [a.id, 'b', true]);
  assert.deepEqual([byPath.get('a/b/c')!.parent, byPath.get('a/b/c')!.text], [ab.id, 'c']);
});

test('records win over virtual folders; the orders record and later duplicates are not shown', () => {
  const files = [
    record('docs/plan'),
    record('docs', { type: 'folder' }),
    record('.inkwarden_orders', { content: '{}' }),
    record('docs/plan', { id: 'second-copy' }),
  ];
  const nodes = build(files, {}, 'id:docs/plan');
  assert.deepEqual(nodes.map((node) => [node.data.path, node.id]), [
    ['docs/plan', 'id:docs/plan'],
    ['docs', 'id:docs'],
  ]);
  assert.equal(nodes[0].parent, 'id:docs');
  assert.equal(nodes[0].state.selected, true);
  assert.equal(nodes[1].state.selected, false);
});

test('manual orders come from records, and from the map for virtual folders', () => {
  const nodes = build([record('x/y', { order: 5 }), record('z')], { x: 7, z: 99 });
  const order = Object.fromEntries(nodes.map((node) => [node.data.path, node.data.order]));
  assert.deepEqual(order, { 'x/y': 5, x: 7, z: 0 });
});

test('names with a slash at either end still draw without empty nodes at the root', () => {
  const nodes = build([record('/lead'), record('trail/')]);
  const paths = nodes.map((node) => node.data.path).sort();
  assert.deepEqual(paths, ['/lead', 'trail', 'trail/']);
  assert.equal(nodes.find((node) => node.data.path === '/lead')!.parent, ROOT_ID);
});

function sortedPaths(files: FileRecord[], rule: string | undefined, orders: Record<string, number> = {}): string[] {
  return sortTreeNodes(build(files, orders), rule).map((node) => node.data.path);
}

test('sorting: manual order first, then the rule, then the names', () => {
  const files = [
    record('short', { content: 'ab', lastModified: 300 }),
    record('long', { content: 'abcdefgh', lastModified: 100 }),
    record('beta', { type: 'folder', lastModified: 200 }),
    record('alpha', { type: 'folder', lastModified: 200 }),
  ];
  const cases: Array<[string | undefined, string[]]> = [
    ['modifiedTime', ['short', 'alpha', 'beta', 'long']],
    [undefined, ['short', 'alpha', 'beta', 'long']],
    ['fileSize', ['long', 'short', 'alpha', 'beta']],
    ['alphabetical', ['alpha', 'beta', 'long', 'short']],
  ];
  for (const [rule, expected] of cases) assert.deepEqual(sortedPaths(files, rule), expected, String(rule));
  // A manual order wins over the rule.
  const ordered = files.map((file) => (file.name === 'short' ? { ...file, order: 10 } : file));
  assert.deepEqual(sortedPaths(ordered, 'fileSize'), ['long', 'alpha', 'beta', 'short']);
});

test('virtual folders count as modified at 0 and folders as size 0', () => {
  const files = [record('v/doc', { lastModified: 50, content: 'xxxxxxxx' }), record('real', { lastModified: 10, content: 'x' })];
  assert.deepEqual(sortedPaths(files, 'modifiedTime').filter((p) => !p.includes('/')), ['real', 'v']);
  assert.deepEqual(sortedPaths(files, 'fileSize').filter((p) => !p.includes('/')), ['real', 'v']);
});

test('nesting keeps the sorted order among siblings', () => {
  const sorted = sortTreeNodes(build([record('d/b'), record('d/a'), record('c')]), 'alphabetical');
  const nested = nestTreeNodes(sorted);
  assert.deepEqual(nested.map((node) => node.text), ['c', 'd']);
  assert.deepEqual(nested[1].children.map((node) => node.text), ['a', 'b']);
  const orphan: TreeNode = { ...sorted[0], id: 'o', parent: 'missing' };
  assert.deepEqual(nestTreeNodes([orphan]).map((node) => node.id), ['o']);
});

test('the inline preview drops code, images, links and marks and cuts at 26 characters', () => {
  const cases: Array<[string, string]> = [
    ['# Title\n\nSome *bold* text', 'Title Some bold text'],
    ['```js\nconst x = 1;\n```\nafter `code` here', 'after here'],
    ['![img](a.png) see [link](http://x) end', 'see end'],
    ['> - | ~ _ #', '暂无内容'],
    ['', '暂无内容'],
    ['一二三四五六七八九十一二三四五六七八九十一二三四五六七八', '一二三四五六七八九十一二三四五六七八九十一二三四五六...'],
    ['😀'.repeat(30), `${'😀'.repeat(26)}...`],
  ];
  for (const [content, expected] of cases) assert.equal(inlinePreview(content, '暂无内容'), expected, content);
});
