/**
 * The local store in real browsers: Debian's Chromium with a persistent
 * profile, and a WebKitGTK web view with a persistent data folder as the
 * desktop window uses. A 50 MB document list is written, the browser is
 * closed and started again on the same data, and the list must come back
 * whole while staying out of localStorage (5 MiB in WebKitGTK).
 */
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';

const CHROMIUM = '/usr/bin/chromium';
/** Debian's Python, where python3-gi lives (not a pyenv or venv one). */
const DEBIAN_PYTHON = '/usr/bin/python3';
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

/**
 * The page's probe: the store bundled with a script that, by the page
 * address's "phase" (write or read), writes a 50 MB list or reads it back,
 * and publishes the outcome as `window.probeResult` and, inside WebKitGTK,
 * to the "done" message handler.
 */
async function bundleProbe(): Promise<string> {
  const probe = `
    import { openLocalStore, whenDurable } from './localStoreBoot';
    function checksum(text) {
      let hash = 0;
      for (let i = 0; i < text.length; i += 97) hash = (hash * 31 + text.charCodeAt(i)) | 0;
      return hash;
    }
    async function run(phase) {
      const store = await openLocalStore();
      if (phase === 'write') {
        const body = '# 章节\\n这是一段很长的中文内容，用来填满存储。Some English words as well.\\n'.repeat(2000);
        const records = [];
        const megabytes = Number(new URLSearchParams(location.search).get('mb') || 50);
        for (let i = 0, size = 0; size < megabytes * 1024 * 1024; i += 1, size += body.length) {
          records.push({ id: '1700000000000' + i, name: 'docs/note' + i, type: 'file', content: body, lastModified: i, isSynced: false });
        }
        const text = JSON.stringify(records);
        store.setItem('vditor_files', text);
        store.setItem('vditor_language', 'en');
        await whenDurable();
        return { length: text.length, hash: checksum(text) };
      }
      const text = store.getItem('vditor_files') || '';
      return {
        length: text.length,
        hash: checksum(text),
        language: store.getItem('vditor_language'),
        inLocalStorage: localStorage.getItem('vditor_files') !== null,
        languageInLocalStorage: localStorage.getItem('vditor_language'),
      };
    }
    window.probeResult = run(new URLSearchParams(location.search).get('phase'))
      .catch((error) => ({ error: String(error && error.message || error) }));
    window.probeResult.then((result) => window.webkit?.messageHandlers?.done?.postMessage(JSON.stringify(result)));
  `;
  const result = await build({
    stdin: { contents: probe, resolveDir: import.meta.dirname, loader: 'ts' },
    bundle: true,
    format: 'iife',
    write: false,
    logLevel: 'silent',
  });
  return result.outputFiles[0].text;
}

function serve(script: string): Promise<{ server: Server; url: string }> {
  const server = createServer((request, response) => {
    if (request.url === '/probe.js') {
      response.writeHead(200, { 'content-type': 'text/javascript' });
      response.end(script);
    } else {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end('<!doctype html><meta charset="utf-8"><script src="/probe.js"></script>');
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const address = server.address() as { port: number };
      resolve({ server, url: `http://127.0.0.1:${address.port}/` });
    });
  });
}

type ProbeResult = Record<string, unknown>;

/** Runs one phase in a fresh Chromium on the profile, then closes the browser. */
async function chromiumPhase(profile: string, url: string, phase: string): Promise<ProbeResult> {
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, args: ARGS });
  try {
    await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(`${url}?phase=${phase}`);
    return await page.evaluate(() => (window as unknown as { probeResult: Promise<ProbeResult> }).probeResult);
  } finally {
    await context.close();
  }
}

/**
 * Runs one phase in a fresh WebKitGTK web view (under Xvfb) on the data
 * folder. Asynchronous, so this process keeps serving the page meanwhile.
 */
function webkitPhase(dataDir: string, url: string, phase: string): Promise<ProbeResult> {
  return new Promise((resolve) => {
    const child = spawn(
      'xvfb-run',
      ['-a', DEBIAN_PYTHON, join(import.meta.dirname, 'webkitStoreProbe.py'), dataDir, `${url}?phase=${phase}`, '150'],
      { env: { ...process.env, GSETTINGS_BACKEND: 'memory' } },
    );
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('close', (status) => {
      const line = stdout.trim().split('\n').pop() ?? '';
      try {
        resolve(JSON.parse(line));
      } catch {
        resolve({ error: `probe printed no result (status ${status}): ${stderr.slice(-500)}` });
      }
    });
  });
}

/** Writes in one browser run, reads in the next, and compares. */
async function checkRestart(phase: (dir: string, url: string, phase: string) => ProbeResult | Promise<ProbeResult>) {
  const { server, url } = await serve(await bundleProbe());
  const dir = mkdtempSync(join(tmpdir(), 'inkwarden-store-'));
  try {
    const written = await phase(dir, url, 'write');
    assert.equal(written.error, undefined, String(written.error));
    assert.ok((written.length as number) > 50 * 1024 * 1024);
    const reread = await phase(dir, url, 'read');
    assert.deepEqual(reread, { ...written, language: 'en', inLocalStorage: false, languageInLocalStorage: 'en' });
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
}

const webkitMissing = (() => {
  const probe = spawnSync(DEBIAN_PYTHON, ['-c', "import gi; gi.require_version('WebKit2', '4.1'); from gi.repository import WebKit2"]);
  if (probe.status !== 0) return 'python3-gi with WebKit2 4.1 missing';
  return spawnSync('which', ['xvfb-run']).status === 0 ? false : 'xvfb-run missing';
})();

test('a 50 MB document list survives closing and restarting Chromium', { skip: !existsSync(CHROMIUM) && `${CHROMIUM} missing`, timeout: 180_000 }, async () => {
  await checkRestart(chromiumPhase);
});

test('a 50 MB document list survives closing and restarting a WebKitGTK web view', { skip: webkitMissing, timeout: 420_000 }, async () => {
  await checkRestart(webkitPhase);
});
