// The web edition in Chromium: device-only images keep their "local://"
// address in the stored text, the offline cache worker serves cached files
// without a network and answers 408 for files it never saw, and two images
// with one address are loaded once.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { ensureBuilt, flushStore, launchBrowser, startStaticServer, waitForEditorText } from '../ui/uiHarness.mjs';

let server;
before(async () => {
  ensureBuilt();
  server = await startStaticServer();
});
after(async () => server?.close());

test('a device-only image shows from the resource store and its document keeps the local:// address', { timeout: 90000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await waitForEditorText(page, '欢迎使用 Inkwarden');
    const address = await page.evaluate(async () => {
      const png = await (await fetch('icon.png')).blob();
      const stored = await window.ResourceLoader.storeLocalFile(new File([png], 'photo.png', { type: 'image/png' }));
      window.files.push({ id: 'imgdoc', name: 'with image', type: 'file', content: `# Pictures\n\n![photo](${stored})\n`, lastModified: Date.now(), isSynced: false });
      window.writeFileList();
      await window.openFile('imgdoc');
      return stored;
    });
    assert.match(address, /^local:\/\/\d+-photo\.png$/);
    await page.waitForFunction(() => {
      const image = document.querySelector('.vditor-wysiwyg img');
      return image && image.src.startsWith('blob:') && image.complete && image.naturalWidth === 192;
    }, null, { timeout: 15000 });
    assert.match(await page.evaluate(() => window.getCurrentEditorContent('imgdoc', '')), /!\[photo\]\(blob:/);

    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' caption');
    await page.waitForFunction(() => window.files.find((f) => f.id === 'imgdoc').content.includes('caption'), null, { timeout: 10000 });
    const stored = await page.evaluate(() => window.files.find((f) => f.id === 'imgdoc').content);
    assert.ok(stored.includes(`(${address})`), stored);
    assert.doesNotMatch(stored, /blob:/);
    await flushStore(page);

    // A new page: the address resolves from the store again.
    await page.reload();
    await page.waitForFunction(() => window.editorReady && window.currentFileId === 'imgdoc', null, { timeout: 20000 });
    await page.waitForFunction(() => {
      const image = document.querySelector('.vditor-wysiwyg img');
      return image && image.src.startsWith('blob:') && image.complete && image.naturalWidth === 192;
    }, null, { timeout: 15000 });
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('two images with one address are loaded once and share one object URL', { timeout: 90000 }, async () => {
  const browser = await launchBrowser();
  try {
    const { page } = browser;
    await page.goto(server.url);
    await page.waitForFunction(() => window.editorReady === true, null, { timeout: 20000 });
    let iconRequests = 0;
    // Requests of the page itself (the cache worker's own fetch of the same file is not a second load).
    page.on('request', (request) => {
      if (new URL(request.url()).pathname === '/icon.png' && !request.serviceWorker()) iconRequests += 1;
    });
    const sources = await page.evaluate(async () => {
      const holder = document.createElement('div');
      holder.innerHTML = '<img class="twin" data-original-src="icon.png"><img class="twin" data-original-src="icon.png">';
      document.body.appendChild(holder);
      await window.ResourceRenderer.processAllImages();
      const twins = [...document.querySelectorAll('img.twin')];
      await Promise.all(twins.map((image) => image.decode()));
      return twins.map((image) => [image.getAttribute('src'), image.naturalWidth]);
    });
    assert.equal(sources.length, 2);
    assert.match(sources[0][0], /^blob:/);
    assert.deepEqual(sources[0], sources[1]);
    assert.equal(sources[0][1], 192);
    assert.equal(iconRequests, 1);
    assert.equal(await page.evaluate(() => window.ResourceLoader.getUrlCache().size), 1);
  } finally {
    await browser.close();
  }
});

test('the cache worker: cached files offline, 408 "Network error happened" for unseen ones, and the clear message', { timeout: 90000 }, async () => {
  const profile = mkdtempSync(join(tmpdir(), 'inkwarden-sw-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(server.url);
    const script = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL);
    assert.equal(new URL(script).pathname, '/sw.js');
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });

    const online = await page.evaluate(async () => {
      const response = await fetch('/icon.png');
      for (let i = 0; i < 50 && !(await caches.match('/icon.png')); i += 1) await new Promise((done) => setTimeout(done, 100));
      return [response.status, (await caches.keys()).join(','), !!(await caches.match('/icon.png'))];
    });
    assert.deepEqual(online, [200, 'md-editor-cache-stable-v1', true]);

    await context.setOffline(true);
    const offline = await page.evaluate(async () => {
      const cached = await fetch('/icon.png');
      const unseen = await fetch('/never-seen.js');
      return [cached.status, (await cached.arrayBuffer()).byteLength > 0, unseen.status, unseen.headers.get('content-type'), await unseen.text()];
    });
    assert.deepEqual(offline, [200, true, 408, 'text/plain', 'Network error happened']);

    const ack = await page.evaluate(() => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      navigator.serviceWorker.controller.postMessage({ type: 'CLEAR_CACHE_STORAGE' }, [channel.port2]);
    }));
    assert.deepEqual(ack, { type: 'CLEAR_CACHE_ACK', ok: true });
    assert.deepEqual(await page.evaluate(() => caches.keys()), []);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
