// Time from a keystroke in the editor to the slash-command panel showing the
// refreshed list (60 ms of it is the panel's deliberate debounce), measured
// in Chromium on the built interface. Run after `make ui`:
//   node bench/slash-panel.mjs
import { launchBrowser, startStaticServer, waitForEditorText } from '../tests/js/ui/uiHarness.mjs';

const server = await startStaticServer();
const browser = await launchBrowser();
try {
  const { page } = browser;
  await page.goto(server.url);
  await waitForEditorText(page, '欢迎使用 Inkwarden');
  await page.waitForFunction(() => window.wasmTextEngineGateway?.getStatus?.().ready === true);
  await page.click('.vditor-wysiwyg pre.vditor-reset');
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  const samples = [];
  // "/export": every prefix has matches, so every keystroke redraws the list.
  const queries = ['e', 'x', 'p', 'o', 'r', 't'];
  for (let round = 0; round < 12; round++) {
    await page.keyboard.type('/');
    await page.waitForSelector('#slashCommandPanel:not([hidden]) .slash-command-item');
    for (const ch of queries) {
      const armed = page.evaluate(() => new Promise((resolve) => {
        const list = document.querySelector('#slashCommandPanel .slash-command-list');
        const start = performance.now();
        const observer = new MutationObserver(() => {
          observer.disconnect();
          resolve(performance.now() - start);
        });
        observer.observe(list, { childList: true });
        setTimeout(() => {
          observer.disconnect();
          resolve(Number.NaN);
        }, 2000);
      }));
      await page.keyboard.type(ch);
      samples.push(await armed);
    }
    await page.keyboard.press('Escape');
    for (let k = 0; k <= queries.length; k++) await page.keyboard.press('Backspace');
  }
  const missed = samples.filter(Number.isNaN).length;
  if (missed) console.log(`  (${missed} keystrokes did not redraw within 2 s)`);
  samples.splice(0, samples.length, ...samples.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b));
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))].toFixed(1);
  console.log(`slash panel, keystroke to refreshed list over ${samples.length} keystrokes (includes the 60 ms debounce):`);
  console.log(`  median ${at(0.5)} ms, p90 ${at(0.9)} ms, max ${samples.at(-1).toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}
