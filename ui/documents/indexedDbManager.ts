/**
 * The resource store: images and files referenced from documents, kept by
 * URL in the object database "MarkdownEditorFiles". Every operation is
 * asynchronous and rejects with the database's error.
 */

/** One stored resource. */
export interface StoredResource {
  url: string;
  data: ArrayBuffer;
  contentType: string;
  lastModified: number;
  etag: string | null;
  createdAt: number;
}

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** Resolves when a write transaction has committed (not merely when its request succeeded). */
function committed(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new Error('transaction aborted'));
  });
}

/** Facade of the "MarkdownEditorFiles" object database. */
export class IndexedDBManager {
  static readonly DB_NAME = 'MarkdownEditorFiles';
  static readonly DB_VERSION = 1;
  static readonly STORE_NAME = 'files';

  private db: IDBDatabase | null = null;
  private opening: Promise<IDBDatabase> | null = null;

  constructor(private readonly factory: IDBFactory | undefined = globalThis.indexedDB) {}

  /** Opens the database once and keeps the connection; later calls return it. */
  initDB(): Promise<IDBDatabase> {
    if (this.db) return Promise.resolve(this.db);
    if (!this.opening) {
      this.opening = new Promise<IDBDatabase>((resolve, reject) => {
        if (!this.factory) {
          reject(new Error('object database unavailable'));
          return;
        }
        const request = this.factory.open(IndexedDBManager.DB_NAME, IndexedDBManager.DB_VERSION);
        request.onupgradeneeded = () => {
          const db = request.result;
          if (db.objectStoreNames.contains(IndexedDBManager.STORE_NAME)) return;
          const store = db.createObjectStore(IndexedDBManager.STORE_NAME, { keyPath: 'url' });
          store.createIndex('url', 'url', { unique: true });
          store.createIndex('lastModified', 'lastModified', { unique: false });
          store.createIndex('etag', 'etag', { unique: false });
          store.createIndex('contentType', 'contentType', { unique: false });
        };
        request.onsuccess = () => {
          const db = request.result;
          // Let a deletion of the database (storage management) go ahead.
          db.onversionchange = () => {
            db.close();
            if (this.db === db) this.db = null;
            this.opening = null;
          };
          this.db = db;
          resolve(db);
        };
        request.onerror = () => reject(request.error);
      });
      this.opening.catch(() => {
        this.opening = null;
      });
    }
    return this.opening;
  }

  private async store(mode: IDBTransactionMode): Promise<{ store: IDBObjectStore; transaction: IDBTransaction }> {
    const db = await this.initDB();
    const transaction = db.transaction(IndexedDBManager.STORE_NAME, mode);
    return { store: transaction.objectStore(IndexedDBManager.STORE_NAME), transaction };
  }

  /** Inserts or replaces a resource; `lastModified` defaults to now, `etag` to null. */
  async saveFile(url: string, data: ArrayBuffer, contentType: string, lastModified?: number, etag?: string | null): Promise<void> {
    const now = Date.now();
    const record: StoredResource = {
      url,
      data,
      contentType,
      lastModified: lastModified ?? now,
      etag: etag ?? null,
      createdAt: now,
    };
    const { store, transaction } = await this.store('readwrite');
    const done = committed(transaction);
    store.put(record);
    await done;
  }

  /** The resource stored under `url`, or undefined. */
  async getFile(url: string): Promise<StoredResource | undefined> {
    const { store } = await this.store('readonly');
    return requestResult(store.get(url) as IDBRequest<StoredResource | undefined>);
  }

  /** Removes the resource stored under `url`. */
  async deleteFile(url: string): Promise<void> {
    const { store, transaction } = await this.store('readwrite');
    const done = committed(transaction);
    store.delete(url);
    await done;
  }

  /** Empties the store. */
  async clearAll(): Promise<void> {
    const { store, transaction } = await this.store('readwrite');
    const done = committed(transaction);
    store.clear();
    await done;
  }

  /** Every stored resource. */
  async getAllFiles(): Promise<StoredResource[]> {
    const { store } = await this.store('readonly');
    return requestResult(store.getAll() as IDBRequest<StoredResource[]>);
  }

  /** A temporary object URL for the bytes with that media type. */
  createBlobURL(data: BlobPart, contentType: string): string {
    return URL.createObjectURL(new Blob([data], { type: contentType }));
  }

  /** Releases an object URL made by `createBlobURL`. */
  revokeBlobURL(url: string): void {
    URL.revokeObjectURL(url);
  }
}
