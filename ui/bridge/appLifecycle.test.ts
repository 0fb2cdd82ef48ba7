import { afterEach, beforeEach, mock, test } from 'node:test';
import assert from 'node:assert/strict';
import { documentState } from '../documents/documentState';
import { saveCurrentFile } from '../documents/session/editorSession';
import { doc, FakeDisk, fakeFacade, page, quietly, resetPage, storedFiles, type PageRecorder } from './bridgePage.testutil';
import { appLifecycle, detectEnvironment, forceSave, init, leaveSave, LEAVE_SAVE_THROTTLE_MS, resetLifecycleState } from './appLifecycle';
import { resetDraftRecovery } from './draftRecovery';
import { DRAFT_KEY } from './draftRules';
import { resetLocalFileState, saveExternalLocalFile } from './localFileMode';

let recorder: PageRecorder;
let disk: FakeDisk;
let beacons: number;
const PATH = '/home/u/plan.md';

beforeEach(() => {
  resetLifecycleState();
  resetDraftRecovery();
  resetLocalFileState();
  recorder = resetPage(
    [doc('a', 'a', 'stored a'), doc('l', 'plan.md', 'on disk', { isExternalLocal: true, localFilePath: PATH, localFileMode: 'velvik' })],
    'stored a',
  );
  disk = new FakeDisk();
  disk.files.set(PATH, 'on disk');
  beacons = 0;
  Object.assign(page, {
    saveCurrentFile,
    saveExternalLocalFile,
    syncCurrentFileWithBeacon: () => {
      beacons += 1;
    },
  });
});
afterEach(() => {
  mock.timers.reset();
  resetDraftRecovery();
});

/** Counts the whole-list writes of the store. */
function countListWrites(): () => number {
  let writes = 0;
  const original = recorder.store.setItem.bind(recorder.store);
  recorder.store.setItem = (key: string, value: string) => {
    if (key === 'vditor_files') writes += 1;
    original(key, value);
  };
  return () => writes;
}

test('switching away and back within a second runs one leave save, not two', () => {
  mock.timers.enable({ apis: ['setTimeout', 'Date'], now: 100_000 });
  documentState.currentFileId = 'a';
  const writes = countListWrites();
  leaveSave('blur');
  leaveSave('visibility-hidden');
  mock.timers.tick(LEAVE_SAVE_THROTTLE_MS - 1);
  leaveSave('blur');
  assert.equal(writes(), 1);
  mock.timers.tick(1);
  leaveSave('blur');
  assert.equal(writes(), 2);
});

test('leaving while signed out stores the editor text and sends nothing; signed in it is marked and beaconed', () => {
  documentState.currentFileId = 'a';
  page.editorInstance.setValue('typed a');
  assert.equal(appLifecycle.emergencySave(), true);
  assert.equal(storedFiles(recorder.store)[0].content, 'typed a');
  assert.equal(beacons, 0);
  assert.deepEqual(documentState.pendingServerSync, {});
  page.currentUser = { username: 'ann', token: 't' };
  appLifecycle.emergencySave();
  assert.equal(beacons, 1);
  assert.equal(documentState.pendingServerSync.a, true);
});

test('the force save stores every unsaved document once and clears the draft', () => {
  documentState.currentFileId = 'a';
  page.editorInstance.setValue('live a');
  documentState.unsavedChanges = { a: true, l: false };
  recorder.store.setItem(DRAFT_KEY, '{"fileId":"a","content":"x"}');
  const writes = countListWrites();
  forceSave();
  assert.equal(writes(), 1);
  assert.equal(storedFiles(recorder.store)[0].content, 'live a');
  assert.deepEqual(documentState.unsavedChanges, { a: false, l: false });
  assert.equal(recorder.store.getItem(DRAFT_KEY), null);
  forceSave();
  assert.equal(writes(), 1, 'nothing unsaved: no write');
});

test('environments', () => {
  assert.deepEqual(detectEnvironment(), { isVelvik: false, isDesktop: false, isWeb: true });
  page.corvane = fakeFacade(disk);
  page.desktopRuntime = { type: 'velvik' };
  assert.deepEqual(detectEnvironment(), { isVelvik: true, isDesktop: true, isWeb: false });
});

