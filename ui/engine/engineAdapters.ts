/**
 * Turns engine answers into the shapes the interface uses: display diff ops,
 * find matches and per-file search hits in UTF-16 offsets.
 */
import { okAnswer, type EngineAnswer } from './engineAnswer';
import { byteOffsetToUtf16, contextSlice } from './utf16Offsets';

/** One row of a diff as the diff views draw it. */
export interface DisplayDiffOp {
  type: 'same' | 'added' | 'removed';
  left: string;
  right: string;
}

/** A find match in UTF-16 offsets of the searched text. */
export interface TextMatch {
  start: number;
  end: number;
  snippet: string;
}

/** One document's hits of a cross-file search. */
export interface FileSearchHits {
  docId: string;
  filename: string;
  matchCount: number;
  hits: Array<TextMatch & { index: number }>;
}

/** A record of the document list as the search needs it. */
export interface SearchableRecord {
  id?: unknown;
  name?: unknown;
  type?: unknown;
  content?: unknown;
}

interface EngineOp {
  type?: unknown;
  text?: unknown;
}

interface EngineRange {
  start?: unknown;
  end?: unknown;
  snippet?: unknown;
}

/**
 * The engine's diff ops as display ops ("equal" → same, "add" → added,
 * "delete" → removed; other types dropped), or null when the answer is not a
 * success with an ops list.
 */
export function adaptDiff(answer: EngineAnswer | null | undefined): DisplayDiffOp[] | null {
  const ops = answer?.code === 200 ? (answer.data as { ops?: unknown })?.ops : undefined;
  if (!Array.isArray(ops)) return null;
  const rows: DisplayDiffOp[] = [];
  for (const op of ops as EngineOp[]) {
    const text = typeof op?.text === 'string' ? op.text : String(op?.text ?? '');
    if (op?.type === 'equal') rows.push({ type: 'same', left: text, right: text });
    else if (op?.type === 'add') rows.push({ type: 'added', left: '', right: text });
    else if (op?.type === 'delete') rows.push({ type: 'removed', left: text, right: '' });
  }
  return rows;
}

function toMatch(text: string, range: EngineRange, keepSnippet: boolean): TextMatch {
  const start = byteOffsetToUtf16(text, range.start);
  const end = Math.max(start, byteOffsetToUtf16(text, range.end));
  const engineSnippet = keepSnippet && typeof range.snippet === 'string' ? range.snippet : '';
  return { start, end, snippet: engineSnippet || contextSlice(text, start, end) };
}

/**
 * The find answer with matches in UTF-16 offsets of `text` and snippets cut
 * from `text`. A failed or empty engine answer passes through unchanged.
 */
export function adaptFindAnswer(text: string, query: string, answer: EngineAnswer): EngineAnswer {
  if (answer?.code !== 200 || !answer.data) return answer;
  const data = answer.data as { query?: unknown; matches?: unknown };
  const ranges = Array.isArray(data.matches) ? (data.matches as EngineRange[]) : [];
  const matches = ranges.map((range) => toMatch(text, range, false));
  const engineQuery = typeof data.query === 'string' && data.query !== '' ? data.query : query;
  return okAnswer({ query: engineQuery, count: matches.length, matches });
}

/**
 * Per-file hits of an engine search, offsets converted against each
 * document's content in `files`. Throws when the search answer failed.
 */
export function adaptDetailedSearch(
  query: string,
  answer: EngineAnswer,
  files: readonly SearchableRecord[],
): EngineAnswer<{ query: string; files: FileSearchHits[]; fileCount: number; totalMatches: number }> {
  if (answer?.code !== 200 || !answer.data) throw new Error(answer?.message || 'search failed');
  const results = (answer.data as { results?: unknown }).results;
  const byId = new Map<string, SearchableRecord>();
  for (const record of files) if (record && record.id != null) byId.set(String(record.id), record);
  const entries: FileSearchHits[] = (Array.isArray(results) ? results : []).map((result: Record<string, unknown>) => {
    const docId = String(result?.docId ?? '');
    const record = byId.get(docId);
    const content = typeof record?.content === 'string' ? record.content : '';
    const ranges = Array.isArray(result?.hits) ? (result.hits as EngineRange[]) : [];
    const hits = ranges.map((range, index) => ({ index, ...toMatch(content, range, true) }));
    const filename = (typeof record?.name === 'string' && record.name) || (typeof result?.filename === 'string' && result.filename) || '';
    return { docId, filename, matchCount: hits.length, hits };
  });
  const totalMatches = entries.reduce((sum, entry) => sum + entry.matchCount, 0);
  return okAnswer({ query, files: entries, fileCount: entries.length, totalMatches });
}
