// Offline play: every file of the site is kept in a cache when the page is
// first opened, and each request is answered from the network when there is
// one (so an updated site is seen at once), else from the cache.
'use strict';

const kCache = 'quobble';
const kSiteFiles = [
  './', 'index.html', 'quobble.css', 'page.js', 'sample_queue.js', 'quobble.js', 'quobble.wasm', 'quobble.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((cached) => cached || Response.error())),
  );
});
