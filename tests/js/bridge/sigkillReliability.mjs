#!/usr/bin/env node
// Reliability figures: how much typing survives a killed desktop window.
// Each run starts the real window (WebKitGTK under Xvfb) on a fresh profile,
// types a known text into the welcome document, waits a random 0–3 s, kills
// the host with SIGKILL, starts it again and counts the typed characters
// that came back. A character typed less than one second before the kill may
// be lost (the draft is written once a second); any other loss is a fault.
//
//   node tests/js/bridge/sigkillReliability.mjs [RUNS] [--json FILE]
import { writeFileSync } from 'node:fs';
import { createProfile, openWindow, startXvfb, windowTestsAvailable } from './webkitWindow.mjs';

const args = process.argv.slice(2);
const runs = Number(args.find((a) => /^\d+$/.test(a)) ?? 20);
const jsonIndex = args.indexOf('--json');
const jsonPath = jsonIndex >= 0 ? args[jsonIndex + 1] : null;
const TYPED = 'the quick brown fox jumps over the lazy dog 0123456789';
const KEY_DELAY_MS = 40;
const MAX_WAIT_BEFORE_KILL_MS = 3000;
const DRAFT_PERIOD_MS = 1000;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

if (!windowTestsAvailable()) {
  console.error('needs build/inkwarden, WebKitWebDriver and Xvfb');
  process.exit(2);
}

/** How many leading characters of `typed` appear in `text`. */
function recoveredPrefix(text, typed) {
  for (let n = typed.length; n > 0; n -= 1) if (text.includes(typed.slice(0, n))) return n;
  return 0;
}

async function oneRun(display, index) {
  const profile = createProfile();
  let win;
  try {
    win = await openWindow({ display, profile });
    await win.waitFor(`return window.editorReady === true && /^\\d+$/.test(currentFileId || '') && getCurrentEditorContent(currentFileId, '').length > 0`, { timeout: 40000 });
    await sleep(1500);
    await win.click('.vditor-wysiwyg pre.vditor-reset');
    await win.keys(['\uE009', '\uE010']);
    await win.type('\uE007');
    const typedAt = [];
    for (const ch of TYPED) {
      await win.type(ch);
      typedAt.push(Date.now());
      await sleep(KEY_DELAY_MS);
    }
    const wait = Math.round(Math.random() * MAX_WAIT_BEFORE_KILL_MS);
    await sleep(wait);
    const killedAt = Date.now();
    await win.kill();

    win = await openWindow({ display, profile });
    await win.waitFor(`return window.editorReady === true && typeof currentFileId === 'string'`, { timeout: 40000 });
    // The draft offer runs 1 s after the editor is ready; watch for its message.
    let recoveredByDraft = false;
    const until = Date.now() + 4000;
    while (Date.now() < until) {
      if (await win.execute(`return document.body.textContent.includes('已恢复')`)) recoveredByDraft = true;
      await sleep(100);
    }
    const text = await win.execute(`return getCurrentEditorContent(currentFileId, files.find((f) => f.id === currentFileId)?.content || '')`);
    const stored = await win.execute(`return files.find((f) => f.id === currentFileId)?.content || ''`);
    const recovered = recoveredPrefix(text, TYPED);
    const lost = TYPED.length - recovered;
    const allowed = typedAt.filter((t) => t > killedAt - DRAFT_PERIOD_MS).length;
    const result = {
      run: index + 1,
      waitBeforeKillMs: wait,
      typed: TYPED.length,
      recovered,
      lost,
      inLastSecond: allowed,
      lostBeyondLastSecond: Math.max(0, lost - allowed),
      storedMatchesEditor: recoveredPrefix(stored, TYPED) === recovered,
      recoveredByDraft,
    };
    console.log(JSON.stringify(result));
    return result;
  } finally {
    await win?.end();
    profile.remove();
  }
}

const xvfb = await startXvfb();
const results = [];
try {
  for (let i = 0; i < runs; i += 1) results.push(await oneRun(xvfb.display, i));
} finally {
  await xvfb.stop();
}
const afterTimer = results.filter((r) => r.waitBeforeKillMs >= DRAFT_PERIOD_MS);
const summary = {
  runs: results.length,
  charactersTyped: results.reduce((s, r) => s + r.typed, 0),
  charactersLost: results.reduce((s, r) => s + r.lost, 0),
  runsWithLoss: results.filter((r) => r.lost > 0).length,
  maxLostInOneRun: Math.max(0, ...results.map((r) => r.lost)),
  lostBeyondLastSecond: results.reduce((s, r) => s + r.lostBeyondLastSecond, 0),
  runsKilledAfterDraftPeriod: afterTimer.length,
  lostInThoseRuns: afterTimer.reduce((s, r) => s + r.lost, 0),
  recoveredByDraft: results.filter((r) => r.recoveredByDraft).length,
};
console.log('summary', JSON.stringify(summary));
if (jsonPath) writeFileSync(jsonPath, JSON.stringify({ summary, results }, null, 2));
process.exit(summary.lostBeyondLastSecond === 0 && summary.lostInThoseRuns === 0 ? 0 : 1);
