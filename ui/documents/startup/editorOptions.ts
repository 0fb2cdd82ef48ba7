/**
 * The editing component's configuration. Kept DOM-free so the exact option set
 * can be checked without a page.
 */

/** The component's editing modes. */
export type EditorMode = 'wysiwyg' | 'ir' | 'sv';

/** Local-store key of the chosen editing mode. */
export const EDITOR_MODE_KEY = 'vditor_editor_mode';
/** Local-store key of the component's own text cache. */
export const EDITOR_CACHE_KEY = 'vditor-mobile-optimized';

/** The component's toolbar, in order. */
export const EDITOR_TOOLBAR: readonly string[] = Object.freeze([
  'emoji', 'br', 'bold', 'italic', 'strike', '|', 'line', 'quote', 'list', 'ordered-list', 'check', 'outdent', 'indent',
  'code', 'inline-code', 'insert-after', 'insert-before', 'upload', 'link', 'table', 'record', 'edit-mode', 'both',
  'preview', 'fullscreen', 'outline', 'code-theme', 'content-theme', 'export', 'info', 'help', 'br',
]);

/** File kinds the upload hook accepts. */
export const UPLOAD_ACCEPT = 'image/*,.jpg,.jpeg,.png,.gif,.bmp,.webp,.svg,.mp4,.mp3,.pdf,.doc,.docx,.xls,.xlsx,.ppt,.pptx,.zip,.rar,.7z';

/** A stored mode value, or "wysiwyg" when absent or unknown. */
export function storedEditorMode(value: string | null | undefined): EditorMode {
  return value === 'ir' || value === 'sv' || value === 'wysiwyg' ? value : 'wysiwyg';
}

/**
 * The folder containing the component's `dist/` folder. It sits beside the
 * start page, so it is addressed relative to the page under the desktop host
 * or from a local file, and from the site root otherwise.
 */
export function editorAssetBase(pageAddress: string, insideHost: boolean): string {
  const url = new URL(pageAddress);
  if (insideHost || url.protocol === 'file:') return new URL('vditor', url).href;
  return `${url.origin}/vditor`;
}

/** What the options depend on. */
export interface EditorOptionInputs {
  cdn: string;
  placeholder: string;
  nightMode: boolean;
  mode: EditorMode;
  showOutline: boolean;
  value?: string;
  upload: (files: File[]) => null | Promise<null>;
  after: () => void;
}

/** The component's options, exactly the configured set. */
export function buildEditorOptions(inputs: EditorOptionInputs) {
  return {
    width: '100%',
    height: '100%',
    placeholder: inputs.placeholder,
    cdn: inputs.cdn,
    lang: 'en_US' as const,
    // Without it the component's source editor inserts the text "undefined"
    // when Tab is pressed.
    tab: '\t',
    theme: inputs.nightMode ? ('dark' as const) : ('classic' as const),
    mode: inputs.mode,
    value: inputs.value ?? '',
    cache: { enable: true, id: EDITOR_CACHE_KEY },
    outline: { enable: inputs.showOutline, position: 'left' as const },
    hint: { emoji: {}, emojiPath: `${inputs.cdn}/dist/images/emoji` },
    preview: { math: { engine: 'KaTeX' as const, inlineDigit: true, macros: {} } },
    upload: { accept: UPLOAD_ACCEPT, multiple: true, handler: inputs.upload },
    toolbar: [...EDITOR_TOOLBAR],
    after: inputs.after,
  };
}
