// The file diff dialog in Chromium: the picker lists the other documents,
// the comparison folds unchanged lines, and a folded row expands and folds.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ensureBuilt, launchBrowser, startStaticServer, waitForEditorText } from '../ui/uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

const lines = (from, to) => Array.from({ length: to - from + 1 }, (_, k) => `line ${from + k}`).join('\n');

test('comparing two documents folds the unchanged lines', { timeout: 120000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    const now = Date.now();
    const records = [
      { id: '101', name: 'notes/plan', type: 'file', content: `${lines(1, 30)}\nold ending\n`, lastModified: now, isSynced: false },
      { id: '102', name: 'notes/plan v2', type: 'file', content: `${lines(1, 30)}\nnew ending\n`, lastModified: now, isSynced: false },
      { id: '103', name: '.hidden', type: 'file', content: 'x', lastModified: now, isSynced: false },
      { id: '104', name: 'notes', type: 'folder', content: '', lastModified: now, isSynced: false },
    ];
    // Stored before the first start, as an earlier version of the app left
    // them: the app takes the document list over on its first start.
    await page.goto(`${server.url}manifest.webmanifest`);
    await page.evaluate((list) => {
      localStorage.setItem('vditor_files', JSON.stringify(list));
      localStorage.setItem('vditor_last_opened_file', '101');
    }, records);
    await page.goto(server.url);
    await waitForEditorText(page, 'old ending');
    await page.waitForFunction(() => window.wasmTextEngineGateway?.getStatus?.().ready === true);

    await page.evaluate(() => window.showFileDiffDialog());
    await page.waitForSelector('#fileDiffPicker .diff-picker-item');
    assert.equal(await page.textContent('#fileDiffPicker .modal-title'), '选择要对比的文件');
    assert.equal(await page.textContent('#fileDiffPicker .diff-picker-current'), '当前文件：notes/plan');
    const listed = await page.$$eval('#fileDiffPicker .diff-picker-name', (names) => names.map((n) => n.textContent));
    assert.deepEqual(listed, ['notes/plan v2'], 'no hidden names, no folders, not the open document');

    await page.click('#fileDiffPicker .diff-picker-item');
    await page.waitForSelector('#fileDiffResult .diff-table');
    assert.equal(await page.textContent('#fileDiffResult .diff-names'), 'notes/plan ↔ notes/plan v2');
    const rowClasses = await page.$$eval('#fileDiffResult tr', (rows) => rows.map((r) => r.className.replace('diff-row ', '')));
    // The final empty line after the last line feed is unchanged too, and folded.
    assert.deepEqual(rowClasses, ['diff-folded', 'diff-removed', 'diff-added', 'diff-folded']);
    assert.equal(await page.textContent('#diff-collapse-1'), '[已折叠 30 行相同内容，点击展开]');

    await page.click('#diff-collapse-1');
    assert.equal(await page.$$eval('#fileDiffResult tr[data-collapse-id="diff-collapse-1"]', (r) => r.length), 30);
    await page.click('#diff-collapse-1');
    assert.equal(await page.$$eval('#fileDiffResult tr', (r) => r.length), 4);

    await page.keyboard.press('Escape');
    await page.waitForSelector('#fileDiffResult', { state: 'detached' });
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
