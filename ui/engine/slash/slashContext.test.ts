import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { after, before, describe, it } from 'node:test';

import { findSlashContext, findSlashInText, isBoundaryCharacter, locateSlash } from './slashContext';

describe('findSlashInText', () => {
  const cases: Array<[string, string | null]> = [
    ['/', ''],
    ['/h1', 'h1'],
    ['text /表格', '表格'],
    ['（/导出', '导出'],
    ['a,/x', 'x'],
    ['say "/q', 'q'],
    ['abc/h1', null], // directly after a letter
    ['(x)/h1', null], // after a closing bracket
    ['a-/x', null],
    ['a_/x', null],
    ['a//x', null], // a slash does not open a slash
    ['/h1 ', null], // a space after the query closes the panel
    ['/a\nb', null],
    ['/a，b', null], // full-width comma is a boundary inside the query
    ['', null],
    ['no slash', null],
    [`/${'x'.repeat(80)}`, 'x'.repeat(80)],
    [`/${'x'.repeat(81)}`, null],
    [`/${'中'.repeat(80)}`, '中'.repeat(80)],
    ['😀/x', null], // half of a surrogate pair is no boundary
  ];
  for (const [text, query] of cases) {
    it(`${JSON.stringify(text)} → ${JSON.stringify(query)}`, () => {
      const found = findSlashInText(text);
      assert.equal(found?.query ?? null, query);
      if (found) assert.equal(text.slice(found.slashOffset, found.slashOffset + 1), '/');
    });
  }

  it('knows the boundary characters', () => {
    for (const ch of [' ', '\t', '\u3000', '(', '[', '{', "'", '~', '!', '#', '$', '%', '^', '&', '*', '+', '=', '|', '\\',
      ':', ';', ',', '.', '<', '>', '?', '"', '`', '@', '，', '。', '；', '：', '、', '！', '？', '（', '）', '【', '】', '《', '》']) {
      assert.ok(isBoundaryCharacter(ch), ch);
    }
    for (const ch of [')', ']', '}', '-', '_', 'a', 'Z', '7', '/', '中']) assert.ok(!isBoundaryCharacter(ch), ch);
  });
});

describe('findSlashContext in the page', () => {
  before(() => GlobalRegistrator.register());
  after(() => GlobalRegistrator.unregister());

  function caretAt(node: Node, offset: number): Selection {
    const selection = document.getSelection()!;
    selection.removeAllRanges();
    const range = document.createRange();
    range.setStart(node, offset);
    range.collapse(true);
    selection.addRange(range);
    return selection;
  }

  it('takes the text of the block around the caret and locates the slash across text nodes', () => {
    document.body.innerHTML = '<div id="ed"><p>first /no</p><p>hello <b>wor</b>ld /ta</p></div>';
    const editor = document.getElementById('ed')!;
    const last = editor.querySelectorAll('p')[1].lastChild as Text; // "ld /ta"
    const context = findSlashContext(editor, caretAt(last, last.data.length));
    assert.ok(context);
    assert.equal(context.query, 'ta');
    assert.equal((context.block as Element).tagName, 'P');
    assert.equal(context.slashOffset, 'hello world '.length);
    const slash = locateSlash(context)!;
    assert.equal(slash.node, last);
    assert.equal(slash.node.data.slice(slash.offset), '/ta');
  });

  it('ignores a caret outside the editor or a selection that is not collapsed', () => {
    document.body.innerHTML = '<div id="ed"><p>/x</p></div><p id="out">/y</p>';
    const editor = document.getElementById('ed')!;
    const outside = document.getElementById('out')!.firstChild!;
    assert.equal(findSlashContext(editor, caretAt(outside, 2)), null);
    const inside = editor.querySelector('p')!.firstChild!;
    const selection = caretAt(inside, 0);
    selection.extend(inside, 2);
    assert.equal(findSlashContext(editor, selection), null);
  });
});
