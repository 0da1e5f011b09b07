// The site installable and offline, light on a phone's data: a web app
// manifest with its icons; every page visited opens and runs with no
// network; "Keep all programs for offline use" keeps the rest; nothing is
// fetched ahead unless asked; a new version waits for the next visit, and
// arrives whole behind a server that tells the browser to keep files; an
// install that cannot fetch all fails; two copies of the site on one
// server keep their own caches.
// Run by ./check web (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const site = require('./site_support.js');

const session = site.useSite();

function waitForOffline(page, state) {
  return page.waitForFunction((wanted) => document.body.dataset.offline === wanted, state);
}

test('the manifest names the site, opens the index standalone, and has icons of 192 and 512 px, one maskable', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site.siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.short_name, 'bitlab');
  assert.match(manifest.name, /^bitlab/);
  assert.deepEqual([manifest.start_url, manifest.display], ['index.html', 'standalone']);
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  for (const icon of manifest.icons) {
    const png = fs.readFileSync(path.join(site.siteDir, icon.src));
    assert.equal(png.subarray(1, 4).toString('ascii'), 'PNG', icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, `${icon.src}: its size, as its header says`);
  }
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512', '512x512']);
  assert.equal(manifest.icons.filter((icon) => icon.purpose === 'maskable').length, 1);
  for (const name of ['index', 'showword']) {
    const html = fs.readFileSync(path.join(site.siteDir, `${name}.html`), 'utf8');
    assert.ok(html.includes('<link rel="manifest" href="manifest.webmanifest">'), name);
  }
});

test('the index fetches no program ahead, and moves little', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  context.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  const before = session.server.bytesSent;
  await page.goto(session.url('/index.html'));
  await waitForOffline(page, 'kept');
  assert.deepEqual(fetched.filter((name) => name.startsWith('/programs/')), [], 'no program fetched');
  // What the server sent for the page and for its service worker, which
  // has kept it: a phone's plan hardly notices.
  const sent = session.server.bytesSent - before;
  assert.ok(sent <= 150 * 1024, `the index moved ${sent} bytes`);
  await context.close();
});

test('the index and every program visited open and run with no network', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(session.url('/index.html'));
  await waitForOffline(page, 'kept');
  await page.goto(session.url('/showword.html'));
  await waitForOffline(page, 'kept');
  await site.waitForWait(page, 'line');
  await context.setOffline(true);
  await page.goto(session.url('/index.html'));
  assert.equal(await page.locator('tbody tr').count(), 20, 'the index, offline');
  await page.goto(session.url('/showword.html'));
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await site.waitForText(page, '5 = 00000000 00000000 00000000 00000101');
  await page.goto(session.url('/'));
  assert.equal(await page.locator('tbody tr').count(), 20, '/ is the index, offline too');
  await page.goto(session.url('/spin8.html'));
  assert.equal(await page.textContent('[data-t="notKept"]'),
    'spin8 was not kept for offline use, and there is no network here.',
    'a page never visited is not there offline (nothing was fetched ahead), and the site says so');
  await page.click('[data-t="toIndex"]');
  assert.equal(await page.locator('tbody tr').count(), 20, 'its way back to the index works offline');
  await context.close();
});

