// Minimal offline cache worker: it takes control so the page can register it;
// the full resource cache arrives with the offline-cache feature. It caches
// nothing and lets every request go to the network unchanged.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
