/**
 * The editor session: opening a document into the editor, the automatic save
 * after each edit, explicit saves, and the one place that knows whether the
 * open document's live text sits in the editing component or in the
 * long-file editor (`getCurrentEditorContent` / `setEditorContentForFile`).
 */
import type Vditor from 'vditor';
import { appWindow, callIfPresent, inlineText, notify } from '../../appGlobals';
import { documentState, markPendingServerSync, setCurrentFileId, writeFileList } from '../documentState';
import type { FileRecord } from '../fileRecord';
import { isLongText } from './longFileRules';
import {
  enterLongFileMode,
  isLongFileActiveFor,
  leaveLongFileMode,
  longFileState,
  longFileText,
  onLongFileInput,
  scheduleLongFilePreview,
  setLongFileText,
} from './longFileEditor';

/** Delay of the automatic save after the last edit, in ms (desktop layout). */
export const AUTO_SAVE_DELAY_MS = 1000;
/** Delay of the automatic save in the mobile layout, in ms. */
export const MOBILE_AUTO_SAVE_DELAY_MS = 2500;

const w = appWindow();

function findDocument(id: string | null | undefined): FileRecord | undefined {
  if (id == null) return undefined;
  return documentState.files.find((record) => record && record.id === id && record.type === 'file');
}

/**
 * Whether the editing component can take and give text: it exists, offers
 * get/set, and has loaded its Markdown engine.
 */
export function isEditorUsable(editor: Vditor | null | undefined): editor is Vditor {
  if (!editor) return false;
  if (typeof editor.getValue !== 'function' || typeof editor.setValue !== 'function') return false;
  return !!(editor as unknown as { vditor?: { lute?: unknown } }).vditor?.lute;
}

/** Cancels the pending automatic save. */
export function clearAutoSave(): void {
  if (w.autoSaveTimer) clearTimeout(w.autoSaveTimer);
  w.autoSaveTimer = null;
}

/** (Re)schedules one automatic save after the last edit. */
export function startAutoSave(): void {
  clearAutoSave();
  const delay = w.isMobileEditorEnvironment ? MOBILE_AUTO_SAVE_DELAY_MS : AUTO_SAVE_DELAY_MS;
  w.autoSaveTimer = setTimeout(() => {
    w.autoSaveTimer = null;
    saveCurrentFile(false).catch((error) => console.error('自动保存失败:', error));
  }, delay);
}

/** Marks the open document edited: unsaved flag, automatic save, dirty draft. */
export function noteEditorInput(): void {
  const id = documentState.currentFileId;
  if (!id) return;
  documentState.unsavedChanges[id] = true;
  startAutoSave();
  w.draftRecovery?.markDirty();
}

onLongFileInput(() => {
  noteEditorInput();
  scheduleLongFilePreview();
});

/**
 * The live text of document `id`: the long-file editor's when it shows that
 * document, else the editing component's; `fallback` when the component is
 * missing, not ready or fails to read.
 */
export function getCurrentEditorContent(id: string | null | undefined, fallback?: unknown): string {
  const fallbackText = fallback == null ? '' : String(fallback);
  if (isLongFileActiveFor(id)) return longFileText();
  const editor = w.editorInstance;
  if (!editor || !w.editorReady || !isEditorUsable(editor)) return fallbackText;
  try {
    return editor.getValue();
  } catch (error) {
    console.warn('读取编辑器内容失败，回退到本地快照:', error);
    return fallbackText;
  }
}

function deferEditorText(id: string, text: string): void {
  const ensure = w.ensureEditorInitialized;
  if (typeof ensure !== 'function') return;
  ensure()
    .then(() => {
      if (documentState.currentFileId !== id || isLongFileActiveFor(id)) return;
      const editor = w.editorInstance;
      if (!isEditorUsable(editor)) return;
      editor.setValue(text, true);
    })
    .catch((error) => console.warn('延迟设置编辑器内容失败:', error));
}

/** Puts `text` into the editor for document `id` (deferred until the component is ready). */
export function setEditorContentForFile(id: string, text: string): void {
  const value = text == null ? '' : String(text);
  const isOpen = id === documentState.currentFileId;
  if (isOpen) {
    if (isLongText(value)) {
      enterLongFileMode(id, value);
      return;
    }
    if (isLongFileActiveFor(id)) leaveLongFileMode();
  }
  if (isLongFileActiveFor(id)) {
    setLongFileText(value);
    return;
  }
  const editor = w.editorInstance;
  if (editor && typeof editor.setValue === 'function') {
    if (!w.editorReady || !isEditorUsable(editor)) {
      deferEditorText(id, value);
      return;
    }
    try {
      editor.setValue(value, true);
    } catch (error) {
      console.warn('设置编辑器内容失败，等待编辑器就绪后重试:', error);
      deferEditorText(id, value);
    }
    return;
  }
  if (!editor && isOpen) deferEditorText(id, value);
}

async function restoreResourceLinks(text: string): Promise<string> {
  if (typeof w.restoreLocalResourceLinks !== 'function') return text;
  try {
    return w.restoreLocalResourceLinks(text);
  } catch (error) {
    console.warn('[files] restoring local resource links failed:', error);
    return text;
  }
}

