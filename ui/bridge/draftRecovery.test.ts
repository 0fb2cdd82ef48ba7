import { afterEach, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { documentState } from '../documents/documentState';
import { doc, page, quietly, resetPage, storedFiles, type PageRecorder } from './bridgePage.testutil';
import { draftRecovery, isDirty, resetDraftRecovery } from './draftRecovery';
import { offerDraftRecovery } from './draftOffer';
import { DRAFT_KEY, DRAFT_META_KEY } from './draftRules';

let recorder: PageRecorder;
const realFetch = globalThis.fetch;

beforeEach(() => {
  resetDraftRecovery();
  recorder = resetPage([doc('a', 'notes/a', 'stored a'), doc('b', 'b', 'stored b')], 'stored a');
  documentState.currentFileId = 'a';
});
afterEach(() => {
  globalThis.fetch = realFetch;
  resetDraftRecovery();
});

/** Leaves a draft as an earlier page (another session) would have. */
function leaveDraft(fields: Record<string, unknown>): void {
  recorder.store.setItem(DRAFT_KEY, JSON.stringify({ fileId: 'a', fileName: 'notes/a', content: 'draft a', timestamp: 5000, lastModified: 5000, sessionId: 'session_1_old', ...fields }));
}

test('a backup is written only when the editor holds text the store lacks', () => {
  draftRecovery.markDirty();
  draftRecovery.backupNow();
  assert.equal(recorder.store.getItem(DRAFT_KEY), null, 'saved text: nothing to back up');
  assert.equal(isDirty(), false);

  page.editorInstance.setValue('typed text');
  documentState.unsavedChanges.a = true;
  draftRecovery.markDirty();
  draftRecovery.backupNow();
  const draft = JSON.parse(recorder.store.getItem(DRAFT_KEY)!);
  assert.equal(draft.fileId, 'a');
  assert.equal(draft.fileName, 'notes/a');
  assert.equal(draft.content, 'typed text');
  assert.equal(draft.sessionId, 'session_2_current');
  assert.equal(draft.timestamp, draft.lastModified);
  assert.deepEqual(Object.keys(JSON.parse(recorder.store.getItem(DRAFT_META_KEY)!)), ['lastBackupTime', 'fileId', 'fileName', 'sessionId']);
  assert.equal(draftRecovery.hasRecoverableDraft(), false, 'the page’s own draft is never offered');
  draftRecovery.clearDraft();
  assert.equal(recorder.store.getItem(DRAFT_KEY), null);
  assert.equal(recorder.store.getItem(DRAFT_META_KEY), null);
});

test('a refused store write keeps the draft dirty so the next tick tries again', async () => {
  documentState.unsavedChanges.a = true;
  page.editorInstance.setValue('typed');
  const store = recorder.store;
  const original = store.setItem.bind(store);
  store.setItem = () => {
    throw new Error('QuotaExceededError');
  };
  draftRecovery.markDirty();
  await quietly(() => draftRecovery.backupNow());
  assert.equal(isDirty(), true);
  store.setItem = original;
  draftRecovery.backupNow();
  assert.equal(isDirty(), false);
  assert.equal(JSON.parse(store.getItem(DRAFT_KEY)!).content, 'typed');
});

test('corrupt draft values count as no draft', async () => {
  for (const value of ['{broken', JSON.stringify({ content: 'no id' }), JSON.stringify({ fileId: 'a', content: null })]) {
    recorder.store.setItem(DRAFT_KEY, value);
    assert.equal(draftRecovery.hasRecoverableDraft(), false);
    assert.equal(draftRecovery.getDraftInfo(), null);
    assert.equal((await draftRecovery.checkDraftRecoveryStatus()).hasDraft, false);
    await offerDraftRecovery();
    assert.equal(storedFiles(recorder.store).length, 0, 'nothing written');
  }
  assert.deepEqual(recorder.messages, []);
});

test('a draft left by a killed page is recovered automatically into its document (also after a rename)', async () => {
  documentState.files[0].name = 'renamed';
  leaveDraft({});
  assert.equal(draftRecovery.hasRecoverableDraft(), true);
  await offerDraftRecovery();
  assert.equal(documentState.files[0].content, 'draft a');
  assert.equal(documentState.files[0].lastModified, 5000);
  assert.equal(storedFiles(recorder.store)[0].content, 'draft a');
  assert.equal(page.editorInstance.getValue(), 'draft a', 'the open document shows it');
  assert.equal(documentState.unsavedChanges.a, true);
  assert.equal(recorder.store.getItem(DRAFT_KEY), null);
  assert.deepEqual(recorder.messages, [{ text: '草稿「renamed」已恢复', type: 'success' }]);
});

test('a draft equal to its document is dropped silently', async () => {
  leaveDraft({ content: 'stored a' });
  await offerDraftRecovery();
  assert.equal(recorder.store.getItem(DRAFT_KEY), null);
  assert.deepEqual(recorder.messages, []);
  assert.deepEqual(recorder.questions, []);
});

test('a draft whose document was deleted becomes a new document under its name', async () => {
  leaveDraft({ fileId: 'gone', fileName: 'b', content: 'orphan text' });
  documentState.files = documentState.files.filter((r) => r.id !== 'b');
  documentState.files.push(doc('f', 'b', '', { type: 'folder' }));
  await quietly(() => offerDraftRecovery());
  const created = documentState.files.find((r) => r.content === 'orphan text');
  assert.ok(created, 'the text is in the list');
  assert.equal(created.name, 'b2', 'the name taken by a folder gets a digit');
  assert.equal(storedFiles(recorder.store).some((r) => r.content === 'orphan text'), true);
  assert.equal(recorder.store.getItem(DRAFT_KEY), null, 'cleared once the text is stored');
  assert.deepEqual(recorder.messages, [{ text: '草稿「b2」已恢复', type: 'success' }]);
});

test('a newer server copy raises the conflict question: OK keeps the server version, Cancel recovers', async () => {
  page.currentUser = { username: 'ann', token: 'tok' };
  page.getApiBaseUrl = () => 'https://server.example';
  const requests: Array<{ url: string; auth: string | null }> = [];
  globalThis.fetch = (async (url: string, init?: RequestInit) => {
    requests.push({ url, auth: new Headers(init?.headers).get('Authorization') });
    return new Response(JSON.stringify({ code: 200, message: 'ok', data: { last_modified: 9000 } }));
  }) as typeof fetch;
  page.i18n = { getLanguage: () => 'en' };
  try {
    leaveDraft({});
    recorder.answers.push(true);
    await offerDraftRecovery();
    assert.deepEqual(requests, [{ url: 'https://server.example/files/content?username=ann&filename=notes%2Fa', auth: 'Bearer tok' }]);
    assert.match(recorder.questions[0], /^The file "notes\/a" has been modified on both sides:\n\nLocal draft time: .+\nServer version time: .+\n\nThe server version is newer\./);
    assert.equal(documentState.files[0].content, 'stored a');
    assert.equal(recorder.store.getItem(DRAFT_KEY), null);
    assert.deepEqual(recorder.messages, [{ text: 'Using server version', type: 'info' }]);

    leaveDraft({});
    recorder.answers.push(false);
    await offerDraftRecovery();
    assert.equal(documentState.files[0].content, 'draft a');
    assert.equal(documentState.pendingServerSync.a, true, 'a signed-in recovery awaits upload');
  } finally {
    delete page.i18n;
  }
});

test('an unreachable server never blocks recovery', async () => {
  page.currentUser = { username: 'ann', token: 'tok' };
  page.getApiBaseUrl = () => 'https://server.example';
  globalThis.fetch = (async () => {
    throw new TypeError('Failed to fetch');
  }) as typeof fetch;
  leaveDraft({});
  await quietly(() => offerDraftRecovery());
  assert.equal(documentState.files[0].content, 'draft a');
  assert.deepEqual(recorder.questions, []);
});

test('a draft of the open document that still has unsaved edits is left alone', async () => {
  leaveDraft({});
  documentState.unsavedChanges.a = true;
  assert.equal((await draftRecovery.checkDraftRecoveryStatus()).hasDraft, false);
  await offerDraftRecovery();
  assert.notEqual(recorder.store.getItem(DRAFT_KEY), null);
  assert.equal(documentState.files[0].content, 'stored a');
});
