/**
 * The page's one local store: opened once before start-up reads any key.
 */
import type { LocalStore } from './localStore';

/** Name of the object database that holds the local store's keys. */
export const LOCAL_STORE_DATABASE_NAME = 'InkwardenLocalStore';

/**
 * Whether an object database belongs to the local store. Clearing the site's
 * object databases must skip it, or every document would be lost.
 */
export function isLocalStoreDatabase(name: string): boolean {
  return name === LOCAL_STORE_DATABASE_NAME;
}

/** Opens the local store (once per page); start-up awaits it before reading keys. */
export function openLocalStore(): Promise<LocalStore> {
  throw new Error('not implemented');
}

/** The opened store; throws before `openLocalStore` has resolved. */
export function getLocalStore(): LocalStore {
  throw new Error('not implemented');
}

/** Resolves when every change so far is durable (the window close waits for it). */
export function whenDurable(): Promise<void> {
  throw new Error('not implemented');
}
