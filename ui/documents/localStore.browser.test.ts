/**
 * The local store in a real browser: Debian's Chromium with a persistent
 * profile. A 50 MB document list is written, the browser is closed and
 * started again on the same profile, and the list must come back whole.
 */
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';

const CHROMIUM = '/usr/bin/chromium';
const ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** The store module bundled for the page, published as `window.storeUnderTest`. */
async function bundleStore(): Promise<string> {
  const result = await build({
    stdin: {
      contents: "import * as boot from './localStoreBoot'; window.storeUnderTest = boot;",
      resolveDir: import.meta.dirname,
      loader: 'ts',
    },
    bundle: true,
    format: 'iife',
    write: false,
    logLevel: 'silent',
  });
  return result.outputFiles[0].text;
}

function serve(script: string): Promise<{ server: Server; url: string }> {
  const server = createServer((request, response) => {
    if (request.url === '/store.js') {
      response.writeHead(200, { 'content-type': 'text/javascript' });
      response.end(script);
    } else {
      response.writeHead(200, { 'content-type': 'text/html' });
      response.end('<!doctype html><meta charset="utf-8"><script src="/store.js"></script>');
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const address = server.address() as { port: number };
      resolve({ server, url: `http://127.0.0.1:${address.port}/` });
    });
  });
}

/** Runs `body` in a fresh browser on the profile `profile`, then closes the browser. */
async function inBrowser<T>(profile: string, url: string, body: () => Promise<T>): Promise<T> {
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, args: ARGS });
  try {
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(url);
    return await page.evaluate(body);
  } finally {
    await context.close();
  }
}

test('a 50 MB document list survives closing and restarting Chromium', { skip: !existsSync(CHROMIUM) && `${CHROMIUM} missing`, timeout: 180_000 }, async () => {
  const { server, url } = await serve(await bundleStore());
  const profile = mkdtempSync(join(tmpdir(), 'inkwarden-store-'));
  try {
    const written = await inBrowser(profile, url, async () => {
      const boot = (window as any).storeUnderTest;
      const store = await boot.openLocalStore();
      const body = '# 章节\n这是一段很长的中文内容，用来填满存储。Some English words as well.\n'.repeat(2000);
      const records = [];
      for (let i = 0, size = 0; size < 50 * 1024 * 1024; i += 1, size += body.length) {
        records.push({ id: `1700000000000${i}`, name: `docs/note${i}`, type: 'file', content: body, lastModified: i, isSynced: false });
      }
      const text = JSON.stringify(records);
      store.setItem('vditor_files', text);
      store.setItem('vditor_language', 'en');
      await boot.whenDurable();
      let hash = 0;
      for (let i = 0; i < text.length; i += 97) hash = (hash * 31 + text.charCodeAt(i)) | 0;
      return { length: text.length, hash };
    });
    assert.ok(written.length > 50 * 1024 * 1024);

    const reread = await inBrowser(profile, url, async () => {
      const boot = (window as any).storeUnderTest;
      const store = await boot.openLocalStore();
      const text: string = store.getItem('vditor_files') ?? '';
      let hash = 0;
      for (let i = 0; i < text.length; i += 97) hash = (hash * 31 + text.charCodeAt(i)) | 0;
      return {
        length: text.length,
        hash,
        language: store.getItem('vditor_language'),
        inLocalStorage: localStorage.getItem('vditor_files') !== null,
        languageInLocalStorage: localStorage.getItem('vditor_language'),
      };
    });
    assert.deepEqual(reread, { ...written, language: 'en', inLocalStorage: false, languageInLocalStorage: 'en' });
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