test('"Keep all programs for offline use" keeps the whole site, saying how far it has come', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(session.url('/index.html'));
  await waitForOffline(page, 'kept');
  const said = [];
  const counted = [];
  await page.exposeFunction('heard', (which, text) => (which === 'said' ? said : counted).push(text));
  await page.evaluate(() => {
    for (const [which, id] of [['said', 'keep-progress'], ['counted', 'keep-count']]) {
      new MutationObserver(() => window.heard(which, document.getElementById(id).textContent))
        .observe(document.getElementById(id), { childList: true, characterData: true, subtree: true });
    }
  });
  await page.click('#keep-all');
  await waitForOffline(page, 'all');
  const allKept = 'All programs are kept: they open and run here with no network.';
  assert.equal(await page.textContent('#keep-progress'), allKept);
  assert.ok(counted.some((text) => /^Kept \d+ of \d+ files/.test(text)), counted.join(' | '));
  await page.waitForFunction(() => document.querySelectorAll('.kept').length === 20);
  assert.deepEqual(said, ['Keeping the programs for offline use \u2026', allKept],
    'the status (a live region) is said at the start and at the end only');
  await context.setOffline(true);
  await page.reload();
  await waitForOffline(page, 'all');
  assert.equal(await page.textContent('#keep-progress'), allKept, 'opened again, the index says all is kept');
  await page.waitForFunction(() => document.querySelectorAll('.kept').length === 20);
  assert.equal(await page.isVisible('#keep-all'), false, 'nothing is left to keep');
  assert.equal(await page.textContent('tbody tr:first-child .kept .screen-reader'), 'kept for offline use');
  // A mark that keeps every row to its height, in either language.
  for (const language of ['en', 'bg']) {
    const wrapped = await page.$$eval('tbody tr', (all) => all.filter((row) => {
      const name = row.querySelector('td a').getBoundingClientRect();
      const mark = row.querySelector('.kept').getBoundingClientRect();
      return mark.bottom > name.bottom + 2;
    }).length);
    assert.equal(wrapped, 0, `${language}: each mark on its name's line`);
    await page.click('#language');
  }
  await page.goto(session.url('/spin8.html'));
  await site.waitForWait(page, 'line');
  await context.close();
});


// --- a new version behind a server that tells the browser to keep files ----------------

// A copy of the site served with `cache` headers, in a folder of the
// server's (`base`), beside a page outside it (`watch`) from which the
// copy's worker can be watched without being one of its pages; removed
// after the test.
async function servedCopy(t, cache) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'bitlab-site-'));
  const folder = path.join(root, 'site');
  fs.cpSync(site.siteDir, folder, { recursive: true });
  fs.writeFileSync(path.join(root, 'watch.html'), '<!doctype html><title>watch</title>\n');
  const server = await site.startServer({ root, cache });
  t.after(() => {
    server.close();
    fs.rmSync(root, { recursive: true, force: true });
  });
  const origin = `http://127.0.0.1:${server.address().port}/`;
  return { folder, base: origin + 'site/', watch: origin + 'watch.html' };
}

// The version of the worker in charge of `page`, as it answers.
function versionInCharge(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const worker = navigator.serviceWorker.controller;
    if (worker === null) {
      resolve(null);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data.version);
    worker.postMessage({ keep: [] }, [channel.port2]);
  }));
}

// Asks the browser to look for a new worker; what became of it:
// 'installed' (it waits for the next visit), 'redundant' (it failed), or
// 'none found' when the browser found no new worker.
function updateOutcome(page) {
  return page.evaluate(() => new Promise((resolve) => {
    setTimeout(() => resolve('none found'), 20000);
    navigator.serviceWorker.getRegistration().then((registration) => {
      registration.addEventListener('updatefound', () => {
        const coming = registration.installing;
        coming.addEventListener('statechange', () => {
          if (coming.state === 'installed' || coming.state === 'redundant') resolve(coming.state);
        });
      });
      registration.update();
    });
  }));
}

// Once the last tab of the copy that `address` is in has closed: until
// that copy's waiting worker takes charge (the browser hands over at its
// own pace), asked from `page`, a page of the same server outside it. The
// worker's state then: 'activating' or 'activated' (or 'redundant').
function handedOver(page, address) {
  return page.evaluate((inCopy) => navigator.serviceWorker.getRegistration(inCopy).then((registration) =>
    new Promise((resolve) => {
      const coming = registration.waiting;
      if (coming === null) {
        resolve(registration.active === null ? null : registration.active.state);
        return;
      }
      coming.addEventListener('statechange', () => {
        if (coming.state !== 'installed') resolve(coming.state);
      });
    })), address);
}

