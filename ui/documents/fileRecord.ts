/**
 * The document record kept in the list `files`, the identifier forms and the
 * texts of new documents. Pure data helpers: no store, no DOM.
 */

/** How a record that mirrors a disk file reaches that file. */
export type LocalFileMode = 'velvik' | 'corvane' | 'browser-fsa' | 'browser-file';

/** One document or folder of the user. `name` is its full "/"-separated path. */
export interface FileRecord {
  id: string;
  name: string;
  type: 'file' | 'folder';
  content: string;
  lastModified: number;
  isSynced: boolean;
  order?: number;
  isExternalLocal?: boolean;
  localFilePath?: string;
  localFileMode?: LocalFileMode | string;
  /** Fields written by other versions are carried along untouched. */
  [extra: string]: unknown;
}

/** Name of the hidden record that keeps the manual order of the file tree. */
export const ORDERS_RECORD_NAME = '.inkwarden_orders';

/** The interface languages; the welcome document depends on it. */
export type Language = 'zh' | 'en';

/** Up to nine random base-36 characters: the digits of a random fraction. */
export function randomBase36Suffix(random: () => number = Math.random): string {
  return random().toString(36).slice(2, 11);
}

/** Identifier of an ordinary record: creation time in ms plus a random suffix. */
export function createRecordId(now: number = Date.now(), random: () => number = Math.random): string {
  return `${now}${randomBase36Suffix(random)}`;
}

/** Identifier of the welcome document: the creation time alone. */
export function createWelcomeId(now: number = Date.now()): string {
  return String(now);
}

/** Identifier of a record that mirrors a disk file. */
export function createLocalFileId(now: number = Date.now(), random: () => number = Math.random): string {
  return `local-${now}-${random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

/** A new document record, appended by the caller. */
export function newDocumentRecord(name: string, content: string, now: number = Date.now()): FileRecord {
  return { id: createRecordId(now), name, type: 'file', content, lastModified: now, isSynced: false };
}

/** A new folder record (always empty content). */
export function newFolderRecord(name: string, now: number = Date.now()): FileRecord {
  return { id: createRecordId(now), name, type: 'folder', content: '', lastModified: now, isSynced: false };
}

/** Text of a document made by the New File dialog. */
export function newFileDialogTemplate(baseName: string): string {
  return `# ${baseName}\n\n开始编写您的内容...`;
}

/** Text of a document made from a folder's menu in the tree. */
export function newFileInFolderTemplate(baseName: string): string {
  return `# ${baseName}\n\n`;
}

/** The welcome document in the given language (not yet in the list). */
export function welcomeDocumentRecord(language: Language, now: number = Date.now()): FileRecord {
  const text = WELCOME_TEXTS[language] ?? WELCOME_TEXTS.zh;
  return { id: createWelcomeId(now), name: text.name, type: 'file', content: text.content, lastModified: now, isSynced: false };
}

// Line breaks are single line feeds and there is no final one. The blank
// after "document." in the English text is part of the product's wording.
const WELCOME_TEXTS: Record<Language, { name: string; content: string }> = {
  zh: { name: '未命名文档', content: '# 欢迎使用 Inkwarden\n\n这是一个新的文档。\n\n开始编写吧！' },
  en: { name: 'Untitled', content: '# Welcome to Inkwarden\n\nThis is a new document. \n\nStart writing!' },
};

/**
 * Copies a stored record into the shape the interface works with: a missing
 * `type` means a document, and a record mirroring a disk file is never taken
 * as synced. Unknown fields are kept.
 */
export function normaliseStoredRecord(stored: Record<string, unknown>): FileRecord {
  const record = { ...stored } as FileRecord;
  if (record.type === undefined || record.type === null) record.type = 'file';
  if (record.isExternalLocal) {
    record.isSynced = false;
    if (!record.localFileMode) record.localFileMode = defaultLocalFileMode(record.localFilePath);
  }
  return record;
}

/**
 * The mode of a stored disk-mirroring record that lost it: a "browser://"
 * pseudo path came from a browser upload, any other path from the host.
 */
export function defaultLocalFileMode(localFilePath: unknown): LocalFileMode {
  return typeof localFilePath === 'string' && localFilePath.startsWith('browser://') ? 'browser-file' : 'velvik';
}

/** Whether a record is the hidden orders record, never shown or opened. */
export function isOrdersRecord(record: Pick<FileRecord, 'name'> | null | undefined): boolean {
  return !!record && record.name === ORDERS_RECORD_NAME;
}
