/**
 * The file list's search: which tree nodes match a query by title (the base
 * name, through the engine's find) and, with the full-text scope, by content
 * (through the engine's index search), with the status text to show.
 * DOM-free; the panel module applies the result to the tree.
 */
import { inlineText } from '../../appGlobals';
import { ORDERS_RECORD_NAME } from '../fileRecord';
import type { EngineAnswer } from '../../engine/engineAnswer';

/** The two scopes of the search row. */
export type SearchScope = 'title' | 'fullText';

/** A node as the search sees it. */
export interface SearchableNode {
  id: string;
  text: string;
  type: 'file' | 'folder';
  path: string;
}

/** The gateway members the search uses. */
export interface SearchGateway {
  ensureReady?: () => Promise<EngineAnswer>;
  findInText(text: string, query: string, options?: { caseSensitive?: boolean }): EngineAnswer;
  searchFilesDetailed(query: string, options?: { caseSensitive?: boolean }): EngineAnswer;
  isHiddenCrossSearchFile(name: string): boolean;
  basenamePath(path: string): string;
}

/** What a search run ends with. */
export type SearchOutcome =
  | { kind: 'showAll' }
  | { kind: 'stale' }
  | { kind: 'error'; message: string }
  | { kind: 'filtered'; matched: Set<string>; total: number; status: string };

/** The status shown while a search runs. */
export function searchingText(): string {
  return inlineText('搜索中...', 'Searching...');
}

function failureText(message: unknown): string {
  return typeof message === 'string' && message ? message : inlineText('搜索失败', 'Search failed');
}

function isHidden(gateway: SearchGateway, node: SearchableNode): boolean {
  if (node.type !== 'file') return false;
  try {
    return gateway.isHiddenCrossSearchFile(node.path);
  } catch {
    return false;
  }
}

/**
 * Runs one search. `isLatest` is asked after every wait: a search that is no
 * longer the latest ends as 'stale' and must not touch the tree.
 */
export async function runTreeSearch(
  rawQuery: string,
  scope: SearchScope,
  nodes: readonly SearchableNode[],
  gateway: SearchGateway | null | undefined,
  isLatest: () => boolean,
): Promise<SearchOutcome> {
  const query = String(rawQuery ?? '').trim();
  if (query === '') return { kind: 'showAll' };
  if (!gateway || typeof gateway.ensureReady !== 'function') {
    return { kind: 'error', message: inlineText('WASM 搜索不可用', 'WASM search is unavailable') };
  }
  let ready: EngineAnswer;
  try {
    ready = await gateway.ensureReady();
  } catch (error) {
    if (!isLatest()) return { kind: 'stale' };
    return { kind: 'error', message: failureText((error as Error)?.message) };
  }
  if (!isLatest()) return { kind: 'stale' };
  if (ready?.code !== 200) return { kind: 'error', message: failureText(ready?.message) };

  const matched = new Set<string>();
  let total = 0;
  for (const node of nodes) {
    if (node.path === ORDERS_RECORD_NAME || isHidden(gateway, node)) continue;
    const title = node.path ? gateway.basenamePath(node.path) : node.text;
    const answer = gateway.findInText(title, query, { caseSensitive: false });
    const count = answer?.code === 200 ? Number((answer.data as { count?: unknown })?.count) || 0 : 0;
    if (count > 0) {
      matched.add(node.id);
      total += count;
    }
  }
  if (scope === 'fullText') {
    const answer = gateway.searchFilesDetailed(query, { caseSensitive: false });
    if (answer?.code !== 200 || !answer.data) return { kind: 'error', message: failureText(answer?.message) };
    const known = new Set(nodes.map((node) => node.id));
    for (const file of (answer.data as { files?: Array<{ docId: string; matchCount: number }> }).files ?? []) {
      if (known.has(String(file.docId))) matched.add(String(file.docId));
      total += Number(file.matchCount) || 0;
    }
  }
  let status: string;
  if (matched.size === 0) status = inlineText('未匹配到文件或文件夹', 'No matching nodes');
  else if (scope === 'title') status = inlineText('标题匹配（文件+文件夹）：', 'Matched titles (files and folders): ') + matched.size;
  else status = `${inlineText('匹配节点：', 'Matched nodes: ')}${matched.size}，${inlineText('标题/全文总命中：', 'total title/content hits: ')}${total}`;
  return { kind: 'filtered', matched, total, status };
}
