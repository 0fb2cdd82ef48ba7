import { test } from 'node:test';
import assert from 'node:assert/strict';
import { byteOffsetToUtf16, contextSlice } from './utf16Offsets';

test('byte offsets map to UTF-16 offsets, inside a character to its start', () => {
  const text = 'aé中🙂b'; // bytes: a=1, é=2, 中=3, 🙂=4, b=1
  const cases: Array<[unknown, number]> = [
    [0, 0], [1, 1], [2, 1], [3, 2], [4, 2], [5, 2], [6, 3], [7, 3], [9, 3], [10, 5], [11, 6], [99, 6],
    [-3, 0], ['5', 0], [NaN, 0], [undefined, 0],
  ];
  for (const [offset, expected] of cases) assert.equal(byteOffsetToUtf16(text, offset), expected, String(offset));
});

test('context slices clamp to the text', () => {
  const text = 'x'.repeat(100);
  assert.equal(contextSlice(text, 50, 52).length, 62);
  assert.equal(contextSlice('abcdef', 2, 3, 1), 'bcd');
  assert.equal(contextSlice('abcdef', 2, 0, 1), 'bc');
  assert.equal(contextSlice('abcdef', -5, 1, 1), 'ab');
  assert.equal(contextSlice('abcdef', 10, 12, 2), 'ef');
});