/** A host window whose close and focus handlers the test can fire. */
function fakeHostWindow(order: string[]) {
  const handlers: { close?: (event: { preventDefault(): void }) => Promise<void>; focus?: (event: unknown) => void } = {};
  const hostWindow = {
    onCloseRequested: async (handler: typeof handlers.close) => {
      handlers.close = handler;
    },
    onFocusChanged: async (handler: typeof handlers.focus) => {
      handlers.focus = handler;
    },
    close: async () => {
      order.push(`close (disk: ${disk.files.get(PATH)})`);
    },
  };
  page.__VELVIK__ = { invoke: async () => null, window: { getCurrentWindow: () => hostWindow } };
  page.corvane = fakeFacade(disk);
  page.desktopRuntime = { type: 'velvik' };
  return handlers;
}

test('closing the window holds the first request until the local file is on disk and the store is durable', async () => {
  const order: string[] = [];
  const handlers = fakeHostWindow(order);
  init();
  init();
  await new Promise((done) => setTimeout(done, 0));
  documentState.currentFileId = 'l';
  page.editorInstance.setValue('typed into the file');
  documentState.unsavedChanges.l = true;
  page.whenLocalStoreDurable = async () => {
    order.push('store durable');
  };

  let prevented = 0;
  await handlers.close!({ preventDefault: () => (prevented += 1) });
  assert.equal(prevented, 1);
  assert.deepEqual(order, ['store durable', 'close (disk: typed into the file)']);
  assert.equal(storedFiles(recorder.store).find((r) => r.id === 'l')?.content, 'typed into the file');

  await handlers.close!({ preventDefault: () => (prevented += 1) });
  assert.equal(prevented, 1, 'the second request is let through');
  resetDraftRecovery();
});

test('a failing disk write still closes, with the text kept in the store', async () => {
  const order: string[] = [];
  const handlers = fakeHostWindow(order);
  init();
  await new Promise((done) => setTimeout(done, 0));
  disk.writeErrors.set(PATH, 'Permission denied (os error 13)');
  documentState.currentFileId = 'l';
  page.editorInstance.setValue('cannot write this');
  documentState.unsavedChanges.l = true;
  await quietly(() => handlers.close!({ preventDefault: () => {} }));
  assert.deepEqual(order, ['close (disk: on disk)']);
  assert.equal(storedFiles(recorder.store).find((r) => r.id === 'l')?.content, 'cannot write this');
  resetDraftRecovery();
});

test('the host window losing focus runs a leave save; page events are bound once', async () => {
  const handlers = fakeHostWindow([]);
  init();
  init();
  await new Promise((done) => setTimeout(done, 0));
  documentState.currentFileId = 'a';
  page.editorInstance.setValue('typed before switching away');
  handlers.focus!({ payload: true });
  assert.equal(storedFiles(recorder.store).length, 0, 'gaining focus saves nothing');
  handlers.focus!({ payload: false });
  assert.equal(storedFiles(recorder.store)[0].content, 'typed before switching away');

  let draftClears = 0;
  const original = recorder.store.removeItem.bind(recorder.store);
  recorder.store.removeItem = (key: string) => {
    if (key === DRAFT_KEY) draftClears += 1;
    original(key);
  };
  window.dispatchEvent(new Event('pagehide'));
  assert.equal(draftClears, 1, 'one force save per event although init ran twice');
  resetDraftRecovery();
});

test('returning to a visible page with unsaved edits offers no draft; without edits it does', async () => {
  mock.timers.enable({ apis: ['setTimeout', 'setInterval'] });
  init();
  recorder.store.setItem(DRAFT_KEY, JSON.stringify({ fileId: 'a', fileName: 'a', content: 'draft a', timestamp: 1, sessionId: 'old' }));
  mock.timers.tick(1000);
  await new Promise((done) => setImmediate(done));
  // The start-up offer recovered it.
  assert.equal(documentState.files[0].content, 'draft a');

  recorder.store.setItem(DRAFT_KEY, JSON.stringify({ fileId: 'a', fileName: 'a', content: 'draft 2', timestamp: 2, sessionId: 'old' }));
  documentState.unsavedChanges.b = true;
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
  document.dispatchEvent(new Event('visibilitychange'));
  mock.timers.tick(1000);
  await new Promise((done) => setImmediate(done));
  assert.equal(documentState.files[0].content, 'draft a', 'no offer while edits are unsaved');

  documentState.unsavedChanges = {}; // the recovered document was saved meanwhile
  document.dispatchEvent(new Event('visibilitychange'));
  mock.timers.tick(1000);
  await new Promise((done) => setImmediate(done));
  assert.equal(documentState.files[0].content, 'draft 2');
  resetDraftRecovery();
});
