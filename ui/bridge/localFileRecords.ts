/**
 * Records of documents that mirror a file on the local disk: their pseudo
 * paths, unique names, modes, and how an opened file joins the document
 * list. Pure data helpers (no DOM, no store) so Node tests cover them.
 */
import { createLocalFileId, type FileRecord, type LocalFileMode } from '../documents/fileRecord';

/** Period of the watch for outside changes of the open local file, in ms. */
export const LOCAL_FILE_WATCH_INTERVAL_MS = 4000;

/** The pseudo path of a file picked in a browser: "browser://" + its encoded name. */
export function browserPseudoPath(name: string): string {
  return `browser://${encodeURIComponent(name)}`;
}

/** The last component of a "/" or "\" separated path ("" when there is none). */
export function lastPathComponent(path: string): string {
  return String(path ?? '').split(/[\\/]/).pop() ?? '';
}

/**
 * The file name shown for an opened file: the host's `name`, else the last
 * component of the path, else "本地文件" / "Local file".
 */
export function localFileName(name: unknown, path: unknown, language: 'zh' | 'en'): string {
  if (typeof name === 'string' && name.trim() !== '') return name;
  const last = typeof path === 'string' ? lastPathComponent(path) : '';
  if (last.trim() !== '') return last;
  return language === 'en' ? 'Local file' : '本地文件';
}

/**
 * `name` made unique within the list: when a record already has it, the
 * digits 2, 3, 4, … are appended to the whole name (no separator).
 */
export function uniqueListName(files: readonly Pick<FileRecord, 'name'>[], name: string): string {
  const taken = new Set(files.map((record) => record?.name));
  if (!taken.has(name)) return name;
  for (let n = 2; ; n += 1) {
    const candidate = `${name}${n}`;
    if (!taken.has(candidate)) return candidate;
  }
}

/**
 * The mode of an opened file: the read result's own mode, else "corvane"
 * when the desktop facade exists, else "browser-file".
 */
export function resolveLocalFileMode(resultMode: unknown, hasFacade: boolean): LocalFileMode | string {
  if (typeof resultMode === 'string' && resultMode !== '') return resultMode;
  return hasFacade ? 'corvane' : 'browser-file';
}

/** What an opened file brings to the list. */
export interface OpenedLocalFile {
  /** The path that identifies the file (exact text equality). */
  keyPath: string;
  content: string;
  mode: LocalFileMode | string;
  /** The file name (before it is made unique). */
  name: string;
}

/**
 * Puts an opened file into `files`: a local-file record with exactly this
 * path takes the new text, else a new record with a unique name is appended.
 * Returns the record and whether it is new.
 */
export function upsertLocalFileRecord(
  files: FileRecord[],
  opened: OpenedLocalFile,
  now: number = Date.now(),
  random: () => number = Math.random,
): { record: FileRecord; created: boolean } {
  const existing = files.find((record) => record?.isExternalLocal && record.localFilePath === opened.keyPath);
  if (existing) {
    existing.content = opened.content;
    existing.lastModified = now;
    existing.isSynced = false;
    existing.localFileMode = opened.mode;
    if (!existing.localFilePath) existing.localFilePath = opened.keyPath;
    return { record: existing, created: false };
  }
  const record: FileRecord = {
    id: createLocalFileId(now, random),
    name: uniqueListName(files, opened.name),
    type: 'file',
    content: opened.content,
    lastModified: now,
    isSynced: false,
    isExternalLocal: true,
    localFilePath: opened.keyPath,
    localFileMode: opened.mode,
  };
  files.push(record);
  return { record, created: true };
}

/**
 * Whether a browser write failed for lack of permission (the file handle's
 * grant expired): by error name, or a message mentioning permission.
 */
export function isPermissionError(error: unknown): boolean {
  const name = (error as { name?: unknown } | null)?.name;
  if (name === 'NotAllowedError' || name === 'SecurityError' || name === 'NoModificationAllowedError') return true;
  const message = String((error as { message?: unknown } | null)?.message ?? error ?? '').toLowerCase();
  return message.includes('permission') || message.includes('denied');
}

/** Whether the user dismissed a browser picker (not an error worth showing). */
export function isPickerCancel(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'AbortError';
}

/** The text of an error for messages: its message, else its text. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return error == null ? '' : String(error);
}

/** The name of the download that replaces a browser-picked file. */
export function downloadNameFor(record: Pick<FileRecord, 'name'>, language: 'zh' | 'en'): string {
  const name = typeof record.name === 'string' ? lastPathComponent(record.name) : '';
  if (name) return name;
  return language === 'en' ? 'document.md' : '文档.md';
}
