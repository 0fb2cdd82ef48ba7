/**
 * Where the find dialog shows a match: the long-file editor's text area
 * (source offsets select directly) or the rich editing component (the match
 * is found again in the displayed text and selected as a DOM range), with
 * scrolling that brings the selection near the middle of the view.
 */
import { appWindow } from '../../appGlobals';
import { displayedOccurrences, pickDisplayedOccurrence, type SourceMatchPosition } from './displayedMatch';

const w = appWindow();

/** The long-file editor's text area when it shows the open document. */
export function activeTextArea(): HTMLTextAreaElement | null {
  const state = w.longFileEditorState;
  if (!state?.active || state.fileId !== w.currentFileId) return null;
  return document.getElementById('longFileTextarea') as HTMLTextAreaElement | null;
}

/** The rich editor's editable surface in the current mode. */
export function richSurface(): HTMLElement | null {
  const root = document.getElementById('vditor');
  if (!root) return null;
  for (const selector of ['.vditor-wysiwyg pre.vditor-reset', '.vditor-ir pre.vditor-reset', '.vditor-sv']) {
    const candidate = root.querySelector(selector) as HTMLElement | null;
    if (candidate && candidate.offsetParent !== null) return candidate;
  }
  return null;
}

/** Selects source offsets in the text area and scrolls by the caret line's share of all lines. */
export function selectInTextArea(area: HTMLTextAreaElement, start: number, end: number, focus: boolean): void {
  if (focus) area.focus({ preventScroll: true });
  area.setSelectionRange(start, end);
  const text = area.value;
  const lines = text.split('\n').length;
  const line = text.slice(0, start).split('\n').length - 1;
  const target = (line / Math.max(lines, 1)) * area.scrollHeight - area.clientHeight / 2;
  area.scrollTop = Math.max(0, target);
}

interface TextIndex {
  text: string;
  nodes: Text[];
  starts: number[];
}

function indexText(surface: HTMLElement): TextIndex {
  const walker = document.createTreeWalker(surface, NodeFilter.SHOW_TEXT);
  const nodes: Text[] = [];
  const starts: number[] = [];
  let text = '';
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    nodes.push(node as Text);
    starts.push(text.length);
    text += (node as Text).data;
  }
  return { text, nodes, starts };
}

function locate(index: TextIndex, offset: number, preferNext: boolean): { node: Text; offset: number } | null {
  let low = 0;
  let high = index.nodes.length - 1;
  let found = -1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    if (index.starts[mid] <= offset) {
      found = mid;
      low = mid + 1;
    } else high = mid - 1;
  }
  if (found < 0) return null;
  // A start at a node's end belongs to the next node, an end at a node's start to the previous one.
  while (preferNext && found + 1 < index.nodes.length && index.starts[found + 1] === offset) found += 1;
  while (!preferNext && found > 0 && index.starts[found] === offset) found -= 1;
  return { node: index.nodes[found], offset: offset - index.starts[found] };
}

function scrollableAncestor(element: HTMLElement | null): HTMLElement | null {
  for (let node = element; node && node !== document.body; node = node.parentElement) {
    const style = getComputedStyle(node);
    if (/(auto|scroll)/.test(style.overflowY) && node.scrollHeight > node.clientHeight) return node;
  }
  return null;
}

function scrollRangeToMiddle(range: Range): void {
  const rect = range.getBoundingClientRect();
  const start = range.startContainer.parentElement;
  const container = scrollableAncestor(start);
  if (container && (rect.top || rect.bottom)) {
    const box = container.getBoundingClientRect();
    container.scrollTop += rect.top - box.top - container.clientHeight / 2;
    return;
  }
  const fullScreen = !!document.fullscreenElement;
  if (!fullScreen && (rect.top || rect.bottom)) {
    window.scrollBy(0, rect.top - window.innerHeight / 2);
    return;
  }
  start?.scrollIntoView({ block: 'center' });
}

/**
 * Selects the displayed counterpart of a source match of `query` in the rich
 * editor. Returns false when no range could be built (the caller retries).
 */
export function selectInRichEditor(query: string, match: SourceMatchPosition, focus: boolean): boolean {
  const surface = richSurface();
  if (!surface) return false;
  const index = indexText(surface);
  const occurrences = displayedOccurrences(index.text, query);
  const chosen = pickDisplayedOccurrence(match, occurrences, index.text.length);
  if (chosen < 0) return false;
  const from = locate(index, occurrences[chosen], true);
  const to = locate(index, occurrences[chosen] + query.length, false);
  if (!from || !to) return false;
  const range = document.createRange();
  range.setStart(from.node, from.offset);
  range.setEnd(to.node, to.offset);
  if (focus) surface.focus({ preventScroll: true });
  const selection = window.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(range);
  try {
    scrollRangeToMiddle(range);
  } catch {
    from.node.parentElement?.scrollIntoView({ block: 'center' });
  }
  return true;
}

/** Clears the page's selection (the dialog closing). */
export function clearSelection(): void {
  window.getSelection()?.removeAllRanges();
  const area = activeTextArea();
  if (area) area.setSelectionRange(area.selectionStart, area.selectionStart);
}
