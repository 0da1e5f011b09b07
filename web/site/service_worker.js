// The site's service worker (sw.js, made from this file by
// make_service_worker.js, which writes in the version and the files): the
// index and what it loads are kept when the worker installs, and each page
// visited with what it needs, so that they open and run with no network;
// "Keep all programs for offline use" keeps the whole site. Nothing else
// is fetched ahead unless asked.
//
// One cache a version: a page is always served whole from one version. A
// page this version never kept, opened when the server already holds
// another, comes from the server whole, with all it loads (its sw.js
// names the version the server holds). A
// new version installs beside the old, fetching afresh what the old one
// kept, as the server has it now, never as the browser's HTTP cache kept
// it (which a school's server may tell to keep files for minutes or, with
// only a Last-Modified, for days); an
// install that cannot fetch all of it fails, and the old version stays
// whole and in charge. The new one takes over once no page of the old one
// is open (at the next visit), or at once when the only page open is
// reloaded; the pages say meanwhile that it is ready (offline.js). Caches are named by the site's scope, so that two
// copies of the site on one server never remove each other's.
'use strict';

const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];  // every file of the site, relative to this one
const kIndexFiles = ['@INDEX_FILES@'];  // what the index loads
const kDigests = new Map(Object.entries({ '@DIGESTS@': '' }));  // each file's, by its name
const kPrefix = `bitlab ${self.registration.scope} `;
const kCache = kPrefix + kVersion;
// The caches of the site's first releases, named by the version alone.
const kOldName = /^bitlab-[0-9a-f]{16}$/;

function address(file) {
  return new URL(file, self.location.href).href;
}
const kFileAt = new Map(kFiles.map((file) => [address(file), file]));  // the site's files by address

// A request's key: its address without the query, so that a page opened
// with ?delay-scale=0 (the tests') is the page itself; the folder is its
// index.html.
function keyOf(url) {
  const key = new URL(url, self.location.href);
  key.search = '';
  key.hash = '';
  if (key.pathname.endsWith('/')) key.pathname += 'index.html';
  return key.href;
}

function sameSite(url) {
  return new URL(url, self.location.href).origin === self.location.origin;
}

// Whether a response holds this version's bytes of the site's file `key`.
async function ofThisVersion(key, response) {
  const digest = kDigests.get(kFileAt.get(key));
  if (digest === undefined) return true;
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return Array.from(hash.slice(0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('') === digest;
}

// The site's file `key` as this version has it, from the server: the
// browser's HTTP cache is asked to check with the server first
// (no-cache), which answers "not modified" for a file it still has, so
// that what the first visit loaded is not fetched twice; where what comes
// is not this version's (a server that compares dates calls an older
// deploy's file "not modified"), it is fetched whole (reload). The
// response, not this version's where the server holds another (`same`
// false), or null where the server gave none.
async function fetchOfThisVersion(key) {
  let response = await fetch(key, { credentials: 'same-origin', cache: 'no-cache' });
  if (response.ok && !(await ofThisVersion(key, response))) {
    response = await fetch(key, { credentials: 'same-origin', cache: 'reload' });
  }
  if (!response.ok) return null;
  return { response, same: await ofThisVersion(key, response) };
}

// A file of the site into `cache`, this version's. False when the server
// did not give it so.
async function keep(cache, url) {
  const key = keyOf(url);
  if (await cache.match(key)) return true;
  const fetched = await fetchOfThisVersion(key);
  if (fetched === null || !fetched.same) return false;
  await cache.put(key, fetched.response);
  return true;
}

// The files the older caches of this site hold that this version has too:
// what the student kept, to keep again in this version's bytes.
async function keptBefore() {
  const kept = new Set();
  for (const name of await caches.keys()) {
    if (name === kCache || !(name.startsWith(kPrefix) || kOldName.test(name))) continue;
    for (const request of await (await caches.open(name)).keys()) {
      const key = keyOf(request.url);
      if (kFileAt.has(key)) kept.add(key);
    }
  }
  return kept;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const wanted = new Set(kIndexFiles.map(address));
    for (const key of await keptBefore()) wanted.add(key);
    try {
      for (const url of wanted) {
        if (!(await keep(cache, url))) throw new Error(`${url} could not be fetched`);
      }
    } catch (error) {
      await caches.delete(kCache);
      throw error;  // the install fails: the old version goes on
    }
  })());
});

