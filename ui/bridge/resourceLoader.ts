/**
 * `ResourceLoader`: images and files referenced from documents, kept usable
 * without a network. Each resource is fetched once, kept in the resource
 * store and handed out as an object URL of the stored copy; a stored copy is
 * shown at once and refreshed in the background with a conditional request.
 * Concurrent loads of one address share one load.
 */
import type { StoredResource } from '../documents/indexedDbManager';
import type { LocalImageManagerImpl } from './localImageManager';

/** How often retired object URLs are released, in ms. */
export const RETIRED_URL_CLEANUP_MS = 60_000;

/** Address prefixes that are never fetched: they exist only in this page or on this device. */
const UNFETCHABLE = ['blob:', 'data:', 'local:', 'content:', 'file:'];

/** The resource store operations the loader uses (`IndexedDBManager`). */
export interface ResourceStore {
  getFile(url: string): Promise<StoredResource | undefined>;
  saveFile(url: string, data: ArrayBuffer, contentType: string, lastModified?: number, etag?: string | null): Promise<void>;
}

/** What the loader needs from the page; tests pass their own. */
export interface ResourceLoaderDeps {
  store: ResourceStore;
  images: LocalImageManagerImpl;
  fetch: (url: string, init?: RequestInit) => Promise<Response>;
  createObjectUrl: (blob: Blob) => string;
  revokeObjectUrl: (url: string) => void;
  /** Makes an address absolute (`resolveResourceUrl` against the app's origin). */
  resolve: (address: string) => string;
  /** The page's images, for swapping in a refreshed copy. */
  pageImages: () => Iterable<HTMLImageElement>;
  now?: () => number;
}

/** A fetched copy: the bytes and their validators. */
interface FetchedCopy {
  data: ArrayBuffer;
  contentType: string;
  etag: string | null;
  lastModified: number;
}

/** The outcome of fetching with a cached record: unchanged, or a newer copy. */
type FetchOutcome = { current: true } | { current: false; copy: FetchedCopy };

function unfetchable(address: string): boolean {
  const lower = address.toLowerCase();
  return UNFETCHABLE.some((prefix) => lower.startsWith(prefix));
}

/** The loader; one per page (the global `ResourceLoader`). */
export class ResourceLoaderImpl {
  private readonly urlCache = new Map<string, string>();
  private readonly inFlight = new Map<string, Promise<string>>();
  private readonly retired = new Set<string>();

  constructor(private readonly deps: ResourceLoaderDeps) {}

  private now(): number {
    return this.deps.now ? this.deps.now() : Date.now();
  }

  /**
   * Fetches one resource, conditionally when a cached record is given. A
   * failure with a cached record counts as "cached copy is current".
   */
  async fetchResource(address: string, cached?: StoredResource): Promise<FetchOutcome> {
    try {
      const url = this.deps.resolve(address);
      if (!url) throw new Error('Invalid resource URL');
      if (unfetchable(url)) {
        if (cached) return { current: true };
        throw new Error(`Unsupported resource URL: ${address}`);
      }
      const headers: Record<string, string> = {};
      if (cached?.etag) headers['If-None-Match'] = cached.etag;
      if (cached?.lastModified) headers['If-Modified-Since'] = new Date(cached.lastModified).toUTCString();
      const response = await this.deps.fetch(url, { headers });
      if (response.status === 304) return { current: true };
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const etag = response.headers.get('ETag');
      if (cached && etag && cached.etag === etag) return { current: true };
      const modified = Date.parse(response.headers.get('Last-Modified') ?? '');
      return {
        current: false,
        copy: {
          data: await response.arrayBuffer(),
          contentType: response.headers.get('Content-Type') || 'application/octet-stream',
          etag,
          lastModified: Number.isFinite(modified) ? modified : this.now(),
        },
      };
    } catch (error) {
      console.error('Failed to fetch resource:', address, error);
      if (cached) return { current: true };
      throw error;
    }
  }

  private objectUrlFor(address: string, data: ArrayBuffer, contentType: string): string {
    const objectUrl = this.deps.createObjectUrl(new Blob([data], { type: contentType }));
    this.deps.images.registerUrlPair(address, objectUrl);
    this.urlCache.set(address, objectUrl);
    return objectUrl;
  }

