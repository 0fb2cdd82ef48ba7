/**
 * Where a slash command is being typed: the rules that decide whether the
 * text before the caret ends in "/" + a query, and the DOM walk that finds
 * that text in the editor.
 */

/** Longest query, in characters, that keeps the panel open. */
export const SLASH_QUERY_MAX_CHARS = 80;

const BOUNDARY_CHARACTERS = new Set([
  ...'([{\'~!#$%^&*+=|\\:;,.<>?"`@',
  ...'，。；：、！？（）【】《》',
]);

const BLOCK_TAGS = new Set(['P', 'DIV', 'LI', 'TD', 'TH', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'PRE', 'BLOCKQUOTE']);

/**
 * Whether `ch` may stand right before the slash: white space, ASCII
 * punctuation that opens or separates, and full-width punctuation. Closing
 * brackets, hyphens, underscores, letters, digits and slashes may not.
 */
export function isBoundaryCharacter(ch: string): boolean {
  return /^\s$/u.test(ch) || BOUNDARY_CHARACTERS.has(ch);
}

/** The slash and query at the end of the text before the caret. */
export interface SlashMatch {
  /** UTF-16 offset of the slash in the text. */
  slashOffset: number;
  /** The text after the slash. */
  query: string;
}

/** Finds "/query" at the end of `textBeforeCaret`, or null. */
export function findSlashInText(textBeforeCaret: string): SlashMatch | null {
  if (!textBeforeCaret) return null;
  const slash = textBeforeCaret.lastIndexOf('/');
  if (slash < 0) return null;
  // Every boundary character is a single UTF-16 unit, so the unit before the
  // slash decides (half of a surrogate pair never counts as a boundary).
  if (slash > 0 && !isBoundaryCharacter(textBeforeCaret[slash - 1])) return null;
  const query = textBeforeCaret.slice(slash + 1);
  const characters = [...query];
  if (characters.length > SLASH_QUERY_MAX_CHARS) return null;
  if (characters.some((ch) => ch === '\n' || ch === '\r' || isBoundaryCharacter(ch))) return null;
  return { slashOffset: slash, query };
}

/** A slash command being typed in the editor. */
export interface SlashContext extends SlashMatch {
  /** The text block holding the caret. */
  block: Node;
  caretNode: Node;
  caretOffset: number;
}

/** The nearest block element around `node` below `root`, else `root`. */
export function enclosingBlock(node: Node, root: Node): Node {
  for (let current: Node | null = node; current && current !== root; current = current.parentNode) {
    if (current.nodeType === 1 && BLOCK_TAGS.has((current as Element).tagName)) return current;
  }
  return root;
}

/**
 * The slash context at the caret inside `editor`, or null. A text area (the
 * split-view source editor) is read through its own caret: its "block" is the
 * line holding the caret.
 */
export function findSlashContext(editor: HTMLElement, selection: Selection | null): SlashContext | null {
  if (editor instanceof editor.ownerDocument.defaultView!.HTMLTextAreaElement) return findSlashInTextArea(editor);
  if (!selection || selection.rangeCount === 0 || !selection.isCollapsed) return null;
  const caretNode = selection.anchorNode;
  if (!caretNode || !editor.contains(caretNode)) return null;
  const block = enclosingBlock(caretNode, editor);
  const range = editor.ownerDocument.createRange();
  range.setStart(block, 0);
  range.setEnd(caretNode, selection.anchorOffset);
  const match = findSlashInText(range.toString());
  return match ? { ...match, block, caretNode, caretOffset: selection.anchorOffset } : null;
}

function findSlashInTextArea(area: HTMLTextAreaElement): SlashContext | null {
  const caret = area.selectionStart;
  if (caret !== area.selectionEnd || area.ownerDocument.activeElement !== area) return null;
  const before = area.value.slice(0, caret);
  const lineStart = before.lastIndexOf('\n') + 1;
  const match = findSlashInText(before.slice(lineStart));
  if (!match) return null;
  return { query: match.query, slashOffset: lineStart + match.slashOffset, block: area, caretNode: area, caretOffset: caret };
}

/**
 * The text position of the slash: walks the block's text nodes until their
 * running length passes the slash's offset.
 */
export function locateSlash(context: SlashContext): { node: Text; offset: number } | null {
  const doc = context.block.ownerDocument ?? document;
  const walker = doc.createTreeWalker(context.block, 4 /* NodeFilter.SHOW_TEXT */);
  let running = 0;
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    const length = node.data.length;
    if (running + length > context.slashOffset) return { node, offset: context.slashOffset - running };
    running += length;
  }
  return null;
}
