import { test } from 'node:test';
import assert from 'node:assert/strict';
import { resolveResourceUrl } from './resourceUrl';

test('relative addresses resolve against the base; others stay as they are', () => {
  const base = 'https://public.example/app/index.html';
  const cases: Array<[unknown, unknown]> = [
    ['/files/a.png', 'https://public.example/files/a.png'],
    ['img/b.png', 'https://public.example/app/img/b.png'],
    ['../c.png', 'https://public.example/c.png'],
    ['data:image/png;base64,AAA', 'data:image/png;base64,AAA'],
    ['BLOB:abc', 'BLOB:abc'],
    ['file:///C:/a.png', 'file:///C:/a.png'],
    ['content://x', 'content://x'],
    ['local://123-a.png', 'local://123-a.png'],
    ['mailto:a@b', 'mailto:a@b'],
    ['https://other.example/x', 'https://other.example/x'],
    ['', ''],
    [null, null],
    [42, 42],
  ];
  for (const [address, expected] of cases) assert.equal(resolveResourceUrl(address, base), expected, String(address));
});

test('an address that cannot be resolved comes back unchanged', () => {
  assert.equal(resolveResourceUrl('a/b.png', 'not a base'), 'a/b.png');
});
