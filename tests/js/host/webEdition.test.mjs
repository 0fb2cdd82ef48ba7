// The web edition (`build/inkwarden --serve`) in Debian's Chromium: the page
// loads from 127.0.0.1, files carry their content types (WebAssembly
// included), Brotli is sent to clients that accept it, unknown paths are 404
// and malformed requests 400.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { resolve } from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const exe = resolve('build/inkwarden');
const chromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let server;
let origin;
let browser;
let resources; // key -> {type, size}

function startServer() {
  return new Promise((resolveStart, reject) => {
    const child = spawn(exe, ['--serve', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no address printed: ${out}`)), 10000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/Inkwarden web edition: (http:\/\/127\.0\.0\.1:\d+)\//);
      if (match) {
        clearTimeout(timer);
        resolveStart({ child, origin: match[1] });
      }
    });
    child.on('exit', (code) => reject(new Error(`server exited early with ${code}: ${out}`)));
  });
}

function rawGet(path, headers = {}) {
  return new Promise((resolveGet, reject) => {
    http.get(`${origin}${path}`, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolveGet({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

function rawExchange(text) {
  return new Promise((resolveExchange, reject) => {
    const socket = net.connect(Number(new URL(origin).port), '127.0.0.1', () => socket.end(text));
    let reply = '';
    socket.on('data', (c) => { reply += c; });
    socket.on('end', () => resolveExchange(reply));
    socket.on('error', reject);
  });
}

before(async () => {
  assert.ok(existsSync(exe), 'build/inkwarden is missing: run `make native` first');
  const listing = spawnSync(exe, ['--list-resources'], { encoding: 'utf8' });
  assert.equal(listing.status, 0, listing.stderr);
  resources = new Map(listing.stdout.trim().split('\n').map((line) => {
    const [key, type, size] = line.split('\t');
    return [key, { type, size: Number(size) }];
  }));
  ({ child: server, origin } = await startServer());
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: chromiumArgs });
});

after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) {
    const exited = new Promise((r) => server.once('exit', r));
    server.kill('SIGTERM');
    assert.equal(await exited, 0, 'server did not stop cleanly');
  }
});

test('the start page loads in Chromium in browser mode, without leaving 127.0.0.1', async () => {
  const page = await browser.newPage();
  const foreign = [];
  await page.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.hostname === '127.0.0.1' || url.protocol === 'data:' || url.protocol === 'blob:') return route.continue();
    foreign.push(url.href);
    return route.abort();
  });
  const response = await page.goto(`${origin}/`);
  assert.equal(response.status(), 200);
  assert.equal(response.headers()['content-type'], 'text/html');
  assert.equal(await page.evaluate(() => typeof window.__VELVIK__), 'undefined');
  assert.ok((await page.title()).length > 0);
  assert.deepEqual(foreign, []);
  await page.close();
});

test('content types, WebAssembly included, and 404 for unknown paths', async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/`);
  const pick = (ext) => [...resources.keys()].find((k) => k.endsWith(ext));
  const probes = ['.js', '.css', '.wasm', '.json', '.svg', '.mjs'].map(pick).filter(Boolean);
  assert.ok(probes.some((k) => k.endsWith('.wasm')), 'no .wasm file embedded');
  const seen = await page.evaluate(async (keys) => {
    const out = {};
    for (const key of keys) {
      const r = await fetch(key);
      out[key] = { status: r.status, type: r.headers.get('content-type'), size: (await r.arrayBuffer()).byteLength };
    }
    const missing = await fetch('/definitely/not/here.js');
    out.missing = missing.status;
    return out;
  }, probes);
  const expected = { '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.json': 'application/json', '.svg': 'image/svg+xml' };
  for (const key of probes) {
    const ext = key.slice(key.lastIndexOf('.'));
    assert.equal(seen[key].status, 200, key);
    assert.equal(seen[key].type, expected[ext], key);
    assert.equal(seen[key].size, resources.get(key).size, `${key} arrives whole after decoding`);
  }
  assert.equal(seen.missing, 404);
  const wasmKey = probes.find((k) => k.endsWith('.wasm'));
  const compiled = await page.evaluate(async (key) => {
    const module = await WebAssembly.compileStreaming(fetch(key));
    return module instanceof WebAssembly.Module;
  }, wasmKey);
  assert.equal(compiled, true, 'streaming compilation needs application/wasm');
  await page.close();
});

test('Brotli bytes for clients that accept them, plain bytes for others', async () => {
  const plain = await rawGet('/index.html');
  assert.equal(plain.status, 200);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.length, resources.get('/index.html').size);
  const br = await rawGet('/index.html', { 'accept-encoding': 'gzip, br' });
  assert.equal(br.headers['content-encoding'], 'br');
  assert.ok(br.body.length < plain.body.length);
  assert.deepEqual(brotliDecompressSync(br.body), plain.body);
  const refused = await rawGet('/index.html', { 'accept-encoding': 'br;q=0' });
  assert.equal(refused.headers['content-encoding'], undefined);
});

test('bad requests get 400, other methods 405, nothing outside the table is served', async () => {
  assert.match(await rawExchange('NONSENSE\r\n\r\n'), /^HTTP\/1\.1 400 /);
  assert.match(await rawExchange('GET /%zz HTTP/1.1\r\n\r\n'), /^HTTP\/1\.1 400 /);
  assert.match(await rawExchange('DELETE /index.html HTTP/1.1\r\nConnection: close\r\n\r\n'), /^HTTP\/1\.1 405 /);
  assert.match(await rawExchange('GET /../../../etc/passwd HTTP/1.1\r\nConnection: close\r\n\r\n'), /^HTTP\/1\.1 404 /);
  assert.match(await rawExchange('GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nConnection: close\r\n\r\n'), /^HTTP\/1\.1 404 /);
});
