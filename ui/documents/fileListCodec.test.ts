import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keepDamagedTextAside, parseStoredFileList, DAMAGED_FILES_KEY_PREFIX } from './fileListCodec';
import { MemoryLocalStore } from './localStore';

test('parsing the stored list', () => {
  const cases: [string | null, boolean, number][] = [
    [null, true, 0],
    ['', true, 0],
    ['[]', true, 0],
    ['[{"id":"1","name":"a","content":"x"}]', true, 1],
    ['{not json', false, 0],
    ['{"id":"1"}', false, 0],
    ['null', false, 0],
    ['"text"', false, 0],
    ['[{"id":"1","name":"a"}, null, 3, {"name":"no id"}]', false, 1],
  ];
  for (const [text, ok, count] of cases) {
    const parsed = parseStoredFileList(text);
    assert.equal(parsed.ok, ok, `ok for ${text}`);
    assert.equal(parsed.records.length, count, `records for ${text}`);
  }
  const [record] = parseStoredFileList('[{"id":"1","name":"a"}]').records;
  assert.equal(record.type, 'file');
});

test('a damaged text is kept under a fresh key, never over another backup, and only once', () => {
  const store = new MemoryLocalStore();
  store.setItem(`${DAMAGED_FILES_KEY_PREFIX}100`, 'older damage');
  const key = keepDamagedTextAside(store, '{broken', 100);
  assert.equal(key, `${DAMAGED_FILES_KEY_PREFIX}100_2`);
  assert.equal(store.getItem(key), '{broken');
  assert.equal(store.getItem(`${DAMAGED_FILES_KEY_PREFIX}100`), 'older damage');
  assert.equal(keepDamagedTextAside(store, '{broken', 200), key, 'the same text is not stored twice');
});
