// Keeps the page's files so a later visit starts without the network. The build writes the
// cache's name (the files' hash) and the file list in place of the two marks below.
const CACHE = 'velmora-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('velmora-') && n != CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the address's options do not make another page);
// what the cache lacks, such as the large CJK font, is fetched and kept. Posts pass through.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method != 'GET' || new URL(request.url).origin != self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: request.mode == 'navigate' }).then((hit) =>
        hit || fetch(request).then((answer) => {
          if (answer.ok) cache.put(request, answer.clone());
          return answer;
        }))));
});
