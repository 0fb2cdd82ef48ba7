// Offline cache of the web edition's own files (never registered inside the
// desktop host, which serves every file itself). Network first: a fresh copy
// is stored and returned; when the network fails the stored copy is served,
// and a file never seen before is answered 408 "Network error happened".
'use strict';

const CACHE_PREFIX = 'md-editor-cache';
const CACHE_VERSION = 'stable-v1';
const CACHE_NAME = `${CACHE_PREFIX}-${CACHE_VERSION}`;

// Paths of server data and user content: never cached here.
const EXCLUDED_PREFIXES = ['/api/', '/uploads/', '/screenshots/', '/avatars/', '/user_files/'];
const CACHED_DESTINATIONS = new Set(['script', 'style', 'image', 'font', 'manifest']);
const CACHED_EXTENSIONS = /\.(?:js|mjs|css|png|jpe?g|gif|webp|svg|ico|woff2?|ttf|otf|eot|json|txt)$/i;

self.addEventListener('install', () => {
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      const names = await caches.keys();
      await Promise.all(
        names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME).map((name) => caches.delete(name)),
      );
      await self.clients.claim();
    })(),
  );
});

/** Whether a request is one of the app's own static files this cache keeps. */
function isCacheable(request) {
  if (request.method !== 'GET' || request.mode === 'navigate') return false;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || url.search !== '') return false;
  const path = url.pathname;
  if (EXCLUDED_PREFIXES.some((prefix) => path.startsWith(prefix)) || path.endsWith('/sw.js')) return false;
  return CACHED_DESTINATIONS.has(request.destination) || CACHED_EXTENSIONS.test(path);
}

function networkErrorResponse() {
  return new Response('Network error happened', {
    status: 408,
    headers: { 'Content-Type': 'text/plain' },
  });
}

async function networkFirst(request) {
  try {
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      caches
        .open(CACHE_NAME)
        .then((cache) => cache.put(request, copy))
        .catch(() => undefined);
    }
    return response;
  } catch {
    const cached = await caches.match(request, { cacheName: CACHE_NAME });
    return cached || networkErrorResponse();
  }
}

self.addEventListener('fetch', (event) => {
  if (!isCacheable(event.request)) return;
  event.respondWith(networkFirst(event.request));
});

self.addEventListener('message', (event) => {
  const data = event.data;
  if (!data || data.type !== 'CLEAR_CACHE_STORAGE') return;
  const port = event.ports && event.ports[0];
  const reply = (message) => {
    if (port) port.postMessage(message);
    else if (event.source && typeof event.source.postMessage === 'function') event.source.postMessage(message);
  };
  event.waitUntil(
    (async () => {
      try {
        const names = await caches.keys();
        await Promise.all(names.map((name) => caches.delete(name)));
        reply({ type: 'CLEAR_CACHE_ACK', ok: true });
      } catch (error) {
        reply({ type: 'CLEAR_CACHE_ACK', ok: false, message: (error && error.message) || 'clear cache failed' });
      }
    })(),
  );
});