// An old cache this version may remove: this copy's own older versions,
// and a cache of the first releases whose every file is this copy's.
async function removable(name) {
  if (name === kCache) return false;
  if (name.startsWith(kPrefix)) return true;
  if (!kOldName.test(name)) return false;
  const requests = await (await caches.open(name)).keys();
  return requests.every((request) => request.url.startsWith(self.registration.scope));
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (await removable(name)) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// What a page of the site that was never kept gets with no network: a
// page of the site (in the page's language, by words.js, kept with the
// index) that says so and how to keep every program.
function notKeptPage(file) {
  const name = file.replace(/\.html$/, '');
  const html = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>bitlab: ${name}</title>
<link rel="stylesheet" href="site.css">
</head>
<body data-program="${name}" data-state="not-kept">
<main>
<h1><a href="index.html">bitlab</a></h1>
<p data-t="notKept">${name} was not kept for offline use, and there is no network here.</p>
<p data-t="notKeptHow">Open the index with the network and press "Keep all programs for offline use": then every program opens here with no network.</p>
<p><a href="index.html" data-t="toIndex">All programs</a></p>
</main>
<script src="words.js"></script>
</body>
</html>
`;
  return new Response(html, { status: 503, headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

// The version the server holds now, as its sw.js names it; null when it
// cannot be asked. Asked past every cache, with no validator: a server
// that compares dates would call an older deploy "not modified".
async function serverVersion() {
  try {
    const response = await fetch(self.location.href, { credentials: 'same-origin', cache: 'no-store' });
    const found = /const kVersion = ["']([^"']*)["']/.exec(await response.text());
    return found ? found[1] : null;
  } catch (error) {
    return null;
  }
}

// The pages opened while the server held another version than this one,
// which this worker does not have: served from the server whole, nothing
// of them taken from this version's cache or put in it (by client id).
const kServedWhole = new Set();

// A page of the site that this version never kept, asked for: where the
// server holds another version now, the page and all it loads come from
// the server (that version's, whole), and the browser is asked to fetch
// that version's worker.
async function servedWholeFromServer(event, key) {
  if (event.request.mode !== 'navigate' || !kFileAt.has(key)) return false;
  const version = await serverVersion();
  if (version === null || version === kVersion) return false;
  kServedWhole.add(event.resultingClientId);
  event.waitUntil(self.registration.update().catch(() => {}));
  return true;
}

// A page whose policy refuses eval loads the large parts as plain scripts
// (NAME.js, web/site/load.js), which this worker does not keep: it keeps
// their deflated form (NAME.bin) and makes the plain one from it, byte for
// byte as the site has it (web/tools/pack_script.js, pack_program.js), so
// that such a page also opens offline and is of one version. The deflated
// form's key, or null where `key` is no such script.
function deflatedFormOf(key) {
  if (!key.endsWith('.js') || kFileAt.has(key)) return null;
  const deflated = key.replace(/\.js$/, '.bin');
  return kFileAt.has(deflated) ? deflated : null;
}

async function inflated(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The plain script of the deflated form `kept` (a program's holds its
// script, then its WebAssembly, which the plain one carries in base64).
async function plainScript(kept, isProgram) {
  const bytes = new Uint8Array(await kept.arrayBuffer());
  if (!isProgram) return inflated(bytes);
  const length = new DataView(bytes.buffer).getUint32(0, true);
  const source = await inflated(bytes.subarray(4, 4 + length));
  const wasm = bytes.subarray(4 + length);
  let binary = '';
  for (let at = 0; at < wasm.length; at += 0x8000) binary += String.fromCharCode(...wasm.subarray(at, at + 0x8000));
  return new Blob([source, '\nbitlabProgram.packedWasm = "' + btoa(binary) + '";\n']);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameSite(request.url)) return;
  const key = keyOf(request.url);
  event.respondWith((async () => {
    if (kServedWhole.has(event.clientId)) return fetch(request, { cache: 'no-cache' });
    const cache = await caches.open(kCache);
    const deflated = deflatedFormOf(key);
    const kept = await cache.match(deflated || key);
    if (kept && deflated) {
      const script = await plainScript(kept, kFileAt.get(deflated).startsWith('programs/'));
      return new Response(script, { headers: { 'Content-Type': 'text/javascript' } });
    }
    if (kept) return kept;
    if (await servedWholeFromServer(event, key)) return fetch(request, { cache: 'no-cache' });
    // A file of the site is asked of the server (which says whether the
    // browser's copy is still the one it has), so that what is kept is
    // this version's.
    let response;
    let same = true;
    try {
      if (kFileAt.has(key)) {
        const fetched = await fetchOfThisVersion(key);
        response = fetched === null ? await fetch(request) : fetched.response;
        same = fetched !== null && fetched.same;
      } else {
        response = await fetch(request);
      }
    } catch (error) {
      // Only the site's own pages (their names known), never another address.
      if (request.mode === 'navigate' && /^[a-z0-9]+\.html$/.test(kFileAt.get(key) || '')) {
        return notKeptPage(kFileAt.get(key));
      }
      throw error;
    }
    if (response.ok && kFileAt.has(key) && same) {
      // Kept on the side: a full storage never delays or fails what the
      // network gave.
      event.waitUntil(cache.put(key, response.clone()).catch(() => {}));
    }
    return response;
  })());
});

// From a page: {serverVersion: true} asks which version the server holds,
// answered {version (null where it cannot be asked), own: this one's}.
// From a page that was reloaded, to this worker while it waits:
// {takeOver: true} makes it the one in charge at once, where that page is
// the only one of the site open (another tab's page of the old version
// would otherwise go on with this version's files); answered {takesOver}.
async function takeOver(port) {
  // Every window of the site (this worker controls none of them yet).
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const takes = windows.filter((client) => client.url.startsWith(self.registration.scope)).length <= 1;
  if (takes) await self.skipWaiting();
  if (port) port.postMessage({ takesOver: takes });
}

// From a page: {keep: [addresses]} keeps what it loaded before this worker
// had it in hand (its first visit); {keepAll: true} keeps every file of
// the site, saying how far it has come; {which: true} asks what is kept,
// answered {kept: [files], all: whether that is every file}. Each is answered on the port the
// page sent: {kept, of} as it goes, counting what is kept, then {done:
// true, missing: [files it could not keep], version}, or {failed: why}
// when the network failed.
self.addEventListener('message', (event) => {
  const port = event.ports[0];
  const data = event.data || {};
  if (data.serverVersion) {
    event.waitUntil((async () => {
      const version = await serverVersion();
      if (port) port.postMessage({ version: version, own: kVersion });
    })());
    return;
  }
  if (data.takeOver) {
    event.waitUntil(takeOver(port));
    return;
  }
  if (data.which) {
    event.waitUntil((async () => {
      const requests = await (await caches.open(kCache)).keys();
      const kept = requests.map((request) => kFileAt.get(keyOf(request.url))).filter((file) => file !== undefined);
      if (port) port.postMessage({ kept: kept, all: new Set(kept).size === kFiles.length });
    })());
    return;
  }
  const wanted = data.keepAll ? kFiles.map(address)
    : Array.isArray(data.keep) ? data.keep.filter((url) => typeof url === 'string')
      .map((url) => deflatedFormOf(keyOf(url)) || url).filter((url) => kFileAt.has(keyOf(url))) : [];
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const missing = [];
    let kept = 0;
    try {
      for (const url of wanted) {
        if (await keep(cache, url)) kept += 1;
        else missing.push(kFileAt.get(keyOf(url)));
        if (data.keepAll && port) port.postMessage({ kept: kept, of: wanted.length });
      }
      if (port) port.postMessage({ done: true, missing: missing, version: kVersion });
    } catch (error) {
      if (port) port.postMessage({ failed: String(error && error.message ? error.message : error) });
    }
  })());
});
