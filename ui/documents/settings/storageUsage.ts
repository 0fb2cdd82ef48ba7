/**
 * How much the web view's stores occupy, and the four clear actions of the
 * settings dialog (Cache Storage, IndexedDB, Service Worker, Cookies). The
 * local store itself is never cleared here.
 */
import { appWindow, inlineText, translate } from '../../appGlobals';
import { isLocalStoreDatabase } from '../localStoreBoot';
import { formatStorageSize } from './settingsForm';

const w = appWindow();

/** Wait for the cache worker's acknowledgement, in ms. */
export const CACHE_CLEAR_TIMEOUT_MS = 2500;

/** The five usage rows: label key and text. */
export interface UsageRow {
  key: string;
  label: string;
  value: string;
}

const encoder = new TextEncoder();

function utf8Size(text: string): number {
  return encoder.encode(text).length;
}

function localStorageBytes(): number {
  let total = 0;
  const storage = window.localStorage;
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key === null) continue;
    total += utf8Size(key) + utf8Size(storage.getItem(key) ?? '');
  }
  return total;
}

async function cachedResponsesBytes(): Promise<number | null> {
  if (typeof caches === 'undefined') return null;
  let total = 0;
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      if (!response) continue;
      const declared = Number(response.headers.get('content-length'));
      total += Number.isFinite(declared) && declared > 0 ? declared : (await response.clone().arrayBuffer()).byteLength;
    }
  }
  return total;
}

async function workerCount(): Promise<number | null> {
  if (!('serviceWorker' in navigator)) return null;
  return (await navigator.serviceWorker.getRegistrations()).length;
}

/** Computes the five rows; any failure of the whole computation makes every row "Unavailable". */
export async function computeStorageUsage(): Promise<UsageRow[]> {
  const unavailable = translate('storageUsageUnavailable', inlineText('暂无法估算', 'Unavailable'));
  const show = (bytes: number | null | undefined) => formatStorageSize(bytes) ?? unavailable;
  const labels: Array<[string, string]> = [
    ['storageLocalStorage', 'LocalStorage'],
    ['storageIndexedDBUsage', 'IndexedDB'],
    ['storageCacheStorageUsage', 'Cache Storage'],
    ['storageCookiesUsage', 'Cookies'],
    ['storageServiceWorkersUsage', 'Service Worker'],
  ];
  const row = (index: number, value: string): UsageRow => ({ key: labels[index][0], label: translate(labels[index][0], labels[index][1]), value });
  try {
    const estimate = typeof navigator.storage?.estimate === 'function' ? await navigator.storage.estimate() : null;
    const details = (estimate as { usageDetails?: Record<string, number> } | null)?.usageDetails;
    const cache = details?.caches ?? (await cachedResponsesBytes().catch(() => null));
    const workers = await workerCount().catch(() => null);
    return [
      row(0, show(localStorageBytes())),
      row(1, show(details?.indexedDB ?? null)),
      row(2, show(cache)),
      row(3, show(utf8Size(document.cookie ?? ''))),
      row(4, workers == null ? unavailable : translate('storageServiceWorkerCount', inlineText('已注册 {count} 个', '{count} registered')).replace('{count}', String(workers))),
    ];
  } catch (error) {
    console.warn('[settings] storage usage unavailable:', error);
    return labels.map((_, index) => row(index, unavailable));
  }
}

/** Asks the active cache worker to clear its caches and waits for its acknowledgement. */
function askWorkerToClear(worker: ServiceWorker): Promise<void> {
  return new Promise((resolve, reject) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => {
      channel.port1.close();
      reject(new Error('Service Worker clear cache timeout'));
    }, CACHE_CLEAR_TIMEOUT_MS);
    channel.port1.onmessage = (event: MessageEvent) => {
      clearTimeout(timer);
      channel.port1.close();
      const reply = event.data as { type?: string; ok?: boolean; message?: string } | null;
      if (reply?.type === 'CLEAR_CACHE_ACK' && reply.ok === true) resolve();
      else reject(new Error(reply?.message || 'Service Worker clear cache failed'));
    };
    worker.postMessage({ type: 'CLEAR_CACHE_STORAGE' }, [channel.port2]);
  });
}

async function clearCacheStorage(): Promise<void> {
  const registration = 'serviceWorker' in navigator ? await navigator.serviceWorker.getRegistration() : undefined;
  if (registration?.active) await askWorkerToClear(registration.active);
  if (typeof caches !== 'undefined') {
    for (const name of await caches.keys()) await caches.delete(name);
  }
}

function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.deleteDatabase(name);
    request.onsuccess = () => resolve();
    request.onerror = () => reject(request.error ?? new Error(`deleting ${name} failed`));
    // Another tab still holds it open: the deletion completes when it closes.
    request.onblocked = () => resolve();
  });
}

/**
 * Deletes the site's object databases except the local store's, which holds
 * the documents themselves.
 */
