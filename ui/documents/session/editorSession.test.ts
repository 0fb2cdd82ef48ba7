import { test, beforeEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { GlobalRegistrator } from '@happy-dom/global-registrator';
import { documentState } from '../documentState';
import { MemoryLocalStore } from '../localStore';
import { useLocalStore } from '../localStoreBoot';
import { getCurrentEditorContent, openFile, saveCurrentFile, setEditorContentForFile } from './editorSession';
import { isLongFileActiveFor, leaveLongFileMode } from './longFileEditor';

if (!globalThis.document) GlobalRegistrator.register();
const page = globalThis as unknown as Record<string, any>;

/** A store whose writes can be refused, like a full browser store. */
class RefusingStore extends MemoryLocalStore {
  refuse = false;
  override setItem(key: string, value: string): void {
    if (this.refuse && key === 'vditor_files') throw new Error('QuotaExceededError');
    super.setItem(key, value);
  }
}

/** A stand-in for the editing component: ready, with a Markdown engine. */
function fakeEditor(initial = '') {
  let value = initial;
  return { vditor: { lute: {} }, getValue: () => value, setValue: (text: string) => { value = text; }, getCurrentMode: () => 'wysiwyg' };
}

let store: RefusingStore;
let uploads: Array<{ id: string; background: boolean }>;
let history: string[];
let uploadResult: boolean;

beforeEach(() => {
  leaveLongFileMode();
  document.body.innerHTML = '<main id="editorArea"><div id="vditor"></div></main>';
  store = new RefusingStore();
  useLocalStore(store);
  documentState.files = [
    { id: 'a', name: 'a', type: 'file', content: 'stored a', lastModified: 1, isSynced: false },
    { id: 'b', name: 'b', type: 'file', content: 'stored b', lastModified: 1, isSynced: false },
    { id: 'f', name: 'dir', type: 'folder', content: '', lastModified: 1, isSynced: false },
  ];
  documentState.currentFileId = null;
  documentState.unsavedChanges = {};
  documentState.lastSyncedContent = {};
  documentState.pendingServerSync = {};
  uploads = [];
  history = [];
  uploadResult = true;
  Object.assign(page, {
    editorInstance: fakeEditor(),
    editorReady: true,
    isMobileEditorEnvironment: false,
    currentUser: null,
    ensureEditorInitialized: async () => page.editorInstance,
    syncFileToServer: async (id: string, options: { background: boolean }) => { uploads.push({ id, background: options.background }); return uploadResult; },
    createHistoryVersion: async (name: string) => { history.push(name); },
    showMessage: () => {},
    customAlert: async () => {},
  });
});

test('reading the live text before the component is ready gives the stored text', () => {
  page.editorReady = false;
  page.editorInstance = fakeEditor('live');
  assert.equal(getCurrentEditorContent('a', 'stored a'), 'stored a');
  page.editorInstance = { getValue: () => 'live', setValue: () => {} }; // no Markdown engine yet
  page.editorReady = true;
  assert.equal(getCurrentEditorContent('a', 'stored a'), 'stored a');
  page.editorInstance = fakeEditor('live');
  assert.equal(getCurrentEditorContent('a', 'stored a'), 'live');
  page.editorInstance = { ...fakeEditor(), getValue: () => { throw new Error('broken'); } };
  const originalWarn = console.warn;
  console.warn = () => {};
  try {
    assert.equal(getCurrentEditorContent('a', undefined), '');
  } finally {
    console.warn = originalWarn;
  }
});

test('opening a document saves the previous one first, into its own record', async () => {
  await openFile('a');
  page.editorInstance.setValue('edited a');
  await openFile('b');
  assert.equal(documentState.files[0].content, 'edited a');
  assert.equal(documentState.files[1].content, 'stored b');
  assert.equal(page.editorInstance.getValue(), 'stored b');
  assert.equal(store.getItem('vditor_last_opened_file'), 'b');
  assert.equal(JSON.parse(store.getItem('vditor_files')!)[0].content, 'edited a');
  await openFile('f');
  assert.equal(documentState.currentFileId, 'b', 'a folder is not opened');
});

test('explicit and automatic saves: upload, history only for an explicit changed save after a successful upload', async () => {
  page.currentUser = { username: 'u', token: 't' };
  await openFile('a');
  uploads.length = 0;
  const cases: Array<{ text: string; explicit: boolean; upload: boolean; history: number; pending: boolean }> = [
    { text: 'v2', explicit: true, upload: true, history: 1, pending: false },
    { text: 'v2', explicit: true, upload: true, history: 0, pending: false },
    { text: 'v3', explicit: false, upload: true, history: 0, pending: false },
    { text: 'v4', explicit: true, upload: false, history: 0, pending: true },
  ];
  for (const item of cases) {
    history.length = 0;
    uploadResult = item.upload;
    page.editorInstance.setValue(item.text);
    await saveCurrentFile(item.explicit);
    assert.equal(history.length, item.history, JSON.stringify(item));
    assert.equal(documentState.pendingServerSync.a === true, item.pending, JSON.stringify(item));
    assert.equal(uploads.at(-1)!.background, !item.explicit);
  }
});

test('a guest save records the synced base and never uploads', async () => {
  await openFile('a');
  page.editorInstance.setValue('guest text');
  await saveCurrentFile(true);
  assert.equal(documentState.lastSyncedContent.a, 'guest text');
  assert.deepEqual(uploads, []);
});

test('a refused list write is reported and the document stays unsaved', async () => {
  await openFile('a');
  documentState.unsavedChanges.a = true;
  page.editorInstance.setValue('too big');
  store.refuse = true;
  await assert.rejects(saveCurrentFile(true), /QuotaExceededError/);
  assert.equal(documentState.unsavedChanges.a, true);
  assert.equal(documentState.files[0].content, 'too big', 'the in-memory record keeps the text for the next save');
});

test('typing quickly in the long-file editor produces one save 1000 ms after the last key', async () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    const long = 'x\n'.repeat(6000);
    documentState.files.push({ id: 'L', name: 'long', type: 'file', content: long, lastModified: 1, isSynced: false });
    await openFile('L');
    assert.equal(isLongFileActiveFor('L'), true);
    mock.timers.tick(1000); // the save one period after opening
    await new Promise((resolve) => setImmediate(resolve));
    const area = document.getElementById('longFileTextarea') as HTMLTextAreaElement;
    let writes = 0;
    const setItem = store.setItem.bind(store);
    store.setItem = (key: string, value: string) => { if (key === 'vditor_files') writes += 1; setItem(key, value); };
    for (let i = 0; i < 20; i += 1) {
      area.value = `${i}${area.value}`;
      area.dispatchEvent(new Event('input'));
      mock.timers.tick(100);
    }
    assert.equal(writes, 0);
    assert.equal(documentState.unsavedChanges.L, true);
    mock.timers.tick(900);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(writes, 1);
    assert.ok(documentState.files.find((f) => f.id === 'L')!.content.startsWith('19181716'));

    setEditorContentForFile('L', 'short now');
    assert.equal(isLongFileActiveFor('L'), false, 'a short text leaves the long-file editor');
    assert.equal(page.editorInstance.getValue(), 'short now');
  } finally {
    mock.timers.reset();
  }
});
