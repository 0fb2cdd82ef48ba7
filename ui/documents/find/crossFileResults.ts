/**
 * The find dialog's "Cross-file search" section: searches every document
 * through the engine's index, lists all hits of all files (50 at first, 50
 * more whenever the list is scrolled near its end) and jumps to a hit when
 * it is clicked.
 */
import { appWindow, inlineText } from '../../appGlobals';
import type { FileSearchHits } from '../../engine/engineAdapters';

const w = appWindow();

/** Entries added per page, and the distance from the bottom that loads the next page, in px. */
export const PAGE_SIZE = 50;
export const LOAD_MORE_DISTANCE_PX = 180;

/** One flattened hit. */
export interface CrossFileHit {
  docId: string;
  filename: string;
  fileHitCount: number;
  start: number;
  snippet: string;
}

/** Flattens per-file hits in result order; the total counts `matchCount` for files without a hit list. */
export function flattenHits(files: readonly FileSearchHits[]): { hits: CrossFileHit[]; total: number } {
  const hits: CrossFileHit[] = [];
  let total = 0;
  for (const file of files) {
    const list = Array.isArray(file.hits) ? file.hits : [];
    total += list.length > 0 ? list.length : Number(file.matchCount) || 0;
    for (const hit of list) {
      hits.push({ docId: file.docId, filename: file.filename, fileHitCount: list.length, start: hit.start, snippet: hit.snippet });
    }
  }
  return { hits, total };
}

/** The section's elements and state; `onJump` opens a hit. */
export class CrossFileSection {
  readonly root: HTMLElement;
  private readonly results: HTMLElement;
  private readonly summary: HTMLElement;
  private readonly list: HTMLElement;
  private readonly status: HTMLElement;
  private readonly collapse: HTMLButtonElement;
  private hits: CrossFileHit[] = [];
  private shown = 0;
  private lastScrollTop = 0;
  private sequence = 0;

  constructor(private readonly query: () => string, private readonly onJump: (hit: CrossFileHit) => void) {
    this.root = document.createElement('div');
    this.root.className = 'iw-find-cross';
    const head = document.createElement('div');
    head.className = 'iw-find-cross-head';
    const title = document.createElement('span');
    title.textContent = inlineText('跨文件搜索', 'Cross-file search');
    const searchButton = document.createElement('button');
    searchButton.type = 'button';
    searchButton.className = 'iw-find-btn iw-find-cross-search';
    searchButton.textContent = inlineText('搜索文件', 'Search Files');
    this.collapse = document.createElement('button');
    this.collapse.type = 'button';
    this.collapse.className = 'iw-find-btn iw-find-cross-collapse';
    this.collapse.textContent = inlineText('收起', 'Collapse');
    head.append(title, searchButton, this.collapse);
    this.results = document.createElement('div');
    this.results.className = 'iw-find-cross-results';
    this.summary = document.createElement('div');
    this.summary.className = 'iw-find-cross-summary';
    this.list = document.createElement('div');
    this.list.className = 'iw-find-cross-list';
    this.status = document.createElement('div');
    this.status.className = 'iw-find-cross-status';
    this.results.append(this.summary, this.list, this.status);
    this.root.append(head, this.results);
    searchButton.addEventListener('click', () => void this.search());
    this.collapse.addEventListener('click', () => this.toggleCollapsed());
    this.list.addEventListener('scroll', () => this.onScroll());
  }

  /** Empties the results (the find input changed). */
  clear(): void {
    this.sequence += 1;
    this.hits = [];
    this.shown = 0;
    this.summary.textContent = '';
    this.summary.classList.remove('iw-error');
    this.list.replaceChildren();
    this.list.hidden = true;
    this.status.textContent = '';
  }

  private showError(message: string): void {
    this.clear();
    this.summary.textContent = message;
    this.summary.classList.add('iw-error');
  }

  private toggleCollapsed(): void {
    this.results.hidden = !this.results.hidden;
    this.collapse.textContent = this.results.hidden ? inlineText('展开', 'Expand') : inlineText('收起', 'Collapse');
  }

  /** Runs the search with the find input's trimmed text. */
  async search(): Promise<void> {
    const query = this.query().trim();
    if (!query) {
      this.clear();
      return;
    }
    const sequence = ++this.sequence;
    const failed = inlineText('搜索失败', 'Search failed');
    const gateway = w.wasmTextEngineGateway;
    try {
      const ready = await gateway.ensureReady();
      if (sequence !== this.sequence) return;
      if (ready?.code !== 200) {
        this.showError(ready?.message || failed);
        return;
      }
    } catch (error) {
      if (sequence === this.sequence) this.showError((error as Error)?.message || failed);
      return;
    }
    const answer = gateway.searchFilesDetailed(query, { caseSensitive: false });
    if (answer?.code !== 200 || !answer.data) {
      this.showError(answer?.message || failed);
      return;
    }
    const files = (answer.data as { files?: FileSearchHits[] }).files ?? [];
    const { hits, total } = flattenHits(files);
    this.clear();
    this.results.hidden = false;
    this.collapse.textContent = inlineText('收起', 'Collapse');
    if (files.length === 0 || total === 0) {
      this.summary.textContent = inlineText('没有匹配文件', 'No file matches');
      return;
    }
    this.summary.textContent = `${inlineText('匹配文件数：', 'Matched files: ')}${files.length}，${inlineText('总匹配数：', 'total matches: ')}${total}`;
    this.hits = hits;
    this.list.hidden = false;
    this.list.scrollTop = 0;
    this.lastScrollTop = 0;
    this.showMore();
  }

  private showMore(): void {
    const next = this.hits.slice(this.shown, this.shown + PAGE_SIZE);
    for (const hit of next) {
      const entry = document.createElement('button');
      entry.type = 'button';
      entry.className = 'iw-find-cross-entry';
      const name = document.createElement('div');
      name.className = 'iw-find-cross-name';
      name.textContent = `${hit.filename} (${hit.fileHitCount})`;
      const snippet = document.createElement('div');
      snippet.className = 'iw-find-cross-snippet';
      snippet.textContent = hit.snippet;
      entry.append(name, snippet);
      entry.addEventListener('click', () => this.onJump(hit));
      this.list.appendChild(entry);
    }
    this.shown += next.length;
    this.status.textContent = this.shown >= this.hits.length
      ? inlineText('已加载全部结果', 'All results loaded')
      : `${inlineText('已加载 ', 'Loaded ')}${this.shown} / ${this.hits.length}${inlineText(' 条结果，向下滚动继续加载', ' results, scroll down to load more')}`;
  }

  private onScroll(): void {
    const top = this.list.scrollTop;
    const downwards = top > this.lastScrollTop;
    this.lastScrollTop = top;
    if (!downwards || this.shown >= this.hits.length) return;
    if (this.list.scrollHeight - top - this.list.clientHeight <= LOAD_MORE_DISTANCE_PX) this.showMore();
  }

  /** Number of entries shown and of all hits (tests). */
  counts(): { shown: number; total: number } {
    return { shown: this.shown, total: this.hits.length };
  }
}
