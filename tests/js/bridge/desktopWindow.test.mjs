// The desktop window (build/inkwarden, WebKitGTK under Xvfb) with real files
// on disk: a file given on the command line is opened, edited and saved; an
// outside change is offered for reload; closing with unsaved edits writes
// the file and the store; a killed process leaves a draft that the next
// start recovers.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createProfile, openWindow, startXvfb, windowTestsAvailable } from './webkitWindow.mjs';

const skip = windowTestsAvailable() ? false : 'needs build/inkwarden, WebKitWebDriver and Xvfb';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
let xvfb;

before(async () => {
  if (!skip) xvfb = await startXvfb();
});
after(async () => xvfb?.stop());

const EDITOR = '.vditor-wysiwyg pre.vditor-reset';
const CTRL = '\uE009';
const END = '\uE010';

/** Waits until the editor is ready and shows the document whose id matches `idPattern`. */
async function waitForDocument(win, idPattern) {
  await win.waitFor(
    `return window.editorReady === true && typeof currentFileId === 'string' && new RegExp(arguments[0]).test(currentFileId) && getCurrentEditorContent(currentFileId, '').length > 0`,
    { timeout: 40000, what: `document ${idPattern}` },
    idPattern,
  );
}

/** Clicks into the editor and puts the caret at the end of the text. */
async function caretToEnd(win) {
  await win.click(EDITOR);
  await win.keys([CTRL, END]);
}

/** The text of the toasts currently shown. */
function toastsScript() {
  return `return Array.from(document.querySelectorAll('.app-message')).map((e) => e.textContent).join(' | ')`;
}

function markdownFile(profile, name, text) {
  const folder = join(profile.root, 'notes');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, name);
  writeFileSync(path, text);
  return path;
}

test('a file from the command line: opened once, edited, saved to disk; an outside change is reloaded on request', { skip, timeout: 180000 }, async () => {
  const profile = createProfile();
  const path = markdownFile(profile, 'plan.md', '# Plan\n\nfirst line\n');
  let win;
  try {
    win = await openWindow({ display: xvfb.display, profile, args: [path] });
    await waitForDocument(win, '^local-');
    const records = await win.execute(`return files.filter((f) => f.isExternalLocal).map((f) => [f.name, f.localFilePath, f.localFileMode])`);
    assert.deepEqual(records, [['plan.md', path, 'velvik']], 'opened once although the path came by event and by the pending request');
    const workers = await win.executeAsync(`const done = arguments[0];
      if (!('serviceWorker' in navigator)) return done(0);
      navigator.serviceWorker.getRegistrations().then((list) => done(list.length), () => done(0));`);
    assert.equal(workers, 0, 'no offline cache inside the desktop host');

    await caretToEnd(win);
    await win.type('typed in the window');
    await win.click('#editMenuBtn');
    await win.click('#editSaveItem');
    const deadline = Date.now() + 10000;
    while (!readFileSync(path, 'utf8').includes('typed in the window') && Date.now() < deadline) await sleep(100);
    const saved = readFileSync(path, 'utf8');
    assert.match(saved, /^# Plan\n\nfirst line\n/);
    assert.match(saved, /typed in the window/);
    assert.match(await win.execute(toastsScript()), /本地文件已保存/);

    // Another program changes the file; the watch asks within 4 s; the answer is yes.
    writeFileSync(path, '# Plan\n\nrewritten by another program\n');
    await win.waitFor(`return !!document.querySelector('.custom-dialog-confirm')`, { timeout: 15000, what: 'the reload question' });
    const question = await win.execute(`return document.getElementById('custom-dialog-layer').textContent`);
    assert.match(question, /文件有外部修改，是否加载外部最新内容并覆盖当前编辑内容？/);
    await win.click('.custom-dialog-confirm');
    await win.waitFor(`return getCurrentEditorContent(currentFileId, '').includes('rewritten by another program')`, { timeout: 10000 });
    const record = await win.execute(`return files.find((f) => f.isExternalLocal).content`);
    assert.equal(record, '# Plan\n\nrewritten by another program\n');
  } finally {
    await win?.end();
    profile.remove();
  }
});

test('closing the window with unsaved edits writes the file and the store before it closes', { skip, timeout: 180000 }, async () => {
  const profile = createProfile();
  const path = markdownFile(profile, 'close.md', '# Close me\n');
  let win;
  try {
    win = await openWindow({ display: xvfb.display, profile, args: [path] });
    await waitForDocument(win, '^local-');
    await sleep(1500); // the save that opening runs is over
    await caretToEnd(win);
    await win.type(' unsaved words');
    // The close request a title-bar click makes, sent at once (no automatic save yet).
    const unsaved = await win.execute(`
      const id = currentFileId;
      const pending = unsavedChanges[id] === true;
      __VELVIK__.window.getCurrentWindow().close();
      return pending;`);
    assert.equal(unsaved, true, 'the edits were still unsaved when the close was requested');
    await win.waitForExit(20000);
    assert.match(readFileSync(path, 'utf8'), /unsaved words/);
    await win.end();

    // The store holds the text too: a start without the file shows it.
    win = await openWindow({ display: xvfb.display, profile });
    await win.waitFor(`return window.editorReady === true && Array.isArray(files) && files.some((f) => f.isExternalLocal)`, { timeout: 40000 });
    const stored = await win.execute(`return files.find((f) => f.isExternalLocal).content`);
    assert.match(stored, /unsaved words/);
  } finally {
    await win?.end();
    profile.remove();
  }
});

test('a process killed (SIGKILL) while the user types leaves a draft that the next start recovers', { skip, timeout: 180000 }, async () => {
  const profile = createProfile();
  let win;
  try {
    win = await openWindow({ display: xvfb.display, profile });
    await waitForDocument(win, '^\\d+$');
    await sleep(1500);
    await caretToEnd(win);
    // Steady typing keeps pushing the automatic save back, so only the draft
    // (written once a second) can hold the newest words when the kill comes.
    const words = 'draft words survive the kill';
    await win.typeSlowly(words, 120);
    const beforeKill = await win.execute(`return [unsavedChanges[currentFileId] === true, !!localStore.getItem('vditor_draft_backup')]`);
    assert.deepEqual(beforeKill, [true, true], 'unsaved edits and a draft exist at the kill');
    await win.kill();

    win = await openWindow({ display: xvfb.display, profile });
    await win.waitFor(`return document.body && document.body.textContent.includes('已恢复')`, { timeout: 40000, interval: 50, what: 'the recovery message' });
    const text = await win.waitFor(
      `const t = window.editorReady && getCurrentEditorContent(currentFileId, ''); return t && t.includes('draft words') ? t : false`,
      { timeout: 10000 },
    );
    // At most the last second of typing may be missing.
    assert.match(text, /draft words survive/);
    const draftLeft = await win.execute(`return localStore.getItem('vditor_draft_backup')`);
    assert.equal(draftLeft, null, 'the recovered draft is cleared');
    await sleep(1500);
    const stored = await win.execute(`return files.find((f) => f.id === currentFileId).content`);
    assert.match(stored, /draft words survive/);
  } finally {
    await win?.end();
    profile.remove();
  }
});
