import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createNativeFileOps, getFileExt, type NativeFileOpsEnv } from './nativeFileOps';
import type { VelvikHostInterface } from './bridgeTypes';

function setup(scope: Record<string, unknown>, responses: Record<string, Response> = {}) {
  const downloads: Array<{ name: string; text: Promise<string>; type: string }> = [];
  const fetched: Array<{ url: string; cache?: string }> = [];
  const env: NativeFileOpsEnv = {
    scope: () => ({ location: { href: 'app://inkwarden/index.html' }, ...scope }),
    fetch: async (url, init) => {
      fetched.push({ url, cache: init?.cache });
      return responses[url] ?? new Response('missing', { status: 404 });
    },
    download: (blob, name) => downloads.push({ name, text: blob.text(), type: blob.type }),
    openEnv: () => ({ open: () => null, navigate: () => {} }),
  };
  return { ops: createNativeFileOps(env), downloads, fetched };
}

test('extensions: lower-cased letters and digits after the last dot', () => {
  const cases: Array<[unknown, string]> = [['a.MD', 'md'], ['x.tar.GZ', 'gz'], ['noext', ''], ['a.b-c', ''], ['', ''], [null, ''], ['v.mp4', 'mp4']];
  for (const [name, ext] of cases) assert.equal(getFileExt(name), ext, String(name));
});

test('in a browser every payload kind becomes a download', async () => {
  const { ops, downloads } = setup({}, { 'https://x/a.pdf': new Response('pdf bytes', { headers: { 'content-type': 'application/pdf' } }) });
  assert.equal(ops.isVelvikRuntime, false);
  const cases: Array<[unknown, Record<string, string>, string, string]> = [
    ['hello', { filename: 'a.txt' }, 'hello', 'text/plain'],
    ['<p>', { filename: 'a.html', mimeType: 'text/html' }, '<p>', 'text/html'],
    [new TextEncoder().encode('bytes'), {}, 'bytes', 'application/octet-stream'],
    [new Blob(['blob'], { type: 'image/png' }), { filename: 'i.png' }, 'blob', 'image/png'],
    [{ url: 'https://x/a.pdf' }, { filename: 'a.pdf' }, 'pdf bytes', 'application/pdf'],
  ];
  for (const [payload, options, text, type] of cases) {
    assert.deepEqual(await ops.saveFile(payload as never, options), { canceled: false, path: null });
    const last = downloads.at(-1)!;
    assert.equal(await last.text, text);
    assert.equal(last.type, type);
    assert.equal(last.name, options.filename ?? 'download');
  }
  await assert.rejects(ops.saveFile({ url: 'https://x/missing' }), /HTTP 404/);
  await assert.rejects(ops.saveFile(42 as never), /Unsupported payload for file save/);
});

test('inside the host with a save dialog: text, url and bytes are written to the chosen path', async () => {
  const writes: Array<[string, string]> = [];
  let nextPath: string | null = '/out/a.md';
  const host: VelvikHostInterface = {
    invoke: async () => null,
    dialog: { save: async () => nextPath },
    fs: {
      writeTextFile: async (path: string, text: string) => { writes.push([path, `text:${text}`]); },
      writeFile: async (path: string, data: Uint8Array) => { writes.push([path, `bytes:${new TextDecoder().decode(data)}`]); },
    },
  };
  const { ops, fetched } = setup(
    { __VELVIK__: host, getAppOrigin: () => 'https://public.example' },
    { 'https://public.example/files/x.pdf': new Response('remote') },
  );
  assert.equal(ops.isVelvikRuntime, true);
  assert.equal(ops.getResourceResolveBase(), 'https://public.example');
  assert.deepEqual(await ops.saveFile('# hi', { filename: 'a.md' }), { canceled: false, path: '/out/a.md' });
  assert.deepEqual(await ops.saveFile({ url: '/files/x.pdf' }, { filename: 'x.pdf' }), { canceled: false, path: '/out/a.md' });
  assert.deepEqual(fetched, [{ url: 'https://public.example/files/x.pdf', cache: 'no-store' }]);
  await ops.saveFile(new Uint8Array([104, 105]), {});
  assert.deepEqual(writes, [['/out/a.md', 'text:# hi'], ['/out/a.md', 'bytes:remote'], ['/out/a.md', 'bytes:hi']]);

  nextPath = null;
  assert.deepEqual(await ops.saveFile('text', {}), { canceled: true, path: null });
  assert.equal(writes.length, 3, 'a cancelled save writes nothing');
});

test('inside the host without dialog or fs: the save_file_with_dialog command gets text or a data address', async () => {
  const calls: Array<Record<string, unknown>> = [];
  let answer: unknown = '/chosen/file.bin';
  const host: VelvikHostInterface = {
    invoke: async (command: string, args: Record<string, unknown> = {}) => {
      calls.push({ command, ...args });
      if (answer instanceof Error) throw 'Save canceled';
      return answer;
    },
  };
  const { ops } = setup({ __VELVIK__: host });
  assert.deepEqual(await ops.saveFile('plain', { filename: 'n.txt' }), { canceled: false, path: '/chosen/file.bin' });
  await ops.saveFile(new Uint8Array([1, 2, 3]), { filename: 'b.bin', mimeType: 'application/x-test', title: 'Export' });
  assert.deepEqual(calls, [
    { command: 'save_file_with_dialog', name: 'n.txt', content: 'plain', title: 'n.txt' },
    { command: 'save_file_with_dialog', name: 'b.bin', content: 'data:application/x-test;base64,AQID', title: 'Export' },
  ]);
  answer = '';
  assert.deepEqual(await ops.saveFile('x', {}), { canceled: true, path: null });
  answer = new Error();
  await assert.rejects(ops.saveFile('x', {}), (error: Error) => error.message === 'Save canceled');
});

test('inside the host with no usable APIs the save fails clearly', async () => {
  const { ops } = setup({ desktopRuntime: { type: 'velvik' } });
  assert.equal(ops.isVelvikRuntime, true);
  await assert.rejects(ops.saveFile('x', {}), /Velvik file APIs are unavailable/);
  const { ops: noBinaryWriter } = setup({ __VELVIK__: { dialog: { save: async () => '/p' }, fs: { writeTextFile: async () => {} } } });
  await assert.rejects(noBinaryWriter.saveFile(new Uint8Array([1]), {}), /Velvik binary writer is unavailable/);
});

test('openExternalUrl: blank throws; the platform opener, then the opener command, then the page', async () => {
  const opened: string[] = [];
  const pageOpened: string[] = [];
  const calls: string[] = [];
  const host: VelvikHostInterface = { invoke: async (command: string) => { calls.push(command); throw 'unknown command'; } };
  const env: NativeFileOpsEnv = {
    scope: () => ({ __VELVIK__: host }),
    fetch: async () => new Response(''),
    download: () => {},
    openEnv: () => ({ open: (url) => { pageOpened.push(url); return null; }, navigate: () => assert.fail('must not leave the editor') }),
  };
  const ops = createNativeFileOps(env);
  await assert.rejects(ops.openExternalUrl(' '), /URL is required/);
  await ops.openExternalUrl('https://a.example');
  assert.deepEqual(calls, ['plugin:opener|open_url']);
  assert.deepEqual(pageOpened, ['https://a.example']);
  host.opener = { openUrl: async (url: string) => { opened.push(url); } };
  await ops.openExternalUrl('mailto:x@y');
  assert.deepEqual(opened, ['mailto:x@y']);
});
