/**
 * The document list `files`, its companion maps and their persistence.
 */
import type { FileRecord } from './fileRecord';

/** Local-store key of the document list. */
export const FILES_KEY = 'vditor_files';
/** Local-store key of the last opened document's id. */
export const LAST_OPENED_KEY = 'vditor_last_opened_file';
/** Local-store key of the documents awaiting upload. */
export const PENDING_SYNC_KEY = 'vditor_pending_server_sync';

/** The in-memory document list and companion maps shared by every module. */
export const documentState: {
  files: FileRecord[];
  currentFileId: string | null;
  lastSyncedContent: Record<string, string>;
  unsavedChanges: Record<string, boolean>;
  pendingServerSync: Record<string, true>;
} = { files: [], currentFileId: null, lastSyncedContent: {}, unsavedChanges: {}, pendingServerSync: {} };

/** Reads the list from the local store (damaged data is kept aside). */
export function readFileList(): FileRecord[] { throw new Error('not implemented'); }
/** Writes the whole list under "vditor_files"; throws when the store refuses. */
export function writeFileList(list: FileRecord[] = documentState.files): void { throw new Error('not implemented'); }
/** Folds the editor's live text of the open document into a list. */
export function syncCurrentEditorSnapshotIntoFiles(list: FileRecord[], options: { fileId?: string | null } = {}): FileRecord[] { throw new Error('not implemented'); }
/** Sets or clears a document's pending-upload mark and persists the map. */
export function markPendingServerSync(id: string, pending: boolean): void { throw new Error('not implemented'); }
/** Creates the welcome document, appends it and writes the list. */
export function createWelcomeDocument(): FileRecord { throw new Error('not implemented'); }