  private async refreshInBackground(address: string, record: StoredResource, isImage: boolean): Promise<void> {
    try {
      const outcome = await this.fetchResource(address, record);
      if (outcome.current) return;
      const { copy } = outcome;
      await this.deps.store.saveFile(address, copy.data, copy.contentType, copy.lastModified, copy.etag);
      const previous = this.urlCache.get(address);
      if (previous) this.retired.add(previous);
      const objectUrl = this.objectUrlFor(address, copy.data, copy.contentType);
      if (isImage) this.replaceInPage(address, objectUrl);
    } catch (error) {
      console.error('Background update failed:', address, error);
    }
  }

  /** Points every image showing `address` at `objectUrl`, remembering the address. */
  private replaceInPage(address: string, objectUrl: string): void {
    for (const image of this.deps.pageImages()) {
      const original = image.getAttribute('data-original-src');
      if (image.getAttribute('src') !== address && original !== address) continue;
      image.setAttribute('data-original-src', address);
      image.src = objectUrl;
    }
  }

  private async load(address: string, isImage: boolean): Promise<string> {
    try {
      const record = await this.deps.store.getFile(address);
      if (record) {
        const objectUrl = this.objectUrlFor(address, record.data, record.contentType);
        void this.refreshInBackground(address, record, isImage);
        return objectUrl;
      }
      const outcome = await this.fetchResource(address);
      if (outcome.current) throw new Error(`Unsupported resource URL: ${address}`);
      const { copy } = outcome;
      await this.deps.store
        .saveFile(address, copy.data, copy.contentType, copy.lastModified, copy.etag)
        .catch((error) => console.error('Failed to store resource:', address, error));
      return this.objectUrlFor(address, copy.data, copy.contentType);
    } catch (error) {
      console.error('Failed to load resource:', address, error);
      return address;
    }
  }

  private cachedLoad(address: string, isImage: boolean): Promise<string> {
    const known = this.urlCache.get(address);
    if (known) return Promise.resolve(known);
    const pending = this.inFlight.get(address);
    if (pending) return pending;
    const load = this.load(address, isImage).finally(() => this.inFlight.delete(address));
    this.inFlight.set(address, load);
    return load;
  }

  /** Loads an image: the cached copy's object URL (refreshed in the page later), else the address. */
  loadImage(address: string): Promise<string> {
    return this.cachedLoad(address, true);
  }

  /** Loads a file like `loadImage`, without replacing images in the page. */
  loadFile(address: string): Promise<string> {
    return this.cachedLoad(address, false);
  }

  /**
   * Keeps a picked file on this device only: stored under `key` or a new
   * "local://" address, which is returned.
   */
  async storeLocalFile(file: Blob & { name?: string }, key?: string): Promise<string> {
    const address = key || `local://${this.now()}-${file.name || 'file'}`;
    const data = await file.arrayBuffer();
    const type = file.type || 'application/octet-stream';
    await this.deps.store.saveFile(address, data, type);
    this.objectUrlFor(address, data, type);
    return address;
  }

  /** The object URL of a stored copy of `address`, or null. */
  async getLocalBlobUrl(address: string): Promise<string | null> {
    const known = this.urlCache.get(address);
    if (known) return known;
    try {
      const record = await this.deps.store.getFile(address);
      return record ? this.objectUrlFor(address, record.data, record.contentType) : null;
    } catch (error) {
      console.error('Failed to read stored resource:', address, error);
      return null;
    }
  }

  /** Releases the object URLs replaced by newer copies. */
  cleanup(): void {
    for (const url of this.retired) this.deps.revokeObjectUrl(url);
    this.retired.clear();
  }

  /** The address → object URL map. */
  getUrlCache(): Map<string, string> {
    return this.urlCache;
  }
}

/** A block with a spinner and "加载图片中..." (image) or "加载文件中..." (file). */
export function createPlaceholderElement(isImage: boolean, doc: Document = document): HTMLElement {
  const block = doc.createElement('div');
  block.className = 'resource-placeholder';
  const spinner = doc.createElement('span');
  spinner.className = 'resource-placeholder-spinner';
  const label = doc.createElement('span');
  label.className = 'resource-placeholder-text';
  label.textContent = isImage ? '加载图片中...' : '加载文件中...';
  block.append(spinner, label);
  return block;
}
