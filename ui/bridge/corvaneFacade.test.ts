import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createCorvaneFacade, isPathLike } from './corvaneFacade';
import { fakeHost, settle } from './fakeHost.testutil';
import type { BrowserOpenEnv } from './openInBrowser';

const readOk = (args: Record<string, unknown>) => ({
  success: true, path: String(args.filePath).replace('file://', ''), name: 'a.md', content: 'disk text', error: null, localFileMode: 'velvik',
});

function recordingOpenEnv() {
  const log: string[] = [];
  const env: BrowserOpenEnv = {
    open: (url) => { log.push(`open ${url}`); return null; },
    navigate: (url) => { log.push(`navigate ${url}`); },
  };
  return { env, log };
}

test('path-like texts go to the host command', () => {
  const cases: Array<[string, boolean]> = [
    ['', true], ['file:///C:/x.md', true], ['FILE://x', true], ['C:\\notes\\a.md', true], ['d:/a.md', true],
    ['\\\\?\\C:\\a.md', true], ['\\\\server\\share', true], ['/home/u/a.md', true],
    ['notes/a.md', false], ['a.md', false], ['C:relative', false],
  ];
  for (const [text, expected] of cases) assert.equal(isPathLike(text), expected, text);
});

test('readLocalFile: a drive path goes straight to the command; a relative one tries the reader first', async () => {
  const fake = fakeHost({ read_local_file: readOk });
  const reads: string[] = [];
  fake.host.fs = { readTextFile: async (path: string) => { reads.push(path); return 'direct text'; } };
  const facade = createCorvaneFacade(fake.host);

  const viaCommand = await facade.readLocalFile('C:\\notes\\a.md');
  assert.equal(viaCommand.content, 'disk text');
  assert.deepEqual(reads, []);

  const direct = await facade.readLocalFile('notes/b.md');
  assert.deepEqual(direct, {
    canceled: false, success: true, path: 'notes/b.md', name: 'b.md', content: 'direct text', error: null, localFileMode: 'velvik',
  });
  assert.deepEqual(reads, ['notes/b.md']);
  assert.equal(fake.calls.length, 1);
});

test('readLocalFile falls back to the command when the direct read fails', async () => {
  const fake = fakeHost({ read_local_file: () => ({ success: false, path: null, name: null, content: null, error: 'File not found', localFileMode: null }) });
  fake.host.fs = { readTextFile: async () => { throw new Error('denied'); } };
  const result = await createCorvaneFacade(fake.host).readLocalFile('rel.md');
  assert.equal(result.error, 'File not found');
  assert.deepEqual(fake.calls.map((c) => c.args), [{ filePath: 'rel.md' }]);
});

test('writeLocalFile uses the direct writer for relative paths and the command otherwise', async () => {
  const fake = fakeHost({ write_local_file: (args) => ({ success: true, path: args.filePath, error: null }) });
  const written: Array<[string, string]> = [];
  fake.host.fs = { writeTextFile: async (path: string, text: string) => { written.push([path, text]); } };
  const facade = createCorvaneFacade(fake.host);
  assert.deepEqual(await facade.writeLocalFile('rel.md', 'x'), { success: true, path: 'rel.md', error: null });
  assert.deepEqual(await facade.writeLocalFile('/abs/a.md', 'y'), { success: true, path: '/abs/a.md', error: null });
  assert.deepEqual(written, [['rel.md', 'x']]);
  assert.deepEqual(fake.calls[0], { command: 'write_local_file', args: { filePath: '/abs/a.md', content: 'y' } });
});

