// Prints figures for the file list with 5,000 documents in 200 folders in
// Chromium: drawing the tree, and title and full-text search from the moment
// the 180 ms debounce fires to the filtered tree on screen. A benchmark, not
// a test: run it with `node tests/js/documents/fileTreeBench.mjs`.
import { ensureBuilt, openApp, startStaticServer } from './documentsHarness.mjs';

const FOLDERS = 200;
const PER_FOLDER = 25;
const RUNS = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

ensureBuilt();
const server = await startStaticServer();
const browser = await openApp(server);
const { page } = browser;
try {
  const corpus = await page.evaluate(({ folders, perFolder }) => {
    const now = Date.now();
    const list = [];
    const paragraph = '这是一段用于测试的中文文本，包含一些常见的词语。 Some English words follow here to make it mixed. ';
    for (let f = 0; f < folders; f += 1) {
      const folder = `folder ${String(f).padStart(3, '0')}`;
      list.push({ id: `f${f}`, name: folder, type: 'folder', content: '', lastModified: now - f, isSynced: false });
      for (let d = 0; d < perFolder; d += 1) {
        const n = f * perFolder + d;
        const marker = n % 250 === 0 ? ' 稀有标记词 ' : '';
        list.push({
          id: `d${n}`, name: `${folder}/note ${n}`, type: 'file', lastModified: now - n,
          content: `# note ${n}\n\n${paragraph.repeat(20)}${marker}\n`, isSynced: false,
        });
      }
    }
    window.files.splice(0, window.files.length, ...list);
    document.getElementById('fileListPanel').hidden = false;
    return { records: list.length, characters: list.reduce((sum, r) => sum + r.content.length, 0) };
  }, { folders: FOLDERS, perFolder: PER_FOLDER });

  const drawTimes = [];
  for (let run = 0; run < RUNS; run += 1) {
    drawTimes.push(await page.evaluate(async () => {
      const started = performance.now();
      window.loadFiles();
      await new Promise((done) => {
        const check = () => (document.querySelector('#fileTree .wb-node-list .wb-row') ? done() : requestAnimationFrame(check));
        check();
      });
      await new Promise((done) => requestAnimationFrame(() => done()));
      return performance.now() - started;
    }));
  }

  await page.click('#fileListSearchBtn');
  async function searchTime(scope, query) {
    await page.selectOption('#fileListSearchScope', scope);
    const times = [];
    for (let run = 0; run < RUNS; run += 1) {
      times.push(await page.evaluate(async (text) => {
        const input = document.getElementById('fileListSearchInput');
        const status = document.getElementById('fileListSearchStatus');
        input.value = text;
        const typed = performance.now();
        input.dispatchEvent(new Event('input', { bubbles: true }));
        await new Promise((done) => {
          const observer = new MutationObserver(() => {
            if (/匹配|Match|No matching/.test(status.textContent)) {
              observer.disconnect();
              done();
            }
          });
          observer.observe(status, { childList: true, characterData: true, subtree: true });
        });
        await new Promise((done) => requestAnimationFrame(() => done()));
        return performance.now() - typed - 180;
      }, query));
    }
    const status = await page.textContent('#fileListSearchStatus');
    return { ms: median(times), status };
  }
  const title = await searchTime('title', 'note 42');
  const fullText = await searchTime('fullText', '稀有标记词');

  console.log(`corpus: ${corpus.records} records (${FOLDERS} folders), ${(corpus.characters / 1e6).toFixed(1)} M characters`);
  console.log(`draw the tree (loadFiles to first rows on screen), median of ${RUNS}: ${median(drawTimes).toFixed(0)} ms  [${drawTimes.map((t) => t.toFixed(0)).join(', ')}]`);
  console.log(`title search after the debounce to the filtered tree, median: ${title.ms.toFixed(0)} ms  (${title.status})`);
  console.log(`full-text search after the debounce to the filtered tree, median: ${fullText.ms.toFixed(0)} ms  (${fullText.status})`);
  if (browser.errors.length) console.log('page errors:', browser.errors);
} finally {
  await browser.close();
  await server.close();
}
