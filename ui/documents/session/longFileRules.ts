/**
 * When a document is too long for the rich editing component, and the state
 * of the plain long-file editor that shows it instead.
 */

/** A text of this many UTF-16 units or more is long. */
export const LONG_FILE_CHAR_THRESHOLD = 220000;
/** A text of this many lines or more (line feeds + 1) is long. */
export const LONG_FILE_LINE_THRESHOLD = 6000;

/** Whether a text is long enough to need the long-file editor. */
export function isLongText(text: string): boolean {
  if (text.length >= LONG_FILE_CHAR_THRESHOLD) return true;
  let lines = 1;
  for (let i = text.indexOf('\n'); i !== -1; i = text.indexOf('\n', i + 1)) {
    lines += 1;
    if (lines >= LONG_FILE_LINE_THRESHOLD) return true;
  }
  return false;
}

/** The long-file editor's state (`longFileEditorState`). */
export interface LongFileEditorState {
  active: boolean;
  fileId: string | null;
  /** Survives switching documents for the page's lifetime. */
  previewEnabled: boolean;
  /** Incremented per rendering and on leaving; stale renderings are dropped. */
  renderToken: number;
}

/** A fresh state: inactive, preview on. */
export function createLongFileEditorState(): LongFileEditorState {
  return { active: false, fileId: null, previewEnabled: true, renderToken: 0 };
}
