/**
 * Test doubles shared by the document layer's tests: a localStorage with
 * WebKitGTK's 5 MiB quota, a backend whose writes can be made to fail, and the
 * engine's path methods as the gateway answers them.
 */
import type { DurableBackend } from './localStore';

/** WebKitGTK's localStorage quota in UTF-16 code units (about 5 MiB). */
export const WEBKIT_LOCAL_STORAGE_QUOTA = 5 * 1024 * 1024;

/** A `Storage` that refuses writes past a quota, counting key and value lengths. */
export class QuotaStorage implements Storage {
  private readonly entries = new Map<string, string>();
  constructor(private readonly quota: number = WEBKIT_LOCAL_STORAGE_QUOTA) {}
  get length(): number {
    return this.entries.size;
  }
  key(index: number): string | null {
    return [...this.entries.keys()][index] ?? null;
  }
  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    const used = [...this.entries].reduce((sum, [k, v]) => (k === key ? sum : sum + k.length + v.length), 0);
    if (used + key.length + value.length > this.quota) {
      const error = new Error('The quota has been exceeded.');
      error.name = 'QuotaExceededError';
      throw error;
    }
    this.entries.set(key, String(value));
  }
  removeItem(key: string): void {
    this.entries.delete(key);
  }
  clear(): void {
    this.entries.clear();
  }
}

/** Wraps a backend; while `failing` is set every batch is rejected. */
export class SwitchableBackend implements DurableBackend {
  failing = false;
  batches = 0;
  constructor(private readonly inner: DurableBackend) {}
  loadAll(): Promise<Map<string, string>> {
    return this.inner.loadAll();
  }
  async writeBatch(changes: Map<string, string | null>): Promise<void> {
    this.batches += 1;
    if (this.failing) {
      const error = new Error('disk full');
      error.name = 'QuotaExceededError';
      throw error;
    }
    await this.inner.writeBatch(changes);
  }
  close(): void {
    this.inner.close();
  }
}

/** The engine's path answers for "/"-separated paths, as the gateway returns them. */
export const fakePathGateway = {
  normalizePath(path: string): string {
    let text = path.trim();
    if (text.startsWith('/')) text = text.slice(1);
    for (const suffix of ['.md', '.txt', '.markdown']) {
      if (text.endsWith(suffix)) return text.slice(0, -suffix.length);
    }
    return text;
  },
  parentPath(path: string): string {
    const at = path.lastIndexOf('/');
    return at < 0 ? '' : path.slice(0, at);
  },
  basenamePath(path: string): string {
    const at = path.lastIndexOf('/');
    return at < 0 ? path : path.slice(at + 1);
  },
};
