/**
 * Object-database backend of the local store: one object store of string
 * values under out-of-line keys. Each batch is one transaction, so a batch is
 * durable completely or not at all.
 */
import type { DurableBackend } from './localStore';

const ENTRY_STORE = 'entries';

/** Wraps an IDB request in a promise. */
function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('object database request failed'));
  });
}

/** Settles with the transaction: resolves on commit, rejects on error or abort. */
function transactionDone(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error ?? new Error('object database transaction failed'));
    transaction.onabort = () => reject(transaction.error ?? new Error('object database transaction aborted'));
  });
}

/** A `DurableBackend` over one object database. */
export class IndexedDbBackend implements DurableBackend {
  private constructor(private readonly db: IDBDatabase) {}

  /** Opens (creating on first use) the database `name` through `factory`. */
  static async open(name: string, factory: IDBFactory = indexedDB): Promise<IndexedDbBackend> {
    const request = factory.open(name, 1);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(ENTRY_STORE)) request.result.createObjectStore(ENTRY_STORE);
    };
    const db = await requestResult(request);
    return new IndexedDbBackend(db);
  }

  async loadAll(): Promise<Map<string, string>> {
    const transaction = this.db.transaction(ENTRY_STORE, 'readonly');
    const store = transaction.objectStore(ENTRY_STORE);
    const [keys, values] = await Promise.all([requestResult(store.getAllKeys()), requestResult(store.getAll())]);
    const entries = new Map<string, string>();
    keys.forEach((key, index) => {
      if (typeof key === 'string' && typeof values[index] === 'string') entries.set(key, values[index]);
    });
    return entries;
  }

  async writeBatch(changes: Map<string, string | null>): Promise<void> {
    const transaction = this.db.transaction(ENTRY_STORE, 'readwrite');
    const done = transactionDone(transaction);
    const store = transaction.objectStore(ENTRY_STORE);
    for (const [key, value] of changes) {
      if (value === null) store.delete(key);
      else store.put(value, key);
    }
    await done;
  }

  close(): void {
    this.db.close();
  }
}
