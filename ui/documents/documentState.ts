/**
 * The document list `files`, its companion maps and their persistence in the
 * local store. Every other module reads and changes records through this
 * state (published as globals) and writes the whole list after a change.
 */
import { welcomeDocumentRecord, type FileRecord } from './fileRecord';
import { keepDamagedTextAside, parseStoredFileList } from './fileListCodec';
import { DurableLocalStore, type LocalStore } from './localStore';
import { getLocalStore, openLocalStore } from './localStoreBoot';
import { i18n, pickText } from './translations';
import { customAlert } from './dialogs';
import { showMessage } from './messages';

const failureReportingStores = new WeakSet<object>();

/** Local-store key of the document list. */
export const FILES_KEY = 'vditor_files';
/** Local-store key of the last opened document's id. */
export const LAST_OPENED_KEY = 'vditor_last_opened_file';
/** Local-store key of the documents awaiting upload. */
export const PENDING_SYNC_KEY = 'vditor_pending_server_sync';

/** The shared state of the document layer. */
export interface DocumentState {
  files: FileRecord[];
  currentFileId: string | null;
  lastSyncedContent: Record<string, string>;
  unsavedChanges: Record<string, boolean>;
  pendingServerSync: Record<string, true>;
}

/** The in-memory document list and companion maps shared by every module. */
export const documentState: DocumentState = {
  files: [],
  currentFileId: null,
  lastSyncedContent: {},
  unsavedChanges: {},
  pendingServerSync: {},
};

/**
 * Opens the local store, repairs a damaged document list (its text is first
 * made durable under a backup key, then the list keeps only intact records)
 * and reads the pending-upload marks. Start-up awaits this before reading
 * any key.
 */
export async function openDocumentStore(): Promise<LocalStore> {
  const store = await openLocalStore();
  if (store instanceof DurableLocalStore && !failureReportingStores.has(store)) {
    failureReportingStores.add(store);
    store.onDidFailWrite((error) => {
      showMessage(
        pickText(`本地保存失败，更改尚未写入磁盘：${error.message}`, `Saving locally failed; changes are not on disk yet: ${error.message}`),
        'error',
      );
    });
  }
  await repairDamagedFileList(store);
  documentState.pendingServerSync = readPendingServerSync(store);
  return store;
}

/** Backup keys of damaged lists found during this page's life (shown once each). */
const reportedDamage = new Set<string>();

function reportDamagedList(backupKey: string, kept: number, reason: string): void {
  console.error(`[files] stored document list is damaged (${reason}); original kept under "${backupKey}"`);
  if (reportedDamage.has(backupKey)) return;
  reportedDamage.add(backupKey);
  const keptZh = kept > 0 ? `已保留 ${kept} 个完好的条目。` : '现以空的文档列表开始。';
  const keptEn = kept > 0 ? `${kept} intact entries were kept.` : 'Starting with an empty document list.';
  const show = () => void customAlert(
    pickText(
      `文档列表数据已损坏，无法完整读取。原始数据已另存为“${backupKey}”，不会被覆盖。${keptZh}`,
      `The document list is damaged and could not be read completely. Its original data was kept aside as "${backupKey}" and will not be overwritten. ${keptEn}`,
    ),
    { title: pickText('文档列表已损坏', 'Document list damaged') },
  ).catch(() => undefined);
  // The store opens before start-up has set the language (and maybe before the
  // page has a body): tell the user once both are there.
  const later = () => setTimeout(show, 0);
  if (globalThis.document && !document.body) document.addEventListener('DOMContentLoaded', later, { once: true });
  else later();
}

/**
 * Keeps a damaged "vditor_files" text aside and replaces it with the intact
 * records. The backup is durable before the original is replaced; if it
 * cannot be made durable the original stays untouched.
 */
export async function repairDamagedFileList(store: LocalStore = getLocalStore(), now: number = Date.now()): Promise<boolean> {
  const text = store.getItem(FILES_KEY);
  const parsed = parseStoredFileList(text);
  if (parsed.ok || text === null) return false;
  let backupKey: string;
  try {
    backupKey = keepDamagedTextAside(store, text, now);
    await store.flush();
  } catch (firstError) {
    // A store near its quota cannot hold two copies: move the text instead.
    try {
      store.removeItem(FILES_KEY);
      backupKey = keepDamagedTextAside(store, text, now);
      await store.flush();
    } catch (error) {
      try {
        store.setItem(FILES_KEY, text);
      } catch (restoreError) {
        console.error('[files] could not put the damaged document list back:', restoreError);
      }
      console.error('[files] could not keep the damaged document list aside; leaving it in place:', firstError, error);
      return false;
    }
  }
  try {
    store.setItem(FILES_KEY, JSON.stringify(parsed.records));
  } catch (error) {
    // The backup is safe; the next write of the list replaces the damaged value.
    console.error('[files] could not replace the damaged document list:', error);
  }
  reportDamagedList(backupKey, parsed.records.length, parsed.reason);
  return true;
}

