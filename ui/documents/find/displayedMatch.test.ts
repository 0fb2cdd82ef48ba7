import { test } from 'node:test';
import assert from 'node:assert/strict';
import { displayedOccurrences, nearestMatchIndex, pickDisplayedOccurrence } from './displayedMatch';
import { flattenHits } from './crossFileResults';

test('displayed occurrences are case-insensitive and never overlap', () => {
  assert.deepEqual(displayedOccurrences('aaaa', 'aa'), [0, 2]);
  assert.deepEqual(displayedOccurrences('Cat cat CAT', 'cat'), [0, 4, 8]);
  assert.deepEqual(displayedOccurrences('中文中文', '中文'), [0, 2]);
  assert.deepEqual(displayedOccurrences('abc', ''), []);
});

test('the same index is taken when both lists are equally long', () => {
  assert.equal(pickDisplayedOccurrence({ index: 2, count: 3, start: 40, sourceLength: 50 }, [0, 5, 9], 12), 2);
});

test('otherwise the occurrence nearest to the scaled position near the proportional index wins', () => {
  // The source has a match hidden from the display (e.g. inside a link address).
  const occurrences = [0, 100, 200, 300];
  assert.equal(pickDisplayedOccurrence({ index: 4, count: 5, start: 600, sourceLength: 800 }, occurrences, 400), 3);
  assert.equal(pickDisplayedOccurrence({ index: 1, count: 5, start: 210, sourceLength: 800 }, occurrences, 400), 1);
  // Ties go to the first.
  assert.equal(pickDisplayedOccurrence({ index: 0, count: 2, start: 50, sourceLength: 100 }, [0, 100, 200], 100), 0);
  assert.equal(pickDisplayedOccurrence({ index: 0, count: 1, start: 0, sourceLength: 1 }, [], 0), -1);
});

test('only the 8 occurrences on each side of the proportional index are considered', () => {
  const occurrences = Array.from({ length: 40 }, (_, i) => i * 10);
  // Estimate points at the end, but the proportional index is 0: the search stops at index 8.
  assert.equal(pickDisplayedOccurrence({ index: 0, count: 41, start: 999, sourceLength: 1000 }, occurrences, 400), 8);
});

test('the jump picks the match nearest to the hit, the first of equally near ones', () => {
  const matches = [{ start: 0 }, { start: 10 }, { start: 20 }];
  assert.equal(nearestMatchIndex(matches, 14), 1);
  assert.equal(nearestMatchIndex(matches, 15), 1);
  assert.equal(nearestMatchIndex(matches, 100), 2);
  assert.equal(nearestMatchIndex([], 3), -1);
});

test('cross-file hits are flattened in result order; files without hit lists count their matchCount', () => {
  const { hits, total } = flattenHits([
    { docId: 'a', filename: 'A', matchCount: 2, hits: [{ index: 0, start: 1, end: 2, snippet: 'x' }, { index: 1, start: 5, end: 6, snippet: 'y' }] },
    { docId: 'b', filename: 'B', matchCount: 3, hits: [] },
  ]);
  assert.deepEqual(hits.map((hit) => [hit.docId, hit.start, hit.fileHitCount]), [['a', 1, 2], ['a', 5, 2]]);
  assert.equal(total, 5);
});