export async function clearIndexedDb(): Promise<void> {
  const factory = indexedDB as IDBFactory & { databases?: () => Promise<Array<{ name?: string }>> };
  const names = typeof factory.databases === 'function'
    ? (await factory.databases()).map((entry) => entry.name).filter((name): name is string => !!name)
    : ['MarkdownEditorFiles'];
  for (const name of names) {
    if (!isLocalStoreDatabase(name)) await deleteDatabase(name);
  }
}

async function clearServiceWorkers(): Promise<void> {
  if (!('serviceWorker' in navigator)) return;
  for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
}

/** The host itself and every domain suffix of it with at least two labels. */
export function cookieDomains(hostname: string): string[] {
  const labels = hostname.split('.').filter(Boolean);
  const domains = [hostname];
  for (let i = 1; i <= labels.length - 2; i += 1) domains.push(labels.slice(i).join('.'));
  return domains;
}

function clearCookies(): void {
  const names = document.cookie.split(';').map((part) => part.split('=')[0].trim()).filter(Boolean);
  const expired = 'expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
  for (const name of names) {
    document.cookie = `${name}=; ${expired}`;
    for (const domain of cookieDomains(location.hostname)) document.cookie = `${name}=; ${expired}; domain=${domain}`;
  }
}

/** One clear button: its label, question, action and messages. */
export interface ClearAction {
  id: string;
  labelKey: string;
  confirmKey: string;
  successKey: string;
  failureKey: string;
  fallback: { label: [string, string]; confirm: [string, string]; success: [string, string]; failure: [string, string] };
  run: () => Promise<void> | void;
}

/** The four clear buttons, in dialog order. */
export const CLEAR_ACTIONS: readonly ClearAction[] = [
  {
    id: 'cacheStorage', labelKey: 'clearCacheStorage', confirmKey: 'confirmClearCacheStorage', successKey: 'clearCacheStorageSuccess', failureKey: 'clearCacheStorageFailed',
    fallback: { label: ['清空 Cache Storage', 'Clear Cache Storage'], confirm: ['确定要清空 Cache Storage 吗？', 'Are you sure you want to clear Cache Storage?'], success: ['Cache Storage 已清空', 'Cache Storage cleared'], failure: ['清空 Cache Storage 失败', 'Failed to clear Cache Storage'] },
    run: clearCacheStorage,
  },
  {
    id: 'indexedDb', labelKey: 'clearIndexedDB', confirmKey: 'confirmClearIndexedDB', successKey: 'clearIndexedDBSuccess', failureKey: 'clearIndexedDBFailed',
    fallback: { label: ['清空 IndexedDB', 'Clear IndexedDB'], confirm: ['确定要清空 IndexedDB 吗？', 'Are you sure you want to clear IndexedDB?'], success: ['IndexedDB 已清空', 'IndexedDB cleared'], failure: ['清空 IndexedDB 失败', 'Failed to clear IndexedDB'] },
    run: clearIndexedDb,
  },
  {
    id: 'serviceWorker', labelKey: 'clearServiceWorker', confirmKey: 'confirmClearServiceWorker', successKey: 'clearServiceWorkerSuccess', failureKey: 'clearServiceWorkerFailed',
    fallback: { label: ['清空 Service Worker', 'Clear Service Worker'], confirm: ['确定要清空 Service Worker 吗？', 'Are you sure you want to clear Service Worker?'], success: ['Service Worker 已清空', 'Service Worker cleared'], failure: ['清空 Service Worker 失败', 'Failed to clear Service Worker'] },
    run: clearServiceWorkers,
  },
  {
    id: 'cookies', labelKey: 'clearCookies', confirmKey: 'confirmClearCookies', successKey: 'clearCookiesSuccess', failureKey: 'clearCookiesFailed',
    fallback: { label: ['清空 Cookies', 'Clear Cookies'], confirm: ['确定要清空 Cookies 吗？', 'Are you sure you want to clear Cookies?'], success: ['Cookies 已清空', 'Cookies cleared'], failure: ['清空 Cookies 失败', 'Failed to clear Cookies'] },
    run: clearCookies,
  },
];

/** Text of one of an action's messages, from the translations or its fallback pair. */
export function clearActionText(action: ClearAction, which: 'label' | 'confirm' | 'success' | 'failure'): string {
  const key = { label: action.labelKey, confirm: action.confirmKey, success: action.successKey, failure: action.failureKey }[which];
  return translate(key, inlineText(...action.fallback[which]));
}

/** Asks, runs, and reports one clear action; true when it ran and succeeded. */
export async function runClearAction(action: ClearAction): Promise<boolean> {
  const confirmed = typeof w.customConfirm === 'function' ? await w.customConfirm(clearActionText(action, 'confirm')) : false;
  if (!confirmed) return false;
  try {
    await action.run();
    w.showMessage?.(clearActionText(action, 'success'), 'success');
    return true;
  } catch (error) {
    console.error(`[settings] ${action.id} clear failed:`, error);
    w.showMessage?.(clearActionText(action, 'failure'), 'error');
    return false;
  }
}
