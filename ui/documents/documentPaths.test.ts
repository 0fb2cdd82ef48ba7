import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { documentState } from './documentState';
import { ensureParentFolders, isNameTaken, removeSubtree, renameSubtree, uniqueNameInFolder } from './documentPaths';
import { newDocumentRecord, newFolderRecord, type FileRecord } from './fileRecord';
import { fakePathGateway } from './testSupport.testutil';

const scope = globalThis as { wasmTextEngineGateway?: unknown };

function setFiles(records: FileRecord[]): void {
  documentState.files = records;
  documentState.lastSyncedContent = Object.fromEntries(records.map((r) => [r.id, r.content]));
  documentState.unsavedChanges = Object.fromEntries(records.map((r) => [r.id, false]));
}

const doc = (name: string) => newDocumentRecord(name, `# ${name}`, 1);
const folder = (name: string) => newFolderRecord(name, 1);

beforeEach(() => {
  scope.wasmTextEngineGateway = fakePathGateway;
  setFiles([]);
});

test('a proposed name in a folder skips taken names without a separator', () => {
  setFiles([folder('docs'), doc('docs/新文档'), doc('docs/新文档2'), doc('新文档')]);
  assert.equal(uniqueNameInFolder('新文档', 'docs'), '新文档3');
  assert.equal(uniqueNameInFolder('新文档', 'other'), '新文档');
  assert.equal(uniqueNameInFolder('新文档', ''), '新文档2');
});

test('missing parent folders are created from the top down, before the document', () => {
  setFiles([folder('a')]);
  const added = ensureParentFolders('a/b/c');
  documentState.files.push(doc('a/b/c'));
  assert.deepEqual(added.map((r) => r.name), ['a/b']);
  assert.deepEqual(documentState.files.map((r) => [r.name, r.type]), [
    ['a', 'folder'],
    ['a/b', 'folder'],
    ['a/b/c', 'file'],
  ]);
  setFiles([]);
  ensureParentFolders('x/y/z/w');
  assert.deepEqual(documentState.files.map((r) => r.name), ['x', 'x/y', 'x/y/z']);
  assert.deepEqual(ensureParentFolders('top'), [], 'nothing for a top-level name');
});

test('a name is taken by any other record, but not by the record itself', () => {
  const mine = doc('docs/a');
  setFiles([folder('docs'), mine]);
  assert.equal(isNameTaken('a', 'docs', null), true);
  assert.equal(isNameTaken('a', 'docs', mine.id), false);
  assert.equal(isNameTaken('docs', '', mine.id), true, 'a folder takes the name too');
});

test('renaming a folder moves its subtree and leaves look-alike names alone', () => {
  setFiles([folder('docs'), doc('docs/x'), folder('docs/sub'), doc('docs/sub/y'), doc('docs2/y'), doc('docsx')]);
  renameSubtree('docs', 'notes');
  assert.deepEqual(documentState.files.map((r) => r.name), ['notes', 'notes/x', 'notes/sub', 'notes/sub/y', 'docs2/y', 'docsx']);
});

test('removing a subtree removes the folder, its content and their companion entries only', () => {
  const keep = doc('docs2/y');
  const gone = doc('docs/x');
  setFiles([folder('docs'), gone, keep]);
  const removed = removeSubtree('docs');
  assert.deepEqual(removed.map((r) => r.name), ['docs', 'docs/x']);
  assert.deepEqual(documentState.files, [keep]);
  assert.equal(gone.id in documentState.lastSyncedContent, false);
  assert.equal(gone.id in documentState.unsavedChanges, false);
  assert.equal(keep.id in documentState.lastSyncedContent, true);
});

test('without the text engine the path routines fail with the gateway error', () => {
  scope.wasmTextEngineGateway = undefined;
  assert.throws(() => ensureParentFolders('a/b'), /smart parentPath unavailable/);
  assert.equal(documentState.files.length, 0, 'nothing changed');
});
