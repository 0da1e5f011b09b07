// What the site's tests share: a static server on the built site, Debian's
// Chromium driven by playwright-core, and the waits on a program page's
// observable state (what the program waits for, whether it has ended).
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { before, after } = require('node:test');
const { chromium } = require('playwright-core');

const siteDir = process.env.BITLAB_SITE;
if (!siteDir) {
  throw new Error('BITLAB_SITE names the built site (build-web/site)');
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// A static server on the site; with `gzip`, text and WebAssembly gzipped
// as a web server sends them to a browser that asks for it; with `cache`,
// the headers of a common static host (GitHub Pages' ten minutes), so that
// a browser keeps what it loaded, or with `cache: 'last-modified'` only a
// Last-Modified a year before the file's time, which a browser takes as
// fresh for weeks, or with `cache: 'python'` the file's Last-Modified
// alone, as python3 -m http.server sends it; each answers a request whose
// copy is still the file's with 304 Not Modified, as such servers do; with
// `root`, that folder instead of the built site (a copy a test may
// change); with `headers`, those on every answer too.
// A static server of the site. server.bytesSent counts the bodies it has
// sent, whoever asked (a page or its service worker).
function startServer(options = {}) {
  const zipped = new Map();
  const root = options.root || siteDir;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://site').pathname);
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...options.headers };
    if (options.cache) {
      const status = fs.statSync(file);
      const year = options.cache === 'last-modified' ? 365 * 24 * 3600 * 1000 : 0;
      headers['Last-Modified'] = new Date(status.mtimeMs - year).toUTCString();
      if (options.cache === true) {
        headers['Cache-Control'] = 'max-age=600';
        headers.ETag = `"${status.size}-${status.mtimeMs}"`;
      }
      const since = Date.parse(request.headers['if-modified-since'] || '');
      const unchanged = headers.ETag !== undefined && request.headers['if-none-match'] !== undefined
        ? request.headers['if-none-match'] === headers.ETag
        : !Number.isNaN(since) && Math.floor((status.mtimeMs - year) / 1000) <= Math.floor(since / 1000);
      if (unchanged) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
    }
    if (options.gzip && /gzip/.test(request.headers['accept-encoding'] || '')) {
      if (!zipped.has(file)) zipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
      headers['Content-Encoding'] = 'gzip';
      response.writeHead(200, headers);
      response.end(zipped.get(file));
      server.bytesSent += zipped.get(file).length;
      return;
    }
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
    server.bytesSent += fs.statSync(file).size;
  });
  server.bytesSent = 0;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function startBrowser() {
  return chromium.launch({
    executablePath: process.env.BITLAB_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
  });
}

// A program's page, with its errors collected. With `fast`, its delays
// take no time (the page's hook for tests that are not about them).
async function openProgram(browser, server, name, options = {}) {
  const page = await browser.newPage({ viewport: { width: 900, height: 720 } });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  if (options.fast) {
    await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  }
  await page.goto(`http://127.0.0.1:${server.address().port}/${name}.html`);
  return page;
}

// The terminal's whole text, every line trimmed at its end.
function screenText(page) {
  return page.evaluate(() => {
    const buffer = window.bitlab.terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < buffer.length; y++) lines.push(buffer.getLine(y).translateToString(true));
    return lines.join('\n');
  });
}

// Until the terminal shows `text` on a line (the page may not have made
// its terminal yet).
function waitForText(page, text) {
  return page.waitForFunction((wanted) => {
    if (window.bitlab === undefined) return false;
    const buffer = window.bitlab.terminal.buffer.active;
    for (let y = 0; y < buffer.length; y++) {
      if (buffer.getLine(y).translateToString(true).includes(wanted)) return true;
    }
    return false;
  }, text);
}

// Waits until the program waits for `what`: 'line' or 'key'.
function waitForWait(page, what) {
  return page.waitForFunction((wanted) => document.body.dataset.waiting === wanted, what);
}

// Waits for the end of the run; its exit status as the page shows it.
async function waitForEnd(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  return page.evaluate(() => document.body.dataset.exitStatus);
}

// A Playwright page as table_rows.js drives a browser.
function driven(page) {
  return {
    async state() {
      // Until it waits or has ended (before its first wait, no `waiting` at all).
      await page.waitForFunction(() => document.body.dataset.state === 'ended' || Boolean(document.body.dataset.waiting));
      return page.evaluate(() => (document.body.dataset.state === 'ended' ? 'ended' : document.body.dataset.waiting));
    },
    async type(text) {
      for (const piece of text.split(/(\n|\u0004)/)) {
        if (piece === '\n') await page.keyboard.press('Enter');
        else if (piece === '\u0004') await page.keyboard.press('Control+D');
        else if (piece !== '') await page.keyboard.type(piece);
      }
    },
    paste: (text) => page.evaluate((pasted) => window.bitlab.terminal.paste(pasted), text),
    result: () => page.evaluate(() => ({ output: window.bitlab.output, status: document.body.dataset.exitStatus })),
  };
}

// A Playwright page as engines.test.js drives every engine:
// goto, evaluate, waitFor, type, click.
function asDriver(page) {
  return {
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg) => page.waitForFunction(fn, arg),
    type: (text) => driven(page).type(text),
    click: (selector) => page.click(selector),
  };
}

