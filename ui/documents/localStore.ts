/**
 * The interface's persistent string key-value store.
 *
 * WebKitGTK caps localStorage at about 5 MiB per origin, far less than a
 * user's documents may need. The store therefore keeps every key in memory
 * (so reads and writes stay synchronous, as every caller expects), writes each
 * change through to a durable backend (an object database), and mirrors small
 * values into localStorage so that code reading localStorage directly (the
 * editing component's own cache, older builds) still finds them.
 *
 * Which copy wins at load: a value present in localStorage is never older
 * than the backend's, because every write updates or removes the mirror
 * synchronously before the backend write starts. So localStorage wins where it
 * has the key, and the backend supplies the rest. Data that only existed in
 * localStorage (a first start after an older build) is taken over this way.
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
export class LocalStoreWriteError extends Error {
  constructor(message: string, readonly cause?: unknown) {
    super(message);
    this.name = 'LocalStoreWriteError';
  }
}

/** Options of `DurableLocalStore.open`. */
export interface DurableLocalStoreOptions {
  /** The object-database backend; null keeps localStorage as the only durable copy. */
  backend: DurableBackend | null;
  /** The page's localStorage, or null where it is unavailable. */
  mirror: Storage | null;
  /** Values up to this many characters are mirrored into localStorage. */
  mirrorLimit?: number;
  /** Keys that belong to other components and are left to them in localStorage. */
  foreignKeys?: readonly string[];
}

/**
 * 64 Ki characters: settings, marks and small document lists stay readable
 * from localStorage while the large values (the document list of a real user,
 * drafts) leave its 5 MiB quota alone.
 */
export const DEFAULT_MIRROR_LIMIT = 64 * 1024;

/** Memory map + write-through backend + localStorage mirror. */
export class DurableLocalStore implements LocalStore {
  private readonly values: Map<string, string>;
  private readonly backend: DurableBackend | null;
  private readonly mirror: Storage | null;
  private readonly mirrorLimit: number;
  private readonly foreignKeys: ReadonlySet<string>;
  /** Changes not yet handed to the backend. */
  private pending = new Map<string, string | null>();
  /** Changes of a batch that failed; written again with the next batch. */
  private failed = new Map<string, string | null>();
  private writing: Promise<void> | null = null;
  private lastError: Error | null = null;
  private readonly failureListeners = new Set<(error: Error) => void>();

  private constructor(values: Map<string, string>, options: DurableLocalStoreOptions) {
    this.values = values;
    this.backend = options.backend;
    this.mirror = options.mirror;
    this.mirrorLimit = options.mirrorLimit ?? DEFAULT_MIRROR_LIMIT;
    this.foreignKeys = new Set(options.foreignKeys ?? []);
  }

  /**
   * Loads every key (backend first, then localStorage on top) and takes over
   * what only localStorage held. Large values taken over from localStorage
   * are removed from it once the backend holds them, to free its quota.
   */
  static async open(options: DurableLocalStoreOptions): Promise<DurableLocalStore> {
    const values = options.backend ? await options.backend.loadAll() : new Map<string, string>();
    const store = new DurableLocalStore(values, options);
    const fromMirror = store.readMirror();
    for (const [key, value] of fromMirror) {
      if (values.get(key) !== value) {
        values.set(key, value);
        store.pending.set(key, value);
      }
    }
    if (store.pending.size > 0) {
      store.scheduleWrite();
      const oversized = [...fromMirror].filter(([, value]) => value.length > store.mirrorLimit).map(([key]) => key);
      if (oversized.length > 0 && store.backend) {
        await store.flush();
        for (const key of oversized) {
          if (store.values.get(key) === fromMirror.get(key)) store.mirror?.removeItem(key);
        }
      }
    }
    return store;
  }

  getItem(key: string): string | null {
    const value = this.values.get(String(key));
    return value === undefined ? null : value;
  }

