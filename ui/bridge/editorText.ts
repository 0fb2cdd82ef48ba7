/**
 * The open document's text between the editor and the store. The editor
 * shows device-only files through object URLs that die with the page; the
 * store keeps their permanent "local://" addresses. Every bridge module that
 * copies text from the editor into the store, or back, goes through here.
 */
import { appWindow } from '../appGlobals';
import type { FileRecord } from '../documents/fileRecord';

const w = appWindow();

/**
 * The live text of `record` as it is stored: the session's reader (else the
 * component's value, else the record's text) with object URLs turned back
 * into "local://" addresses.
 */
export function storableEditorText(record: FileRecord): string {
  let text = record.content ?? '';
  if (typeof w.getCurrentEditorContent === 'function') text = w.getCurrentEditorContent(record.id, record.content);
  else if (w.editorInstance && typeof w.editorInstance.getValue === 'function') text = w.editorInstance.getValue();
  return typeof w.restoreLocalResourceLinks === 'function' ? w.restoreLocalResourceLinks(text) : text;
}

/**
 * Puts a stored text into the editor for document `id`, with its "local://"
 * addresses shown through object URLs (kept as they are when that fails).
 */
export async function showStoredTextInEditor(id: string, text: string): Promise<void> {
  let shown = text;
  if (typeof w.replaceLocalResourceLinks === 'function') {
    try {
      shown = await w.replaceLocalResourceLinks(text);
    } catch (error) {
      console.warn('[files] replacing local resource links failed:', error);
    }
  }
  w.setEditorContentForFile?.(id, shown);
}
