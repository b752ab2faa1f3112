// Keeps the game's files so it starts without a network after the first visit: the network first (a new
// build arrives at once), the kept copy when there is none.
const CACHE = 'vantorel-site';
const FILES = ['./', 'index.html', 'vantorel-page.js', 'vantorel.js', 'vantorel.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'fonts/game-regular.otf', 'fonts/game-bold.otf'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})));
});
