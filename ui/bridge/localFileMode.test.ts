import { beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { documentState } from '../documents/documentState';
import { doc, FakeDisk, fakeFacade, page, quietly, resetPage, storedFiles, type PageRecorder } from './bridgePage.testutil';
import {
  checkExternalLocalFileChange,
  diskBaselineOf,
  LocalFileSaveError,
  openExternalLocalFileByDialog,
  openExternalLocalFileByPath,
  resetLocalFileState,
  saveExternalLocalFile,
} from './localFileMode';

let disk: FakeDisk;
let recorder: PageRecorder;
const PATH = '/home/u/notes/plan.md';

beforeEach(() => {
  resetLocalFileState();
  recorder = resetPage([doc('w', 'plan.md', 'welcome')]);
  disk = new FakeDisk();
  disk.files.set(PATH, '# Plan\n');
  page.corvane = fakeFacade(disk, { dialogPath: PATH });
});

async function openPlan() {
  assert.equal(await openExternalLocalFileByPath(PATH), true);
  return documentState.files.find((r) => r.localFilePath === PATH)!;
}

test('opening by path adds a local-file record, persists it, sets the baseline and opens it', async () => {
  const record = await openPlan();
  assert.equal(record.name, 'plan.md2', 'the top-level name was taken');
  assert.equal(record.localFileMode, 'velvik');
  assert.equal(record.content, '# Plan\n');
  assert.deepEqual(recorder.opened, [record.id]);
  assert.equal(storedFiles(recorder.store).find((r) => r.id === record.id)?.content, '# Plan\n');
  assert.equal(documentState.lastSyncedContent[record.id], '# Plan\n');
  assert.equal(documentState.unsavedChanges[record.id], false);
  assert.equal(diskBaselineOf(record.id), '# Plan\n');
});

test('opening the same file twice by the dialog keeps one record with the newer text', async () => {
  assert.equal(await openExternalLocalFileByDialog(), true);
  disk.files.set(PATH, '# Plan v2\n');
  assert.equal(await openExternalLocalFileByDialog(), true);
  const locals = documentState.files.filter((r) => r.isExternalLocal);
  assert.equal(locals.length, 1);
  assert.equal(locals[0].content, '# Plan v2\n');
  assert.equal(page.editorInstance.getValue(), '# Plan v2\n');
});

test('a cancelled dialog opens nothing and says nothing', async () => {
  page.corvane = fakeFacade(disk, { dialogPath: null });
  assert.equal(await openExternalLocalFileByDialog(), false);
  assert.deepEqual(recorder.messages, []);
});

test('bad files: clear messages, nothing added', async () => {
  disk.readErrors.set('/bad.md', 'stream did not contain valid UTF-8');
  disk.readErrors.set('/folder', 'Is a directory (os error 21)');
  const cases: Array<[string, string]> = [
    ['/bad.md', '打开本地文件失败：stream did not contain valid UTF-8'],
    ['/gone.md', '打开本地文件失败：File not found'],
    ['/folder', '打开本地文件失败：Is a directory (os error 21)'],
  ];
  for (const [path, message] of cases) {
    recorder.messages.length = 0;
    assert.equal(await openExternalLocalFileByPath(path), false);
    assert.deepEqual(recorder.messages, [{ text: message, type: 'error' }]);
  }
  assert.equal(documentState.files.length, 1);
  page.corvane = undefined;
  recorder.messages.length = 0;
  assert.equal(await openExternalLocalFileByPath(PATH), false);
  assert.deepEqual(recorder.messages, [{ text: '打开本地文件失败: 当前环境不支持', type: 'warning' }]);
});

test('saving writes the disk; an automatic save of the text already on disk writes nothing', async () => {
  const record = await openPlan();
  assert.equal(await saveExternalLocalFile(record, '# Plan\n', { explicit: false }), true);
  assert.equal(disk.writes.length, 0);
  assert.equal(await saveExternalLocalFile(record, '# Plan\nmore\n', { explicit: false }), true);
  assert.deepEqual(disk.writes, [{ path: PATH, content: '# Plan\nmore\n' }]);
  assert.deepEqual(recorder.messages, [], 'automatic saves are silent');
  assert.equal(await saveExternalLocalFile(record, '# Plan\nmore\n', { explicit: true }), true, 'explicit saves always write');
  assert.equal(disk.writes.length, 2);
  assert.deepEqual(recorder.messages, [{ text: '本地文件已保存', type: 'success' }]);
  assert.equal(diskBaselineOf(record.id), '# Plan\nmore\n');
  assert.equal(documentState.lastSyncedContent[record.id], '# Plan\nmore\n');
});

test('a refused write keeps the document unsaved; explicit saves reject with the message', async () => {
  const record = await openPlan();
  disk.writeErrors.set(PATH, 'Permission denied (os error 13)');
  documentState.unsavedChanges[record.id] = false;
  assert.equal(await saveExternalLocalFile(record, 'edited', { explicit: false }), false);
  assert.deepEqual(recorder.messages, [{ text: '保存本地文件失败：Permission denied (os error 13)', type: 'error' }]);
  assert.equal(documentState.unsavedChanges[record.id], true, 'the next save tries the disk again');
  await assert.rejects(saveExternalLocalFile(record, 'edited', { explicit: true }), (error: unknown) =>
    error instanceof LocalFileSaveError && error.message === '保存本地文件失败：Permission denied (os error 13)');
  assert.equal(disk.files.get(PATH), '# Plan\n');
  assert.equal(diskBaselineOf(record.id), '# Plan\n');
});

test('the change watch: baseline first, then the reload question; yes loads, no keeps and does not ask again', async () => {
  const record = await openPlan();
  await checkExternalLocalFileChange();
  assert.deepEqual(recorder.questions, [], 'no change on disk');

  disk.files.set(PATH, '# Changed outside\n');
  recorder.answers.push(false);
  await checkExternalLocalFileChange();
  assert.equal(recorder.questions.length, 1);
  assert.match(recorder.questions[0], /文件有外部修改/);
  assert.equal(page.editorInstance.getValue(), '# Plan\n', 'declined: the editor keeps its text');
  assert.deepEqual(recorder.messages.at(-1), { text: '文件有外部修改', type: 'warning' });
  await checkExternalLocalFileChange();
  assert.equal(recorder.questions.length, 1, 'the same change is not asked about again');

  disk.files.set(PATH, '# Changed again\n');
  recorder.answers.push(true);
  await checkExternalLocalFileChange();
  assert.equal(recorder.questions.length, 2);
  assert.equal(page.editorInstance.getValue(), '# Changed again\n');
  assert.equal(record.content, '# Changed again\n');
  assert.equal(storedFiles(recorder.store).find((r) => r.id === record.id)?.content, '# Changed again\n');
  assert.equal(documentState.unsavedChanges[record.id], false);
  assert.deepEqual(recorder.messages.at(-1), { text: '已加载本地文件外部修改内容', type: 'warning' });
});

test('the watch stays quiet while the editor holds unsaved edits, for vanished files, and takes a baseline after a restart', async () => {
  const record = await openPlan();
  disk.files.set(PATH, 'outside');
  documentState.unsavedChanges[record.id] = true;
  await checkExternalLocalFileChange();
  assert.deepEqual(recorder.questions, []);

  documentState.unsavedChanges[record.id] = false;
  disk.files.delete(PATH);
  await quietly(() => checkExternalLocalFileChange());
  assert.deepEqual(recorder.questions, [], 'a vanished file is not a change');

  // A new page: the record comes from the store, the first tick only takes the baseline.
  resetLocalFileState();
  disk.files.set(PATH, 'changed while closed');
  await checkExternalLocalFileChange();
  assert.deepEqual(recorder.questions, []);
  assert.equal(diskBaselineOf(record.id), '# Plan\n');
  await checkExternalLocalFileChange();
  assert.equal(recorder.questions.length, 1, 'the second tick sees the change');
});
