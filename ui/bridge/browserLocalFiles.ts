/**
 * Local files without the desktop host: the browser's file-system picker
 * and file handles where they exist, else a hidden file input to open and a
 * download to save. Used by the local file mode's browser branches.
 */

/** A browser file handle (File System Access), as far as this module uses it. */
export interface BrowserFileHandle {
  name?: string;
  getFile(): Promise<File>;
  createWritable(): Promise<{ write(data: string | Blob): Promise<void>; close(): Promise<void> }>;
  requestPermission?(options: { mode: 'readwrite' }): Promise<string>;
}

/** A file chosen in the browser, with its handle when the picker gave one. */
export interface PickedBrowserFile {
  name: string;
  content: string;
  handle: BrowserFileHandle | null;
}

/** Raised when the user closed a picker without a choice. */
export class PickerCancelled extends Error {
  constructor() {
    super('cancelled');
    this.name = 'AbortError';
  }
}

/** How long after the window regains focus a file input may still report a choice, in ms. */
export const FILE_INPUT_CANCEL_GRACE_MS = 500;

const MARKDOWN_TYPES = [
  { description: 'Markdown', accept: { 'text/markdown': ['.md', '.markdown'], 'text/plain': ['.txt'] } },
];

type PickerWindow = Window & { showOpenFilePicker?: (options: unknown) => Promise<BrowserFileHandle[]> };

/** Whether the browser offers the file-system open picker. */
export function hasFileSystemPicker(scope: Window = window): boolean {
  return typeof (scope as PickerWindow).showOpenFilePicker === 'function';
}

/** Opens one Markdown file with the file-system picker; rejects with `PickerCancelled` when dismissed. */
export async function pickWithFileSystemAccess(scope: Window = window): Promise<PickedBrowserFile> {
  const picker = (scope as PickerWindow).showOpenFilePicker!;
  const handles = await picker({ multiple: false, types: MARKDOWN_TYPES });
  const handle = handles?.[0];
  if (!handle) throw new PickerCancelled();
  const file = await handle.getFile();
  return { name: file.name, content: await file.text(), handle };
}

/**
 * Opens one file through a hidden file input. Browsers do not report a
 * cancelled input, so no choice within 500 ms after the window regains focus
 * counts as cancelled.
 */
export function pickWithFileInput(doc: Document = document): Promise<PickedBrowserFile> {
  return new Promise((resolve, reject) => {
    const input = doc.createElement('input');
    input.type = 'file';
    input.accept = '.md,.markdown,.txt,text/markdown,text/plain';
    input.style.display = 'none';
    let settled = false;
    let focusTimer: ReturnType<typeof setTimeout> | null = null;
    const view = doc.defaultView ?? window;
    const finish = () => {
      settled = true;
      if (focusTimer) clearTimeout(focusTimer);
      view.removeEventListener('focus', onFocus);
      input.remove();
    };
    const onFocus = () => {
      focusTimer = setTimeout(() => {
        if (settled) return;
        finish();
        reject(new PickerCancelled());
      }, FILE_INPUT_CANCEL_GRACE_MS);
    };
    input.addEventListener('change', () => {
      if (settled) return;
      const file = input.files?.[0];
      finish();
      if (!file) {
        reject(new PickerCancelled());
        return;
      }
      file.text().then((content) => resolve({ name: file.name, content, handle: null }), reject);
    });
    input.addEventListener('cancel', () => {
      if (settled) return;
      finish();
      reject(new PickerCancelled());
    });
    view.addEventListener('focus', onFocus);
    doc.body.appendChild(input);
    input.click();
  });
}

/** Writes `text` through a file handle (the whole file is replaced). */
export async function writeThroughHandle(handle: BrowserFileHandle, text: string): Promise<void> {
  const writable = await handle.createWritable();
  await writable.write(text);
  await writable.close();
}

/** Asks the browser again for write access to a handle; true when granted. */
export async function requestWriteAccess(handle: BrowserFileHandle): Promise<boolean> {
  if (typeof handle.requestPermission !== 'function') return false;
  return (await handle.requestPermission({ mode: 'readwrite' })) === 'granted';
}

/** Reads a handle's current text (the change watch in browser mode). */
export async function readThroughHandle(handle: BrowserFileHandle): Promise<string> {
  return (await handle.getFile()).text();
}

/** Starts a browser download of `text` as a Markdown file named `name`. */
export function downloadMarkdown(name: string, text: string, doc: Document = document): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/markdown;charset=utf-8' }));
  const link = doc.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  doc.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 100);
}