test('openLocalFileDialog: cancelled, read directly, read through the command, failures never reject', async () => {
  const cases: Array<{ picked: unknown; reader?: (p: string) => Promise<string>; command?: (a: Record<string, unknown>) => unknown; expect: Record<string, unknown> }> = [
    { picked: null, expect: { canceled: true, success: null, path: null, name: null, content: null, error: null, localFileMode: null } },
    { picked: [], expect: { canceled: true, success: null } },
    { picked: ['/d/a.md', '/d/b.md'], reader: async () => 'direct', expect: { canceled: false, success: true, path: '/d/a.md', name: 'a.md', content: 'direct' } },
    { picked: '/d/c.md', command: () => ({ success: true, path: '', name: 'c.md', content: 'cmd', error: null, localFileMode: 'velvik' }), expect: { canceled: false, success: true, path: '/d/c.md', content: 'cmd' } },
    { picked: '/d/c.md', command: () => 'garbage', expect: { canceled: false, success: false, path: '/d/c.md', error: 'Invalid local file read response' } },
    { picked: '/d/c.md', reader: async () => { throw new Error('x'); }, command: () => ({ error: 'nope' }), expect: { success: false, error: 'nope', path: '/d/c.md' } },
    { picked: '/d/c.md', command: () => { throw 'stream did not contain valid UTF-8'; }, expect: { canceled: false, success: false, path: '/d/c.md', error: 'stream did not contain valid UTF-8' } },
  ];
  for (const item of cases) {
    const fake = fakeHost({ read_local_file: item.command ?? readOk });
    fake.host.dialog = { open: async () => item.picked as string };
    if (item.reader) fake.host.fs = { readTextFile: item.reader };
    const result = await createCorvaneFacade(fake.host).openLocalFileDialog();
    for (const [key, value] of Object.entries(item.expect)) assert.deepEqual(result[key], value, `${JSON.stringify(item.picked)} ${key}`);
  }
});

test('openLocalFileDialog without a platform dialog uses the host command', async () => {
  const fake = fakeHost({ open_local_file_dialog: () => ({ canceled: true, success: null, path: null, name: null, content: null, error: null, localFileMode: null }) });
  const result = await createCorvaneFacade(fake.host).openLocalFileDialog();
  assert.equal(result.canceled, true);
  assert.equal(fake.calls[0].command, 'open_local_file_dialog');
});

test('openExternalUrl: blank rejects and calls nothing; command failure falls back to the opener, then the page', async () => {
  const fake = fakeHost({});
  const { env, log } = recordingOpenEnv();
  const facade = createCorvaneFacade(fake.host, env);
  await assert.rejects(facade.openExternalUrl('   '), /URL is required/);
  assert.equal(fake.calls.length, 0);
  assert.deepEqual(log, []);

  const opened: string[] = [];
  fake.host.opener = { openUrl: async (url: string) => { opened.push(url); } };
  await facade.openExternalUrl(' https://example.org ');
  assert.deepEqual(fake.calls.map((c) => c.args), [{ url: 'https://example.org' }]);
  assert.deepEqual(opened, ['https://example.org']);

  fake.host.opener = { openUrl: async () => { throw new Error('refused'); } };
  await facade.openExternalUrl('https://example.org/b');
  assert.deepEqual(log, ['open https://example.org/b']);
});

test('settings and pending-path commands send the right arguments', async () => {
  const fake = fakeHost({
    set_md_association_enabled: (args) => args.enabled,
    get_md_association_enabled: () => true,
    consume_pending_open_file_path: () => '/tmp/a.md',
  });
  const facade = createCorvaneFacade(fake.host);
  assert.equal(await facade.setMdAssociationEnabled('yes'), true);
  assert.equal(await facade.setMdAssociationEnabled(0), false);
  assert.equal(await facade.getMdAssociationEnabled(), true);
  assert.equal(await facade.consumePendingOpenFilePath(), '/tmp/a.md');
  assert.equal(await facade.syncAndroidSystemUi(true), false);
  assert.deepEqual(fake.calls.slice(0, 2).map((c) => c.args), [{ enabled: true }, { enabled: false }]);
  await assert.rejects(facade.saveLocalFile('a', 'b'), (error: Error) => error.message === 'unknown command: save_local_file');
});

test('open-local-file-request delivers payloads until unsubscribed', async () => {
  const fake = fakeHost({});
  const seen: unknown[] = [];
  const stop = createCorvaneFacade(fake.host).onOpenLocalFileRequest((path) => seen.push(path));
  await settle();
  fake.emit('open-local-file-request', '/a.md');
  stop();
  fake.emit('open-local-file-request', '/b.md');
  assert.deepEqual(seen, ['/a.md']);
  assert.equal(fake.listenerCount('open-local-file-request'), 0);
});

test('unsubscribing before the subscription is confirmed means no handler call ever', async () => {
  const fake = fakeHost({});
  fake.holdSubscriptions();
  const seen: unknown[] = [];
  const stop = createCorvaneFacade(fake.host).ipcRenderer.on('open-local-file-request', (p) => seen.push(p));
  stop();
  fake.confirm();
  await settle();
  fake.emit('open-local-file-request', '/late.md');
  assert.deepEqual(seen, []);
  assert.equal(fake.listenerCount('open-local-file-request'), 0);
});
