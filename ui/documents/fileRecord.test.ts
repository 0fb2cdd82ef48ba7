import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  createLocalFileId,
  createRecordId,
  createWelcomeId,
  newDocumentRecord,
  newFileDialogTemplate,
  newFileInFolderTemplate,
  newFolderRecord,
  normaliseStoredRecord,
  welcomeDocumentRecord,
  isOrdersRecord,
} from './fileRecord';

const NOW = 1718000000123;

test('identifier forms', () => {
  const ordinary = createRecordId(NOW);
  assert.match(ordinary, /^1718000000123[0-9a-z]{1,9}$/);
  assert.equal(createRecordId(NOW, () => 0.5), '1718000000123i');
  assert.equal(createWelcomeId(NOW), '1718000000123');
  assert.match(createLocalFileId(NOW), /^local-1718000000123-[0-9a-z]{6}$/);
  assert.equal(createLocalFileId(NOW, () => 0.5), 'local-1718000000123-i00000');
  const many = new Set(Array.from({ length: 1000 }, () => createRecordId(NOW)));
  assert.ok(many.size > 990, 'random suffixes keep ids apart within one millisecond');
});

test('new records carry the fields in order and start unsynced', () => {
  const doc = newDocumentRecord('docs/plan', '# plan\n\n', NOW);
  assert.deepEqual(Object.keys(doc), ['id', 'name', 'type', 'content', 'lastModified', 'isSynced']);
  assert.deepEqual({ ...doc, id: '' }, { id: '', name: 'docs/plan', type: 'file', content: '# plan\n\n', lastModified: NOW, isSynced: false });
  const folder = newFolderRecord('docs', NOW);
  assert.equal(folder.type, 'folder');
  assert.equal(folder.content, '');
});

test('the welcome document in both languages', () => {
  const zh = welcomeDocumentRecord('zh', NOW);
  assert.deepEqual(zh, {
    id: '1718000000123',
    name: '未命名文档',
    type: 'file',
    content: '# 欢迎使用 Inkwarden\n\n这是一个新的文档。\n\n开始编写吧！',
    lastModified: NOW,
    isSynced: false,
  });
  const en = welcomeDocumentRecord('en', NOW);
  assert.equal(en.name, 'Untitled');
  assert.equal(en.content, '# Welcome to Inkwarden\n\nThis is a new document. \n\nStart writing!');
  assert.equal('order' in en, false);
});

test('templates of new documents', () => {
  assert.equal(newFileDialogTemplate('plan'), '# plan\n\n开始编写您的内容...');
  assert.equal(newFileInFolderTemplate('plan'), '# plan\n\n');
});

test('stored records are read as the interface expects and keep unknown fields', () => {
  const cases: [Record<string, unknown>, Record<string, unknown>][] = [
    [{ id: '1', name: 'a', content: 'x' }, { id: '1', name: 'a', content: 'x', type: 'file' }],
    [{ id: '2', name: 'f', type: 'folder', extra: 7 }, { id: '2', name: 'f', type: 'folder', extra: 7 }],
    [
      { id: '3', name: 'n', type: 'file', isExternalLocal: true, localFilePath: '/home/u/n.md', isSynced: true },
      { id: '3', name: 'n', type: 'file', isExternalLocal: true, localFilePath: '/home/u/n.md', isSynced: false, localFileMode: 'velvik' },
    ],
    [
      { id: '4', name: 'b', type: 'file', isExternalLocal: true, localFilePath: 'browser://b.md' },
      { id: '4', name: 'b', type: 'file', isExternalLocal: true, localFilePath: 'browser://b.md', isSynced: false, localFileMode: 'browser-file' },
    ],
    [
      { id: '5', name: 'c', type: 'file', isExternalLocal: true, localFileMode: 'browser-fsa', isSynced: true },
      { id: '5', name: 'c', type: 'file', isExternalLocal: true, localFileMode: 'browser-fsa', isSynced: false },
    ],
  ];
  for (const [stored, expected] of cases) assert.deepEqual(normaliseStoredRecord(stored), expected);
});

test('the orders record is recognised by name', () => {
  assert.equal(isOrdersRecord({ name: '.inkwarden_orders' }), true);
  assert.equal(isOrdersRecord({ name: 'docs/.inkwarden_orders' }), false);
  assert.equal(isOrdersRecord(null), false);
});