  /**
   * Keeps the value in memory and schedules its durable write. Throws while an
   * earlier durable write has failed (after keeping the value and queueing it
   * again), so that the operation that wrote learns that its data is not safe.
   */
  setItem(key: string, value: string): void {
    key = String(key);
    value = String(value);
    if (!this.backend) {
      // localStorage is the only durable copy: its refusal is the caller's error.
      this.mirror?.setItem(key, value);
      this.values.set(key, value);
      return;
    }
    this.values.set(key, value);
    this.updateMirror(key, value);
    this.pending.set(key, value);
    this.scheduleWrite();
    if (this.lastError) {
      throw new LocalStoreWriteError(`local store write failed: ${this.lastError.message}`, this.lastError);
    }
  }

  removeItem(key: string): void {
    key = String(key);
    this.values.delete(key);
    this.mirror?.removeItem(key);
    if (!this.backend) return;
    this.pending.set(key, null);
    this.scheduleWrite();
  }

  keys(): string[] {
    return [...this.values.keys()];
  }

  /**
   * Resolves once every change made before the call is durable; rejects with
   * the write error when they could not be made durable.
   */
  async flush(): Promise<void> {
    // An explicit flush (the window closing) tries the failed keys once more.
    if (this.failed.size > 0) this.scheduleWrite();
    while (this.writing) await this.writing;
    if (this.lastError) throw this.lastError;
  }

  /** The last durable-write failure that has not been overcome by a later write. */
  get writeError(): Error | null {
    return this.lastError;
  }

  /** Registers a listener for failed durable writes; returns its removal. */
  onDidFailWrite(listener: (error: Error) => void): () => void {
    this.failureListeners.add(listener);
    return () => this.failureListeners.delete(listener);
  }

  /** Releases the backend (tests use it to simulate a restart). */
  async close(): Promise<void> {
    await this.flush().catch(() => undefined);
    this.backend?.close();
  }

  private readMirror(): Map<string, string> {
    const found = new Map<string, string>();
    if (!this.mirror) return found;
    for (let i = 0; i < this.mirror.length; i += 1) {
      const key = this.mirror.key(i);
      if (key === null || this.foreignKeys.has(key)) continue;
      const value = this.mirror.getItem(key);
      if (value !== null) found.set(key, value);
    }
    return found;
  }

  private updateMirror(key: string, value: string): void {
    if (!this.mirror) return;
    if (value.length <= this.mirrorLimit) {
      try {
        this.mirror.setItem(key, value);
        return;
      } catch {
        // Quota reached: the backend keeps the value; drop the stale mirror below.
      }
    }
    this.mirror.removeItem(key);
  }

  private scheduleWrite(): void {
    if (this.writing) return;
    this.writing = this.drain().finally(() => {
      this.writing = null;
    });
  }

  /** Writes batches until nothing is pending; one failed batch ends the run. */
  private async drain(): Promise<void> {
    // Let the current task finish its writes so they share one batch.
    await Promise.resolve();
    while (this.pending.size > 0 || this.failed.size > 0) {
      const batch = new Map([...this.failed, ...this.pending]);
      this.failed = new Map();
      this.pending = new Map();
      try {
        await this.backend!.writeBatch(batch);
        this.lastError = null;
      } catch (raw) {
        const error = raw instanceof Error ? raw : new Error(String(raw));
        // Keep the batch, unless newer values were queued meanwhile.
        for (const [key, value] of batch) if (!this.pending.has(key)) this.failed.set(key, value);
        this.lastError = error;
        console.error('[store] durable write failed:', error);
        for (const listener of this.failureListeners) {
          try {
            listener(error);
          } catch (listenerError) {
            console.error('[store] write failure listener threw:', listenerError);
          }
        }
        // No automatic retry: the next change writes the failed keys again.
        if (this.pending.size === 0) return;
      }
    }
  }
}

/**
 * A store held only in memory, for tests and for pages where neither
 * localStorage nor an object database exists.
 */
export class MemoryLocalStore implements LocalStore {
  private readonly values = new Map<string, string>();
  getItem(key: string): string | null {
    return this.values.get(String(key)) ?? null;
  }
  setItem(key: string, value: string): void {
    this.values.set(String(key), String(value));
  }
  removeItem(key: string): void {
    this.values.delete(String(key));
  }
  keys(): string[] {
    return [...this.values.keys()];
  }
  flush(): Promise<void> {
    return Promise.resolve();
  }
}
