import assert from 'node:assert/strict';
import 'fake-indexeddb/auto';
import { test } from 'node:test';

import { LOCAL_STORE_DATABASE_NAME } from '../localStoreBoot';
import { clearIndexedDb } from './storageUsage';

function createDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => request.result.createObjectStore('entries');
    request.onsuccess = () => {
      request.result.close();
      resolve();
    };
    request.onerror = () => reject(request.error);
  });
}

test('"Clear IndexedDB" deletes the site databases but keeps the documents', async () => {
  await createDatabase('MarkdownEditorFiles');
  await createDatabase('somethingElse');
  await createDatabase(LOCAL_STORE_DATABASE_NAME);
  await clearIndexedDb();
  const left = (await indexedDB.databases()).map((entry) => entry.name);
  assert.deepEqual(left, [LOCAL_STORE_DATABASE_NAME]);
});
