/**
 * `draftRecovery`: a second copy of the open document's text, kept apart
 * from the document list and written at most once a second while the user
 * types. When the page dies before the normal save (a crash, a killed
 * process, a power loss) the next page finds the draft and recovers it.
 * The offer to the user is run by `appLifecycle`.
 */
import { appWindow, currentLanguage } from '../appGlobals';
import { documentState, markPendingServerSync, trackNewDocument, writeFileList } from '../documents/documentState';
import { ensureParentFolders } from '../documents/documentPaths';
import { newDocumentRecord, type FileRecord } from '../documents/fileRecord';
import { getLocalStore } from '../documents/localStoreBoot';
import {
  decideDraftStatus,
  describeDraft,
  type Draft,
  DRAFT_BACKUP_INTERVAL_MS,
  DRAFT_KEY,
  DRAFT_META_KEY,
  DRAFT_OBSERVE_DELAY_MS,
  draftValues,
  type DraftInfo,
  type DraftStatus,
  findDraftDocument,
  isForeignDraft,
  isRecoverable,
  NO_DRAFT,
  parseDraft,
  parseServerTime,
} from './draftRules';
import { showStoredTextInEditor, storableEditorText } from './editorText';
import { uniqueListName } from './localFileRecords';

const w = appWindow();

/** What `recoverDraft` did: the text went into its document, or the document must be recreated. */
export type RecoveryResult =
  | { action: 'restored'; fileName: string; draft: Draft }
  | { action: 'recreate'; fileName: string; draft: Draft };

let dirty = false;
let backupTimer: ReturnType<typeof setInterval> | null = null;
let initialised = false;

/** The draft's time as local date and time text. */
export function formatDraftDate(ms: number): string {
  try {
    return new Date(ms).toLocaleString(currentLanguage() === 'en' ? 'en-US' : 'zh-CN');
  } catch {
    return new Date(ms).toISOString();
  }
}

function readStoredDraft(): Draft | null {
  try {
    return parseDraft(getLocalStore().getItem(DRAFT_KEY));
  } catch {
    return null;
  }
}

function foreignDraft(): Draft | null {
  const draft = readStoredDraft();
  return isForeignDraft(draft, w.appSessionId) ? draft : null;
}

function openDocument(): FileRecord | undefined {
  const id = documentState.currentFileId;
  if (!id) return undefined;
  return documentState.files.find((record) => record?.id === id && record.type === 'file');
}

/** The open document's live text as it is stored; a failed read falls back to the stored text. */
function liveTextOf(record: FileRecord): string {
  try {
    return storableEditorText(record);
  } catch (error) {
    console.warn('[Draft] reading the editor failed:', error);
    return record.content ?? '';
  }
}

/** Sets the dirty flag: the next tick writes a draft. */
export function markDirty(): void {
  dirty = true;
}

/** Whether a backup is due (tests). */
export function isDirty(): boolean {
  return dirty;
}

/**
 * Writes a draft of the open document now, when it holds text the store
 * does not have. A storage failure is logged and leaves the flag set, so the
 * next tick tries again.
 */
export function backupNow(): void {
  const record = openDocument();
  if (!record) {
    dirty = false;
    return;
  }
  const text = liveTextOf(record);
  if (!documentState.unsavedChanges[record.id] && text === record.content) {
    dirty = false;
    return;
  }
  try {
    const { draft, meta } = draftValues(record, text, String(w.appSessionId ?? ''), Date.now());
    const store = getLocalStore();
    store.setItem(DRAFT_KEY, draft);
    store.setItem(DRAFT_META_KEY, meta);
    dirty = false;
  } catch (error) {
    console.error('[Draft] Failed to save draft:', error);
  }
}

/** Removes the draft and its meta record and clears the dirty flag. */
export function clearDraft(): void {
  try {
    const store = getLocalStore();
    store.removeItem(DRAFT_KEY);
    store.removeItem(DRAFT_META_KEY);
    dirty = false;
  } catch (error) {
    console.error('[Draft] Failed to clear draft:', error);
  }
}

/** Starts the 1000 ms backup timer if it is not running. */
export function startBackupTimer(): void {
  if (backupTimer) return;
  backupTimer = setInterval(() => {
    if (dirty) backupNow();
  }, DRAFT_BACKUP_INTERVAL_MS);
}

/** Stops the backup timer. */
export function stopBackupTimer(): void {
  if (backupTimer) clearInterval(backupTimer);
  backupTimer = null;
}

/** A foreign draft exists whose text no document holds. */
export function hasRecoverableDraft(): boolean {
  const draft = foreignDraft();
  if (!draft) return false;
  return isRecoverable(draft, findDraftDocument(documentState.files, draft));
}

/** The foreign draft, or null. */
export function getDraftInfo(): DraftInfo | null {
  const draft = foreignDraft();
  return draft ? describeDraft(draft, formatDraftDate) : null;
}

/**
 * The server's modification time of a document, asked only when a user is
 * signed in and the server operations exist; null when it cannot be known.
 */
