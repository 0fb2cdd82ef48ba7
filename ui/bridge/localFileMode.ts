/**
 * Local file mode: Markdown files on the local disk edited like documents of
 * the store. A file is opened by a dialog, by a path the host hands over, or
 * by a browser picker; it becomes a local-file record of the list, its saves
 * go back to the file, and while it is open a watch offers to reload changes
 * made by other programs.
 */
import { appWindow, callIfPresent, currentLanguage, inlineText, notify } from '../appGlobals';
import { documentState, markPendingServerSync, writeFileList } from '../documents/documentState';
import type { FileRecord } from '../documents/fileRecord';
import type { LocalFileReadResult } from './bridgeTypes';
import {
  type BrowserFileHandle,
  downloadMarkdown,
  hasFileSystemPicker,
  pickWithFileInput,
  pickWithFileSystemAccess,
  readThroughHandle,
  requestWriteAccess,
  writeThroughHandle,
} from './browserLocalFiles';
import { showStoredTextInEditor } from './editorText';
import {
  browserPseudoPath,
  downloadNameFor,
  errorMessage,
  isPermissionError,
  isPickerCancel,
  LOCAL_FILE_WATCH_INTERVAL_MS,
  localFileName,
  resolveLocalFileMode,
  upsertLocalFileRecord,
} from './localFileRecords';

const w = appWindow();

/** A read result in hand: the host's, or one built from a browser pick. */
export type LocalFileResult = Partial<LocalFileReadResult> & { fileHandle?: BrowserFileHandle | null };

/** Text last known to be on disk, by record id (set on open, save, reload and declined reload). */
const diskBaselines = new Map<string, string>();
/** Browser file handles by record id (browser mode only). */
const fileHandles = new Map<string, BrowserFileHandle>();
/** Records whose reload question is showing. */
const promptsOpen = new Set<string>();

function findRecord(id: string | null | undefined): FileRecord | undefined {
  if (!id) return undefined;
  return documentState.files.find((record) => record?.id === id && record.type === 'file');
}

/** Records the text as the file's synced state: no server upload ever happens for it. */
function markLocalFileSynced(id: string, text: string): void {
  documentState.lastSyncedContent[id] = text;
  try {
    markPendingServerSync(id, false);
  } catch (error) {
    console.warn('[files] clearing the pending mark of a local file failed:', error);
  }
}

/** Redraws the file list (the tree's own redraw when the older name is absent). */
function redrawFileList(): void {
  const scope = w as unknown as { loadFiles?: () => unknown };
  if (typeof scope.loadFiles === 'function') scope.loadFiles();
  else callIfPresent('renderFileTree');
}

function openFailedText(detail: string): string {
  return inlineText('打开本地文件失败：', 'Failed to open local file: ') + detail;
}

/**
 * Waits for the start-up's first load of the document list, which replaces
 * the list in memory: a file handed over at start-up must join the list
 * that load produced, and open after the initial document.
 */
async function afterInitialListLoad(): Promise<void> {
  const ready = w.ensureWasmTextEngineReady;
  if (typeof ready !== 'function') return;
  await Promise.resolve()
    .then(() => ready())
    .catch(() => undefined);
}

/**
 * Opens the file at `path` (or the read result already in hand) as a
 * local-file record and shows it in the editor. Resolves with whether it
 * opened; failures are shown to the user.
 */
export async function openExternalLocalFileByPath(path?: string | null, result?: LocalFileResult | null): Promise<boolean> {
  if (!path && !result) return false;
  const facade = w.corvane;
  let read: LocalFileResult | null | undefined = result;
  if (!read) {
    if (!facade || typeof facade.readLocalFile !== 'function') {
      notify(`${inlineText('打开本地文件失败', 'Failed to open local file')}: ${inlineText('当前环境不支持', 'Unsupported environment')}`, 'warning');
      return false;
    }
    read = await facade.readLocalFile(String(path));
  }
  if (!read || read.success !== true) {
    notify(openFailedText(read?.error ? String(read.error) : inlineText('未知错误', 'unknown error')), 'error');
    return false;
  }
  await afterInitialListLoad();
  const name = localFileName(read.name, read.path || path, currentLanguage());
  const keyPath = read.path || path || browserPseudoPath(name);
  const mode = resolveLocalFileMode(read.localFileMode, !!facade);
  const content = typeof read.content === 'string' ? read.content : '';
  const { record } = upsertLocalFileRecord(documentState.files, { keyPath, content, mode, name });

  if (read.fileHandle) fileHandles.set(record.id, read.fileHandle);
  diskBaselines.set(record.id, record.content);
  writeFileList();
  documentState.lastSyncedContent[record.id] = record.content;
  documentState.unsavedChanges[record.id] = false;
  // The file may be the open document: its editor text is replaced first, so
  // the save that opening runs does not write the old text over the file.
  if (documentState.currentFileId === record.id) await showStoredTextInEditor(record.id, record.content);
  redrawFileList();
  await w.openFile?.(record.id);
  return true;
}

