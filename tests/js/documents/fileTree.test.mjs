// The file list in Chromium: virtual folders, moving, manual order, deleting
// the open document, and names typed with slashes, suffixes and blanks.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerPrompt, chooseMenuEntry, confirmDialog, dialogMessage, ensureBuilt, expandFolders, openApp, records,
  rowOf, seedDocuments, showPanel, startStaticServer, toasts, treeRows,
} from './documentsHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

async function withApp(run) {
  const browser = await openApp(server);
  try {
    await run(browser.page);
    assert.deepEqual(browser.outside, []);
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
}

test('a document a/b/c shows virtual folders a and a/b, which refuse rename', { timeout: 90000 }, async () => {
  await withApp(async (page) => {
    await seedDocuments(page, [{ name: 'a/b/c', content: 'deep' }, { name: 'top', content: 'top' }]);
    await expandFolders(page, 'a', 'a/b');
    const rows = await treeRows(page);
    assert.deepEqual(rows.map((row) => row.path).sort(), ['a', 'a/b', 'a/b/c', 'top']);
    const byPath = Object.fromEntries(rows.map((row) => [row.path, row.key]));
    assert.match(byPath.a, /^v_folder_\d+$/);
    assert.match(byPath['a/b'], /^v_folder_\d+$/);
    assert.notEqual(byPath.a, byPath['a/b']);

    for (const path of ['a', 'a/b']) {
      await chooseMenuEntry(page, path, 'rename');
      assert.equal(await dialogMessage(page), '虚拟文件夹不可重命名，请先创建为实体文件夹');
      await confirmDialog(page);
    }
    await chooseMenuEntry(page, 'a/b', 'delete');
    assert.equal(await dialogMessage(page), '不能直接删除虚拟文件夹，请删除其子内容');
    await confirmDialog(page);
    // A virtual folder's menu has no History entry, a document's has no New File.
    const row = await rowOf(page, 'a');
    await (await row.$('.iw-node-menu-btn')).click();
    assert.deepEqual(await page.$$eval('.iw-tree-menu-item', (items) => items.map((item) => item.dataset.action)),
      ['rename', 'move_up', 'move_down', 'move', 'delete', 'new_file', 'new_folder']);
    await page.keyboard.press('Escape');
    // Keyboard rename in the tree is refused for a virtual folder too.
    await (await rowOf(page, 'a/b')).evaluate((element) => element._wb_node.startEditTitle());
    await page.keyboard.type('renamed');
    await page.keyboard.press('Enter');
    assert.equal(await dialogMessage(page), '无法重命名虚拟文件夹，请先创建实文件夹');
    await confirmDialog(page);
    assert.deepEqual((await records(page)).map((r) => r.name).sort(), ['a/b/c', 'top']);
  });
});

test('moving a folder into itself or below it is refused; elsewhere it moves its subtree', { timeout: 90000 }, async () => {
  await withApp(async (page) => {
    await seedDocuments(page, [
      { name: 'docs', type: 'folder', content: '' },
      { name: 'docs/sub', type: 'folder', content: '' },
      { name: 'docs/plan', content: 'plan' },
      { name: 'other', type: 'folder', content: '' },
      { name: 'keep', content: 'keep' },
    ]);
    await chooseMenuEntry(page, 'docs', 'move');
    await page.waitForSelector('.iw-move-dialog .wb-node-list .wb-row');
    const targets = await page.$$eval('.iw-move-dialog .wb-node-list .wb-row', (rows) => rows.map((row) => ({
      path: row._wb_node.data.path, blocked: row.classList.contains('iw-move-blocked'), title: row._wb_node.title,
    })));
    assert.deepEqual(targets.map((t) => t.path), ['', 'docs', 'docs/sub', 'other']);
    assert.deepEqual(targets.filter((t) => t.blocked).map((t) => t.path), ['docs', 'docs/sub']);
    assert.equal(targets[0].title, '根目录');
    // A greyed-out target cannot be chosen: the refusal is shown and the dialog stays.
    await page.click('.iw-move-dialog .wb-node-list .wb-row.iw-move-blocked >> nth=1');
    assert.equal(await dialogMessage(page), '不能将文件夹移动到自身或其子目录中');
    await confirmDialog(page);
    assert.equal(await page.isVisible('.iw-move-dialog'), true);
    assert.deepEqual((await records(page)).map((r) => r.name).sort(), ['docs', 'docs/plan', 'docs/sub', 'keep', 'other']);
    await page.click('.iw-move-cancel');

    await chooseMenuEntry(page, 'docs', 'move');
    await page.click('.iw-move-dialog .wb-node-list .wb-row >> text=other');
    await page.waitForFunction(() => window.files.some((f) => f.name === 'other/docs/plan'));
    const names = (await records(page)).map((r) => r.name).sort();
    assert.deepEqual(names, ['keep', 'other', 'other/docs', 'other/docs/plan', 'other/docs/sub']);
    assert.ok((await toasts(page)).includes('文件夹已移动'));
  });
});

test('Move Up swaps two siblings and writes both numbers into the orders record', { timeout: 90000 }, async () => {
  await withApp(async (page) => {
    const now = Date.now();
    await seedDocuments(page, [
      { name: 'first', lastModified: now }, { name: 'second', lastModified: now - 10 }, { name: 'third', lastModified: now - 20 },
    ], { open: 'first' });
    assert.deepEqual((await treeRows(page)).map((r) => r.path), ['first', 'second', 'third']);
    await chooseMenuEntry(page, 'second', 'move_up');
    await page.waitForFunction(() => window.files.some((f) => f.name === '.inkwarden_orders'));
    const orders = (await records(page)).find((r) => r.name === '.inkwarden_orders');
    assert.deepEqual(JSON.parse(orders.content), { first: 10, second: 0, third: 20 });
    const byName = Object.fromEntries((await records(page)).map((r) => [r.name, r.order]));
    assert.equal(byName.first, 10);
    assert.equal(byName.second, 0);
    await page.waitForFunction(() => document.querySelectorAll('#fileTree .wb-node-list .wb-row').length === 3);
    assert.deepEqual((await treeRows(page)).map((r) => r.path), ['second', 'first', 'third']);
    // Move Up on the first sibling does nothing.
    await chooseMenuEntry(page, 'second', 'move_up');
    assert.deepEqual(JSON.parse((await records(page)).find((r) => r.name === '.inkwarden_orders').content), { first: 10, second: 0, third: 20 });
    // The order survives a reload (the record is stored) and the orders record never shows.
    await page.evaluate(() => window.whenLocalStoreDurable());
    await page.reload();
    await page.waitForFunction(() => window.editorReady);
    assert.deepEqual((await treeRows(page)).map((r) => r.path), ['second', 'first', 'third']);
  });
});

test('deleting the open document opens the first remaining one; the last one gives way to the welcome document', { timeout: 90000 }, async () => {
  await withApp(async (page) => {
    const ids = await seedDocuments(page, [{ name: 'alpha' }, { name: 'beta' }, { name: 'gamma' }], { open: 'beta' });
    await chooseMenuEntry(page, 'beta', 'delete');
    assert.equal(await dialogMessage(page), '确定要删除这个文件吗？');
    await confirmDialog(page);
    await page.waitForFunction((id) => window.currentFileId === id, ids.alpha);
    assert.deepEqual((await records(page)).map((r) => r.name), ['alpha', 'gamma']);
    assert.ok((await toasts(page)).includes('已删除文件: beta'));
    assert.deepEqual((await treeRows(page)).map((r) => r.path).sort(), ['alpha', 'gamma']);

    // With only the orders record left beside it, deleting the last document creates the welcome document.
    const ordered = await seedDocuments(page, [{ name: '.inkwarden_orders', content: '{}' }, { name: 'only' }], { open: 'only' });
    await chooseMenuEntry(page, 'only', 'delete');
    await confirmDialog(page);
    await page.waitForFunction(() => window.files.some((f) => f.name === '未命名文档'));
    const welcome = (await records(page)).find((r) => r.name === '未命名文档');
    await page.waitForFunction((id) => window.currentFileId === id, welcome.id);
    assert.notEqual(welcome.id, ordered['.inkwarden_orders']);
  });
});

test('typed names: slashes at the ends, suffixes, blanks and duplicates; an unreadable orders record', { timeout: 120000 }, async () => {
  await withApp(async (page) => {
    const errors = [];
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await seedDocuments(page, [
      { name: 'notes', type: 'folder', content: '' },
      { name: '.inkwarden_orders', content: 'not json {' },
      { name: 'keep', content: 'keep me' },
    ], { open: 'keep' });
    assert.ok(errors.includes('Failed to parse orders file'));
    assert.deepEqual((await treeRows(page)).map((r) => r.path).sort(), ['keep', 'notes']);

    await showPanel(page);
    await page.click('#newFileBtn');
    await answerPrompt(page, '  /notes//idea.md/  ');
    await page.waitForFunction(() => window.files.some((f) => f.name === 'notes/idea'));
    assert.ok((await toasts(page)).includes('已创建文件: notes/idea'));

    await showPanel(page);
    await page.click('#newFolderBtn');
    await answerPrompt(page, ' archive/ ');
    await page.waitForFunction(() => window.files.some((f) => f.name === 'archive' && f.type === 'folder'));

    await showPanel(page);
    await page.click('#newFolderBtn');
    await answerPrompt(page, 'archive/');
    assert.equal(await dialogMessage(page), '该路径已存在');
    await confirmDialog(page);

    await showPanel(page);
    await page.click('#newFileBtn');
    await answerPrompt(page, 'notes');
    assert.equal(await dialogMessage(page), '已存在同名文件，请使用其他名称');
    await confirmDialog(page);

    await showPanel(page);
    await page.click('#newFileBtn');
    await answerPrompt(page, '.md');
    assert.equal(await dialogMessage(page), '名称不能为空');
    await confirmDialog(page);

    await showPanel(page);
    await page.click('#newFileBtn');
    await answerPrompt(page, 'missing/x');
    assert.equal(await dialogMessage(page), '父文件夹 "missing" 不存在，请先使用“新建文件夹”功能创建');
    await confirmDialog(page);

    // Renaming to a taken name in the same folder is refused; a suffix is dropped.
    await chooseMenuEntry(page, 'keep', 'rename');
    await answerPrompt(page, 'archive');
    assert.equal(await dialogMessage(page), '该目录下已存在同名文件或文件夹，请使用其他名称');
    await confirmDialog(page);
    await chooseMenuEntry(page, 'keep', 'rename');
    await answerPrompt(page, ' kept.md ');
    await page.waitForFunction(() => window.files.some((f) => f.name === 'kept'));

    const names = (await records(page)).map((r) => r.name).sort();
    assert.deepEqual(names, ['.inkwarden_orders', 'archive', 'kept', 'notes', 'notes/idea']);
    // Reordering replaces the unreadable orders text only after keeping it aside.
    await chooseMenuEntry(page, 'kept', 'move_down');
    await page.waitForFunction(() => /^\{/.test(window.files.find((f) => f.name === '.inkwarden_orders').content));
    const kept = await page.evaluate(() => window.localStore.keys().filter((k) => k.startsWith('vditor_orders_damaged_')).map((k) => window.localStore.getItem(k)));
    assert.deepEqual(kept, ['not json {']);
  });
});
