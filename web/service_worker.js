// The site's service worker (sw.js, made from this file by
// make_service_worker.js, which writes in the version and the files): each
// page visited is kept with what it needs, so that it opens and runs with
// no network; "Keep all programs for offline use" keeps the whole site.
// Nothing is fetched ahead unless asked.
//
// One cache a version: a page is always served whole from one version. A
// new version installs beside the old, fetching afresh what the old one
// kept, and takes over only once no page of the old one is open (at the
// next visit); the pages say meanwhile that it is ready (offline.js).
'use strict';

const kVersion = '@VERSION@';
const kCache = `bitlab-${kVersion}`;
const kFiles = @FILES@;  // every file of the site, relative to this one

// A request's key: its address without the query, so that a page opened
// with ?delay-scale=0 (the tests') is the page itself.
function keyOf(url) {
  const address = new URL(url, self.location.href);
  address.search = '';
  address.hash = '';
  return address.href;
}

function sameSite(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

async function keep(cache, url) {
  const key = keyOf(url);
  if (await cache.match(key)) return;
  const response = await fetch(key, { credentials: 'same-origin' });
  if (response.ok) await cache.put(key, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    for (const name of await caches.keys()) {
      if (name === kCache || !name.startsWith('bitlab-')) continue;
      const kept = await (await caches.open(name)).keys();
      await Promise.all(kept.map((request) => keep(cache, request.url).catch(() => {})));
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('bitlab-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameSite(request.url)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(keyOf(request.url));
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(keyOf(request.url), response.clone());
    return response;
  })());
});

// From a page: {keep: [addresses]} keeps what it loaded before this worker
// had it in hand (its first visit); {keepAll: true} keeps every file of
// the site, saying how far it has come. Each is answered on the port the
// page sent: {kept, of}, then {done: true} (or {failed: why}).
self.addEventListener('message', (event) => {
  const port = event.ports[0];
  const data = event.data || {};
  const wanted = data.keepAll ? kFiles.map((file) => new URL(file, self.location.href).href)
    : Array.isArray(data.keep) ? data.keep.filter((url) => typeof url === 'string' && sameSite(url)) : [];
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    try {
      for (let at = 0; at < wanted.length; at++) {
        await keep(cache, wanted[at]);
        if (data.keepAll && port) port.postMessage({ kept: at + 1, of: wanted.length });
      }
      if (port) port.postMessage({ done: true, version: kVersion });
    } catch (error) {
      if (port) port.postMessage({ failed: String(error && error.message ? error.message : error) });
    }
  })());
});
