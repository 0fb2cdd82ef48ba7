import { beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import 'fake-indexeddb/auto';
import { IndexedDBManager } from '../documents/indexedDbManager';
import { quietly } from './bridgePage.testutil';
import { LocalImageManagerImpl } from './localImageManager';
import { ResourceLoaderImpl } from './resourceLoader';
import { ResourceRendererImpl } from './resourceRenderer';

/** A server answering from a table, recording each request and its validators. */
class FakeServer {
  files = new Map<string, { body: string; etag: string; type: string }>();
  requests: Array<{ url: string; ifNoneMatch: string | null }> = [];
  offline = false;
  fetch = async (url: string, init?: RequestInit): Promise<Response> => {
    const ifNoneMatch = new Headers(init?.headers).get('If-None-Match');
    this.requests.push({ url, ifNoneMatch });
    await new Promise((done) => setTimeout(done, 5));
    if (this.offline) throw new TypeError('Failed to fetch');
    const file = this.files.get(url);
    if (!file) return new Response('missing', { status: 404 });
    if (ifNoneMatch === file.etag) return new Response(null, { status: 304 });
    return new Response(file.body, { status: 200, headers: { ETag: file.etag, 'Content-Type': file.type, 'Last-Modified': 'Tue, 01 Oct 2024 10:00:00 GMT' } });
  };
}

let server: FakeServer;
let store: IndexedDBManager;
let images: LocalImageManagerImpl;
let loader: ResourceLoaderImpl;
let made: string[];
let revoked: string[];
let blobs: Map<string, Blob>;

beforeEach(async () => {
  document.body.innerHTML = '';
  server = new FakeServer();
  server.files.set('https://cdn.example/a.png', { body: 'A1', etag: '"a1"', type: 'image/png' });
  store = new IndexedDBManager();
  await store.clearAll();
  images = new LocalImageManagerImpl();
  made = [];
  revoked = [];
  blobs = new Map();
  let counter = 0;
  loader = new ResourceLoaderImpl({
    store,
    images,
    fetch: server.fetch,
    createObjectUrl: (blob) => {
      const url = `blob:test/${(counter += 1)}`;
      made.push(url);
      blobs.set(url, blob);
      return url;
    },
    revokeObjectUrl: (url) => revoked.push(url),
    resolve: (address) => new URL(address, 'https://cdn.example/').href,
    pageImages: () => document.querySelectorAll('img'),
  });
  images.setLookup((address) => loader.getLocalBlobUrl(address));
});

test('two images with one address load one copy and one object URL', async () => {
  const [first, second] = await Promise.all([loader.loadImage('a.png'), loader.loadImage('a.png')]);
  assert.equal(first, second);
  assert.equal(made.length, 1);
  assert.equal(server.requests.length, 1);
  assert.equal(await blobs.get(first)!.text(), 'A1');
  assert.equal((await store.getFile('a.png'))?.etag, '"a1"');
  assert.equal(await loader.loadImage('a.png'), first, 'later loads come from the URL cache');
  assert.equal(server.requests.length, 1);
});

test('a cached copy shows first; a changed server copy replaces it in the page; 304 keeps it', async () => {
  await store.saveFile('https://cdn.example/a.png', new TextEncoder().encode('A1').buffer, 'image/png', Date.now(), '"a1"');
  // Unchanged: 304 keeps the object URL.
  let url = await loader.loadImage('https://cdn.example/a.png');
  await new Promise((done) => setTimeout(done, 30));
  assert.equal(server.requests[0].ifNoneMatch, '"a1"');
  assert.deepEqual(made, [url]);
  assert.equal(loader.getUrlCache().get('https://cdn.example/a.png'), url);

  // Changed on the server: a new page's loader shows the cache, then swaps the image.
  server.files.set('https://cdn.example/a.png', { body: 'A2', etag: '"a2"', type: 'image/png' });
  loader.getUrlCache().clear();
  document.body.innerHTML = '<img id="i" src="https://cdn.example/a.png"><img id="j" data-original-src="https://cdn.example/a.png" src="blob:old">';
  url = await loader.loadImage('https://cdn.example/a.png');
  assert.equal(await blobs.get(url)!.text(), 'A1', 'the cached copy comes first');
  await new Promise((done) => setTimeout(done, 50));
  const fresh = loader.getUrlCache().get('https://cdn.example/a.png')!;
  assert.notEqual(fresh, url);
  assert.equal(await blobs.get(fresh)!.text(), 'A2');
  for (const id of ['i', 'j']) {
    const image = document.getElementById(id)!;
    assert.equal(image.getAttribute('src'), fresh);
    assert.equal(image.getAttribute('data-original-src'), 'https://cdn.example/a.png');
  }
  loader.cleanup();
  assert.deepEqual(revoked, [url], 'the replaced object URL is released');
});

test('offline: a cached copy is used; without one the address itself is returned', async () => {
  server.offline = true;
  await store.saveFile('https://cdn.example/a.png', new TextEncoder().encode('A1').buffer, 'image/png');
  const cached = await quietly(() => loader.loadImage('https://cdn.example/a.png'));
  assert.match(cached, /^blob:test\//);
  assert.equal(await quietly(() => loader.loadImage('https://cdn.example/never.png')), 'https://cdn.example/never.png');
  assert.equal(await quietly(() => loader.loadFile('local://123-missing.png')), 'local://123-missing.png');
});

test('device-only files: stored under a local address, shown as object URLs, saved back as the address', async () => {
  const file = new File(['PNGDATA'], 'photo one.png', { type: 'image/png' });
  const address = await loader.storeLocalFile(file);
  assert.match(address, /^local:\/\/\d+-photo one\.png$/);
  const stored = await store.getFile(address);
  assert.equal(stored?.contentType, 'image/png');

  const text = `![a](${address}) and again ![b](${address}) and (local://999-unknown.png)`;
  const shown = await quietly(() => images.convertLocalToBlob(text));
  const objectUrl = loader.getUrlCache().get(address)!;
  assert.equal(shown, `![a](${objectUrl}) and again ![b](${objectUrl}) and (local://999-unknown.png)`);
  assert.equal(images.convertBlobToLocal(`${shown} ![c](blob:elsewhere/1)`), `${text} ![c](blob:elsewhere/1)`);

  // A new page knows no pairs: the store still resolves the address.
  const freshImages = new LocalImageManagerImpl((a) => loader.getLocalBlobUrl(a));
  assert.match(await freshImages.convertLocalToBlob(`![a](${address})`), /^!\[a\]\(blob:test\/\d+\)$/);
});

test('the image pass swaps page images for their stored copies and leaves direct addresses alone', async () => {
  const address = await loader.storeLocalFile(new File(['x'], 'p.png', { type: 'image/png' }));
  document.body.innerHTML = `<img id="l" src="${address}"><img id="h" src="https://cdn.example/a.png"><img id="d" src="data:image/png;base64,AA==">`;
  const renderer = new ResourceRendererImpl(loader, async () => undefined);
  await renderer.processAllImages();
  assert.equal(document.getElementById('l')!.getAttribute('src'), loader.getUrlCache().get(address));
  assert.equal(document.getElementById('l')!.getAttribute('data-original-src'), address);
  assert.equal(document.getElementById('h')!.getAttribute('src'), 'https://cdn.example/a.png');
  assert.equal(document.getElementById('d')!.hasAttribute('data-original-src'), false);
});