// The pace in the teacher's hand, the same in every engine: divsteps at
// its own pace (the page's address without ?delay-scale=0), paused before
// its line is typed: each Step shows exactly the output up to its next
// delay, a step line of the conversion, then a digit; the factor kept in
// the tab. `browser`: a driver as asDriver makes.
async function checkPace(browser, url) {
  const assert = require('node:assert/strict');
  const text = (selector) => browser.evaluate((chosen) => document.querySelector(chosen).textContent, selector);
  await browser.goto(url);
  await browser.waitFor(() => document.body.dataset.waiting === 'line');
  await browser.click('#pause');
  assert.equal(await text('#pause'), 'Resume');
  assert.equal(await text('#status'), 'divsteps waits for a line: type it and press Enter.', 'a line read goes on');
  await browser.type('5\n');
  const upToEachDelay = ['Стъпка 0, делител = 1', 'Стъпка 1, делител = 2', 'Стъпка 2, делител = 4',
    'двоичен код е: 1', 'двоичен код е: 10', 'двоичен код е: 101'];
  for (let hold = 1; hold <= upToEachDelay.length; hold++) {
    await browser.waitFor((count) => document.body.dataset.pace === 'held' && Number(document.body.dataset.paceHolds) === count,
      hold);
    const shown = await browser.evaluate(() => window.bitlab.output);
    assert.ok(shown.endsWith(upToEachDelay[hold - 1]), `held ${hold}: ${JSON.stringify(shown.slice(-40))}`);
    if (hold === 1) assert.equal(await text('#status'), 'divsteps is paused: Resume goes on, Step shows the next step, Step back the one before.');
    await browser.click('#step');
  }
  await browser.waitFor(() => document.body.dataset.waiting === 'line');
  assert.match(await browser.evaluate(() => window.bitlab.output), /двоичен код е: 101\n+[^\n]*Y\/N/, 'then the question');
  await browser.click('#pause');
  assert.deepEqual([await text('#pause'), await browser.evaluate(() => document.getElementById('step').disabled)],
    ['Pause', true]);
  await browser.click('#faster');
  await browser.click('#faster');
  assert.equal(await text('#pace-factor'), 'delays \u00d7\u00bc');
  await browser.goto(url);
  await browser.waitFor(() => document.body.dataset.waiting === 'line');
  assert.equal(await text('#pace-factor'), 'delays \u00d7\u00bc', 'kept while the tab stays open');
  await browser.click('#slower');
  await browser.click('#slower');
  assert.equal(await text('#pace-factor'), 'delays \u00d71');
}

// A course's page on another origin (localhost, where the site is served
// from 127.0.0.1) that holds `html` at /lesson.html, as a learning
// platform holds an embedded program.
function startCoursePage(html) {
  const http = require('node:http');
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  return new Promise((resolve) => server.listen(0, 'localhost', () => resolve(server)));
}

// The server and the browser of one test file: started before its tests,
// stopped after them.
function useSite() {
  const session = {
    server: null,
    browser: null,
    url(pathname) {
      return `http://127.0.0.1:${this.server.address().port}${pathname}`;
    },
    openProgram(name, options) {
      return openProgram(this.browser, this.server, name, options);
    },
    // A browser context of its own (its own storage, service worker and
    // caches) at a desktop's size, its pages' delays taking no time; with
    // `clipboard`, its pages may read and write the clipboard as the
    // student's own.
    async newContext(options = {}) {
      const context = await this.browser.newContext({ viewport: { width: 900, height: 720 } });
      if (options.clipboard) {
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: this.url('') });
      }
      await context.addInitScript(() => { window.bitlabDelayScale = 0; });
      return context;
    },
  };
  before(async () => {
    session.server = await startServer();
    session.browser = await startBrowser();
  });
  after(async () => {
    await session.browser.close();
    session.server.close();
  });
  return session;
}

// Version 2 of a copy of the site in `folder`, as a deploy makes it: a changed page.js and words.js, which mark the
// pages they run in, and a worker of another version.
// Its files are dated a minute on, as a later deploy's are: a server's
// dates go by whole seconds, and the copy was made a moment ago.
function deploySecondVersion(folder) {
  const assert = require('node:assert/strict');
  fs.appendFileSync(path.join(folder, 'page.js'), '\nwindow.bitlabSiteVersion = 2;\n');
  fs.appendFileSync(path.join(folder, 'words.js'), '\nwindow.bitlabWordsVersion = 2;\n');
  const worker = path.join(folder, 'sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  let changed = text.replace(/const kVersion = "[0-9a-f]+"/, 'const kVersion = "second-version"');
  assert.notEqual(changed, text, 'the worker names its version');
  // And the digests of the files changed, as the build writes them.
  for (const name of ['page.js', 'words.js']) {
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, name))).digest('hex');
    const named = changed.replace(new RegExp(`"${name}":"[0-9a-f]{16}"`), `"${name}":"${digest.slice(0, 16)}"`);
    assert.notEqual(named, changed, `the worker names the digest of ${name}`);
    changed = named;
  }
  fs.writeFileSync(worker, changed);
  const later = new Date(Date.now() + 60000);
  for (const file of [worker, path.join(folder, 'page.js'), path.join(folder, 'words.js')]) {
    fs.utimesSync(file, later, later);
  }
}
// The files a deploy changes, as they are now, to be put back later with
// their dates, as a roll-back copied with its dates (cp -p) puts them.
function savedFiles(folder) {
  return ['sw.js', 'page.js', 'words.js'].map((name) => {
    const file = path.join(folder, name);
    return { file, text: fs.readFileSync(file), time: fs.statSync(file).mtime };
  });
}

function putBack(saved) {
  for (const { file, text, time } of saved) {
    fs.writeFileSync(file, text);
    fs.utimesSync(file, time, time);
  }
}

module.exports = {

  siteDir, startServer, startBrowser, useSite, openProgram, screenText, waitForText, waitForWait, waitForEnd, driven, asDriver,
  checkPace, startCoursePage, deploySecondVersion, savedFiles, putBack,
};
