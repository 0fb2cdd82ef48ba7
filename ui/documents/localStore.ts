/**
 * The interface's persistent string key-value store.
 *
 * WebKitGTK caps localStorage at about 5 MiB per origin, far less than a
 * user's documents may need. The store therefore keeps every key in memory
 * (so reads and writes stay synchronous, as every caller expects), writes each
 * change through to an object database, and mirrors small values into
 * localStorage so that they are also there for code that reads it directly.
 */

/** Synchronous key-value access, the shape every module of the interface uses. */
export interface LocalStore {
  getItem(key: string): string | null;
  /** Stores a value; throws when the store cannot keep it. */
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
  keys(): string[];
  /** Resolves when every change made so far is durable; rejects with the write error. */
  flush(): Promise<void>;
}

/** Durable storage behind the in-memory map, one asynchronous batch at a time. */
export interface DurableBackend {
  /** Every stored entry. */
  loadAll(): Promise<Map<string, string>>;
  /** Applies one batch atomically: a string value is stored, null removes the key. */
  writeBatch(changes: Map<string, string | null>): Promise<void>;
  /** Releases the connection (tests use it to simulate a restart). */
  close(): void;
}

/** Raised by `setItem` while earlier changes could not be made durable. */
export class LocalStoreWriteError extends Error {}

/** Options of `DurableLocalStore`. */
export interface DurableLocalStoreOptions {
  backend: DurableBackend | null;
  mirror: Storage | null;
  mirrorLimit?: number;
}

/** Memory map + write-through backend + localStorage mirror. */
export class DurableLocalStore implements LocalStore {
  static async open(options: DurableLocalStoreOptions): Promise<DurableLocalStore> {
    throw new Error('not implemented');
  }
  getItem(key: string): string | null { throw new Error('not implemented'); }
  setItem(key: string, value: string): void { throw new Error('not implemented'); }
  removeItem(key: string): void { throw new Error('not implemented'); }
  keys(): string[] { throw new Error('not implemented'); }
  flush(): Promise<void> { throw new Error('not implemented'); }
  /** Registers a listener for failed durable writes; returns its removal. */
  onDidFailWrite(listener: (error: Error) => void): () => void { throw new Error('not implemented'); }
}
