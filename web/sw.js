// The site's service worker: on the first visit it stores every file of the site, and from then
// on serves them from that store, so the app opens without a network. The files the page has
// just loaded come from the browser's own cache (after a small request that asks whether they
// changed), so the first visit fetches nothing twice. A new version of the site comes with a new
// version and list, stored afresh; the old store is removed once the new worker takes over.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const STORE = 'flashcards-' + VERSION;
const SITE = new Set(FILES.map((file) => new URL(file, self.location).href));

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(STORE)
      .then((store) => store.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('flashcards-') && name !== STORE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  url.search = '';
  if (request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const store = await caches.open(STORE);
    const stored = await store.match(url.href);
    if (stored)
      return stored;
    const response = await fetch(request);
    // A file of this version's site is kept for the next visit (and for use offline).
    if (response.ok && SITE.has(url.href))
      event.waitUntil(store.put(url.href, response.clone()).catch(() => {}));
    return response;
  })());
});
