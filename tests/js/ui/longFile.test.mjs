// A long document opens in the plain long-file editor, keeps its edits across
// a reload, and the editing mode cannot be switched meanwhile.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { ensureBuilt, flushStore, launchBrowser, startStaticServer, waitForEditorText } from './uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

test('a 6000-line document opens in the long-file editor and keeps edits across a reload', { timeout: 120000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await waitForEditorText(page, '欢迎使用 Inkwarden');

    const id = await page.evaluate(() => {
      const lines = Array.from({ length: 6000 }, (_, i) => `第 ${i + 1} 行 line ${i + 1}`);
      const record = { id: 'long-doc-1', name: '长文档', type: 'file', content: lines.join('\n'), lastModified: Date.now(), isSynced: false };
      window.files.push(record);
      window.writeFileList();
      return record.id;
    });
    await page.evaluate((docId) => window.openFile(docId), id);
    assert.equal(await page.isVisible('#longFileTextarea'), true);
    assert.equal(await page.isHidden('#vditor'), true);
    assert.equal(await page.evaluate(() => document.body.classList.contains('long-file-mode-active') && window.isLongFileMode), true);
    await page.waitForSelector('#longFilePreview p', { timeout: 10000 });
    assert.match(await page.textContent('#longFilePreview'), /第 1 行 line 1/);

    assert.equal(await page.evaluate(() => window.switchEditorMode('ir')), false, 'mode switch refused in long-file mode');
    assert.equal(await page.evaluate(() => window.editorInstance.getCurrentMode()), 'wysiwyg');

    await page.focus('#longFileTextarea');
    await page.evaluate(() => {
      const area = document.getElementById('longFileTextarea');
      area.setSelectionRange(0, 0);
    });
    await page.keyboard.type('EDITED ');
    await page.waitForFunction(() => window.files.find((f) => f.id === 'long-doc-1').content.startsWith('EDITED 第 1 行'), null, { timeout: 10000 });
    await flushStore(page);

    await page.reload();
    await page.waitForFunction(() => document.getElementById('longFileTextarea')?.value.startsWith('EDITED 第 1 行'), null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.currentFileId), 'long-doc-1', 'the last opened document opens again');
    assert.equal(await page.evaluate(() => document.getElementById('longFileTextarea').value.split('\n').length), 6000);

    await page.click('#longFilePreviewToggle');
    assert.equal(await page.isHidden('#longFilePreview'), true);
    assert.equal(await page.textContent('#longFilePreviewToggle'), await page.evaluate(() => window.i18n.t('longFilePreviewShow')));
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