/**
 * Opens a local file chosen by the user: the host's open dialog, else the
 * browser's file-system picker, else a file input. Resolves with whether a
 * file was opened; a cancelled choice is silent.
 */
export async function openExternalLocalFileByDialog(): Promise<boolean> {
  const facade = w.corvane;
  try {
    if (facade && typeof facade.openLocalFileDialog === 'function') {
      const answer = await facade.openLocalFileDialog();
      if (!answer || answer.canceled) return false;
      return await openExternalLocalFileByPath(answer.path, answer as LocalFileResult);
    }
    const viaHandle = hasFileSystemPicker();
    const picked = viaHandle ? await pickWithFileSystemAccess() : await pickWithFileInput();
    return await openExternalLocalFileByPath(browserPseudoPath(picked.name), {
      success: true,
      path: browserPseudoPath(picked.name),
      name: picked.name,
      content: picked.content,
      localFileMode: viaHandle ? 'browser-fsa' : 'browser-file',
      fileHandle: picked.handle,
    });
  } catch (error) {
    if (isPickerCancel(error)) return false;
    notify(openFailedText(errorMessage(error)), 'error');
    return false;
  }
}

/** Raised by an explicit save whose disk write failed; the caller shows its message. */
export class LocalFileSaveError extends Error {
  constructor(detail: string) {
    super(inlineText('保存本地文件失败：', 'Failed to save local file: ') + detail);
    this.name = 'LocalFileSaveError';
  }
}

function reportWriteFailure(id: string, detail: string, explicit: boolean): false {
  // The text is in the store; keeping the document unsaved makes the next
  // save (or the window's close) try the disk again.
  documentState.unsavedChanges[id] = true;
  if (explicit) throw new LocalFileSaveError(detail);
  notify(inlineText('保存本地文件失败：', 'Failed to save local file: ') + detail, 'error');
  return false;
}

async function pickHandleAgain(id: string): Promise<BrowserFileHandle | null> {
  const picked = await pickWithFileSystemAccess();
  if (picked.handle) fileHandles.set(id, picked.handle);
  return picked.handle;
}

/** Writes through the remembered handle; asks once more for access when it expired. */
async function writeBrowserHandle(record: FileRecord, text: string): Promise<void> {
  let handle = fileHandles.get(record.id) ?? (await pickHandleAgain(record.id));
  if (!handle) throw new Error(inlineText('未选择文件', 'No file chosen'));
  try {
    await writeThroughHandle(handle, text);
  } catch (error) {
    if (!isPermissionError(error)) throw error;
    notify(inlineText('本地文件写入权限已失效，请重新选择该文件授权', 'Write permission expired, please re-select this file to reauthorize'), 'warning');
    const granted = await requestWriteAccess(handle).catch(() => false);
    if (!granted) handle = (await pickHandleAgain(record.id)) ?? handle;
    await writeThroughHandle(handle, text);
  }
}

function saveAsDownload(record: FileRecord, text: string, explicit: boolean): boolean {
  downloadMarkdown(downloadNameFor(record, currentLanguage()), text);
  diskBaselines.set(record.id, text);
  documentState.unsavedChanges[record.id] = false;
  if (explicit) {
    notify(inlineText('浏览器受限，已下载新文件，请手动覆盖原文件', 'Browser limitation: downloaded a new file, please replace the original manually'), 'warning');
  }
  markLocalFileSynced(record.id, text);
  return true;
}

/**
 * Writes a local-file record's text back to its file: through the host, a
 * browser file handle, or as a download. The editor session calls it after
 * storing the text in the record. An automatic save whose text is what the
 * disk already holds writes nothing (so opening a file, or an outside change
 * not yet noticed, is never overwritten by an unchanged text). Resolves with
 * whether the file was written; an explicit save that fails rejects with
 * `LocalFileSaveError`, an automatic one shows the failure and resolves false.
 */