// `address` opened in `page` until its program waits, and once more if the
// new version was not yet in charge.
async function openedAgain(page, address) {
  await page.goto(address, { waitUntil: 'commit' });
  await site.waitForWait(page, 'line');
  if (await versionInCharge(page) !== 'second-version') {
    await page.reload({ waitUntil: 'commit' });
    await site.waitForWait(page, 'line');
  }
}

// Until `holds` (a function run in the page) is true, through the loads
// of the page that come meanwhile.
async function untilInPage(page, holds) {
  for (;;) {
    try {
      if (await page.evaluate(holds)) return;
    } catch (error) {
      // The page is being loaded again: asked again once it is up.
    }
    await page.waitForLoadState('load');
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

test('a page never kept, opened after a new version, is all of the new version; then so is every page', async (t) => {
  const { folder, base, watch } = await servedCopy(t, true);
  const context = await session.newContext();
  let page = await context.newPage();
  await page.goto(base + 'index.html');
  await waitForOffline(page, 'kept');
  site.deploySecondVersion(folder);
  const other = await context.newPage();
  await other.goto(base + 'showword.html');
  await site.waitForWait(other, 'line');
  assert.deepEqual(await other.evaluate(() => [window.bitlabSiteVersion, window.bitlabWordsVersion]), [2, 2],
    'page.js and words.js of the one version');
  // The worker asked the browser for the new version's: it waits.
  await untilInPage(page, () => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null));
  await other.close();
  await page.close();
  const watcher = await context.newPage();
  await watcher.goto(watch);
  assert.match(await handedOver(watcher, base + 'index.html'), /^activat/);
  page = await context.newPage();
  await openedAgain(page, base + 'showword.html');
  assert.equal(await versionInCharge(page), 'second-version');
  assert.deepEqual(await page.evaluate(() => [window.bitlabSiteVersion, window.bitlabWordsVersion]), [2, 2]);
  await context.close();
});

test('a reload takes a new version whole: the page is loaded again in it, once', { timeout: 90000 }, async (t) => {
  const { folder, base } = await servedCopy(t, false);
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(base + 'showword.html');
  await site.waitForWait(page, 'line');
  await waitForOffline(page, 'kept');
  site.deploySecondVersion(folder);
  let loads = 0;
  page.on('load', () => { loads += 1; });
  await page.reload();
  await untilInPage(page, () => window.bitlabSiteVersion === 2 && document.body.dataset.waiting === 'line');
  assert.equal(await versionInCharge(page), 'second-version');
  assert.equal(loads, 2, 'the reload, and one load in the new version');
  await context.close();
});

test('with another page of the site open, a reload leaves a new version waiting, and says it is ready',
  { timeout: 90000 }, async (t) => {
  const { folder, base } = await servedCopy(t, false);
  const context = await session.newContext();
  const other = await context.newPage();
  await other.goto(base + 'index.html');
  await waitForOffline(other, 'kept');
  const page = await context.newPage();
  await page.goto(base + 'showword.html');
  await site.waitForWait(page, 'line');
  await waitForOffline(page, 'kept');
  site.deploySecondVersion(folder);
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('update').hidden);
  assert.equal(await page.textContent('#update'), 'A newer version of bitlab is ready: it opens at your next visit.');
  assert.notEqual(await versionInCharge(page), 'second-version');
  assert.equal(await page.evaluate(() => window.bitlabSiteVersion), undefined, 'the page is all of the old version');
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null), true,
    'the new version waits while another page of the old one is open');
  await context.close();
});

