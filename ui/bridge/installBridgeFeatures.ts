/**
 * Publishes the bridge's features on the window while the main bundle is
 * evaluated: local file mode, lifecycle saves, draft recovery and the
 * resource modules. Starts what runs for the life of the page: the local
 * file watch, the release of retired object URLs, and the image passes
 * once the page is parsed.
 */
import { appWindow } from '../appGlobals';
import type { StoredResource } from '../documents/indexedDbManager';
import { appLifecycle } from './appLifecycle';
import { draftRecovery } from './draftRecovery';
import {
  checkExternalLocalFileChange,
  openExternalLocalFileByDialog,
  openExternalLocalFileByPath,
  saveExternalLocalFile,
  startLocalFileWatch,
} from './localFileMode';
import { LocalImageManagerImpl } from './localImageManager';
import { createPlaceholderElement, ResourceLoaderImpl, RETIRED_URL_CLEANUP_MS, type ResourceStore } from './resourceLoader';
import { ResourceRendererImpl } from './resourceRenderer';
import { resolveResourceUrl } from './resourceUrl';

const w = appWindow();

/** The resource store published by the document layer, looked up when used. */
const resourceStore: ResourceStore = {
  getFile: (url: string): Promise<StoredResource | undefined> => w.indexedDBManager.getFile(url),
  saveFile: (url, data, contentType, lastModified, etag) => w.indexedDBManager.saveFile(url, data, contentType, lastModified, etag),
};

/** The base of relative resource addresses: the app's public origin when known, else the page. */
function resolveBase(): string {
  const scope = w as unknown as { getAppOrigin?: () => string };
  try {
    if (typeof scope.getAppOrigin === 'function') return scope.getAppOrigin();
  } catch (error) {
    console.warn('[resources] app origin unavailable:', error);
  }
  return location.href;
}

const localImages = new LocalImageManagerImpl();
const loader = new ResourceLoaderImpl({
  store: resourceStore,
  images: localImages,
  fetch: (url, init) => fetch(url, init),
  createObjectUrl: (blob) => URL.createObjectURL(blob),
  revokeObjectUrl: (url) => URL.revokeObjectURL(url),
  resolve: (address) => String(resolveResourceUrl(address, resolveBase()) ?? ''),
  pageImages: () => document.querySelectorAll('img'),
});
localImages.setLookup((address) => loader.getLocalBlobUrl(address));
const renderer = new ResourceRendererImpl(loader, () => w.indexedDBManager.initDB());

/** `window.ResourceLoader`. */
export const ResourceLoader = {
  loadImage: (address: string) => loader.loadImage(address),
  loadFile: (address: string) => loader.loadFile(address),
  storeLocalFile: (file: Blob & { name?: string }, key?: string) => loader.storeLocalFile(file, key),
  getLocalBlobUrl: (address: string) => loader.getLocalBlobUrl(address),
  createPlaceholderElement: (isImage: boolean) => createPlaceholderElement(isImage),
  cleanup: () => loader.cleanup(),
  getUrlCache: () => loader.getUrlCache(),
};

/** `window.ResourceRenderer`. */
export const ResourceRenderer = {
  init: () => renderer.init(),
  processAllImages: () => renderer.processAllImages(),
};

/** `window.LocalImageManager`. */
export const LocalImageManager = {
  registerUrlPair: (localAddress: string, objectUrl: string) => localImages.registerUrlPair(localAddress, objectUrl),
  convertLocalToBlob: (text: string) => localImages.convertLocalToBlob(text),
  convertBlobToLocal: (text: string) => localImages.convertBlobToLocal(text),
};

let started = false;

/** Publishes the features and starts their page-long timers (once). */
export function installBridgeFeatures(): void {
  Object.assign(w, {
    appLifecycle,
    draftRecovery,
    openExternalLocalFileByDialog,
    openExternalLocalFileByPath,
    saveExternalLocalFile,
    checkExternalLocalFileChange,
    ResourceLoader,
    ResourceRenderer,
    LocalImageManager,
    // The editor session translates addresses on open and save through these.
    replaceLocalResourceLinks: LocalImageManager.convertLocalToBlob,
    restoreLocalResourceLinks: LocalImageManager.convertBlobToLocal,
    lazyLoadImages: () => void renderer.processAllImages(),
  });
  if (started) return;
  started = true;
  startLocalFileWatch();
  setInterval(() => loader.cleanup(), RETIRED_URL_CLEANUP_MS);
  // After the current task: the document layer publishes the resource store
  // right after the bridge is installed.
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => void renderer.init(), { once: true });
  else setTimeout(() => void renderer.init(), 0);
}
