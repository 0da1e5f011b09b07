// The site in the other engines students meet: Firefox ESR, driven by
// puppeteer-core over WebDriver BiDi, and WebKitGTK (the engine of every
// iPhone's browser), whose WebKitWebDriver drives its MiniBrowser in an X
// display (Xvfb) over plain W3C WebDriver. In each: every program's first
// table row typed line by line, served and opened from files; a paste;
// Save; the pace; Show the code; in Firefox also the site offline (no
// server at all), a new version, links, an embed, Back, print and the
// page in Bulgarian. An engine whose browser is not installed is
// skipped, except in CI.
'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawn } = require('node:child_process');
const site = require('./site_support.js');
const rows = require('./table_rows.js');
const webdriver = require('./webdriver.js');

const tables = rows.loadTables();
const inCI = process.env.CI === 'true';
const firefoxBinary = process.env.BITLAB_FIREFOX || '/usr/bin/firefox-esr';
const webkitDriver = process.env.BITLAB_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowser = process.env.BITLAB_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// What a test does with a page, the same in every engine.
//   goto(url), evaluate(fn, ...args), waitFor(fn, arg), type(text), click(selector), close()
function asDriven(browser) {
  return {
    async state() {
      // Until it waits or has ended (before its first wait, no `waiting` at all).
      await browser.waitFor(() => document.body.dataset.state === 'ended' || Boolean(document.body.dataset.waiting));
      return browser.evaluate(() => (document.body.dataset.state === 'ended' ? 'ended' : document.body.dataset.waiting));
    },
    type: (text) => browser.type(text),
    // A real paste: the text put on the clipboard by a click (a browser
    // lets only a person's gesture write there), then Ctrl+V in the terminal.
    async paste(text) {
      await browser.evaluate((pasted) => {
        const button = document.createElement('button');
        button.id = 'clipboard-filler';
        button.textContent = 'Copy the test\'s text';
        button.addEventListener('click', () => navigator.clipboard.writeText(pasted).then(() => {
          button.remove();
          window.bitlab.terminal.focus();
        }));
        document.body.prepend(button);
      }, text);
      await browser.click('#clipboard-filler');
      await browser.waitFor(() => document.getElementById('clipboard-filler') === null);
      await browser.pressWithControl('v');
    },
    result: () => browser.evaluate(() => ({ output: window.bitlab.output, status: document.body.dataset.exitStatus })),
  };
}

// --- Firefox ---------------------------------------------------------------------

async function firefox() {
  const puppeteer = require('puppeteer-core');
  const instance = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxBinary, headless: true, protocol: 'webDriverBiDi',
    // A download (Save) opens no downloads panel, which would keep the
    // window's focus from the page, so that keys sent to it afterwards
    // went nowhere.
    extraPrefsFirefox: { 'browser.download.alwaysOpenPanel': false },
  });
  let page = null;
  async function openPage() {
    page = await instance.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
  }
  await openPage();
  return {
    // The tab closed and another opened, as a student does the next day.
    async newTab() {
      const old = page;
      await openPage();
      await old.close();
    },
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, arg) => page.waitForFunction(fn, { timeout: 30000 }, arg),
    // Until `holds` (run in the page) is true, through the loads of the
    // page that come meanwhile.
    async until(holds) {
      for (;;) {
        try {
          if (await page.evaluate(holds)) return;
        } catch (error) {
          // The page is being loaded again: asked again once it is up.
        }
        await new Promise((resolve) => { setTimeout(resolve, 100); });
      }
    },
    async type(text) {
      for (const piece of text.split(/(\n|\u0004)/)) {
        if (piece === '\n') {
          await page.keyboard.press('Enter');
        } else if (piece === '\u0004') {
          await page.keyboard.down('Control');
          await page.keyboard.press('d');
          await page.keyboard.up('Control');
        } else if (piece !== '') {
          await page.keyboard.type(piece);
        }
      }
    },
    click: (selector) => page.click(selector),
    // The frame of the page whose address matches `pattern`, once there.
    async frame(pattern) {
      await page.waitForFunction(() => document.querySelector('iframe') !== null, { timeout: 30000 });
      let found = null;
      while ((found = page.frames().find((each) => pattern.test(each.url()))) === undefined) {
        await page.waitForFunction(() => true);  // another turn of the page's loop
      }
      return {
        evaluate: (fn, ...args) => found.evaluate(fn, ...args),
        waitFor: (fn, arg) => found.waitForFunction(fn, { timeout: 30000 }, arg),
        click: (selector) => found.click(selector),
      };
    },
    async pressWithControl(key) {
      await page.keyboard.down('Control');
      await page.keyboard.press(key);
      await page.keyboard.up('Control');
    },
    errors: () => page.errors,
    close: () => instance.close(),
  };
}

