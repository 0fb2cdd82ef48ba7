/**
 * The page's one local store: opened once before start-up reads any key.
 */
import { DurableLocalStore, type LocalStore } from './localStore';
import { IndexedDbBackend } from './indexedDbBackend';

/** Name of the object database that holds the local store's keys. */
export const LOCAL_STORE_DATABASE_NAME = 'InkwardenLocalStore';

/**
 * localStorage keys that belong to the editing component (its own text
 * cache): it reads and writes them directly, so the store leaves them alone.
 */
export const FOREIGN_LOCAL_STORAGE_KEYS: readonly string[] = ['vditor-mobile-optimized'];

/**
 * Whether an object database belongs to the local store. Clearing the site's
 * object databases must skip it, or every document would be lost.
 */
export function isLocalStoreDatabase(name: string): boolean {
  return name === LOCAL_STORE_DATABASE_NAME;
}

let current: LocalStore | null = null;
let opening: Promise<LocalStore> | null = null;

/** The page's localStorage, or null where reading it throws (privacy modes). */
function pageLocalStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/**
 * Opens the local store once per page; start-up awaits it before reading any
 * key. Without a usable object database the store falls back to localStorage
 * alone (with its quota) and says so in the console.
 */
export function openLocalStore(): Promise<LocalStore> {
  if (!opening) {
    opening = (async () => {
      let backend: IndexedDbBackend | null = null;
      if (globalThis.indexedDB) {
        try {
          backend = await IndexedDbBackend.open(LOCAL_STORE_DATABASE_NAME, globalThis.indexedDB);
        } catch (error) {
          console.error('[store] object database unavailable, keeping data in localStorage only:', error);
        }
      }
      const store = await DurableLocalStore.open({
        backend,
        mirror: pageLocalStorage(),
        foreignKeys: FOREIGN_LOCAL_STORAGE_KEYS,
      });
      current = store;
      return store;
    })();
    opening.catch(() => {
      opening = null;
    });
  }
  return opening;
}

/** The opened store; throws when called before `openLocalStore` has resolved. */
export function getLocalStore(): LocalStore {
  if (!current) throw new Error('local store is not open yet: await openLocalStore() first');
  return current;
}

/** Whether the store has been opened (or installed). */
export function hasLocalStore(): boolean {
  return current !== null;
}

/** Installs a store directly (tests, or a page that builds its own). */
export function useLocalStore(store: LocalStore | null): void {
  current = store;
  opening = store ? Promise.resolve(store) : null;
}

/** Resolves when every change so far is durable (the window close waits for it). */
export function whenDurable(): Promise<void> {
  return current ? current.flush() : Promise.resolve();
}
