import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseOrders, reorderSiblings } from './fileOrders';
import { cleanEnteredPath } from './enteredNames';
import { fakePathGateway } from '../testSupport.testutil';
import { folderListing, isBlockedTarget } from './folderTargets';
import { menuEntriesFor, menuLeft } from './treeMenu';

test('the orders text: JSON objects are read, anything else gives an empty map and a failure', () => {
  const cases: Array<[unknown, Record<string, number>, boolean]> = [
    ['{"docs":10,"docs/plan":0}', { docs: 10, 'docs/plan': 0 }, true],
    ['{}', {}, true],
    ['', {}, true],
    [undefined, {}, true],
    ['not json {', {}, false],
    ['[1,2]', {}, false],
    ['null', {}, false],
    ['{"a":"x","b":3,"c":null}', { b: 3 }, true],
  ];
  for (const [text, orders, ok] of cases) assert.deepEqual(parseOrders(text), { orders, ok }, String(text));
});

test('Move Up / Move Down renumber the siblings by tens and swap with the neighbour', () => {
  const siblings = ['a', 'b', 'c'];
  assert.deepEqual(reorderSiblings(siblings, 1, -1), { a: 10, b: 0, c: 20 });
  assert.deepEqual(reorderSiblings(siblings, 1, 1), { a: 0, b: 20, c: 10 });
  assert.equal(reorderSiblings(siblings, 0, -1), null);
  assert.equal(reorderSiblings(siblings, 2, 1), null);
  assert.equal(reorderSiblings(siblings, -1, 1), null);
});

test('typed paths lose slashes at the ends, empty segments, blanks and one suffix', () => {
  const clean = (text: string) => cleanEnteredPath(text, fakePathGateway.normalizePath);
  const cases: Array<[string, string]> = [
    ['  /notes//idea.md/  ', 'notes/idea'],
    ['docs/', 'docs'],
    ['/docs/a.markdown ', 'docs/a'],
    ['a.md.txt', 'a.md'],
    [' docs / a ', 'docs/a'],
    ['.md', ''],
    ['///', ''],
    ['   ', ''],
  ];
  for (const [typed, expected] of cases) assert.equal(clean(typed), expected, typed);
});

test('the move dialog listing and its blocked targets', () => {
  const listing = folderListing([
    { id: '1', name: 'docs', type: 'folder', content: '', lastModified: 0, isSynced: false },
    { id: '2', name: 'odd\tname\nx', type: 'file', content: '', lastModified: 0, isSynced: false },
  ]);
  assert.equal(listing, 'folder\tdocs\nfile\todd name x');
  const moved = { name: 'docs', type: 'folder' as const };
  assert.deepEqual(['', 'docs', 'docs/sub', 'docs2', 'other'].filter((path) => isBlockedTarget(path, moved)), ['docs', 'docs/sub']);
  assert.equal(isBlockedTarget('docs', { name: 'docs', type: 'file' }), false);
});

test('node menus: documents lack the New entries, folders lack History; the menu stays in the window', () => {
  assert.deepEqual(menuEntriesFor({ type: 'file', isVirtual: false }).map((e) => e.id), ['rename', 'move_up', 'move_down', 'move', 'history', 'delete']);
  const folder = menuEntriesFor({ type: 'folder', isVirtual: true });
  assert.deepEqual(folder.map((e) => e.id), ['rename', 'move_up', 'move_down', 'move', 'delete', 'new_file', 'new_folder']);
  assert.deepEqual(folder.filter((e) => e.separatorBefore).map((e) => e.id), ['new_file']);
  assert.equal(folder[0].label, '重命名');
  assert.equal(menuLeft(100, 1000), 100);
  assert.equal(menuLeft(950, 1000), 790);
  assert.equal(menuLeft(5, 100), 10);
});