// --- WebKitGTK --------------------------------------------------------------------

// An X display of its own (Xvfb), its number as Xvfb chose it.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    child.on('error', reject);
    child.stdio[3].on('data', (data) => resolve({ child, display: `:${String(data).trim()}` }));
  });
}

async function webkit() {
  const display = await startDisplay();
  const driver = await webdriver.startDriver(webkitDriver, { DISPLAY: display.display });
  const session = await webdriver.newSession(driver.base, {
    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
  });
  return {
    goto: (url) => session.goto(url),
    evaluate: (fn, ...args) => session.evaluate(fn, ...args),
    waitFor: (fn, arg) => session.waitFor(fn, arg),
    type: (text) => session.type(text),
    click: (selector) => session.click(selector),
    pressWithControl: (key) => session.pressWithControl(key),
    errors: () => [],
    async close() {
      await session.close();
      driver.child.kill();
      display.child.kill();
    },
  };
}

// What a button of the page hands over for download (Save, Save as HTML):
// the text of the file it makes, taken as the page makes it.
async function savedByClicking(browser, selector) {
  await browser.evaluate(() => {
    window.savedFile = undefined;
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      blob.text().then((text) => { window.savedFile = text; });
      return make.call(URL, blob);
    };
  });
  await browser.click(selector);
  await browser.waitFor(() => typeof window.savedFile === 'string');
  return browser.evaluate(() => window.savedFile);
}

// --- the smoke set, in each engine -----------------------------------------------------

const engines = [
  { name: 'Firefox ESR', start: firefox, needs: [firefoxBinary] },
  { name: 'WebKitGTK', start: webkit, needs: [webkitDriver, miniBrowser, '/usr/bin/Xvfb'] },
];

