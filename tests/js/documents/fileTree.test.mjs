// The file list in Chromium: virtual folders, moving, manual order, deleting
// the open document, and names typed with slashes, suffixes and blanks.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answerPrompt, chooseMenuEntry, confirmDialog, dialogMessage, ensureBuilt, expandFolders, openApp, records,
  rowOf, seedDocuments, startStaticServer, toasts, treeRows,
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