for (const cache of ['max-age', 'last-modified']) {
  test(`behind a server that sends ${cache === 'max-age' ? 'max-age=600' : 'only an old Last-Modified'}, ` +
       'the next visit after a new version is all of the new version', async (t) => {
    const { folder, base, watch } = await servedCopy(t, cache === 'max-age' ? true : 'last-modified');
    const context = await session.newContext();
    let page = await context.newPage();
    await page.goto(base + 'showword.html');
    await site.waitForWait(page, 'line');
    await waitForOffline(page, 'kept');
    site.deploySecondVersion(folder);
    assert.equal(await updateOutcome(page), 'installed');
    await page.close();
    // The tab closed, the new version takes over, at the browser's pace:
    // watched from a page outside the copy, which holds no old page open.
    const watcher = await context.newPage();
    await watcher.goto(watch);
    assert.match(await handedOver(watcher, base + 'showword.html'), /^activat/);
    page = await context.newPage();
    await openedAgain(page, base + 'showword.html');
    assert.equal(await versionInCharge(page), 'second-version');
    assert.equal(await page.evaluate(() => window.bitlabSiteVersion), 2, "the page runs version 2's page.js");
    await context.close();
  });
}

test('a roll-back to an older deploy, copied with its dates, arrives as any new version', { timeout: 120000 }, async (t) => {
  const { folder, base } = await servedCopy(t, 'last-modified');
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(base + 'showword.html');
  await site.waitForWait(page, 'line');
  await waitForOffline(page, 'kept');
  const first = await versionInCharge(page);
  const saved = site.savedFiles(folder);
  site.deploySecondVersion(folder);
  await page.reload();
  await untilInPage(page, () => window.bitlabSiteVersion === 2 && document.body.dataset.waiting === 'line');
  assert.equal(await versionInCharge(page), 'second-version');
  site.putBack(saved);  // older dates than the second version's: a date check says "not modified"
  await page.reload();
  await untilInPage(page, () => window.bitlabSiteVersion === undefined && document.body.dataset.waiting === 'line');
  await untilInPage(page, () => navigator.serviceWorker.controller !== null);
  assert.equal(await versionInCharge(page), first, 'the first version in charge again');
  await context.close();
});

test('an install that cannot fetch all it needs fails, and the old version stays whole and in charge', async (t) => {
  const { folder, base } = await servedCopy(t, true);
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(base + 'showword.html');
  await site.waitForWait(page, 'line');
  await waitForOffline(page, 'kept');
  const before = await versionInCharge(page);
  site.deploySecondVersion(folder);
  fs.rmSync(path.join(folder, 'programs', 'showword.bin'));  // gone from the server: version 2 cannot keep it
  assert.equal(await updateOutcome(page), 'redundant');
  await context.setOffline(true);
  await page.reload();
  await site.waitForWait(page, 'line');
  assert.equal(await versionInCharge(page), before);
  assert.equal(await page.evaluate(() => window.bitlabSiteVersion), undefined, 'all of the old version');
  await context.close();
});

test('"Keep all" after the site\'s stored data was cleared ends with an answer', { timeout: 90000 }, async (t) => {
  const { base } = await servedCopy(t, false);
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await waitForOffline(page, 'kept');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'all' });
  await page.click('#keep-all');
  await page.waitForFunction(() => !document.getElementById('keep-all').disabled);
  assert.equal(await page.textContent('#keep-progress'),
    "The site's stored data was cleared while this page was open: open the page again, then keep the programs.");
  await context.close();
});

test('"Keep all" counts only what it kept and names what it could not', async (t) => {
  const { folder, base } = await servedCopy(t, false);
  fs.rmSync(path.join(folder, 'programs', 'trickmenu.bin'));
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await waitForOffline(page, 'kept');
  await page.click('#keep-all');
  await page.waitForFunction(() => /could not be kept/.test(document.getElementById('keep-progress').textContent));
  const said = await page.textContent('#keep-progress');
  const counted = /^Kept (\d+) of (\d+) files; these could not be kept: programs\/trickmenu\.bin\. /.exec(said);
  assert.ok(counted, said);
  assert.equal(Number(counted[1]), Number(counted[2]) - 1);
  assert.notEqual(await page.evaluate(() => document.body.dataset.offline), 'all');
  await context.close();
});

