// Helpers for the file list, settings and find dialog tests in Chromium, on
// top of the interface harness (server, browser, outside requests failed).
import { launchBrowser, waitForEditorText } from '../ui/uiHarness.mjs';

export { ensureBuilt, flushStore, startStaticServer } from '../ui/uiHarness.mjs';

/** A browser on the started page with the welcome document open and the engine ready. */
export async function openApp(server) {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    // A busy machine can take a while to start the editor; closing on failure keeps no browser behind.
    await waitForEditorText(page, '欢迎使用 Inkwarden', 60000);
    await page.waitForFunction(() => window.wasmTextEngineGateway.getStatus().ready === true);
    return browser;
  } catch (error) {
    await browser.close();
    throw error;
  }
}

/**
 * Replaces the document list with `records` ({name, type?, content?,
 * lastModified?}), writes it and redraws the tree with the side panel shown.
 * Returns the ids by name.
 */
export async function seedDocuments(page, records, options = {}) {
  const ids = await page.evaluate((list) => {
    const now = Date.now();
    const ids = {};
    const created = list.map((entry, index) => {
      const id = entry.id ?? `seed${index}x${now}`;
      ids[entry.name] = id;
      return {
        id,
        name: entry.name,
        type: entry.type ?? 'file',
        content: entry.content ?? `# ${entry.name}\n`,
        lastModified: entry.lastModified ?? now - index,
        isSynced: false,
        ...(entry.order !== undefined ? { order: entry.order } : {}),
      };
    });
    window.files.splice(0, window.files.length, ...created);
    window.writeFileList();
    document.getElementById('fileListPanel').hidden = false;
    window.loadFiles();
    return ids;
  }, records);
  if (options.open) {
    await page.evaluate((id) => window.openFile(id), ids[options.open]);
    await page.waitForFunction((id) => window.currentFileId === id && window.editorReady, ids[options.open]);
  }
  await showPanel(page);
  return ids;
}

/** Shows the side panel (opening a document hides it) and waits for the tree's rows. */
export async function showPanel(page) {
  await page.evaluate(() => {
    const panel = document.getElementById('fileListPanel');
    if (panel.hidden) window.toggleFileList();
  });
  await page.waitForFunction(() => document.querySelectorAll('#fileTree .wb-node-list .wb-row').length > 0 || document.querySelector('.iw-tree-empty'));
}

/** The visible rows of the tree: [{title, key}] in screen order. */
export async function treeRows(page) {
  await showPanel(page);
  return page.$$eval('#fileTree .wb-row', (rows) =>
    rows
      .filter((row) => row._wb_node && row.offsetParent !== null && getComputedStyle(row).display !== 'none')
      .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
      .map((row) => ({ title: row._wb_node.title, key: row._wb_node.key, path: row._wb_node.data.path })));
}

/** The row element handle of the node with `path`. */
export async function rowOf(page, path) {
  await page.waitForFunction((p) => [...document.querySelectorAll('#fileTree .wb-row')].some((row) => row._wb_node?.data.path === p), path);
  const handles = await page.$$('#fileTree .wb-row');
  for (const handle of handles) {
    if ((await handle.evaluate((row) => row._wb_node?.data.path)) === path) return handle;
  }
  throw new Error(`no row for ${path}`);
}

/** Expands the folder nodes with the given paths (in order, parents first). */
export async function expandFolders(page, ...paths) {
  for (const path of paths) {
    const row = await rowOf(page, path);
    await row.evaluate((element) => element._wb_node.setExpanded(true));
  }
}

/** Opens the context menu of a node through its ⋮ button and clicks `action`. */
export async function chooseMenuEntry(page, path, action) {
  await showPanel(page);
  const row = await rowOf(page, path);
  await row.hover();
  await (await row.$('.iw-node-menu-btn')).click();
  await page.click(`.iw-tree-menu [data-action="${action}"]`);
}

/** Waits for the queued dialog and returns its message text. */
export async function dialogMessage(page) {
  await page.waitForSelector('.custom-dialog-message', { state: 'visible' });
  return page.textContent('.custom-dialog-message');
}

/** Answers the visible prompt with `text`. */
export async function answerPrompt(page, text) {
  await page.waitForSelector('.custom-dialog-input', { state: 'visible' });
  await page.fill('.custom-dialog-input', text);
  await page.click('.custom-dialog-confirm');
}

/** Confirms the visible alert or confirm. */
export async function confirmDialog(page) {
  await page.click('.custom-dialog-confirm');
  await page.waitForSelector('.custom-dialog-message', { state: 'hidden' });
}

/** The texts of the toasts currently shown. */
export async function toasts(page) {
  return page.$$eval('.app-message', (elements) => elements.map((el) => el.textContent));
}

/** The record list without the editor's live text folded in. */
export async function records(page) {
  return page.evaluate(() => window.files.map((f) => ({ id: f.id, name: f.name, type: f.type, order: f.order, content: f.content })));
}
