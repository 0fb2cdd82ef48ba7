// The slash-command panel in Chromium: typing "/" opens it, "/h1" + Tab
// leaves a heading and saves, the table command inserts its table, and with
// the activation key "Off" only a click runs a command.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ensureBuilt, flushStore, launchBrowser, startStaticServer, waitForEditorText } from '../ui/uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

/** Opens the app and puts the caret on a new empty paragraph at the end. */
async function openAtNewParagraph(page, stored = {}) {
  await page.goto(server.url);
  if (Object.keys(stored).length) {
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    await page.evaluate((entries) => {
      for (const [key, value] of Object.entries(entries)) window.localStore.setItem(key, value);
      return window.localStore.flush();
    }, stored);
    await page.reload();
  }
  await waitForEditorText(page, '欢迎使用 Inkwarden');
  await page.waitForFunction(() => window.wasmTextEngineGateway?.getStatus?.().ready === true, null, { timeout: 20000 });
  await page.click('.vditor-wysiwyg pre.vditor-reset');
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
}

const savedText = (page) => page.evaluate(() => window.files.find((f) => f.id === window.currentFileId).content);
const panelItems = (page) => page.$$eval('#slashCommandPanel .slash-command-item', (rows) => rows.map((r) => r.dataset.commandId));

test('"/" lists the commands; "/h1" + Tab starts a heading and saves', { timeout: 120000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await openAtNewParagraph(page);
    await page.keyboard.type('/');
    await page.waitForSelector('#slashCommandPanel:not([hidden]) .slash-command-item');
    const all = await panelItems(page);
    assert.equal(all.length, 80);
    assert.equal(all[0], 'fileList');
    assert.equal(await page.textContent('#slashCommandPanel .slash-command-hint'), '按 Tab 执行');

    await page.keyboard.type('h1');
    await page.waitForFunction(() => document.querySelectorAll('#slashCommandPanel .slash-command-item').length === 1);
    assert.deepEqual(await panelItems(page), ['heading1']);
    const before = await savedText(page);
    await page.keyboard.press('Tab');
    await page.waitForSelector('#slashCommandPanel', { state: 'hidden' });
    await page.waitForFunction((previous) => {
      const record = window.files.find((f) => f.id === window.currentFileId);
      return record.content !== previous && !record.content.includes('/h1');
    }, before, { timeout: 10000 });
    assert.ok(!(await savedText(page)).includes('/h1'));
    // The rich editor turns the typed "# " into a heading at the caret.
    assert.equal(await page.evaluate(() => {
      const node = document.getSelection().anchorNode;
      return (node.nodeType === 1 ? node : node.parentElement).closest('h1') !== null;
    }), true);
    await page.keyboard.type('Plan');
    await page.waitForFunction(() => window.files.find((f) => f.id === window.currentFileId).content.match(/\n# Plan\s*$/),
      null, { timeout: 10000 });
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('a slash after a letter opens nothing; a space closes the panel; the table command inserts a table',
  { timeout: 120000 }, async () => {
    const browser = await launchBrowser();
    try {
      const { page } = browser;
      await openAtNewParagraph(page);
      await page.keyboard.type('word/ta');
      await page.waitForTimeout(300);
      assert.equal(await page.isHidden('#slashCommandPanel'), true);

      await page.keyboard.type(' /表格');
      await page.waitForSelector('#slashCommandPanel:not([hidden]) .slash-command-item');
      assert.equal((await panelItems(page))[0], 'table');
      await page.keyboard.type(' ');
      await page.waitForSelector('#slashCommandPanel', { state: 'hidden' });

      await page.keyboard.press('Enter');
      await page.keyboard.type('/table');
      await page.waitForFunction(() => document.querySelector('#slashCommandPanel .slash-command-item')?.dataset.commandId === 'table');
      await page.keyboard.press('Tab');
      await page.waitForFunction(() => window.files.find((f) => f.id === window.currentFileId).content.includes('列1'), null,
        { timeout: 10000 });
      const saved = await savedText(page);
      assert.match(saved, /\|\s*列1\s*\|\s*列2\s*\|/);
      assert.match(saved, /\|\s*内容1\s*\|\s*内容2\s*\|/);
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  });

test('with the activation key "Off" the hint says click, Tab does not run, a click runs once', { timeout: 120000 },
  async () => {
    const browser = await launchBrowser();
    try {
      const { page } = browser;
      await openAtNewParagraph(page, { vditor_settings: JSON.stringify({ slashCommandActivationKey: 'Off' }) });
      await page.evaluate(() => {
        window.__saves = 0;
        const save = window.saveCurrentFile;
        window.saveCurrentFile = (...args) => {
          window.__saves++;
          return save(...args);
        };
      });
      await page.keyboard.type('/h2');
      await page.waitForFunction(() => document.querySelector('#slashCommandPanel .slash-command-item')?.dataset.commandId === 'heading2');
      assert.equal(await page.textContent('#slashCommandPanel .slash-command-hint'), '点击执行');
      // Tab is left to the editor: it types a tab, which ends the query.
      await page.keyboard.press('Tab');
      await page.waitForSelector('#slashCommandPanel', { state: 'hidden' });
      assert.match(await page.evaluate(() => window.getCurrentEditorContent(window.currentFileId, '')), /\/h2\s*$/);
      assert.equal(await page.evaluate(() => window.__saves), 0);

      await page.keyboard.press('Backspace');
      await page.waitForFunction(() => document.querySelector('#slashCommandPanel:not([hidden]) .slash-command-item')?.dataset.commandId === 'heading2');
      await page.click('#slashCommandPanel .slash-command-item');
      await page.waitForSelector('#slashCommandPanel', { state: 'hidden' });
      await page.keyboard.type('Steps');
      await page.waitForFunction(() => window.files.find((f) => f.id === window.currentFileId).content.match(/\n## Steps\s*$/),
        null, { timeout: 10000 });
      // One run saves twice (after removing the query, after inserting); a second run would save twice more.
      assert.equal(await page.evaluate(() => window.__saves), 2, 'one click runs the command once');
      await flushStore(page);
    } finally {
      await browser.close();
    }
  });

test('in the split-view source mode "/h1" + Tab leaves "# " in the text', { timeout: 120000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    await page.evaluate(() => {
      window.localStore.setItem('vditor_editor_mode', 'sv');
      return window.localStore.flush();
    });
    await page.reload();
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    await page.waitForFunction(() => window.editorInstance?.getCurrentMode() === 'sv' &&
      window.wasmTextEngineGateway?.getStatus?.().ready === true, null, { timeout: 20000 });
    await page.click('.vditor-sv');
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('/h1');
    await page.waitForFunction(() => document.querySelector('#slashCommandPanel .slash-command-item')?.dataset.commandId === 'heading1');
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => {
      const text = window.files.find((f) => f.id === window.currentFileId).content;
      return !text.includes('/h1') && /\n# \n?$/.test(text);
    }, null, { timeout: 10000 });
  } finally {
    await browser.close();
  }
});
