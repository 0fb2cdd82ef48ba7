// The settings dialog in Chromium: the bottom-bar count and shortcut rules
// stop a save, a valid save applies without a reload, the unsaved-changes
// question, and the shortcut listener.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { confirmDialog, dialogMessage, ensureBuilt, openApp, startStaticServer, toasts } from './documentsHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

async function openSettings(page) {
  await page.click('#settingsMenuBtn');
  await page.waitForSelector('#settingsDialog', { state: 'visible' });
}

async function setToolbarButtons(page, ids) {
  await page.evaluate((wanted) => {
    document.querySelector('#settingsToolbarTitle').parentElement.open = true;
    for (const box of document.querySelectorAll('#settingsDialog input[data-toolbar-button]')) box.checked = wanted.includes(box.value);
  }, ids);
}

async function storedSettings(page) {
  return page.evaluate(() => JSON.parse(window.localStore.getItem('vditor_settings') || '{}'));
}

test('saving refuses 4 bottom buttons and a shortcut conflict, then accepts a valid change without reloading', { timeout: 90000 }, async () => {
  const browser = await openApp(server);
  try {
    const { page } = browser;
    await page.evaluate(() => { window.__pageMarker = 'same page'; });
    await openSettings(page);
    await setToolbarButtons(page, ['mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn']);
    await page.click('#settingsSaveBtn');
    await page.waitForFunction(() => [...document.querySelectorAll('.app-message')].some((m) => m.textContent === '底部工具栏按钮数量必须在 5 到 7 个之间'));
    assert.equal(await page.isVisible('#settingsDialog'), true);
    assert.equal((await storedSettings(page)).toolbarButtons, undefined);

    await setToolbarButtons(page, ['mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn', 'mobileRedoBtn']);
    await page.click('#settingsDialog details:has(.iw-settings-shortcuts) > summary');
    await page.fill('#settingsDialog input[data-shortcut="newFile"]', 'ctrl+s');
    await page.click('#settingsSaveBtn');
    await page.waitForFunction(() => [...document.querySelectorAll('.app-message')].some((m) => m.textContent === '快捷键冲突：Ctrl+S 已用于多个操作'));
    assert.equal(await page.evaluate(() => document.activeElement?.dataset?.shortcut), 'newFile');

    await page.fill('#settingsDialog input[data-shortcut="newFile"]', 'ctrl+s+x');
    await page.click('#settingsSaveBtn');
    await page.waitForFunction(() => [...document.querySelectorAll('.app-message')].some((m) => m.textContent === '快捷键格式无效：ctrl+s+x'));
    assert.equal(await page.isVisible('#settingsDialog'), true);

    await page.fill('#settingsDialog input[data-shortcut="newFile"]', '');
    await page.fill('#settingsDialog input[data-shortcut="redo"]', 'cmd+shift+y');
    await page.selectOption('#settings-fontSize', '20px');
    await page.selectOption('#settings-defaultSorting', 'fileSize');
    await page.click('#settingsSaveBtn');
    await page.waitForSelector('#settingsDialog', { state: 'hidden' });
    assert.ok((await toasts(page)).includes('设置已保存'));
    const saved = await storedSettings(page);
    assert.deepEqual(saved.toolbarButtons, ['mobileInsertBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUndoBtn', 'mobileRedoBtn']);
    assert.equal(saved.keyboardShortcuts.newFile, '');
    assert.equal(saved.keyboardShortcuts.redo, 'Ctrl+Shift+Y');
    assert.equal(saved.fontSize, '20px');
    assert.equal(saved.defaultSorting, 'fileSize');
    assert.equal(saved.storageLocation, 'cloud');
    assert.equal(await page.evaluate(() => window.__pageMarker), 'same page', 'a font size change applies without a reload');
    assert.equal(await page.textContent('#settingsMenuBtn'), '设置 (S)');
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('closing after a change asks to save; shortcuts run outside text fields only', { timeout: 90000 }, async () => {
  const browser = await openApp(server);
  try {
    const { page } = browser;
    await openSettings(page);
    await page.click('#settingsCloseBtn');
    await page.waitForSelector('#settingsDialog', { state: 'hidden' });

    await openSettings(page);
    await page.selectOption('#settings-fontSize', '12px');
    await page.click('#settingsCloseBtn');
    assert.equal(await dialogMessage(page), '设置已修改，是否保存后关闭？');
    await page.click('.custom-dialog-cancel');
    await page.waitForSelector('#settingsDialog', { state: 'hidden' });
    assert.equal(await page.evaluate(() => window.userSettings.fontSize), '16px');

    // S with the focus outside any text field opens the settings; typed in the editor it is a letter.
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('s');
    await page.waitForSelector('#settingsDialog', { state: 'visible' });
    await page.click('#settingsCloseBtn');
    await page.waitForSelector('#settingsDialog', { state: 'hidden' });
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('s');
    assert.equal(await page.isVisible('#settingsDialog'), false);

    // Five quick clicks on the bottom-toolbar title unlock the hidden button.
    await openSettings(page);
    for (let i = 0; i < 5; i += 1) await page.click('#settingsToolbarTitle');
    assert.equal(await page.evaluate(() => window.localStore.getItem('vditor_uncertainty_unlocked')), 'true');
    assert.equal(await page.isVisible('#settingsDialog input[data-toolbar-button="mobileUncertaintyBtn"]'), true);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