async function cloudModifiedTime(record: FileRecord): Promise<number | null> {
  const user = w.currentUser;
  const scope = w as unknown as { getApiBaseUrl?: () => string; parseJsonResponse?: (r: Response) => Promise<unknown> };
  if (!user || typeof scope.getApiBaseUrl !== 'function') return null;
  try {
    const query = `username=${encodeURIComponent(user.username)}&filename=${encodeURIComponent(record.name)}`;
    const response = await fetch(`${scope.getApiBaseUrl()}/files/content?${query}`, {
      headers: { Authorization: `Bearer ${user.token || user.username}` },
    });
    const envelope = (typeof scope.parseJsonResponse === 'function'
      ? await scope.parseJsonResponse(response)
      : await response.json()) as { code?: unknown; data?: { last_modified?: unknown } } | null;
    if (envelope?.code !== 200) return null;
    return parseServerTime(envelope.data?.last_modified);
  } catch (error) {
    console.warn('[Draft] Failed to get cloud file modified time:', error);
    return null;
  }
}

/** What to do with the draft left by an earlier page. */
export async function checkDraftRecoveryStatus(): Promise<DraftStatus> {
  try {
    const draft = foreignDraft();
    if (!draft) return { ...NO_DRAFT };
    const match = findDraftDocument(documentState.files, draft);
    const openWithUnsavedEdits = !!match && match.id === documentState.currentFileId && !!documentState.unsavedChanges[match.id];
    const precheck = decideDraftStatus({ draft, match, openWithUnsavedEdits, cloudModified: null, formatDate: formatDraftDate });
    if (!precheck.shouldAutoRecover || !match) return precheck;
    const cloudModified = await cloudModifiedTime(match);
    return decideDraftStatus({ draft, match, openWithUnsavedEdits, cloudModified, formatDate: formatDraftDate });
  } catch (error) {
    console.error('[Draft] Failed to check draft recovery status:', error);
    return { ...NO_DRAFT };
  }
}

/**
 * Puts the foreign draft's text into its document: stored with the draft's
 * time, the list written, the document unsaved (and pending upload when
 * signed in), the editor updated when it is open, the draft cleared. When no
 * document matches, answers "recreate" and keeps the draft.
 */
export function recoverDraft(): RecoveryResult | null {
  try {
    const draft = foreignDraft();
    if (!draft) return null;
    const match = findDraftDocument(documentState.files, draft);
    if (!match) return { action: 'recreate', fileName: draft.fileName, draft };
    match.content = draft.content;
    match.lastModified = draft.timestamp || Date.now();
    writeFileList();
    documentState.unsavedChanges[match.id] = true;
    if (w.currentUser) markPendingServerSync(match.id, true);
    if (match.id === documentState.currentFileId) void showStoredTextInEditor(match.id, draft.content);
    clearDraft();
    return { action: 'restored', fileName: match.name || draft.fileName, draft };
  } catch (error) {
    console.error('[Draft] Failed to recover draft:', error);
    return null;
  }
}

/**
 * Creates the document of a draft whose document no longer exists, under the
 * draft's name (made unique) with its text, so no draft is left stranded.
 * The draft is cleared once the list holding the text is written; a failed
 * write keeps it for the next start. Returns the new record, or null.
 */
export function recreateDraftDocument(draft: Draft): FileRecord | null {
  try {
    const wanted = draft.fileName.replace(/^\/+|\/+$/g, '') || (currentLanguage() === 'en' ? 'Recovered draft' : '恢复的草稿');
    const name = uniqueListName(documentState.files, wanted);
    try {
      ensureParentFolders(name);
    } catch (error) {
      // Without the path utilities the parent stays a virtual folder of the tree.
      console.warn('[Draft] parent folders not created:', error);
    }
    const record = newDocumentRecord(name, draft.content, draft.timestamp || Date.now());
    documentState.files.push(record);
    trackNewDocument(record);
    writeFileList();
    if (w.currentUser) markPendingServerSync(record.id, true);
    clearDraft();
    return record;
  } catch (error) {
    console.error('[Draft] Failed to recreate the draft document:', error);
    return null;
  }
}

let observer: MutationObserver | null = null;

/**
 * Starts the backup timer, observes the editor's container for changes
 * (after 2000 ms, when the component has drawn itself) and marks the draft
 * dirty on every key press. Runs once per page.
 */
export function init(): void {
  if (initialised) return;
  initialised = true;
  startBackupTimer();
  setTimeout(() => {
    const container = typeof document !== 'undefined' ? document.getElementById('vditor') ?? document.getElementById('editorArea') : null;
    if (!container || typeof MutationObserver === 'undefined') return;
    observer = new MutationObserver(() => markDirty());
    observer.observe(container, { childList: true, subtree: true, characterData: true });
  }, DRAFT_OBSERVE_DELAY_MS);
  if (typeof document !== 'undefined') document.addEventListener('keydown', markDirty, true);
}

/** Stops the timer and listeners and forgets the state (tests). */
export function resetDraftRecovery(): void {
  stopBackupTimer();
  observer?.disconnect();
  observer = null;
  if (typeof document !== 'undefined') document.removeEventListener('keydown', markDirty, true);
  initialised = false;
  dirty = false;
}

/** The module object published as `window.draftRecovery`. */
export const draftRecovery = {
  init,
  markDirty,
  backupNow,
  hasRecoverableDraft,
  getDraftInfo,
  checkDraftRecoveryStatus,
  recoverDraft,
  clearDraft,
  startBackupTimer,
  stopBackupTimer,
};
