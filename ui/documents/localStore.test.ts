import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { DurableLocalStore, LocalStoreWriteError, DEFAULT_MIRROR_LIMIT } from './localStore';
import { IndexedDbBackend } from './indexedDbBackend';
import { QuotaStorage, SwitchableBackend } from './testSupport.testutil';

const DB = 'InkwardenLocalStoreTest';

async function openStore(factory: IDBFactory, mirror: Storage | null, foreignKeys: string[] = []) {
  const backend = new SwitchableBackend(await IndexedDbBackend.open(DB, factory));
  const store = await DurableLocalStore.open({ backend, mirror, foreignKeys });
  return { store, backend };
}

/** A document list of about `megabytes` MB of mixed Chinese and ASCII text. */
function bigFileList(megabytes: number): string {
  const body = '# 章节\n这是一段很长的中文内容，用来填满存储。Some English words as well.\n'.repeat(2000);
  const records = [];
  let size = 0;
  for (let i = 0; size < megabytes * 1024 * 1024; i += 1) {
    records.push({ id: `17000000000${i}abc`, name: `docs/note${i}`, type: 'file', content: body, lastModified: i, isSynced: false });
    size += body.length;
  }
  return JSON.stringify(records);
}

test('a 50 MB document list is kept, survives a restart and stays out of the 5 MiB localStorage', async () => {
  const factory = new IDBFactory();
  const mirror = new QuotaStorage();
  const first = await openStore(factory, mirror);
  const list = bigFileList(50);
  assert.ok(list.length > 50 * 1024 * 1024 * 0.9);
  first.store.setItem('vditor_files', list);
  first.store.setItem('vditor_language', 'en');
  assert.equal(first.store.getItem('vditor_files'), list, 'readable at once, synchronously');
  await first.store.flush();
  await first.store.close();

  assert.equal(mirror.getItem('vditor_files'), null, 'too large for the mirror');
  assert.equal(mirror.getItem('vditor_language'), 'en', 'small keys are mirrored');

  const second = await openStore(factory, mirror);
  assert.equal(second.store.getItem('vditor_files'), list);
  assert.equal(second.store.getItem('vditor_language'), 'en');
  await second.store.close();
});

test('data of an older build found only in localStorage is taken over and its large values leave localStorage', async () => {
  const factory = new IDBFactory();
  const mirror = new QuotaStorage();
  const list = JSON.stringify([{ id: '1', name: 'a', type: 'file', content: 'x'.repeat(DEFAULT_MIRROR_LIMIT * 2), lastModified: 1, isSynced: false }]);
  mirror.setItem('vditor_files', list);
  mirror.setItem('vditor_settings', '{"fontSize":"18px"}');
  mirror.setItem('vditor-mobile-optimized', 'editor cache');

  const first = await openStore(factory, mirror, ['vditor-mobile-optimized']);
  assert.equal(first.store.getItem('vditor_files'), list);
  assert.equal(first.store.getItem('vditor_settings'), '{"fontSize":"18px"}');
  assert.equal(first.store.getItem('vditor-mobile-optimized'), null, 'the editing component keeps its own key');
  assert.equal(mirror.getItem('vditor_files'), null, 'the large list was moved out once durable');
  assert.equal(mirror.getItem('vditor-mobile-optimized'), 'editor cache');
  await first.store.close();

  // Restart without any localStorage data: everything comes from the object database.
  const second = await openStore(factory, new QuotaStorage());
  assert.equal(second.store.getItem('vditor_files'), list);
  assert.equal(second.store.getItem('vditor_settings'), '{"fontSize":"18px"}');
  await second.store.close();
});

