import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { FileRecord } from '../documents/fileRecord';
import { decideDraftStatus, type Draft, findDraftDocument, isForeignDraft, parseDraft, parseServerTime } from './draftRules';

const draft = (extra: Partial<Draft> = {}): Draft => ({
  fileId: 'd1', fileName: 'notes/plan', content: 'draft text', timestamp: 5000, lastModified: 5000, sessionId: 'session_1_old', ...extra,
});
const record = (id: string, name: string, content: string, type: 'file' | 'folder' = 'file'): FileRecord => ({
  id, name, type, content, lastModified: 1, isSynced: false,
});

test('stored draft values: anything unreadable counts as no draft', () => {
  const cases: Array<[string | null, boolean]> = [
    [null, false],
    ['', false],
    ['{not json', false],
    ['[]', false],
    ['"text"', false],
    [JSON.stringify({ content: 'x' }), false],
    [JSON.stringify({ fileId: '', content: 'x' }), false],
    [JSON.stringify({ fileId: 'a', content: 42 }), false],
    [JSON.stringify({ fileId: 'a', content: '' }), true],
    [JSON.stringify({ fileId: 17, content: 'x', timestamp: 9 }), true],
  ];
  for (const [text, valid] of cases) assert.equal(parseDraft(text) !== null, valid, String(text));
  assert.deepEqual(parseDraft(JSON.stringify({ fileId: 17, content: 'x', lastModified: 9 })), {
    fileId: '17', fileName: '', content: 'x', timestamp: 9, lastModified: 9, sessionId: '',
  });
});

test('only drafts of another page are foreign; empty session ids count as foreign', () => {
  assert.equal(isForeignDraft(draft(), 'session_2_now'), true);
  assert.equal(isForeignDraft(draft({ sessionId: 'session_2_now' }), 'session_2_now'), false);
  assert.equal(isForeignDraft(draft({ sessionId: '' }), 'session_2_now'), true);
  assert.equal(isForeignDraft(draft(), ''), true);
  assert.equal(isForeignDraft(null, 'x'), false);
});

test('a draft matches its document by id (even after a rename), else by name', () => {
  const files = [record('f', 'notes/plan', '', 'folder'), record('x', 'notes/plan', 'by name'), record('d1', 'renamed', 'by id')];
  assert.equal(findDraftDocument(files, draft())?.id, 'd1');
  assert.equal(findDraftDocument(files, draft({ fileId: 'gone' }))?.id, 'x', 'folders never match');
  assert.equal(findDraftDocument(files, draft({ fileId: 'gone', fileName: 'other' })), undefined);
});

test('status decisions', () => {
  const date = (ms: number) => `t${ms}`;
  const base = { draft: draft(), openWithUnsavedEdits: false, cloudModified: null as number | null, formatDate: date };
  const cases: Array<[string, Parameters<typeof decideDraftStatus>[0], Partial<ReturnType<typeof decideDraftStatus>>]> = [
    ['still being edited', { ...base, match: record('d1', 'p', 'other'), openWithUnsavedEdits: true }, { hasDraft: false, draftInfo: null }],
    ['equal to its document', { ...base, match: record('d1', 'p', 'draft text') }, { hasDraft: true, draftInfo: null, shouldAutoRecover: false, hasConflict: false }],
    ['differs, no server time', { ...base, match: record('d1', 'p', 'stored') }, { hasDraft: true, shouldAutoRecover: true, hasConflict: false, cloudModified: null }],
    ['document gone', { ...base, match: undefined }, { hasDraft: true, shouldAutoRecover: true }],
    ['server newer', { ...base, match: record('d1', 'p', 'stored'), cloudModified: 6000 }, { hasDraft: true, shouldAutoRecover: false, hasConflict: true, cloudModified: 6000 }],
    ['server older', { ...base, match: record('d1', 'p', 'stored'), cloudModified: 4000 }, { hasDraft: true, shouldAutoRecover: true, hasConflict: false, cloudModified: 4000 }],
  ];
  for (const [name, situation, expected] of cases) {
    const status = decideDraftStatus(situation);
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(status[key as keyof typeof status], value, `${name}: ${key}`);
  }
  const info = decideDraftStatus({ ...base, match: undefined }).draftInfo;
  assert.deepEqual(info, { fileId: 'd1', fileName: 'notes/plan', timestamp: 5000, date: 't5000', content: 'draft text' });
});

test('server times: milliseconds or date texts', () => {
  assert.equal(parseServerTime(1700000000000), 1700000000000);
  assert.equal(parseServerTime('1700000000000'), 1700000000000);
  assert.equal(parseServerTime('2024-01-02T03:04:05Z'), Date.UTC(2024, 0, 2, 3, 4, 5));
  assert.equal(parseServerTime(''), null);
  assert.equal(parseServerTime('yesterday'), null);
  assert.equal(parseServerTime(undefined), null);
});
