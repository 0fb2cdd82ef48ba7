import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { FileRecord } from '../documents/fileRecord';
import {
  browserPseudoPath,
  downloadNameFor,
  isPermissionError,
  localFileName,
  resolveLocalFileMode,
  uniqueListName,
  upsertLocalFileRecord,
} from './localFileRecords';

const record = (name: string, extra: Partial<FileRecord> = {}): FileRecord => ({
  id: name, name, type: 'file', content: '', lastModified: 0, isSynced: true, ...extra,
});

test('names: host name, else last path component, else the language default', () => {
  const cases: Array<[unknown, unknown, 'zh' | 'en', string]> = [
    ['plan.md', '/home/a/other.md', 'zh', 'plan.md'],
    [null, '/home/a/notes/plan.md', 'zh', 'plan.md'],
    [null, 'C:\\Users\\a\\plan.md', 'en', 'plan.md'],
    ['  ', '/home/a/', 'en', 'Local file'],
    [null, null, 'zh', '本地文件'],
  ];
  for (const [name, path, language, expected] of cases) assert.equal(localFileName(name, path, language), expected, String(path));
  assert.equal(browserPseudoPath('my plan#1.md'), 'browser://my%20plan%231.md');
  assert.equal(downloadNameFor({ name: 'docs/plan.md' }, 'zh'), 'plan.md');
  assert.equal(downloadNameFor({ name: '' }, 'zh'), '文档.md');
  assert.equal(downloadNameFor({ name: '' }, 'en'), 'document.md');
});

test('a taken name gets 2, 3, … appended to the whole name', () => {
  const files = [record('plan.md'), record('plan.md2'), record('docs/plan.md3')];
  assert.equal(uniqueListName(files, 'plan.md'), 'plan.md3', 'only top-level names are taken');
  assert.equal(uniqueListName(files, 'todo.md'), 'todo.md');
});

test('modes: the result’s own, else corvane with the facade, else browser-file', () => {
  assert.equal(resolveLocalFileMode('velvik', true), 'velvik');
  assert.equal(resolveLocalFileMode(null, true), 'corvane');
  assert.equal(resolveLocalFileMode(undefined, false), 'browser-file');
});

test('opening the same path updates its record; another path with a taken name is appended as name2', () => {
  const files: FileRecord[] = [record('plan.md')];
  const first = upsertLocalFileRecord(files, { keyPath: '/a/plan.md', content: 'one', mode: 'velvik', name: 'plan.md' }, 1000, () => 0.5);
  assert.equal(first.created, true);
  assert.equal(first.record.name, 'plan.md2');
  assert.match(first.record.id, /^local-1000-[0-9a-z]{6}$/);
  assert.deepEqual(
    { ...first.record, id: 'x' },
    { id: 'x', name: 'plan.md2', type: 'file', content: 'one', lastModified: 1000, isSynced: false, isExternalLocal: true, localFilePath: '/a/plan.md', localFileMode: 'velvik' },
  );
  first.record.isSynced = true;
  const again = upsertLocalFileRecord(files, { keyPath: '/a/plan.md', content: 'two', mode: 'velvik', name: 'plan.md' }, 2000);
  assert.equal(again.created, false);
  assert.equal(again.record, first.record);
  assert.equal(files.length, 2);
  assert.equal(again.record.content, 'two');
  assert.equal(again.record.lastModified, 2000);
  assert.equal(again.record.isSynced, false);
  // Path identity is exact text: the "\\?\" form of the same file is another record.
  const other = upsertLocalFileRecord(files, { keyPath: '\\\\?\\/a/plan.md', content: 'x', mode: 'velvik', name: 'plan.md' });
  assert.equal(other.created, true);
  assert.equal(other.record.name, 'plan.md3');
});

test('permission failures are told apart from other write errors', () => {
  const named = (name: string) => Object.assign(new Error('x'), { name });
  const cases: Array<[unknown, boolean]> = [
    [named('NotAllowedError'), true],
    [named('SecurityError'), true],
    [named('NoModificationAllowedError'), true],
    [new Error('Write permission expired'), true],
    [new Error('Access denied by the user agent'), true],
    [new Error('disk full'), false],
    [named('AbortError'), false],
  ];
  for (const [error, expected] of cases) assert.equal(isPermissionError(error), expected, String((error as Error).message));
});
