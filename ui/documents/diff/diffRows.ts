/**
 * The two-column diff view as rows: line numbers on both sides, removed and
 * added lines, and every run of unchanged lines folded behind one row that
 * carries its lines. DOM-free: it produces the rows' HTML.
 */
import { escapeHtml } from '../textFormat';

/** One display operation from the engine gateway's `diff`. */
export interface DisplayDiffOp {
  type: 'same' | 'added' | 'removed';
  left: string;
  right: string;
}

/** An unchanged line kept in a folded row. */
export interface FoldedLine {
  leftNumber: number;
  rightNumber: number;
  left: string;
  right: string;
}

/** Identifier prefix of the folded rows of one rendering. */
export const FOLDED_ROW_PREFIX = 'diff-collapse-';

/** The text of a folded row. */
export function foldedRowText(count: number, language: 'zh' | 'en'): string {
  return language === 'en'
    ? `[Folded ${count} identical line(s), click to expand]`
    : `[已折叠 ${count} 行相同内容，点击展开]`;
}

/** A plain row: both sides with their numbers. */
export function plainRowHtml(line: FoldedLine, collapseId?: string): string {
  const tag = collapseId ? ` data-collapse-id="${collapseId}"` : '';
  return `<tr class="diff-row diff-same"${tag}><td class="diff-num">${line.leftNumber}</td>` +
    `<td class="diff-text">${escapeHtml(line.left)}</td><td class="diff-num">${line.rightNumber}</td>` +
    `<td class="diff-text">${escapeHtml(line.right)}</td></tr>`;
}

/**
 * Renders `ops` as table rows. With folding on (unless `collapseSame` is
 * false) every run of unchanged lines, however short, becomes one folded
 * row; a view without any change is one "No differences" row.
 */
export function renderDiffRows(
  ops: readonly DisplayDiffOp[],
  options: { collapseSame?: boolean; language?: 'zh' | 'en' } = {},
): string {
  const fold = options.collapseSame !== false;
  const language = options.language ?? 'zh';
  const rows: string[] = [];
  let pending: FoldedLine[] = [];
  let leftNumber = 1;
  let rightNumber = 1;
  let changed = false;
  let folds = 0;

  const flush = () => {
    if (pending.length === 0) return;
    const id = `${FOLDED_ROW_PREFIX}${++folds}`;
    const lines = encodeURIComponent(JSON.stringify(pending));
    rows.push(`<tr class="diff-row diff-folded" id="${id}" data-lines="${lines}">` +
      `<td colspan="4">${escapeHtml(foldedRowText(pending.length, language))}</td></tr>`);
    pending = [];
  };

  for (const op of ops) {
    if (op.type === 'same') {
      const line = { leftNumber: leftNumber++, rightNumber: rightNumber++, left: op.left, right: op.right };
      if (fold) pending.push(line);
      else rows.push(plainRowHtml(line));
      continue;
    }
    changed = true;
    flush();
    if (op.type === 'removed') {
      rows.push(`<tr class="diff-row diff-removed"><td class="diff-num">${leftNumber++}</td>` +
        `<td class="diff-text">${escapeHtml(op.left)}</td><td class="diff-num">-</td><td class="diff-text"></td></tr>`);
    } else {
      rows.push(`<tr class="diff-row diff-added"><td class="diff-num">-</td><td class="diff-text"></td>` +
        `<td class="diff-num">${rightNumber++}</td><td class="diff-text">${escapeHtml(op.right)}</td></tr>`);
    }
  }
  flush();

  if (!changed) {
    const text = language === 'en' ? 'No differences' : '无差异内容';
    return `<tr class="diff-row diff-empty"><td colspan="4">${text}</td></tr>`;
  }
  return rows.join('');
}

/** The lines carried by a folded row's attribute. */
export function decodeFoldedLines(attribute: string | null): FoldedLine[] {
  if (!attribute) return [];
  try {
    const lines = JSON.parse(decodeURIComponent(attribute));
    return Array.isArray(lines) ? lines : [];
  } catch {
    return [];
  }
}
