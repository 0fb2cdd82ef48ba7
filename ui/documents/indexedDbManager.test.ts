import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { IndexedDBManager } from './indexedDbManager';

const bytes = (text: string) => new TextEncoder().encode(text).buffer as ArrayBuffer;

test('the resource store is created with its object store and four indexes', async () => {
  const manager = new IndexedDBManager(new IDBFactory());
  const db = await manager.initDB();
  assert.equal(await manager.initDB(), db, 'one connection, kept');
  assert.equal(db.name, 'MarkdownEditorFiles');
  assert.equal(db.version, 1);
  const store = db.transaction('files').objectStore('files');
  assert.equal(store.keyPath, 'url');
  const indexes = ['url', 'lastModified', 'etag', 'contentType'].map((name) => store.index(name));
  assert.deepEqual(indexes.map((index) => [index.keyPath, index.unique]), [
    ['url', true],
    ['lastModified', false],
    ['etag', false],
    ['contentType', false],
  ]);
});

test('save, replace, read, list, delete and clear resources', async () => {
  const manager = new IndexedDBManager(new IDBFactory());
  const before = Date.now();
  await manager.saveFile('local://1-a.png', bytes('one'), 'image/png');
  const stored = await manager.getFile('local://1-a.png');
  assert.equal(stored?.etag, null);
  assert.ok(stored!.lastModified >= before && stored!.createdAt >= before);
  assert.equal(new TextDecoder().decode(stored!.data), 'one');

  await manager.saveFile('local://1-a.png', bytes('two'), 'image/png', 42, 'W/"e"');
  const replaced = await manager.getFile('local://1-a.png');
  assert.equal(new TextDecoder().decode(replaced!.data), 'two');
  assert.equal(replaced!.lastModified, 42);
  assert.equal(replaced!.etag, 'W/"e"');

  await manager.saveFile('https://x/b.css', bytes('b'), 'text/css');
  assert.deepEqual((await manager.getAllFiles()).map((r) => r.url).sort(), ['https://x/b.css', 'local://1-a.png']);
  await manager.deleteFile('https://x/b.css');
  assert.equal(await manager.getFile('https://x/b.css'), undefined);
  await manager.clearAll();
  assert.deepEqual(await manager.getAllFiles(), []);
});

test('without an object database every operation rejects', async () => {
  const manager = new IndexedDBManager(undefined);
  await assert.rejects(manager.getAllFiles(), /object database unavailable/);
});
