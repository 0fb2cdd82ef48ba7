/**
 * Reading the stored document list ("vditor_files") without ever losing it:
 * a text that is not a list of records is reported as damaged, and the
 * damaged text is kept aside under a backup key before anything replaces it.
 */
import { normaliseStoredRecord, type FileRecord } from './fileRecord';
import type { LocalStore } from './localStore';

/** Prefix of the keys that keep damaged document lists aside. */
export const DAMAGED_FILES_KEY_PREFIX = 'vditor_files_damaged_';

/** Outcome of parsing the stored list. */
export type ParsedFileList =
  | { ok: true; records: FileRecord[] }
  | { ok: false; records: FileRecord[]; reason: string };

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Parses the stored text. Absent or empty means an empty list. A text that is
 * not JSON, not an array, or holds entries that are not records (an object
 * with a string `id` and `name`) is damaged; the records that are intact are
 * still returned so the user keeps them.
 */
export function parseStoredFileList(text: string | null): ParsedFileList {
  if (text === null || text === '') return { ok: true, records: [] };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { ok: false, records: [], reason: `not JSON (${(error as Error).message})` };
  }
  if (!Array.isArray(parsed)) return { ok: false, records: [], reason: 'not a list' };
  const records: FileRecord[] = [];
  let broken = 0;
  for (const entry of parsed) {
    if (isPlainObject(entry) && typeof entry.id === 'string' && typeof entry.name === 'string') {
      records.push(normaliseStoredRecord(entry));
    } else {
      broken += 1;
    }
  }
  if (broken > 0) return { ok: false, records, reason: `${broken} entries are not document records` };
  return { ok: true, records };
}

/**
 * Keeps a damaged text under a fresh backup key and returns the key; an
 * identical text already kept aside is not stored twice. The text is stored
 * before the caller replaces the original, and never over an existing key.
 */
export function keepDamagedTextAside(store: LocalStore, text: string, now: number = Date.now()): string {
  for (const key of store.keys()) {
    if (key.startsWith(DAMAGED_FILES_KEY_PREFIX) && store.getItem(key) === text) return key;
  }
  let key = `${DAMAGED_FILES_KEY_PREFIX}${now}`;
  for (let n = 2; store.getItem(key) !== null; n += 1) key = `${DAMAGED_FILES_KEY_PREFIX}${now}_${n}`;
  store.setItem(key, text);
  return key;
}
