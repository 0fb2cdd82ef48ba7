// The web edition in Chromium: the welcome document, typing that survives a
// reload, switching language and layout, and no request leaving the app.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { editorText, ensureBuilt, flushStore, launchBrowser, startStaticServer, waitForEditorText } from './uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

test('a first start shows the Chinese welcome document; typing survives a reload', { timeout: 90000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'zh-CN');
    assert.equal(await page.isHidden('#loadingOverlay'), true);
    // Desktop menu labels carry their keyboard shortcut.
    assert.equal(await page.textContent('#settingsMenuBtn'), '设置 (S)');
    const welcome = await page.evaluate(() => window.files.filter((f) => f.type === 'file').map((f) => ({ id: f.id, name: f.name })));
    assert.equal(welcome.length, 1);
    assert.equal(welcome[0].name, '未命名文档');
    assert.match(welcome[0].id, /^\d+$/);
    assert.equal(await page.evaluate(() => window.editorInstance.getCurrentMode()), 'wysiwyg');

    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('typed line 12345');
    await page.waitForFunction(() => window.files.some((f) => f.content.includes('typed line 12345')), null, { timeout: 10000 });
    await flushStore(page);

    await page.reload();
    await waitForEditorText(page, 'typed line 12345');
    const text = await editorText(page);
    assert.match(text, /# 欢迎使用 Inkwarden/);
    assert.equal(await page.evaluate(() => window.files.filter((f) => f.type === 'file').length), 1, 'no second welcome document');
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('switching to English and to the mobile layout', { timeout: 90000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    await page.evaluate(() => window.i18n.setLanguage('en'));
    await flushStore(page);
    await page.reload();
    await page.waitForFunction(() => window.editorReady === true, null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await page.textContent('#settingsMenuBtn'), 'Settings (S)');
    assert.equal(await page.textContent('#fileMenuBtn'), `${await page.evaluate(() => window.i18n.t('fileMenu'))} (F)`);

    assert.equal(await page.isVisible('#desktopMenuBar'), true);
    assert.equal(await page.isVisible('#bottomToolbar'), false);
    await page.evaluate(() => {
      window.userSettings.uiMode = 'mobile';
      window.applyInterfaceLayout();
    });
    assert.equal(await page.evaluate(() => document.body.className.includes('ui-mode-mobile') && !document.body.className.includes('ui-mode-desktop')), true);
    assert.equal(await page.isVisible('#desktopMenuBar'), false);
    assert.equal(await page.isVisible('#mobileTitleBar'), true);
    assert.deepEqual(
      await page.$$eval('#bottomToolbar button', (buttons) => buttons.map((b) => b.id)),
      ['mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn', 'mobileRedoBtn', 'mobileAIBtn'],
    );
    assert.equal(await page.evaluate(() => window.isMobileEditorEnvironment), true);
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
