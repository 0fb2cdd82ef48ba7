import { test } from 'node:test';
import assert from 'node:assert/strict';
import { publishDocumentGlobals } from './publishGlobals';
import { documentState } from './documentState';

test('shared state is published as accessors, so replacing a global replaces the state', () => {
  const page: Record<string, any> = {};
  publishDocumentGlobals(page);
  const list = [{ id: '1', name: 'a', type: 'file', content: '', lastModified: 0, isSynced: false }];
  page.files = list;
  assert.equal(documentState.files, list);
  documentState.currentFileId = '1';
  assert.equal(page.currentFileId, '1');
  page.unsavedChanges = { 1: true };
  assert.deepEqual(documentState.unsavedChanges, { 1: true });
  for (const name of ['markPendingServerSync', 'customConfirm', 'showMessage', 'formatFileSize', 'escapeHtml', 'removeModal', 'readFileList']) {
    assert.equal(typeof page[name], 'function', name);
  }
  assert.equal(typeof page.i18n.t, 'function');
  assert.equal(page.IndexedDBManager.DB_NAME, 'MarkdownEditorFiles');
});
