import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { after, before, describe, it } from 'node:test';

import { decodeFoldedLines, renderDiffRows, type DisplayDiffOp } from './diffRows';
import { wireDiffFolding } from './diffView';

const same = (text: string): DisplayDiffOp => ({ type: 'same', left: text, right: text });
const added = (text: string): DisplayDiffOp => ({ type: 'added', left: '', right: text });
const removed = (text: string): DisplayDiffOp => ({ type: 'removed', left: text, right: '' });

/** Rows as [class, cell texts] for compact comparison. */
function rows(html: string): Array<[string, string[]]> {
  const out: Array<[string, string[]]> = [];
  for (const match of html.matchAll(/<tr class="diff-row ([\w-]+)"[^>]*>(.*?)<\/tr>/g)) {
    out.push([match[1], [...match[2].matchAll(/<td[^>]*>(.*?)<\/td>/g)].map((cell) => cell[1])]);
  }
  return out;
}

describe('renderDiffRows', () => {
  it('shows only "No differences" when nothing changed, folded or not', () => {
    for (const collapseSame of [true, false]) {
      assert.deepEqual(rows(renderDiffRows([same('a'), same('b')], { collapseSame, language: 'en' })), [
        ['diff-empty', ['No differences']],
      ]);
    }
    assert.deepEqual(rows(renderDiffRows([])), [['diff-empty', ['无差异内容']]]);
  });

  it('folds every unchanged run, numbers both sides and marks the missing side', () => {
    const html = renderDiffRows([same('a'), removed('x'), added('y'), added('z'), same('b'), same('c')], { language: 'en' });
    assert.deepEqual(rows(html), [
      ['diff-folded', ['[Folded 1 identical line(s), click to expand]']],
      ['diff-removed', ['2', 'x', '-', '']],
      ['diff-added', ['-', '', '2', 'y']],
      ['diff-added', ['-', '', '3', 'z']],
      ['diff-folded', ['[Folded 2 identical line(s), click to expand]']],
    ]);
    assert.deepEqual([...html.matchAll(/id="([^"]+)"/g)].map((m) => m[1]), ['diff-collapse-1', 'diff-collapse-2']);
    const second = /id="diff-collapse-2" data-lines="([^"]+)"/.exec(html)![1];
    assert.deepEqual(decodeFoldedLines(second), [
      { leftNumber: 3, rightNumber: 4, left: 'b', right: 'b' },
      { leftNumber: 4, rightNumber: 5, left: 'c', right: 'c' },
    ]);
  });

  it('a change in the last line folds everything before it', () => {
    const ops = [same('1'), same('2'), same('3'), removed('old'), added('new')];
    assert.deepEqual(rows(renderDiffRows(ops)).map((row) => row[0]), ['diff-folded', 'diff-removed', 'diff-added']);
    assert.match(renderDiffRows(ops), /\[已折叠 3 行相同内容，点击展开\]/);
  });

  it('with folding off shows unchanged lines as plain rows', () => {
    assert.deepEqual(rows(renderDiffRows([same('a'), added('b')], { collapseSame: false })), [
      ['diff-same', ['1', 'a', '1', 'a']],
      ['diff-added', ['-', '', '2', 'b']],
    ]);
  });

  it('escapes every text, folded lines included', () => {
    const html = renderDiffRows([same('<b>"x"</b>'), added('<img src=x onerror=alert(1)>')]);
    assert.ok(!html.includes('<img'));
    assert.ok(html.includes('&lt;img src=x onerror=alert(1)&gt;'));
    const attribute = /data-lines="([^"]+)"/.exec(html)![1];
    assert.ok(!/[<>"]/.test(attribute));
    assert.equal(decodeFoldedLines(attribute)[0].left, '<b>"x"</b>');
  });
});

describe('folded rows in the page', () => {
  before(() => GlobalRegistrator.register());
  after(() => GlobalRegistrator.unregister());

  it('expand on the first click and fold again on the second', () => {
    const table = document.createElement('table');
    table.innerHTML = `<tbody>${renderDiffRows([same('a'), same('b'), added('c'), same('d')])}</tbody>`;
    wireDiffFolding(table);
    document.body.appendChild(table);
    const before = table.innerHTML;
    const folded = table.querySelector<HTMLElement>('#diff-collapse-1')!;
    folded.click();
    const texts = [...table.querySelectorAll('tr')].map((row) => row.textContent);
    assert.deepEqual(texts.slice(0, 3), [folded.textContent, '1a1a', '2b2b']);
    assert.equal(table.querySelectorAll('tr[data-collapse-id="diff-collapse-1"]').length, 2);
    assert.equal(table.querySelectorAll('tr[data-collapse-id="diff-collapse-2"]').length, 0);
    folded.click();
    assert.equal(table.innerHTML.replace(/ expanded/g, ''), before);
  });
});