export async function saveExternalLocalFile(record: FileRecord, text: string, options: { explicit: boolean }): Promise<boolean> {
  const { explicit } = options;
  const facade = w.corvane;
  const mode = record.localFileMode;
  if (facade && record.localFilePath && !String(record.localFilePath).startsWith('browser://')) {
    if (!explicit && diskBaselines.get(record.id) === text) {
      markLocalFileSynced(record.id, text);
      return true;
    }
    let outcome: { success?: boolean; error?: string | null } | null = null;
    try {
      outcome = await facade.writeLocalFile(record.localFilePath, text);
    } catch (error) {
      outcome = { success: false, error: errorMessage(error) };
    }
    if (!outcome || outcome.success !== true) return reportWriteFailure(record.id, String(outcome?.error ?? ''), explicit);
    diskBaselines.set(record.id, text);
    documentState.unsavedChanges[record.id] = false;
    if (explicit) notify(inlineText('本地文件已保存', 'Local file saved'), 'success');
    markLocalFileSynced(record.id, text);
    return true;
  }
  if (mode === 'browser-fsa') {
    // Pickers need a user gesture: an automatic save without a handle (after
    // a reload) waits for the next explicit save to ask for the file.
    if (!explicit && !fileHandles.has(record.id)) return false;
    try {
      await writeBrowserHandle(record, text);
      diskBaselines.set(record.id, text);
      documentState.unsavedChanges[record.id] = false;
      if (explicit) notify(inlineText('本地文件已保存', 'Local file saved'), 'success');
      markLocalFileSynced(record.id, text);
      return true;
    } catch (error) {
      if (!isPickerCancel(error)) notify(inlineText('保存本地文件失败：', 'Failed to save local file: ') + errorMessage(error), 'error');
      if (!explicit) {
        documentState.unsavedChanges[record.id] = true;
        return false;
      }
      return saveAsDownload(record, text, explicit);
    }
  }
  // A download on every automatic save would flood the user's downloads:
  // only explicit saves of a browser upload produce a file.
  if (!explicit) return false;
  return saveAsDownload(record, text, explicit);
}

async function readDiskText(record: FileRecord): Promise<string | null> {
  try {
    const facade = w.corvane;
    if (facade && record.localFilePath && !String(record.localFilePath).startsWith('browser://')) {
      const read = await facade.readLocalFile(record.localFilePath);
      return read?.success && typeof read.content === 'string' ? read.content : null;
    }
    const handle = fileHandles.get(record.id);
    if (record.localFileMode === 'browser-fsa' && handle) return await readThroughHandle(handle);
  } catch {
    // a vanished or unreadable file: try again on the next tick
  }
  return null;
}

/**
 * One tick of the change watch for the open document (or `id`, which must be
 * the open document): takes the disk baseline on the first tick, and when
 * the file changed on disk while the editor holds no unsaved edits, asks
 * whether to load the outside text.
 */
export async function checkExternalLocalFileChange(id: string | null = documentState.currentFileId): Promise<void> {
  if (!id || id !== documentState.currentFileId || promptsOpen.has(id)) return;
  const record = findRecord(id);
  if (!record?.isExternalLocal || documentState.unsavedChanges[id]) return;
  if (!diskBaselines.has(id)) {
    diskBaselines.set(id, record.content);
    return;
  }
  const disk = await readDiskText(record);
  if (disk === null || disk === diskBaselines.get(id)) return;
  // The user may have typed or switched documents while the file was read.
  if (id !== documentState.currentFileId || documentState.unsavedChanges[id] || promptsOpen.has(id)) return;
  promptsOpen.add(id);
  try {
    const question = inlineText(
      '文件有外部修改，是否加载外部最新内容并覆盖当前编辑内容？',
      'The file has been modified externally. Load the external latest content and overwrite current editor content?',
    );
    const reload = typeof w.customConfirm === 'function' ? await w.customConfirm(question) : false;
    const current = findRecord(id);
    if (!current) return;
    if (reload) {
      current.content = disk;
      current.lastModified = Date.now();
      writeFileList();
      await showStoredTextInEditor(id, disk);
      documentState.unsavedChanges[id] = false;
      diskBaselines.set(id, disk);
      redrawFileList();
      notify(inlineText('已加载本地文件外部修改内容', 'External file changes have been loaded'), 'warning');
      markLocalFileSynced(id, disk);
    } else {
      diskBaselines.set(id, disk);
      notify(inlineText('文件有外部修改', 'The file has been modified externally'), 'warning');
    }
  } catch (error) {
    console.error('[files] reloading the local file failed:', error);
  } finally {
    promptsOpen.delete(id);
  }
}

/** Starts the change watch once per page (the global `externalLocalConflictInterval`). */
export function startLocalFileWatch(): void {
  const scope = w as unknown as { externalLocalConflictInterval?: ReturnType<typeof setInterval> | null };
  if (scope.externalLocalConflictInterval) return;
  scope.externalLocalConflictInterval = setInterval(() => {
    void checkExternalLocalFileChange();
  }, LOCAL_FILE_WATCH_INTERVAL_MS);
}

/** Forgets the page's baselines, handles and questions (tests). */
export function resetLocalFileState(): void {
  diskBaselines.clear();
  fileHandles.clear();
  promptsOpen.clear();
}

/** The disk baseline of a record (tests and diagnostics). */
export function diskBaselineOf(id: string): string | undefined {
  return diskBaselines.get(id);
}