test('two copies of the site on one server keep their own caches: a new version of one leaves the other whole', async (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bitlab-sites-'));
  for (const copyName of ['a', 'b']) fs.cpSync(site.siteDir, path.join(folder, copyName), { recursive: true });
  const server = await site.startServer({ root: folder });
  t.after(() => {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  const context = await session.newContext();
  let pageA = await context.newPage();
  await pageA.goto(base + 'a/showword.html');
  await waitForOffline(pageA, 'kept');
  const pageB = await context.newPage();
  await pageB.goto(base + 'b/showword.html');
  await waitForOffline(pageB, 'kept');
  site.deploySecondVersion(path.join(folder, 'a'));
  assert.equal(await updateOutcome(pageA), 'installed');
  await pageA.close();
  assert.match(await handedOver(pageB, base + 'a/showword.html'), /^activat/);
  pageA = await context.newPage();
  await openedAgain(pageA, base + 'a/showword.html');
  assert.equal(await versionInCharge(pageA), 'second-version', 'the first copy took its new version');
  await context.setOffline(true);
  await pageB.reload();
  await site.waitForWait(pageB, 'line');
  assert.equal(await pageB.evaluate(() => window.bitlabSiteVersion), undefined);
  await context.close();
});

// --- a server that sends a strict policy ----------------------------------------------

// A school's server may allow only the site's own scripts and the
// compiling of WebAssembly: no eval, no script written in the page. The
// page then loads its large parts as plain scripts, runs its program, and
// opens again with no network, its worker making those scripts from the
// deflated parts it keeps.
test('under a policy of only the site\'s own scripts and WebAssembly, a page runs its program, online and off', async (t) => {
  const policy = "script-src 'self' 'wasm-unsafe-eval'";
  const server = await site.startServer({ headers: { 'Content-Security-Policy': policy } });
  t.after(() => server.close());
  const base = `http://127.0.0.1:${server.address().port}/`;
  const context = await session.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const large = [];
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname;
    if (/^\/(xterm|page-parts|programs\/showword)\.(js|bin)$/.test(name)) large.push(name);
  });
  await page.addInitScript(() => {
    window.bitlabRefused = [];
    document.addEventListener('securitypolicyviolation', (event) => window.bitlabRefused.push(event.blockedURI));
  });
  const typed = async () => {
    await site.waitForWait(page, 'line');
    await page.keyboard.type('5\n');
    await site.waitForText(page, '5 = 00000000 00000000 00000000 00000101');
    await site.waitForWait(page, 'key');
    await page.keyboard.press('x');
    assert.equal(await site.waitForEnd(page), '0');
  };
  await page.goto(base + 'showword.html');
  await typed();
  assert.deepEqual(large.sort(), ['/page-parts.js', '/programs/showword.js', '/xterm.js']);
  // What is refused: the head's early start of the deflated parts, and the
  // look at whether eval may run.
  assert.deepEqual(await page.evaluate(() => window.bitlabRefused), ['inline', 'eval']);
  await waitForOffline(page, 'kept');
  await context.setOffline(true);
  await page.reload();
  await typed();
  // What the worker made is the site's file, byte for byte.
  for (const file of ['xterm.js', 'page-parts.js', 'programs/showword.js']) {
    const digest = await page.evaluate(async (name) => {
      const bytes = await (await fetch(name)).arrayBuffer();
      return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
        (byte) => byte.toString(16).padStart(2, '0')).join('');
    }, file);
    const expected = require('node:crypto').createHash('sha256').update(fs.readFileSync(path.join(site.siteDir, file)))
      .digest('hex');
    assert.equal(digest, expected, file);
  }
  // The embedded page is marked so by load.js, the head's line refused.
  await page.goto(base + 'showword.html?embed');
  await site.waitForWait(page, 'line');
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('embed')), true);
  assert.deepEqual(errors, []);
  await context.close();
});
