import { test } from 'node:test';
import assert from 'node:assert/strict';
import { escapeHtml, formatFileSize } from './textFormat';

test('file sizes', () => {
  const cases: [number, string][] = [
    [0, '0 Bytes'],
    [1, '1 Bytes'],
    [1023, '1023 Bytes'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [1234567, '1.18 MB'],
    [1048575, '1 MB'],
    [5 * 1024 ** 3, '5 GB'],
    [3 * 1024 ** 4, '3072 GB'],
    [-5, '0 Bytes'],
    [Number.NaN, '0 Bytes'],
  ];
  for (const [bytes, text] of cases) assert.equal(formatFileSize(bytes), text, String(bytes));
});

test('HTML escaping', () => {
  const cases: [unknown, string][] = [
    ['<b>"x" & \'y\'</b>', '&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;'],
    ['&amp;', '&amp;amp;'],
    ['plain 中文', 'plain 中文'],
    [null, ''],
    [undefined, ''],
    [42, '42'],
  ];
  for (const [input, output] of cases) assert.equal(escapeHtml(input), output);
});