async function uploadAfterSave(record: FileRecord, text: string, changed: boolean, explicit: boolean): Promise<void> {
  markPendingServerSync(record.id, true);
  if (typeof w.syncFileToServer !== 'function') return;
  let uploaded = false;
  try {
    uploaded = !!(await w.syncFileToServer(record.id, { background: !explicit }));
  } catch (error) {
    console.warn('[files] upload after save failed:', error);
    return;
  }
  if (!uploaded) return;
  markPendingServerSync(record.id, false);
  if (explicit && changed && typeof w.createHistoryVersion === 'function') {
    try {
      await w.createHistoryVersion(record.name, text);
    } catch (error) {
      console.warn('[files] history version failed:', error);
    }
  }
}

/**
 * Saves the open document: stores the live text with the current time,
 * writes the list, then hands over to the local-file writer or the upload.
 * An explicit save (the default) uploads in the foreground and may create a
 * history version; an automatic one (false) is silent. A refused list write
 * is thrown and the document stays marked unsaved.
 */
export async function saveCurrentFile(explicit: boolean = true): Promise<void> {
  const id = documentState.currentFileId;
  if (!id) return;
  if (!isLongFileActiveFor(id) && !w.editorInstance) return;
  if (!findDocument(id)) return;

  const live = getCurrentEditorContent(id, findDocument(id)!.content);
  const text = await restoreResourceLinks(live);
  // Re-find the record after the wait: the list may have been rebuilt meanwhile.
  const record = findDocument(id);
  if (!record) return;
  const changed = text !== record.content;
  record.content = text;
  record.lastModified = Date.now();
  writeFileList();
  documentState.unsavedChanges[id] = false;

  if (w.isSharedEditSessionBound?.(id)) {
    w.scheduleSharedSync?.(id);
    return;
  }
  w.draftRecovery?.clearDraft();

  if (record.isExternalLocal) {
    const saveLocal = (w as unknown as { saveExternalLocalFile?: (r: FileRecord, t: string, o: { explicit: boolean }) => Promise<boolean> }).saveExternalLocalFile;
    if (typeof saveLocal === 'function') {
      const written = await saveLocal(record, text, { explicit });
      if (!written) return;
    }
    documentState.lastSyncedContent[id] = text;
    markPendingServerSync(id, false);
    return;
  }
  if (!w.currentUser) {
    documentState.lastSyncedContent[id] = text;
    return;
  }
  await uploadAfterSave(record, text, changed, explicit);
}

let openChain: Promise<void> = Promise.resolve();

async function openDocumentNow(id: string): Promise<void> {
  if (documentState.currentFileId) {
    try {
      await saveCurrentFile(false);
    } catch (error) {
      console.error('自动保存失败:', error);
    }
  }
  callIfPresent('closeFileManagementRing');
  const record = findDocument(id);
  if (!record) {
    const message = inlineText('无法打开文件夹', 'Cannot open folder');
    if (typeof w.customAlert === 'function') void w.customAlert(message);
    else notify(message, 'error');
    return;
  }
  setCurrentFileId(id);

  let text = typeof record.content === 'string' ? record.content : '';
  if (typeof w.replaceLocalResourceLinks === 'function') {
    try {
      text = await w.replaceLocalResourceLinks(text);
    } catch (error) {
      console.warn('[files] replacing local resource links failed:', error);
    }
  }
  const long = isLongText(text);
  callIfPresent('enterEditorMode');
  if (!long && typeof w.ensureEditorInitialized === 'function') {
    try {
      await w.ensureEditorInitialized();
    } catch (error) {
      console.error('[startup] editor initialisation failed:', error);
    }
  }
  if (long) {
    const alreadyShown = isLongFileActiveFor(id);
    enterLongFileMode(id, text);
    if (!alreadyShown) {
      notify(
        typeof w.i18n?.has === 'function' && w.i18n.has('longFileModeNotice')
          ? w.i18n.t('longFileModeNotice')
          : inlineText('检测到超长文档，已切换到高性能文本模式，并停用富文本编辑器以避免卡顿。', 'A very long document was detected. Switched to high-performance text mode; the rich editor is disabled to avoid freezing.'),
        'warning',
      );
    }
  } else {
    if (longFileState().active) leaveLongFileMode();
    setEditorContentForFile(id, text);
  }

  callIfPresent('startSharedSessionForFile', id);
  if (record.isExternalLocal) callIfPresent('checkExternalLocalFileChange', id);
  callIfPresent('revealFileInTree', id);
  startAutoSave();
  notify(inlineText('已打开文件: ', 'File opened: ') + record.name, 'success');
}

/**
 * Opens document `id`. Opens run one after another, and each waits for the
 * previous document's save, so a save never writes one document's text into
 * another's record.
 */
export function openFile(id: string): Promise<void> {
  const run = openChain.then(() => openDocumentNow(id));
  openChain = run.catch(() => undefined);
  return run;
}