for (const engine of engines) {
  const missing = engine.needs.filter((file) => !fs.existsSync(file));
  describe(engine.name, { skip: missing.length > 0 && !inCI ? `needs ${missing.join(', ')}` : false }, () => {
    let server;
    let browser;
    before(async () => {
      server = await site.startServer();
      browser = await engine.start();
    });
    after(async () => {
      if (browser) await browser.close();
      if (server) server.close();
    });
    const served = (name) => `http://127.0.0.1:${server.address().port}/${name}.html?delay-scale=0`;
    const fromFiles = (name) => `file://${path.join(site.siteDir, name + '.html')}?delay-scale=0`;

    for (const [program, all] of Object.entries(tables)) {
      const row = all.find(rows.typeable);
      for (const [where, url] of [['served', served], ['from files', fromFiles]]) {
        test(`${program}: ${row.label}, typed line by line, ${where}`, async () => {
          await browser.goto(url(program));
          const result = await rows.runRow(asDriven(browser), row, false);
          assert.equal(result.output, rows.expectedOutput(row));
          assert.equal(result.status, String(row.status));
          assert.deepEqual(browser.errors(), []);
        });
      }
    }

    test('a paste reaches oddpair once, and the hidden field stays empty', async () => {
      await browser.goto(served('oddpair'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await asDriven(browser).paste('6\n1 1 2 3 3 5\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'key');
      assert.equal(await browser.evaluate(() => window.bitlab.output), '2 5Press any key to continue . . . ');
      assert.equal(await browser.evaluate(() => window.bitlab.terminal.textarea.value), '');
    });

    test('Save hands over the whole run, and the focus goes back to the terminal', async () => {
      await browser.goto(served('divsteps'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('10\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('n\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'key');
      const saved = await savedByClicking(browser, '#save');
      assert.match(saved, /Въведете десетично число - до 9 цифри: 10\n/);
      assert.match(saved, /Числото: 10 в двоичен код е: 1010\n/);
      assert.equal(await browser.evaluate(() => document.activeElement === window.bitlab.terminal.textarea), true);
    });

    test('Save as HTML follows Light terminal and is marked with the run\'s language', async () => {
      await browser.goto(served('divsteps'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('10\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.click('#light-terminal');
      const saved = await savedByClicking(browser, '#save-html');
      await browser.click('#light-terminal');
      assert.match(saved, /^<!DOCTYPE html>\n<html lang="bg">/);
      assert.match(saved, /pre \{[^}]*color: #0c0c0c; background: #ffffff;/, 'black on white, as the page shows it');
    });

    test('Present shows the program\'s whole 80 by 25 screen', async () => {
      await browser.goto(served('showword'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.click('#present');
      // Until the browser has answered the request for full screen.
      await browser.waitFor(() => document.documentElement.classList.contains('presenting') &&
        document.documentElement.dataset.fullScreen !== 'asked');
      assert.deepEqual(await browser.evaluate(() => [window.bitlab.terminal.cols, window.bitlab.terminal.rows]), [80, 25]);
      // Left by the button's own click (the ways out are Chromium's test):
      // a driver's click lands by where the button was, and WebKitGTK may
      // still be moving it into full screen.
      await browser.evaluate(() => document.getElementById('present').click());
      await browser.waitFor(() => !document.documentElement.classList.contains('presenting'));
    });

    // The pace in every engine (WebKit is every iPad's).
    test('the pace: Pause, Step to each delay, Faster kept in the tab', async () => {
      await site.checkPace(browser, served('divsteps').replace('?delay-scale=0', ''));
    });

    test('Show the code opens the program\'s own files, highlighted', async () => {
      await browser.goto(served('reflectkey'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.click('#show-code');
      await browser.waitFor(() => document.querySelector('#code-panel .code-file') !== null);
      assert.deepEqual(await browser.evaluate(() => [
        Array.from(document.querySelectorAll('#code-panel .code-file h2'), (heading) => heading.textContent),
        document.querySelectorAll('#code-panel .hljs-keyword').length > 0,
        document.activeElement === window.bitlab.terminal.textarea,
      ]), [['reflectkey.cpp', 'gray_code.cpp', 'gray_code.hpp'], true, true]);
    });

    // The classroom's points in Firefox too: offline, Back, print, Bulgarian.
    if (engine.name !== 'Firefox ESR') return;

    test('the pages visited open and run with no server at all (the service worker)', async () => {
      const own = await site.startServer();
      const port = own.address().port;
      const at = (name) => `http://127.0.0.1:${port}/${name}.html?delay-scale=0`;
      await browser.goto(at('index'));
      await browser.waitFor(() => document.body.dataset.offline === 'kept');
      await browser.goto(at('showword'));
      await browser.waitFor(() => document.body.dataset.offline === 'kept');
      own.closeAllConnections();
      await new Promise((resolve) => own.close(resolve));
      await browser.goto(at('index'));
      assert.equal(await browser.evaluate(() => document.querySelectorAll('tbody tr').length), 20);
      await browser.goto(at('showword'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('5\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'key');
      assert.match(await browser.evaluate(() => window.bitlab.output), /5 = 00000000 00000000 00000000 00000101/);
      await browser.goto(at('spin8'));
      await browser.waitFor(() => document.body.dataset.state === 'not-kept');
      assert.equal(await browser.evaluate(() => document.querySelector('[data-t="notKept"]').textContent),
        'spin8 was not kept for offline use, and there is no network here.', 'a page never kept, said by the site');
    });

    test('behind a server that sends max-age=600, the next visit after a new version is all of it', async () => {
      const folder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'bitlab-site-'));
      fs.cpSync(site.siteDir, folder, { recursive: true });
      const own = await site.startServer({ root: folder, cache: true });
      try {
        const at = (name) => `http://127.0.0.1:${own.address().port}/${name}.html?delay-scale=0`;
        await browser.goto(at('showword'));
        await browser.waitFor(() => document.body.dataset.offline === 'kept' && navigator.serviceWorker.controller !== null);
        site.deploySecondVersion(folder);
        await browser.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
        await browser.waitFor(() => navigator.serviceWorker.getRegistration().then((registration) => registration.waiting !== null));
        await browser.newTab();  // the old version's last page closes
        await browser.goto(at('showword'));
        await browser.waitFor(() => document.body.dataset.waiting === 'line');
        if (await browser.evaluate(() => window.bitlabSiteVersion) !== 2) {
          await browser.goto(at('showword'));
          await browser.waitFor(() => document.body.dataset.waiting === 'line');
        }
        assert.equal(await browser.evaluate(() => window.bitlabSiteVersion), 2, "version 2's page.js");
      } finally {
        own.closeAllConnections();
        await new Promise((resolve) => own.close(resolve));
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });

    test('a reload takes a new version, and a roll-back copied with its dates arrives', { timeout: 120000 }, async () => {
      const folder = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'bitlab-site-'));
      fs.cpSync(site.siteDir, folder, { recursive: true });
      const own = await site.startServer({ root: folder, cache: 'last-modified' });
      const inCharge = () => browser.evaluate(() => new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data.version);
        navigator.serviceWorker.controller.postMessage({ keep: [] }, [channel.port2]);
      }));
      try {
        await browser.goto(`http://127.0.0.1:${own.address().port}/showword.html?delay-scale=0`);
        await browser.waitFor(() => document.body.dataset.offline === 'kept' && navigator.serviceWorker.controller !== null);
        const first = await inCharge();
        const saved = site.savedFiles(folder);
        site.deploySecondVersion(folder);
        await browser.reload();
        await browser.until(() => window.bitlabSiteVersion === 2 && document.body.dataset.waiting === 'line' &&
          navigator.serviceWorker.controller !== null);
        assert.equal(await inCharge(), 'second-version');
        site.putBack(saved);
        await browser.reload();
        await browser.until(() => window.bitlabSiteVersion === undefined && document.body.dataset.waiting === 'line' &&
          navigator.serviceWorker.controller !== null);
        assert.equal(await inCharge(), first, 'the first version in charge again');
      } finally {
        own.closeAllConnections();
        await new Promise((resolve) => own.close(resolve));
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });

    test('links cannot lock the page: too long refused at once, Ctrl+C stops the typing, key presses kept', async () => {
      await browser.goto(served('showword') + '#lines=' + '9'.repeat(100000));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      assert.match(await browser.evaluate(() => document.getElementById('link-note').textContent),
        /^This link holds more than the 2000 characters/);
      await browser.goto(served('oddpair') + '#lines=' + encodeURIComponent(['400'].concat(Array(400).fill('1')).join('\n')));
      await browser.waitFor(() => document.body.dataset.replaying === 'yes');
      await browser.pressWithControl('c');
      await browser.waitFor(() => document.body.dataset.state === 'ended');
      assert.equal(await browser.evaluate(() => document.body.dataset.exitStatus), '130');
      await browser.goto(served('reflectkey') + '#keys=3%0Dxx');
      await browser.waitFor(() => document.body.dataset.replaying === '' && document.body.dataset.waiting === 'key');
      const rowsShown = await browser.evaluate(() => window.bitlab.output);
      assert.ok(rowsShown.includes('\n     2  00000000 00000010') && !rowsShown.includes('\n     3  '),
        'the two keys typed again: rows 0 to 2 shown, the key after row 2 awaited');
      await browser.goto(served('showword') + '#lines=%E2%80%AE5');
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      assert.equal(await browser.evaluate(() => document.getElementById('link-note').textContent),
        'The link\'s lines could not be read: showword starts as usual.');
    });

    test('a page embedded in another site\'s page runs there: keys and a paste', async () => {
      const code = `<iframe src="${served('showword')}&amp;embed" title="bitlab: showword" width="760" height="600" ` +
        'allow="clipboard-read; clipboard-write; fullscreen" style="border: 0"></iframe>';
      const course = await site.startCoursePage(`<!DOCTYPE html><html lang="en"><title>A lesson</title>${code}`);
      try {
        await browser.goto(`http://localhost:${course.address().port}/lesson.html`);
        const frame = await browser.frame(/showword\.html\?delay-scale=0&embed$/);
        await frame.waitFor(() => document.body.dataset.waiting === 'line');
        assert.deepEqual(await frame.evaluate(() => ['h1', '.controls', '#terminal', '#pause'].map((selector) =>
          window.getComputedStyle(document.querySelector(selector)).display !== 'none')), [false, false, true, true]);
        await frame.click('#terminal');
        await browser.type('5\n');
        await frame.waitFor(() => document.body.dataset.waiting === 'key');
        await browser.type('x');
        await frame.waitFor(() => document.body.dataset.state === 'ended');
        await browser.type('r');
        await frame.waitFor(() => document.body.dataset.waiting === 'line');
        // A real paste: the course's page puts the text on the clipboard (a
        // click, the gesture a browser asks for), Ctrl+V in the frame's terminal.
        await browser.evaluate(() => {
          const button = document.createElement('button');
          button.id = 'clipboard-filler';
          button.textContent = 'Copy the test\'s text';
          button.addEventListener('click', () => navigator.clipboard.writeText('12\n').then(() => button.remove()));
          document.body.prepend(button);
        });
        await browser.click('#clipboard-filler');
        await browser.waitFor(() => document.getElementById('clipboard-filler') === null);
        await frame.click('#terminal');
        await browser.pressWithControl('v');
        await frame.waitFor(() => document.body.dataset.waiting === 'key');
        assert.match(await frame.evaluate(() => window.bitlab.output), / {8}12 = 00000000 00000000 00000000 00001100/);
      } finally {
        course.close();
      }
    });

    test('in a course platform\'s sandboxed frame (scripts only) the page runs its program', async () => {
      const course = await site.startCoursePage('<!DOCTYPE html><html lang="en"><title>A lesson</title>' +
        `<iframe sandbox="allow-scripts" src="${served('showword')}&amp;embed" width="760" height="600"></iframe>`);
      try {
        await browser.goto(`http://localhost:${course.address().port}/lesson.html`);
        const frame = await browser.frame(/showword\.html\?delay-scale=0&embed$/);
        await frame.waitFor(() => document.body.dataset.waiting === 'line');
        await frame.click('#terminal');
        await browser.type('7\n');
        await frame.waitFor(() => document.body.dataset.waiting === 'key');
        assert.match(await frame.evaluate(() => window.bitlab.output), / {9}7 = 00000000 00000000 00000000 00000111/);
      } finally {
        course.close();
      }
    });

    test('a printed run is the whole run, named and dated', async () => {
      await browser.goto(served('divsteps'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('5\ny\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      const printed = await browser.evaluate(() => {
        window.dispatchEvent(new Event('beforeprint'));
        return document.getElementById('printed').textContent;
      });
      assert.match(printed, /^divsteps \u2014 /);
      assert.ok(printed.includes(' Числото: 5 в двоичен код е: 101'), 'what a clear took from the screen');
    });

    test('the page in Bulgarian when chosen, remembered, with <html lang>', async () => {
      await browser.goto(served('showword'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.click('#language');
      assert.equal(await browser.evaluate(() => document.documentElement.lang), 'bg');
      await browser.goto(served('showword'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      assert.equal(await browser.evaluate(() => document.getElementById('status').textContent),
        'showword чака ред: въведете го и натиснете Enter.');
      await browser.click('#language');
      assert.equal(await browser.evaluate(() => document.documentElement.lang), 'en');
    });

    // Last: a page restored by Back leaves the driver's own navigation
    // tracking behind.
    test('Back returns the run as it was left', async () => {
      await browser.goto(served('showword'));
      await browser.waitFor(() => document.body.dataset.waiting === 'line');
      await browser.type('7\n');
      await browser.waitFor(() => document.body.dataset.waiting === 'key');
      await browser.goto(served('index'));
      await browser.evaluate(() => window.history.back());
      await browser.waitFor(() => document.body.dataset.program === 'showword' && document.body.dataset.waiting === 'key');
      assert.match(await browser.evaluate(() => window.bitlab.output), /7 = 00000000 00000000 00000000 00000111/);
    });
  });
}
