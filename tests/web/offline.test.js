// The site installable and offline, light on a phone's data: a web app
// manifest with its icons; every page visited opens and runs with no
// network; "Keep all programs for offline use" keeps the rest; nothing is
// fetched ahead unless asked; a new version waits for the next visit.
// Run by ./check web (node --test tests/web/).
'use strict';

const { test, before, after } = require('node:test');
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
  await assert.rejects(page.goto(session.url('/spin8.html')), /ERR_INTERNET_DISCONNECTED|ERR_FAILED/,
    'a page never visited is not there offline: nothing was fetched ahead');
  await context.close();
});

test('"Keep all programs for offline use" keeps the whole site, saying how far it has come', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(session.url('/index.html'));
  await waitForOffline(page, 'kept');
  const progress = [];
  await page.exposeFunction('heardProgress', (text) => progress.push(text));
  await page.evaluate(() => {
    new MutationObserver(() => window.heardProgress(document.getElementById('keep-progress').textContent))
      .observe(document.getElementById('keep-progress'), { childList: true, characterData: true, subtree: true });
  });
  await page.click('#keep-all');
  await waitForOffline(page, 'all');
  assert.equal(await page.textContent('#keep-progress'), 'All programs are kept: they open and run here with no network.');
  assert.ok(progress.some((text) => /^Kept \d+ of \d+ files/.test(text)), progress.join(' | '));
  await context.setOffline(true);
  await page.goto(session.url('/spin8.html'));
  await site.waitForWait(page, 'line');
  await context.close();
});

// A copy of the site, whose service worker the test changes, as a new
// version of the site would.
let copy = null;
let copyServer = null;
before(async () => {
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'bitlab-site-'));
  fs.cpSync(site.siteDir, copy, { recursive: true });
  copyServer = await site.startServer({ root: copy });
});
after(() => {
  copyServer.close();
  fs.rmSync(copy, { recursive: true, force: true });
});

test('a new version never mixes with the old in a page: it waits for the next visit, and the page says it is ready', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  const address = `http://127.0.0.1:${copyServer.address().port}/index.html`;
  await page.goto(address);
  await waitForOffline(page, 'kept');
  const before = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL);
  fs.appendFileSync(path.join(copy, 'sw.js'), '\n// a new version\n');
  await page.reload();
  await page.waitForFunction(() => !document.getElementById('update').hidden);
  assert.equal(await page.textContent('#update'), 'A newer version of bitlab is ready: it opens at your next visit.');
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), before);
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null), true,
    'the new version waits while a page of the old one is open');
  await context.close();
});
