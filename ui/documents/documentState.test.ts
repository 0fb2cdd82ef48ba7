import { test, beforeEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { IDBFactory } from 'fake-indexeddb';
import {
  createWelcomeDocument,
  documentState,
  markPendingServerSync,
  readFileList,
  repairDamagedFileList,
  syncCurrentEditorSnapshotIntoFiles,
  writeFileList,
  FILES_KEY,
  PENDING_SYNC_KEY,
} from './documentState';
import { DurableLocalStore, MemoryLocalStore, type LocalStore } from './localStore';
import { useLocalStore } from './localStoreBoot';
import { IndexedDbBackend } from './indexedDbBackend';
import { DAMAGED_FILES_KEY_PREFIX } from './fileListCodec';
import { i18n } from './translations';
import { QuotaStorage, SwitchableBackend } from './testSupport.testutil';

GlobalRegistrator.register();
const scope = globalThis as { getCurrentEditorContent?: unknown };

function install(store: LocalStore): LocalStore {
  useLocalStore(store);
  return store;
}

function dialogText(): string {
  return document.getElementById('custom-dialog-layer')?.textContent ?? '';
}

function closeDialog(): void {
  document.querySelector<HTMLButtonElement>('.custom-dialog-confirm')?.click();
}

beforeEach(() => {
  documentState.files = [];
  documentState.currentFileId = null;
  documentState.lastSyncedContent = {};
  documentState.unsavedChanges = {};
  documentState.pendingServerSync = {};
  delete scope.getCurrentEditorContent;
  i18n.setLanguage('zh');
  closeDialog();
});

test('a first start has no list; the welcome document is created in the interface language and written', () => {
  const store = install(new MemoryLocalStore());
  assert.deepEqual(readFileList(), []);
  i18n.setLanguage('en');
  const welcome = createWelcomeDocument(1700000000000);
  assert.equal(welcome.id, '1700000000000', 'no random suffix');
  assert.equal(welcome.name, 'Untitled');
  assert.deepEqual(JSON.parse(store.getItem(FILES_KEY)!), [welcome]);
  assert.equal(documentState.lastSyncedContent[welcome.id], welcome.content);
  assert.equal(documentState.unsavedChanges[welcome.id], false);
});

test('reading the list completes stored records and folds in the live text of the open document', () => {
  const store = install(new MemoryLocalStore());
  store.setItem(
    FILES_KEY,
    JSON.stringify([
      { id: 'a', name: 'a', content: 'stored', lastModified: 1, isSynced: true },
      { id: 'b', name: 'b', type: 'file', content: 'disk', lastModified: 1, isSynced: true, isExternalLocal: true, localFilePath: 'C:\\b.md' },
    ]),
  );
  documentState.currentFileId = 'a';
  scope.getCurrentEditorContent = (id: string, fallback: string) => (id === 'a' ? 'live text' : fallback);
  const list = readFileList();
  assert.equal(list[0].type, 'file');
  assert.equal(list[0].content, 'live text');
  assert.ok(list[0].lastModified > 1);
  assert.equal(list[1].isSynced, false);
  assert.equal(list[1].localFileMode, 'velvik');
});

test('the editor snapshot changes nothing when the text is the same, and ignores folders', () => {
  scope.getCurrentEditorContent = () => 'same';
  const list = [
    { id: 'a', name: 'a', type: 'file' as const, content: 'same', lastModified: 5, isSynced: true },
    { id: 'f', name: 'f', type: 'folder' as const, content: '', lastModified: 5, isSynced: true },
  ];
  syncCurrentEditorSnapshotIntoFiles(list, { fileId: 'a' });
  syncCurrentEditorSnapshotIntoFiles(list, { fileId: 'f' });
  assert.equal(list[0].lastModified, 5);
  assert.equal(list[1].content, '');
});

test('pending-upload marks are set, deleted and written; an empty id does nothing', () => {
  const store = install(new MemoryLocalStore());
  markPendingServerSync('a', true);
  markPendingServerSync('b', true);
  markPendingServerSync('a', false);
  markPendingServerSync('', true);
  assert.deepEqual(documentState.pendingServerSync, { b: true });
  assert.equal(store.getItem(PENDING_SYNC_KEY), '{"b":true}');
});

test('a refused write of the list reaches the caller, and the in-memory change stays', () => {
  const store = install(new MemoryLocalStore());
  store.setItem = () => {
    throw Object.assign(new Error('quota'), { name: 'QuotaExceededError' });
  };
  documentState.files.push({ id: 'x', name: 'x', type: 'file', content: 'big', lastModified: 1, isSynced: false });
  assert.throws(() => writeFileList(), { name: 'QuotaExceededError' });
  assert.equal(documentState.files.length, 1);
});

async function durableStore(factory: IDBFactory, mirror: Storage) {
  const backend = new SwitchableBackend(await IndexedDbBackend.open('DocStateTest', factory));
  return { store: await DurableLocalStore.open({ backend, mirror }), backend };
}

test('a damaged list is kept aside durably, the user is told, and start-up goes on with the intact records', async () => {
  const factory = new IDBFactory();
  const mirror = new QuotaStorage();
  const damaged = '[{"id":"1","name":"kept","type":"file","content":"ok"},{"id":"2","name":"cut off","conte';
  mirror.setItem(FILES_KEY, damaged); // as an older build left it
  const { store } = await durableStore(factory, mirror);
  install(store);

  assert.equal(await repairDamagedFileList(store, 1234), true);
  const backupKey = `${DAMAGED_FILES_KEY_PREFIX}1234`;
  assert.equal(store.getItem(backupKey), damaged, 'the damaged text is kept exactly');
  assert.deepEqual(readFileList(), [], 'no intact record survived the cut');
  assert.equal(store.getItem(FILES_KEY), '[]');
  await new Promise((resolve) => setTimeout(resolve, 10));
  assert.match(dialogText(), /vditor_files_damaged_1234/);
  closeDialog();

  assert.equal(await repairDamagedFileList(store), false, 'a repaired list is not repaired again');
  await store.flush();
  const again = await durableStore(factory, new QuotaStorage());
  assert.equal(again.store.getItem(backupKey), damaged, 'the backup survives a restart');
});

test('damaged JSON that still holds records keeps them; a non-list value counts as damaged', async () => {
  const cases: [string, number][] = [
    ['[{"id":"1","name":"a"},42]', 1],
    ['{"id":"1","name":"a"}', 0],
    ['not json at all', 0],
  ];
  for (const [text, kept] of cases) {
    const store = install(new MemoryLocalStore());
    store.setItem(FILES_KEY, text);
    assert.equal(await repairDamagedFileList(store, 1), true);
    assert.equal(readFileList().length, kept, text);
    assert.equal(store.getItem(`${DAMAGED_FILES_KEY_PREFIX}1`), text);
    closeDialog();
  }
});

test('when the backup cannot be made durable the damaged text stays where it is', async () => {
  const factory = new IDBFactory();
  const { store, backend } = await durableStore(factory, new QuotaStorage(100));
  store.setItem(FILES_KEY, '{damaged' + 'x'.repeat(200));
  await store.flush();
  backend.failing = true;
  const errors = mock.method(console, 'error', () => undefined);
  assert.equal(await repairDamagedFileList(store, 1), false);
  errors.mock.restore();
  assert.equal(store.getItem(FILES_KEY), '{damaged' + 'x'.repeat(200));
});

test('reading a list damaged after start-up keeps it aside and never crashes', () => {
  const store = install(new MemoryLocalStore());
  store.setItem(FILES_KEY, '[oops');
  assert.deepEqual(readFileList(), []);
  const backups = store.keys().filter((key) => key.startsWith(DAMAGED_FILES_KEY_PREFIX));
  assert.equal(backups.length, 1);
  assert.equal(store.getItem(backups[0]), '[oops');
  assert.equal(store.getItem(FILES_KEY), '[oops', 'reading alone never overwrites it');
});