/**
 * Reads the list from the local store: records without `type` become
 * documents, disk-mirroring records are unsynced, and the editor's live text
 * of the open document is folded in. A damaged value is kept aside (never
 * overwritten) and its intact records are returned.
 */
export function readFileList(store: LocalStore = getLocalStore()): FileRecord[] {
  const text = store.getItem(FILES_KEY);
  const parsed = parseStoredFileList(text);
  if (!parsed.ok && text !== null) {
    try {
      reportDamagedList(keepDamagedTextAside(store, text), parsed.records.length, parsed.reason);
    } catch (error) {
      console.error('[files] could not keep the damaged document list aside:', error);
    }
  }
  return syncCurrentEditorSnapshotIntoFiles(parsed.records);
}

/** Writes the whole list under "vditor_files"; throws when the store refuses. */
export function writeFileList(list: FileRecord[] = documentState.files, store: LocalStore = getLocalStore()): void {
  store.setItem(FILES_KEY, JSON.stringify(list));
}

type LiveTextReader = (id: string, fallback: string) => string;

/**
 * Folds the editor's live text of a document (the given id, else the open
 * one) into a freshly read list, renewing `lastModified` only when the text
 * differs. Nothing is written.
 */
export function syncCurrentEditorSnapshotIntoFiles(list: FileRecord[], options: { fileId?: string | null } = {}): FileRecord[] {
  const id = options.fileId ?? documentState.currentFileId;
  const read = (globalThis as { getCurrentEditorContent?: LiveTextReader }).getCurrentEditorContent;
  if (!id || !Array.isArray(list) || typeof read !== 'function') return list;
  const record = list.find((entry) => entry && entry.id === id && entry.type === 'file');
  if (!record) return list;
  let live: unknown;
  try {
    live = read(id, record.content ?? '');
  } catch (error) {
    console.error('[files] reading the live editor text failed:', error);
    return list;
  }
  // The editor shows device-only files through object URLs of this page;
  // the list keeps their permanent "local://" addresses.
  const restore = (globalThis as { restoreLocalResourceLinks?: (text: string) => string }).restoreLocalResourceLinks;
  if (typeof live === 'string' && typeof restore === 'function') live = restore(live);
  if (typeof live === 'string' && live !== record.content) {
    record.content = live;
    record.lastModified = Date.now();
  }
  return list;
}

function readPendingServerSync(store: LocalStore): Record<string, true> {
  const text = store.getItem(PENDING_SYNC_KEY);
  if (!text) return {};
  try {
    const parsed: unknown = JSON.parse(text);
    const map: Record<string, true> = {};
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) {
      for (const [id, value] of Object.entries(parsed)) if (value) map[id] = true;
    }
    return map;
  } catch (error) {
    console.error('[files] pending upload marks are unreadable; starting without them:', error);
    return {};
  }
}

/** Sets (true) or deletes (false) a document's pending-upload mark and writes the map. */
export function markPendingServerSync(id: string, pending: boolean): void {
  if (!id) return;
  if (pending) documentState.pendingServerSync[id] = true;
  else delete documentState.pendingServerSync[id];
  getLocalStore().setItem(PENDING_SYNC_KEY, JSON.stringify(documentState.pendingServerSync));
}

/** Makes `id` the open document and remembers it for the next start. */
export function setCurrentFileId(id: string | null): void {
  documentState.currentFileId = id;
  if (id) getLocalStore().setItem(LAST_OPENED_KEY, id);
}

/** Gives a document created on this device its companion entries: its text is the synced base. */
export function trackNewDocument(record: FileRecord): void {
  documentState.lastSyncedContent[record.id] = record.content;
  documentState.unsavedChanges[record.id] = false;
}

/** Forgets the companion entries of deleted records. */
export function forgetRecords(records: Iterable<Pick<FileRecord, 'id'>>): void {
  for (const record of records) {
    delete documentState.lastSyncedContent[record.id];
    delete documentState.unsavedChanges[record.id];
  }
}

/**
 * Creates the welcome document in the interface language, appends it and
 * writes the list. The caller opens it. A refused write is thrown after the
 * record joined the in-memory list.
 */
export function createWelcomeDocument(now: number = Date.now()): FileRecord {
  const record = welcomeDocumentRecord(i18n.getLanguage(), now);
  documentState.files.push(record);
  trackNewDocument(record);
  writeFileList();
  return record;
}
