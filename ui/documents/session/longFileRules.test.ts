import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createLongFileEditorState, isLongText, LONG_FILE_CHAR_THRESHOLD, LONG_FILE_LINE_THRESHOLD } from './longFileRules';

test('long-text thresholds: 220000 units or 6000 lines', () => {
  const lines = (count: number) => Array.from({ length: count }, () => 'x').join('\n');
  const cases: Array<[string, string, boolean]> = [
    ['empty', '', false],
    ['219999 characters with 5998 line feeds', 'a'.repeat(219999 - 5998 * 2) + '\na'.repeat(5998), false],
    ['exactly 220000 characters', 'a'.repeat(LONG_FILE_CHAR_THRESHOLD), true],
    ['exactly 6000 lines (5999 line feeds)', lines(LONG_FILE_LINE_THRESHOLD), true],
    ['5999 lines', lines(LONG_FILE_LINE_THRESHOLD - 1), false],
    ['220000 units counted in UTF-16 (surrogate pairs count twice)', '🙂'.repeat(LONG_FILE_CHAR_THRESHOLD / 2), true],
  ];
  for (const [name, text, expected] of cases) assert.equal(isLongText(text), expected, name);
  assert.equal(('a'.repeat(219999 - 5998 * 2) + '\na'.repeat(5998)).length, 219999);
});

test('a fresh long-file state is inactive with the preview on', () => {
  assert.deepEqual(createLongFileEditorState(), { active: false, fileId: null, previewEnabled: true, renderToken: 0 });
});
