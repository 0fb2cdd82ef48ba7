// The desktop window (build/inkwarden, WebKitGTK under Xvfb) with real files
// on disk: a file given on the command line is opened, edited and saved; an
// outside change is offered for reload; closing with unsaved edits writes
// the file and the store; a killed process leaves a draft that the next
// start recovers.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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

test('bad input in the window: a file that is not UTF-8, a vanished path, a file replaced by a folder, a corrupt draft', { skip, timeout: 180000 }, async () => {
  const profile = createProfile();
  const folder = join(profile.root, 'notes');
  mkdirSync(folder, { recursive: true });
  const latin1 = join(folder, 'latin1.md');
  writeFileSync(latin1, Buffer.from([0x23, 0x20, 0x63, 0x61, 0x66, 0xe9, 0x0a])); // "# café" in Latin-1
  const good = markdownFile(profile, 'good.md', '# Good\n');
  let win;
  try {
    win = await openWindow({ display: xvfb.display, profile, args: [latin1] });
    await win.waitFor(`return document.body.textContent.includes('打开本地文件失败：stream did not contain valid UTF-8')`, { timeout: 40000, interval: 50, what: 'the UTF-8 message' });
    await waitForDocument(win, '^\\d+$');
    assert.equal(await win.execute(`return files.some((f) => f.isExternalLocal)`), false);

    const vanished = await win.executeAsync(`const done = arguments[1];
      openExternalLocalFileByPath(arguments[0]).then((opened) => done([opened, Array.from(document.querySelectorAll('.app-message')).map((e) => e.textContent)]));`,
    join(folder, 'vanished.md'));
    assert.equal(vanished[0], false);
    assert.ok(vanished[1].includes('打开本地文件失败：File not found'), vanished[1].join(' | '));

    await win.executeAsync(`const done = arguments[1]; openExternalLocalFileByPath(arguments[0]).then(done);`, good);
    await waitForDocument(win, '^local-');
    await sleep(1500);
    rmSync(good);
    mkdirSync(good); // the file became a folder
    await caretToEnd(win);
    await win.type(' kept in the store');
    await win.click('#editMenuBtn');
    await win.click('#editSaveItem');
    await win.waitFor(`return document.body.textContent.includes('保存本地文件失败')`, { timeout: 10000, what: 'the save failure' });
    const toasts = await win.execute(toastsScript());
    assert.match(toasts, /保存本地文件失败：.*\(os error 21\)/);
    assert.doesNotMatch(toasts, /保存成功/, 'a failed disk write is not reported as saved');
    const state = await win.execute(`const f = files.find((r) => r.isExternalLocal); return [f.content.includes('kept in the store'), unsavedChanges[f.id]]`);
    assert.deepEqual(state, [true, true], 'the text is in the store and the document stays unsaved');

    // A corrupt draft value: the next start ignores it without a message.
    await win.executeAsync(`const done = arguments[0]; localStore.setItem('vditor_draft_backup', '{"fileId": broken'); whenLocalStoreDurable().then(() => done())`);
    await win.kill();
    win = await openWindow({ display: xvfb.display, profile });
    await win.waitFor(`return window.editorReady === true && typeof currentFileId === 'string'`, { timeout: 40000 });
    await sleep(2500);
    assert.doesNotMatch(await win.execute(`return document.body.textContent`), /已恢复/);
    assert.equal(await win.execute(`return files.find((r) => r.isExternalLocal).content.includes('kept in the store')`), true);
  } finally {
    await win?.end();
    profile.remove();
  }
});