test('localStorage wins over an older object-database copy (a crash before the durable write finished)', async () => {
  const factory = new IDBFactory();
  const mirror = new QuotaStorage();
  const first = await openStore(factory, mirror);
  first.store.setItem('vditor_language', 'zh');
  await first.store.close();
  mirror.setItem('vditor_language', 'en'); // written synchronously, the durable write never ran

  const second = await openStore(factory, mirror);
  assert.equal(second.store.getItem('vditor_language'), 'en');
  await second.store.flush();
  await second.store.close();
  const third = await openStore(factory, new QuotaStorage());
  assert.equal(third.store.getItem('vditor_language'), 'en', 'the newer value was made durable');
  await third.store.close();
});

test('removing a key removes it from memory, localStorage and the object database', async () => {
  const factory = new IDBFactory();
  const mirror = new QuotaStorage();
  const first = await openStore(factory, mirror);
  first.store.setItem('vditor_user', '{"username":"amy"}');
  first.store.removeItem('vditor_user');
  assert.equal(first.store.getItem('vditor_user'), null);
  assert.deepEqual(first.store.keys(), []);
  await first.store.close();
  assert.equal(mirror.getItem('vditor_user'), null);
  const second = await openStore(factory, mirror);
  assert.equal(second.store.getItem('vditor_user'), null);
  await second.store.close();
});

test('a failed durable write is reported: flush rejects, listeners hear it, the next write throws, and a later write recovers', async () => {
  const factory = new IDBFactory();
  const { store, backend } = await openStore(factory, new QuotaStorage());
  const heard: string[] = [];
  store.onDidFailWrite((error) => heard.push(error.message));

  backend.failing = true;
  store.setItem('vditor_files', '[{"id":"1"}]');
  await assert.rejects(store.flush(), /disk full/);
  assert.deepEqual(heard, ['disk full']);
  assert.equal(store.getItem('vditor_files'), '[{"id":"1"}]', 'the change stays in memory');

  assert.throws(() => store.setItem('vditor_pending_server_sync', '{}'), LocalStoreWriteError);
  assert.equal(store.getItem('vditor_pending_server_sync'), '{}', 'kept even though the write was refused');
  await assert.rejects(store.flush());

  backend.failing = false;
  // Still reported until a durable write has succeeded again; the value is queued all the same.
  assert.throws(() => store.setItem('vditor_last_opened_file', '1'), LocalStoreWriteError);
  await store.flush();
  store.setItem('vditor_last_opened_file', '1');
  await store.flush();
  await store.close();

  const reopened = await openStore(factory, new QuotaStorage());
  assert.equal(reopened.store.getItem('vditor_files'), '[{"id":"1"}]', 'the failed key was written with the next batch');
  assert.equal(reopened.store.getItem('vditor_pending_server_sync'), '{}');
  assert.equal(reopened.store.getItem('vditor_last_opened_file'), '1');
  await reopened.store.close();
});

test('flush retries failed keys once (the window close path)', async () => {
  const factory = new IDBFactory();
  const { store, backend } = await openStore(factory, null);
  backend.failing = true;
  store.setItem('k', 'v');
  await assert.rejects(store.flush());
  backend.failing = false;
  await store.flush();
  await store.close();
  const reopened = await openStore(factory, null);
  assert.equal(reopened.store.getItem('k'), 'v');
  await reopened.store.close();
});

test('writes made in one task share one batch', async () => {
  const { store, backend } = await openStore(new IDBFactory(), null);
  const before = backend.batches;
  for (let i = 0; i < 20; i += 1) store.setItem(`k${i}`, String(i));
  await store.flush();
  assert.equal(backend.batches - before, 1);
  await store.close();
});

test('without an object database localStorage is the store and its quota error reaches the writer', async () => {
  const mirror = new QuotaStorage(1000);
  const store = await DurableLocalStore.open({ backend: null, mirror });
  store.setItem('small', 'value');
  assert.throws(() => store.setItem('vditor_files', 'x'.repeat(2000)), { name: 'QuotaExceededError' });
  assert.equal(store.getItem('vditor_files'), null, 'nothing half-written');
  assert.equal(store.getItem('small'), 'value');
  await store.flush();
});
