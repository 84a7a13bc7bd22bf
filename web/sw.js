// The site's service worker: on the first visit it stores every file of the site, and from then
// on serves them from that store, so the app opens without a network. The files the page has
// just loaded come from the browser's own cache (after a small request that asks whether they
// changed), so the first visit fetches nothing twice. A new version of the site comes with a new
// version and list, stored afresh; the old store is removed once the new worker takes over.
//
// Each file is kept and served only as it was built: its size and hash are listed here, and a
// response that differs (a page that a hotel's or a train's network gives in place of any
// address, a download cut short) is neither stored nor served. A worker that cannot store every
// file whole is not installed: the one before it stays, and the next visit tries again.
const VERSION = '@VERSION@';
// [address, size in bytes, SHA-256 in hex] of each file.
const FILES = @FILES@;
const STORE = 'flashcards-' + VERSION;
const SITE = new Map(FILES.map(([file, size, hash]) => [new URL(file, self.location).href, {size, hash}]));

// The response with its body read and checked against the file as built, or null when it is not
// that file.
async function checked(response, expected) {
  if (response.status !== 200)
    return null;
  const body = await response.arrayBuffer();
  if (body.byteLength !== expected.size)
    return null;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  const hash = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  if (hash !== expected.hash)
    return null;
  // The body is the file itself now, whatever encoding brought it.
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(body, {status: 200, statusText: response.statusText, headers});
}

function refused() {
  return new Response('This is not the file of this version of the app.\n', {
    status: 502,
    statusText: 'Not the file of this version',
    headers: {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store'},
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file is fetched and checked before any is stored.
    const responses = await Promise.all(Array.from(SITE, async ([href, expected]) => {
      const response = await fetch(new Request(href, {cache: 'no-cache'}));
      const good = await checked(response, expected);
      if (!good)
        throw new Error('offline use: ' + href + ' is not the file of this version (status ' + response.status +
                        ', ' + (response.headers.get('Content-Type') || 'no type') + ')');
      return [href, good];
    }));
    try {
      const store = await caches.open(STORE);
      await Promise.all(responses.map(([href, response]) => store.put(href, response)));
    } catch (e) {
      await caches.delete(STORE); // a store with some of the files is nobody's
      throw e;
    }
    await self.skipWaiting();
  })());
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
    const expected = SITE.get(url.href);
    if (!expected)
      return response;
    // A file of this version's site is served only whole, and kept for the next visit (and for
    // use offline).
    const good = await checked(response, expected);
    if (!good)
      return refused();
    event.waitUntil(store.put(url.href, good.clone()).catch(() => {}));
    return good;
  })());
});
