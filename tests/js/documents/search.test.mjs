// Searching in Chromium: the file list's full-text search and the find
// dialog's cross-file search with its jump, and Replace All.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { ensureBuilt, openApp, seedDocuments, showPanel, startStaticServer, treeRows } from './documentsHarness.mjs';
import { editorText } from '../ui/uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

const OTHER_TEXT = '# 第二篇\n\n这里有一个特别词语在中间。\n\nEnglish words around.';

test('full-text search finds a CJK word in another document, and the jump selects it', { timeout: 90000 }, async () => {
  const browser = await openApp(server);
  try {
    const { page } = browser;
    const ids = await seedDocuments(page, [
      { name: 'one', content: '# One\n\nnothing here' },
      { name: 'notes', type: 'folder', content: '' },
      { name: 'notes/two', content: OTHER_TEXT },
    ], { open: 'one' });

    await showPanel(page);
    await page.click('#fileListSearchBtn');
    assert.equal(await page.textContent('#fileListSearchStatus'), '默认仅搜索标题');
    await page.selectOption('#fileListSearchScope', 'fullText');
    await page.fill('#fileListSearchInput', '特别词语');
    await page.waitForFunction(() => document.getElementById('fileListSearchStatus').textContent.startsWith('匹配节点'));
    assert.equal(await page.textContent('#fileListSearchStatus'), '匹配节点：1，标题/全文总命中：1');
    assert.deepEqual((await treeRows(page)).map((r) => r.path), ['notes', 'notes/two']);
    await page.fill('#fileListSearchInput', '没有这个');
    await page.waitForFunction(() => document.getElementById('fileListSearchStatus').textContent === '未匹配到文件或文件夹');
    await page.keyboard.press('Escape');
    assert.deepEqual((await treeRows(page)).map((r) => r.path).sort(), ['notes', 'one']);

    await page.evaluate(() => window.showFindDialog());
    await page.waitForSelector('#findReplaceDialog');
    await page.fill('#findReplaceDialog .iw-find-input', '特别词语');
    await page.click('#findReplaceDialog .iw-find-cross-search');
    await page.waitForSelector('#findReplaceDialog .iw-find-cross-entry');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-cross-summary'), '匹配文件数：1，总匹配数：1');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-cross-name'), 'notes/two (1)');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-cross-status'), '已加载全部结果');
    await page.click('#findReplaceDialog .iw-find-cross-entry');
    await page.waitForFunction((id) => window.currentFileId === id, ids['notes/two']);
    await page.waitForFunction(() => window.getSelection().toString() === '特别词语');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-status'), '匹配 1 / 1');
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('Find, Next and Replace All through the engine mark the document unsaved', { timeout: 90000 }, async () => {
  const browser = await openApp(server);
  try {
    const { page } = browser;
    const ids = await seedDocuments(page, [{ name: 'pets', content: 'cat and dog\n\nCat **cat** cats' }], { open: 'pets' });
    await page.evaluate(() => window.showFindDialog());
    await page.waitForSelector('#findReplaceDialog');
    await page.fill('#findReplaceDialog .iw-find-input', 'cat');
    await page.press('#findReplaceDialog .iw-find-input', 'Enter');
    await page.waitForFunction(() => document.querySelector('#findReplaceDialog .iw-find-status').textContent === '匹配 1 / 4');
    await page.click('#findReplaceDialog .iw-find-next');
    await page.click('#findReplaceDialog .iw-find-next');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-status'), '匹配 3 / 4');
    // The bold "cat" is found in the displayed text although the source has "**" around it.
    assert.equal(await page.evaluate(() => window.getSelection().toString().toLowerCase()), 'cat');
    assert.equal(await page.evaluate(() => window.getSelection().anchorNode.parentElement.closest('strong') !== null), true);

    await page.click('#findReplaceDialog .iw-find-toggle');
    await page.fill('#findReplaceDialog .iw-replace-input', 'bird');
    await page.click('#findReplaceDialog .iw-replace-all');
    await page.waitForFunction(() => document.querySelector('#findReplaceDialog .iw-find-status').textContent === '已替换 4 处');
    assert.equal(await page.getAttribute('#findReplaceDialog .iw-find-status', 'data-tone'), 'success');
    assert.equal((await editorText(page)).trim(), 'bird and dog\n\nbird **bird** birds');
    const state = await page.evaluate((id) => ({ unsaved: window.unsavedChanges[id], content: window.files.find((f) => f.id === id).content }), ids.pets);
    assert.equal(state.unsaved, true);
    assert.equal(state.content.trim(), 'bird and dog\n\nbird **bird** birds');
    await page.keyboard.press('Escape');
    assert.equal(await page.$('#findReplaceDialog'), null);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('Replace swaps the current match in the rich editor and moves on to the next one', { timeout: 90000 }, async () => {
  const browser = await openApp(server);
  try {
    const { page } = browser;
    const ids = await seedDocuments(page, [{ name: 'count', content: 'one cat, two cat, three cat' }], { open: 'count' });
    await page.evaluate(() => window.showFindDialog());
    await page.waitForSelector('#findReplaceDialog');
    await page.fill('#findReplaceDialog .iw-find-input', 'cat');
    await page.press('#findReplaceDialog .iw-find-input', 'Enter');
    await page.waitForFunction(() => document.querySelector('#findReplaceDialog .iw-find-status').textContent === '匹配 1 / 3');
    await page.click('#findReplaceDialog .iw-find-next');
    assert.equal(await page.textContent('#findReplaceDialog .iw-find-status'), '匹配 2 / 3');

    await page.click('#findReplaceDialog .iw-find-toggle');
    await page.fill('#findReplaceDialog .iw-replace-input', 'dog');
    await page.click('#findReplaceDialog .iw-replace-one');
    // Find runs again: two matches are left and the current one keeps its index.
    await page.waitForFunction(() => document.querySelector('#findReplaceDialog .iw-find-status').textContent === '匹配 2 / 2');
    assert.equal((await editorText(page)).trim(), 'one cat, two dog, three cat');
    assert.equal(await page.evaluate((id) => window.unsavedChanges[id], ids.count), true);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
