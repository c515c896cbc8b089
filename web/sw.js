// The service worker: keeps one build's files, which tools/web/make-site.js names on the line
// below, and serves the page from them, so the game opens without a network after its first
// visit. A new build installs beside the old one and waits; the page hands over to it before it
// starts the game (page.js), never while one runs, and the old build's cache goes then. The
// saved files are in IndexedDB, which no cache change touches.
'use strict';
const site = { build: 'unversioned', files: [] };  // @site@
const prefix = 'frostpeak-';
const cacheName = prefix + site.build;

// Every file of the build, or none: an install that fails leaves the old build in place and is
// tried again on a later visit. The page itself must be this build's (a server that has moved
// on to a newer one since sent this worker would otherwise pair the two).
async function keep(cache, name) {
  const versioned = /\.[0-9a-f]{12}\.\w+$/.test(name);
  const response = await fetch(name, { cache: versioned ? 'default' : 'no-cache' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  if (name !== 'index.html') return cache.put(name, response);
  const text = await response.text();
  if (!text.includes(`<meta name="frostpeak-build" content="${site.build}">`))
    throw new Error('the server has a newer build than this worker');
  return cache.put(name, new Response(text, { headers: response.headers }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    Promise.all(site.files.map((name) => keep(cache, name)))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(prefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// From the page, when it has found this worker waiting and has not started the game yet.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page at any of its addresses (?scene=1 and the rest are read by the page).
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
