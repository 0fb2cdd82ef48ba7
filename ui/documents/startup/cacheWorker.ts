/**
 * Registers the offline cache worker when the page is served over the network
 * (never inside the desktop host or from a local file).
 */

/** The worker script, at the site root. */
export const CACHE_WORKER_URL = '/sw.js';

/** Whether a page at `pageAddress` should register the cache worker. */
export function shouldRegisterCacheWorker(pageAddress: string, insideHost: boolean): boolean {
  if (insideHost) return false;
  try {
    const protocol = new URL(pageAddress).protocol;
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

/**
 * Removes older registrations of the cache worker (scripts containing
 * "/sw.js" other than the current one; other workers of the site are left
 * alone) and registers the current one for the whole site.
 */
export async function registerCacheWorker(insideHost: boolean): Promise<void> {
  if (!('serviceWorker' in navigator) || !shouldRegisterCacheWorker(location.href, insideHost)) return;
  const current = new URL(CACHE_WORKER_URL, location.origin).href;
  try {
    for (const registration of await navigator.serviceWorker.getRegistrations()) {
      const script = registration.active?.scriptURL ?? registration.installing?.scriptURL ?? registration.waiting?.scriptURL;
      if (script && script.includes(CACHE_WORKER_URL) && script !== current) await registration.unregister();
    }
    await navigator.serviceWorker.register(CACHE_WORKER_URL, { scope: '/', updateViaCache: 'none' });
  } catch (error) {
    console.warn('[startup] cache worker registration failed:', error);
  }
}
