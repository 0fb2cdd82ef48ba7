// Drives the real desktop window (build/inkwarden, WebKitGTK) under Xvfb
// through WebKitWebDriver: the host is started with "--automation" by the
// driver, gets its own XDG folders, and can be closed or killed (SIGKILL)
// like a user or a crash would end it.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const repoRoot = resolve(import.meta.dirname, '..', '..', '..');
/** The desktop host binary. */
export const hostBinary = join(repoRoot, 'build', 'inkwarden');

/** Whether the pieces for window tests exist on this machine. */
export function windowTestsAvailable() {
  return existsSync(hostBinary) && existsSync('/usr/bin/WebKitWebDriver') && existsSync('/usr/bin/Xvfb');
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return !readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1]?.startsWith('Z');
  } catch {
    return false;
  }
}

/** The ids of `pid`'s child processes (from /proc). */
export function childPids(pid) {
  const found = [];
  try {
    for (const task of readdirSafe(`/proc/${pid}/task`)) {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text) found.push(...text.split(/\s+/).map(Number));
    }
  } catch {
    // the process is gone
  }
  return found;
}

function readdirSafe(dir) {
  try {
    return readdirSync(dir);
  } catch {
    return [];
  }
}

async function waitGone(pids, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline && pids.some(isAlive)) await sleep(50);
  return pids.filter(isAlive);
}

/** Starts Xvfb on a free display; resolves with its number and a stop function. */
export async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(`:${text.trim()}`);
    });
    xvfb.once('exit', (code) => fail(new Error(`Xvfb exited (${code})`)));
  });
  return {
    display,
    async stop() {
      xvfb.kill('SIGTERM');
      await waitGone([xvfb.pid], 3000);
    },
  };
}

/**
 * A profile: XDG folders of one simulated user, kept across window starts so
 * the store and drafts survive like on a real desktop.
 */
export function createProfile() {
  const root = mkdtempSync(join(tmpdir(), 'inkwarden-window-'));
  return {
    root,
    env: {
      XDG_DATA_HOME: join(root, 'data'),
      XDG_CONFIG_HOME: join(root, 'config'),
      XDG_CACHE_HOME: join(root, 'cache'),
      HOME: root,
      GSETTINGS_BACKEND: 'memory',
      NO_AT_BRIDGE: '1',
    },
    remove() {
      rmSync(root, { recursive: true, force: true });
    },
  };
}

class WebDriverError extends Error {}

/**
 * One start of the desktop window under WebKitWebDriver. `args` are the
 * host's command-line arguments after "--automation" (for example a file).
 */
export async function openWindow({ display, profile, args = [] }) {
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, ...profile.env, DISPLAY: display },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driver.stderr.on('data', (chunk) => (driverLog += chunk));
  const base = `http://127.0.0.1:${port}`;

  async function request(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: body ? { 'content-type': 'application/json' } : undefined,
      body: body ? JSON.stringify(body) : undefined,
    });
    const reply = await response.json().catch(() => ({}));
    if (!response.ok) throw new WebDriverError(`${method} ${path}: ${reply.value?.error ?? response.status} ${reply.value?.message ?? ''}`);
    return reply.value;
  }

  for (let i = 0; ; i += 1) {
    try {
      await request('GET', '/status');
      break;
    } catch (error) {
      if (i > 100) throw new Error(`WebKitWebDriver did not start: ${error.message} ${driverLog}`);
      await sleep(50);
    }
  }
  const created = await request('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: hostBinary, args: ['--automation', ...args] },
      },
    },
  });
  const session = `/session/${created.sessionId}`;
  const hostPid = childPids(driver.pid).find((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, 'utf8').trim() === 'inkwarden';
    } catch {
      return false;
    }
  });
  const helperPids = () => (hostPid ? childPids(hostPid) : []);
  let ended = false;

  const window = {
    hostPid,
    /** Runs `script` (a function body) in the page and returns its value. */
    execute(script, ...scriptArgs) {
      return request('POST', `${session}/execute/sync`, { script, args: scriptArgs });
    },
    /** Runs an async function body: its last argument is the callback. */
    executeAsync(script, ...scriptArgs) {
      return request('POST', `${session}/execute/async`, { script, args: scriptArgs });
    },
    /** Polls `script` until it returns a truthy value. */
    async waitFor(script, { timeout = 30000, interval = 100, what = script } = {}, ...scriptArgs) {
      const deadline = Date.now() + timeout;
      let last;
      for (;;) {
        try {
          last = await window.execute(script, ...scriptArgs);
          if (last) return last;
        } catch (error) {
          last = error.message;
        }
        if (Date.now() > deadline) throw new Error(`timed out waiting for: ${what} (last: ${JSON.stringify(last)})`);
        await sleep(interval);
      }
    },
    /** Finds one element by CSS selector; returns its WebDriver reference. */
    async find(selector) {
      const found = await request('POST', `${session}/element`, { using: 'css selector', value: selector });
      return Object.values(found)[0];
    },
    async click(selector) {
      await request('POST', `${session}/element/${await window.find(selector)}/click`, {});
    },
    /** Types `text` as key presses into the focused element. */
    async type(text) {
      const actions = [];
      for (const ch of text) actions.push({ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch });
      await request('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
    },
    /** Types `text` one key at a time with `delayMs` between keys (a person typing). */
    async typeSlowly(text, delayMs) {
      for (const ch of text) {
        await window.type(ch);
        if (delayMs) await sleep(delayMs);
      }
    },
    /** Presses a special key (WebDriver key code, e.g. "\uE009" Control). */
    async keys(sequence) {
      const actions = [];
      for (const key of sequence) actions.push({ type: 'keyDown', value: key });
      for (const key of [...sequence].reverse()) actions.push({ type: 'keyUp', value: key });
      await request('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
    },
    /** Ends the host like a crash: SIGKILL, then waits for its helper processes. */
    async kill() {
      const helpers = helperPids();
      if (hostPid) process.kill(hostPid, 'SIGKILL');
      await waitGone([hostPid, ...helpers].filter(Boolean), 10000);
      await window.end();
    },
    /** Waits until the host process has exited on its own (a closed window). */
    async waitForExit(timeoutMs = 20000) {
      const helpers = helperPids();
      const left = await waitGone([hostPid].filter(Boolean), timeoutMs);
      if (left.length) throw new Error('the window did not close');
      await waitGone(helpers, 10000);
    },
    /** Ends the session and the driver; kills the host if it still runs. */
    async end() {
      if (ended) return;
      ended = true;
      const helpers = helperPids();
      if (hostPid && isAlive(hostPid)) {
        await request('DELETE', session).catch(() => undefined);
        if (isAlive(hostPid)) process.kill(hostPid, 'SIGKILL');
      }
      driver.kill('SIGTERM');
      const left = await waitGone([driver.pid, hostPid, ...helpers].filter(Boolean), 10000);
      for (const pid of left) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }
    },
    driverLog: () => driverLog,
  };
  return window;
}
