/**
 * The search row of the file list panel: a text field and a scope selector
 * (title or full text) that filter the tree. Searches start 180 ms after the
 * last keystroke (Enter searches at once), each with a sequence number so a
 * late answer never overwrites a newer one. The filter survives redraws.
 */
import type { Wunderbaum } from 'wunderbaum';
import { appWindow, inlineText, translate } from '../../appGlobals';
import { runTreeSearch, searchingText, type SearchGateway, type SearchScope, type SearchableNode } from './treeSearch';
import type { TreeNode } from './treeNodes';

/** Delay between the last keystroke and the search, in ms. */
export const SEARCH_DEBOUNCE_MS = 180;

const w = appWindow();

const search = {
  tree: null as Wunderbaum | null,
  nodes: [] as readonly TreeNode[],
  sequence: 0,
  timer: null as ReturnType<typeof setTimeout> | null,
  /** Ids matched by the last finished search, re-applied after every redraw; null shows all. */
  filter: null as Set<string> | null,
  elements: null as { row: HTMLElement; input: HTMLInputElement; scope: HTMLSelectElement; status: HTMLElement } | null,
  /** Time of the last finished search from its start to the filtered tree, in ms (benchmarks read it). */
  lastDurationMs: 0,
};

/** Figures of the last search (benchmarks). */
export function lastSearchDurationMs(): number {
  return search.lastDurationMs;
}

function setStatus(text: string, isError = false): void {
  if (!search.elements) return;
  search.elements.status.textContent = text;
  search.elements.status.classList.toggle('iw-error', isError);
}

function applyFilter(): void {
  const tree = search.tree;
  if (!tree) return;
  const filter = search.filter;
  if (!filter) {
    if (tree.isFilterActive()) tree.clearFilter();
    return;
  }
  tree.filterNodes((node) => filter.has(String(node.key)), { mode: 'hide', autoExpand: true, matchBranch: false, highlight: false, noData: false });
}

function searchableNodes(): SearchableNode[] {
  if (search.tree) {
    const nodes: SearchableNode[] = [];
    search.tree.visit((node) => {
      nodes.push({ id: String(node.key), text: node.title, type: node.type === 'folder' ? 'folder' : 'file', path: String(node.data.path ?? '') });
    });
    return nodes;
  }
  return search.nodes.map((node) => ({ id: node.id, text: node.text, type: node.type, path: node.data.path }));
}

/** Runs a search now with the field's text and scope. */
export async function searchNow(): Promise<void> {
  if (search.timer) clearTimeout(search.timer);
  search.timer = null;
  const elements = search.elements;
  if (!elements) return;
  const query = elements.input.value;
  const scope = elements.scope.value === 'fullText' ? 'fullText' : 'title';
  if (query.trim() === '') {
    search.sequence += 1;
    search.filter = null;
    applyFilter();
    setStatus('');
    return;
  }
  const sequence = ++search.sequence;
  const started = performance.now();
  setStatus(searchingText());
  try {
    const outcome = await runTreeSearch(
      query,
      scope,
      searchableNodes(),
      w.wasmTextEngineGateway as unknown as SearchGateway,
      () => sequence === search.sequence,
    );
    if (sequence !== search.sequence || outcome.kind === 'stale') return;
    if (outcome.kind === 'showAll') {
      search.filter = null;
      applyFilter();
      setStatus('');
    } else if (outcome.kind === 'error') {
      setStatus(outcome.message, true);
    } else {
      search.filter = outcome.matched;
      applyFilter();
      setStatus(outcome.status);
    }
    search.lastDurationMs = performance.now() - started;
  } catch (error) {
    console.error('file list search failed:', error);
    if (sequence === search.sequence) setStatus(inlineText('搜索失败', 'Search failed'), true);
  }
}

function scheduleSearch(): void {
  if (search.timer) clearTimeout(search.timer);
  search.timer = setTimeout(() => {
    search.timer = null;
    void searchNow();
  }, SEARCH_DEBOUNCE_MS);
}

/** Hides the row, clears the field and shows every node again. */
export function closeSearchRow(): void {
  const elements = search.elements;
  if (!elements) return;
  if (search.timer) clearTimeout(search.timer);
  search.timer = null;
  search.sequence += 1;
  elements.row.hidden = true;
  elements.input.value = '';
  search.filter = null;
  setStatus('');
  applyFilter();
}

/** Opens the row with the title scope and focuses the field; closes it when open. */
export function toggleSearchRow(): void {
  const elements = ensureElements();
  if (!elements) return;
  if (!elements.row.hidden) {
    closeSearchRow();
    return;
  }
  elements.row.hidden = false;
  elements.scope.value = 'title';
  setStatus(inlineText('默认仅搜索标题', 'Title search by default'));
  elements.input.focus();
}

function ensureElements() {
  if (search.elements) return search.elements;
  const panel = document.getElementById('fileListPanel');
  const header = panel?.querySelector('.file-list-header');
  const treeHost = document.getElementById('fileTree');
  if (!panel || !header || !treeHost) return null;
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'fileListSearchBtn';
  button.className = 'iw-search-toggle';
  button.textContent = '⌕';
  button.title = translate('fileListSearch', inlineText('搜索文件', 'Search Files'));
  button.addEventListener('click', () => toggleSearchRow());
  header.insertBefore(button, header.querySelector('#fileListHelpBtn'));

  const row = document.createElement('div');
  row.id = 'fileListSearchRow';
  row.className = 'iw-search-row';
  row.hidden = true;
  const input = document.createElement('input');
  input.type = 'search';
  input.id = 'fileListSearchInput';
  input.placeholder = translate('fileListSearchPlaceholder', inlineText('搜索文件名或内容...', 'Search file names or content...'));
  const scope = document.createElement('select');
  scope.id = 'fileListSearchScope';
  for (const [value, key, zh, en] of [
    ['title', 'searchScopeTitleOnly', '仅标题', 'Title'],
    ['fullText', 'searchScopeFullText', '全文', 'Full Text'],
  ] as const) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = translate(key, inlineText(zh, en));
    scope.appendChild(option);
  }
  const status = document.createElement('div');
  status.id = 'fileListSearchStatus';
  status.className = 'iw-search-status';
  row.append(input, scope, status);
  treeHost.parentElement?.insertBefore(row, treeHost);

  input.addEventListener('input', scheduleSearch);
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      void searchNow();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      closeSearchRow();
    }
  });
  scope.addEventListener('change', () => {
    if (input.value.trim() === '') {
      setStatus(scope.value === 'fullText' ? inlineText('全文搜索模式', 'Full-text search mode') : inlineText('仅标题搜索模式', 'Title-only search mode'));
      return;
    }
    scheduleSearch();
  });
  search.elements = { row, input, scope, status };
  return search.elements;
}

/**
 * Called after every drawing of the tree: binds the row (once) and applies
 * the current filter to the new tree.
 */
export function onTreeDrawn(tree: Wunderbaum | null, nodes: readonly TreeNode[]): void {
  search.tree = tree;
  search.nodes = nodes;
  ensureElements();
  applyFilter();
}
