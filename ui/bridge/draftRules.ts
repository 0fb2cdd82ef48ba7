/**
 * The draft of the open document as it is stored, and the decisions taken
 * on it at the next start: which drafts count (only those left by an earlier
 * page), which document a draft belongs to, and whether it is recovered
 * automatically, asked about, or dropped. Pure functions, no store or DOM.
 */
import type { FileRecord } from '../documents/fileRecord';

/** Local-store key of the draft. */
export const DRAFT_KEY = 'vditor_draft_backup';
/** Local-store key of the draft's bookkeeping record (written and removed with it). */
export const DRAFT_META_KEY = 'vditor_draft_meta';
/** Period of the backup timer, in ms. */
export const DRAFT_BACKUP_INTERVAL_MS = 1000;
/** Delay before the editor's container is observed for changes, in ms. */
export const DRAFT_OBSERVE_DELAY_MS = 2000;

/** The stored draft. */
export interface Draft {
  fileId: string;
  fileName: string;
  content: string;
  timestamp: number;
  lastModified: number;
  sessionId: string;
}

/** What `getDraftInfo` reports about a foreign draft. */
export interface DraftInfo {
  fileId: string;
  fileName: string;
  timestamp: number;
  date: string;
  content: string;
}

/** The status record of `checkDraftRecoveryStatus`. */
export interface DraftStatus {
  hasDraft: boolean;
  draftInfo: DraftInfo | null;
  cloudModified: number | null;
  shouldAutoRecover: boolean;
  hasConflict: boolean;
}

/** The status when there is no draft to act on. */
export const NO_DRAFT: Readonly<DraftStatus> = Object.freeze({
  hasDraft: false,
  draftInfo: null,
  cloudModified: null,
  shouldAutoRecover: false,
  hasConflict: false,
});

/**
 * Reads a stored draft value. A value that is not JSON, lacks `fileId`, or
 * whose `content` is not a string counts as no draft (null).
 */
export function parseDraft(text: string | null | undefined): Draft | null {
  if (typeof text !== 'string' || text === '') return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const raw = value as Record<string, unknown>;
  const fileId = typeof raw.fileId === 'string' || typeof raw.fileId === 'number' ? String(raw.fileId) : '';
  if (fileId === '' || typeof raw.content !== 'string') return null;
  const timestamp = Number.isFinite(raw.timestamp) ? Number(raw.timestamp) : Number.isFinite(raw.lastModified) ? Number(raw.lastModified) : 0;
  return {
    fileId,
    fileName: typeof raw.fileName === 'string' ? raw.fileName : '',
    content: raw.content,
    timestamp,
    lastModified: timestamp,
    sessionId: typeof raw.sessionId === 'string' ? raw.sessionId : '',
  };
}

/** The draft and meta values written for the document `record` at `now`. */
export function draftValues(
  record: Pick<FileRecord, 'id' | 'name'>,
  content: string,
  sessionId: string,
  now: number,
): { draft: string; meta: string } {
  const draft: Draft = { fileId: record.id, fileName: record.name, content, timestamp: now, lastModified: now, sessionId };
  const meta = { lastBackupTime: now, fileId: record.id, fileName: record.name, sessionId };
  return { draft: JSON.stringify(draft), meta: JSON.stringify(meta) };
}

/**
 * Whether a draft was left by another page than the current one. An empty
 * stored or current session id counts as foreign too.
 */
export function isForeignDraft(draft: Draft | null, currentSessionId: string | null | undefined): draft is Draft {
  if (!draft) return false;
  if (!draft.sessionId || !currentSessionId) return true;
  return draft.sessionId !== currentSessionId;
}

/** The document a draft belongs to: by id, else the first document with its name. */
export function findDraftDocument(files: readonly FileRecord[], draft: Draft): FileRecord | undefined {
  const documents = files.filter((record) => record && record.type === 'file');
  return documents.find((record) => record.id === draft.fileId) ?? documents.find((record) => record.name === draft.fileName);
}

/** Whether a foreign draft holds text that no document has: its document is gone or differs. */
export function isRecoverable(draft: Draft, match: FileRecord | undefined): boolean {
  return !match || match.content !== draft.content;
}

/** The draft as `getDraftInfo` reports it, with its time as a local date text. */
export function describeDraft(draft: Draft, formatDate: (ms: number) => string): DraftInfo {
  return {
    fileId: draft.fileId,
    fileName: draft.fileName,
    timestamp: draft.timestamp,
    date: formatDate(draft.timestamp),
    content: draft.content,
  };
}

/** The facts the status decision needs, gathered by the caller. */
export interface DraftSituation {
  draft: Draft;
  match: FileRecord | undefined;
  /** The draft's document is open with unsaved edits (the page is still working on it). */
  openWithUnsavedEdits: boolean;
  /** The server's modification time of the matching document, when known. */
  cloudModified: number | null;
  formatDate: (ms: number) => string;
}

/**
 * Decides what to do with a foreign draft. A draft equal to its document
 * only needs clearing; without a server time a differing draft is recovered
 * automatically; a server copy newer than the draft makes a conflict.
 */
export function decideDraftStatus(situation: DraftSituation): DraftStatus {
  const { draft, match, cloudModified } = situation;
  if (situation.openWithUnsavedEdits) return { ...NO_DRAFT };
  if (match && match.content === draft.content) return { ...NO_DRAFT, hasDraft: true };
  const draftInfo = describeDraft(draft, situation.formatDate);
  if (cloudModified === null) {
    return { hasDraft: true, draftInfo, cloudModified: null, shouldAutoRecover: true, hasConflict: false };
  }
  if (cloudModified > draft.timestamp) {
    return { hasDraft: true, draftInfo, cloudModified, shouldAutoRecover: false, hasConflict: true };
  }
  return { hasDraft: true, draftInfo, cloudModified, shouldAutoRecover: true, hasConflict: false };
}

/** Parses the server's `last_modified` (milliseconds, or a date text) into ms, or null. */
export function parseServerTime(value: unknown): number | null {
  if (value == null || value === '') return null;
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  const numeric = Number(value);
  if (Number.isFinite(numeric)) return numeric;
  const parsed = Date.parse(String(value));
  return Number.isFinite(parsed) ? parsed : null;
}
