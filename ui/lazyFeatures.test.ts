import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadFeature } from './lazyFeatures';

test('a feature loads once and every caller shares the promise', async () => {
  let imports = 0;
  const importer = async () => { imports += 1; return { ready: true }; };
  const first = loadFeature('share-test', importer);
  const second = loadFeature('share-test', importer);
  assert.equal(first, second);
  assert.deepEqual(await first, { ready: true });
  await loadFeature('share-test', importer);
  assert.equal(imports, 1);
});

test('a failed load is forgotten and the next use tries again', async () => {
  let attempts = 0;
  const importer = async () => {
    attempts += 1;
    if (attempts === 1) throw new Error('offline');
    return 'loaded';
  };
  await assert.rejects(loadFeature('retry-test', importer), /offline/);
  assert.equal(await loadFeature('retry-test', importer), 'loaded');
  assert.equal(attempts, 2);
});
