/**
 * `fileOrders` and the hidden orders record that stores it. Reading happens
 * on every drawing of the tree; writing on every Move Up / Move Down.
 */
import { getLocalStore } from '../localStoreBoot';
import { newDocumentRecord, ORDERS_RECORD_NAME, type FileRecord } from '../fileRecord';
import { parseOrders, type FileOrders } from './fileOrders';

/** Local-store key prefix under which an unreadable orders text is kept before it is replaced. */
export const DAMAGED_ORDERS_KEY_PREFIX = 'vditor_orders_damaged_';

const state = {
  fileOrders: {} as FileOrders,
  /** The orders record's text when it did not parse, kept until it is backed up. */
  unreadableText: null as string | null,
};

/** The current manual orders (published as `fileOrders`). */
export function fileOrders(): FileOrders {
  return state.fileOrders;
}

/** Replaces the manual orders (the global's setter). */
export function setFileOrders(value: FileOrders): void {
  state.fileOrders = value && typeof value === 'object' ? value : {};
}

/** The orders record of a list, if any. */
export function findOrdersRecord(files: readonly FileRecord[]): FileRecord | undefined {
  return files.find((record) => record && record.name === ORDERS_RECORD_NAME);
}

/**
 * Reads the orders record into `fileOrders` and copies each entry onto the
 * `order` of the record with that name. An unreadable record leaves the map
 * empty and logs "Failed to parse orders file"; its text is not touched.
 */
export function loadOrders(files: FileRecord[]): void {
  const record = findOrdersRecord(files);
  const { orders, ok } = parseOrders(record?.content);
  state.fileOrders = orders;
  state.unreadableText = ok ? null : String(record?.content ?? '');
  if (!ok) console.error('Failed to parse orders file');
  const byName = new Map<string, FileRecord>();
  for (const entry of files) if (entry && !byName.has(entry.name)) byName.set(entry.name, entry);
  for (const [path, order] of Object.entries(orders)) {
    const target = byName.get(path);
    if (target && target.name !== ORDERS_RECORD_NAME) target.order = order;
  }
}

function keepUnreadableTextAside(text: string, now: number): void {
  const store = getLocalStore();
  let key = `${DAMAGED_ORDERS_KEY_PREFIX}${now}`;
  for (let n = 2; store.getItem(key) !== null; n += 1) key = `${DAMAGED_ORDERS_KEY_PREFIX}${now}_${n}`;
  store.setItem(key, text);
  console.warn(`[files] the unreadable orders text was kept under "${key}"`);
}

/**
 * Merges `changes` into `fileOrders` and writes the whole map into the orders
 * record, creating it (content "{}") when missing. An unreadable previous
 * text is kept under a backup key first. Returns the record; the caller
 * writes the list.
 */
export function storeOrders(files: FileRecord[], changes: FileOrders, now: number = Date.now()): FileRecord {
  Object.assign(state.fileOrders, changes);
  let record = findOrdersRecord(files);
  if (!record) {
    record = newDocumentRecord(ORDERS_RECORD_NAME, '{}', now);
    files.push(record);
  } else if (state.unreadableText !== null && state.unreadableText !== '') {
    keepUnreadableTextAside(state.unreadableText, now);
  }
  state.unreadableText = null;
  record.content = JSON.stringify(state.fileOrders);
  record.lastModified = now;
  record.isSynced = false;
  return record;
}
