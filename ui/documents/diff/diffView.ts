/**
 * Shows the diff view in a table: runs the engine's diff, draws the rows and
 * lets a click on a folded row expand its lines or fold them again.
 */
import { decodeFoldedLines, plainRowHtml, renderDiffRows, type DisplayDiffOp } from './diffRows';

/** The error every diff view reports when the engine's answer is unusable. */
export const INVALID_DIFF_MESSAGE = 'WASM diff returned invalid data';

interface DiffGateway {
  diff?: (oldText: string, newText: string) => DisplayDiffOp[] | null;
}

/** The engine's display operations; throws when the answer is not a list. */
export function computeDisplayDiff(oldText: string, newText: string): DisplayDiffOp[] {
  const gateway = (window as unknown as { wasmTextEngineGateway?: DiffGateway }).wasmTextEngineGateway;
  const ops = gateway?.diff?.(oldText, newText);
  if (!Array.isArray(ops)) throw new Error(INVALID_DIFF_MESSAGE);
  return ops;
}

/**
 * Wires the folded rows inside `table`: the first click inserts the hidden
 * lines after the row, tagged with its identifier; the next removes exactly
 * those rows.
 */
export function wireDiffFolding(table: HTMLElement): void {
  table.addEventListener('click', (event) => {
    const row = (event.target as Element | null)?.closest?.('tr.diff-folded') as HTMLTableRowElement | null;
    if (!row || !table.contains(row)) return;
    const id = row.id;
    const expanded = table.querySelectorAll(`tr[data-collapse-id="${id}"]`);
    if (expanded.length > 0) {
      expanded.forEach((line) => line.remove());
      row.classList.remove('expanded');
      return;
    }
    // Parsed inside a table section so the rows survive as rows.
    const section = row.ownerDocument.createElement('tbody');
    section.innerHTML = decodeFoldedLines(row.getAttribute('data-lines')).map((line) => plainRowHtml(line, id)).join('');
    row.after(...Array.from(section.children));
    row.classList.add('expanded');
  });
}

/** Builds the view's table for `oldText` → `newText` with folding on. */
export function createDiffTable(oldText: string, newText: string, language: 'zh' | 'en'): HTMLTableElement {
  const ops = computeDisplayDiff(oldText, newText);
  const table = document.createElement('table');
  table.className = 'diff-table';
  table.innerHTML = `<tbody>${renderDiffRows(ops, { collapseSame: true, language })}</tbody>`;
  wireDiffFolding(table);
  return table;
}
