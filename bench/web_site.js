// Figures of the web site: what a student downloads (gzipped, as a server
// sends it, and as it is), Lighthouse's performance and layout shift, from
// a server that compresses and from one that does not, how soon the first
// prompt shows on a phone's network
// (Lighthouse's mobile throttling) and on localhost, and how long a paste
// takes to reach the program, in headless Chromium. Medians of several
// runs, with the spread.
//
//   cmake --preset web && cmake --build --preset web --parallel
//   BITLAB_SITE=build-web/site NODE_PATH=build-web/web-tests/node_modules node bench/web_site.js [RUNS [PARTS]]
//
// PARTS, separated by commas, picks some of: sizes, lighthouse, phone
// (the throttled visits), local (prompts, pastes and keys), idle (an idle
// page's processor time); all by default;
// `every` (Lighthouse once on every program's page) only when named. With
// BITLAB_SITE_BEFORE naming another build's site, the throttled visits
// take turns on both, and print both.
//
// (./check web installs playwright-core into build-web/web-tests.)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const site = require('../tests/web/site_support.js');

const runs = Number(process.argv[2] || 5);
const parts = (process.argv[3] || 'sizes,lighthouse,phone,local,idle').split(',');

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(site.siteDir, file)), { level: 9 }).length;
}

function kb(bytes) {
  return (bytes / 1024).toFixed(1) + ' KB';
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function figure(label, values, unit = 'ms') {
  const low = Math.min(...values);
  const high = Math.max(...values);
  console.log(`${label}: median ${median(values).toFixed(0)} ${unit} (${low.toFixed(0)} to ${high.toFixed(0)}, ${values.length} runs)`);
}

// What a page served over HTTP loads: the large parts as their deflated
// bytes (NAME.bin), not their plain scripts (those are for files).
function sizes() {
  const shared = ['xterm.bin', 'xterm.css', 'site.css', 'console_theme.js', 'words.js', 'page.js', 'page-parts.bin',
    'offline.js'];
  const programs = fs.readdirSync(path.join(site.siteDir, 'programs'))
    .filter((file) => file.endsWith('.bin')).map((file) => 'programs/' + file);
  const each = programs.map((file) => [file, gzipped(file)]).sort((a, b) => b[1] - a[1]);
  const first = shared.reduce((sum, file) => sum + gzipped(file), 0) + gzipped('showword.html') + gzipped('programs/showword.bin');
  let whole = 0;
  (function walk(folder) {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) walk(file); else whole += fs.statSync(file).size;
    }
  })(site.siteDir);
  const plain = shared.concat(['showword.html', 'programs/showword.bin'])
    .reduce((sum, file) => sum + fs.statSync(path.join(site.siteDir, file)).size, 0);
  console.log(`first page (showword, nothing cached): ${kb(first)} gzipped, ${kb(plain)} as it is`);
  console.log(`each further program: at most ${kb(each[0][1])} gzipped (${each[0][0]}), at least ${kb(each[each.length - 1][1])}`);
  console.log(`the whole site: ${kb(whole)} on disk`);
}

async function firstPrompt(browser, server) {
  const page = await browser.newPage();
  const url = `http://127.0.0.1:${server.address().port}/showword.html`;
  await page.goto(url);  // once, so that the rest are warm
  await site.waitForWait(page, 'line');
  const times = [];
  for (let i = 0; i < runs; i++) {
    const started = Date.now();
    await page.goto(url);
    await site.waitForWait(page, 'line');
    times.push(Date.now() - started);
  }
  await page.close();
  figure('first prompt, warm', times);
}

// --- on a phone's network -------------------------------------------------
// Lighthouse's mobile throttling in Chromium: the CPU 4 times slower, a
// round trip of 150 ms, 1.6 Mbit/s down and 750 kbit/s up; the site served
// by each kind of server (kServers): gzipped, with the caching headers of
// a common static host, and plain, as the README's python3 -m http.server. The first visit to a program with nothing cached (a new
// browser context each run), and a further program page after it (what
// every page shares cached, the program's own part not). What a visit
// moves is counted by the server, so that the service worker's fetches
// count too (they are outside the page's own network session).
async function throttled(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
}

// Until the service worker keeps the page (offline.js says so).
async function kept(page) {
  await page.waitForFunction(() => document.body.dataset.offline === 'kept', null, { timeout: 60000, polling: 50 });
}

// A visit: the time to its first prompt, and the bytes the server sent
// until the service worker has kept the page.
async function visit(page, url, server) {
  const before = server.bytesSent;
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.waiting === 'line' || document.body.dataset.waiting === 'key',
    null, { timeout: 60000, polling: 10 });
  const ms = Date.now() - started;
  await kept(page);
  return { ms, bytes: server.bytesSent - before };
}

// The servers a teacher has: one that compresses, and one that does not.
const kServers = [
  { label: 'behind gzip', options: { gzip: true, cache: true } },
  { label: 'a plain server, no compression (as python3 -m http.server)', options: { cache: 'python' } },
];

async function onAPhonesNetwork(browser) {
  for (const kind of kServers) {
    console.log(`--- ${kind.label}`);
    await onAPhonesNetworkFrom(browser, kind.options);
  }
}

// The sites compared: the built one, and with BITLAB_SITE_BEFORE another
// build (the one before a change), their rounds interleaved, so that the
// machine's drift falls on both alike.
const kSites = [{ label: '', root: site.siteDir }].concat(process.env.BITLAB_SITE_BEFORE
  ? [{ label: 'before: ', root: path.resolve(process.env.BITLAB_SITE_BEFORE) }] : []);

async function onAPhonesNetworkFrom(browser, serverOptions) {
  const further = ['divsteps', 'logicdemo', 'spin8', 'oddpair', 'carddeck', 'maskshow', 'opguide'];
  const compared = [];
  for (const one of kSites) {
    const server = await site.startServer({ ...serverOptions, root: one.root });
    compared.push({ label: one.label, server, first: [], next: [], again: [], index: [] });
  }
  for (let i = 0; i < runs; i++) {
    for (const one of i % 2 === 0 ? compared : [...compared].reverse()) {
      const server = one.server;
      const url = (name) => `http://127.0.0.1:${server.address().port}/${name}.html`;
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      await throttled(page);
      one.first.push(await visit(page, url('showword'), server));
      // Nothing fetched ahead: a further page has only what every page
      // shares at hand.
      one.next.push(await visit(page, url(further[i % further.length]), server));
      // A page visited before, from the service worker.
      one.again.push(await visit(page, url('showword'), server));
      await context.close();

      // The index, and what it moves in its first eight seconds.
      const indexContext = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
      const indexPage = await indexContext.newPage();
      await throttled(indexPage);
      const before = server.bytesSent;
      await indexPage.goto(url('index'));
      await indexPage.waitForTimeout(8000);  // a benchmark's span, not a test's wait
      one.index.push(server.bytesSent - before);
      await indexContext.close();
    }
  }
  for (const { label, server, first, next, again, index } of compared) {
    figure(`${label}throttled: the first visit to a program (showword), nothing cached, to its first prompt`,
      first.map((run) => run.ms));
    console.log(`  moved, with what the service worker fetched: ${kb(median(first.map((run) => run.bytes)))}`);
    figure(`${label}throttled: a further program page, not visited before, to its first prompt`, next.map((run) => run.ms));
    console.log(`  moved, with what the service worker fetched: ${kb(median(next.map((run) => run.bytes)))}`);
    figure(`${label}throttled: a page visited before (the service worker), to its first prompt`, again.map((run) => run.ms));
    console.log(`  moved, with what the service worker fetched: ${kb(median(again.map((run) => run.bytes)))}`);
    console.log(`${label}throttled: the index and its first 8 s move ${kb(median(index))} (median of ${index.length})`);
    server.close();
  }
}

// From the paste to the program's answer.
async function paste(browser, server, program, text, answered) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const page = await site.openProgram(browser, server, program);
    await site.waitForWait(page, 'line');
    const started = Date.now();
    await page.evaluate((t) => window.bitlab.terminal.paste(t), text);
    await page.waitForFunction(answered, null, { timeout: 120000, polling: 5 });
    times.push(Date.now() - started);
    await page.close();
  }
  return times;
}

// From a key pressed to its echo on the screen; with `pasted`, after a real
// paste of that text from the clipboard (Ctrl+V) into oddpair.
async function keyEcho(browser, server, pasted) {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: `http://127.0.0.1:${server.address().port}` });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/${pasted ? 'oddpair' : 'showword'}.html`);
  await site.waitForWait(page, 'line');
  if (pasted) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
    await page.keyboard.press('Control+V');
    // Until its last line is echoed on the screen.
    const last = pasted.trimEnd().split('\n').pop();
    await page.waitForFunction((wanted) => {
      const buffer = window.bitlab.terminal.buffer.active;
      return buffer.getLine(buffer.baseY + buffer.cursorY - 1).translateToString(true) === wanted;
    }, last, { timeout: 120000, polling: 50 });
  }
  const times = await page.evaluate(async (count) => {
    const terminal = window.bitlab.terminal;
    const seen = [];
    for (let i = 0; i < count; i++) {
      const started = performance.now();
      const shown = new Promise((resolve) => {
        const listener = terminal.onWriteParsed(() => { listener.dispose(); resolve(); });
      });
      terminal.input('1', true);
      await shown;
      await new Promise((resolve) => requestAnimationFrame(resolve));
      seen.push(performance.now() - started);
    }
    return seen;
  }, 20);
  await context.close();
  figure(`a typed key to its echo on the screen (to the next frame)${pasted ? ', after a paste of ' + kb(pasted.length) : ''}`,
    times);
}

// Lighthouse's performance (its mobile preset) on the index and two
// program pages, from each kind of server: the score, the layout shift and
// the times it weighs, each the median of the runs. With the part `every`,
// one run on every program's page instead, from the plain server: the
// lowest scores.
async function lighthousePerformance(names) {
  for (const kind of kServers) {
    if (names !== undefined && kind.options.gzip) continue;
    console.log(`--- ${kind.label}`);
    await lighthousePerformanceFrom(kind.options, names);
  }
}

async function lighthousePerformanceFrom(serverOptions, names) {
  const { pathToFileURL } = require('node:url');
  const { default: lighthouse } = await import(pathToFileURL(require.resolve('lighthouse/core/index.js')).href);
  const { chromium } = require('playwright-core');
  const server = await site.startServer(serverOptions);
  const port = 9700 + (process.pid % 200);
  const browser = await chromium.launch({
    executablePath: process.env.BITLAB_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', `--remote-debugging-port=${port}`],
  });
  const each = names === undefined ? runs : 1;
  const scored = [];
  for (const name of names || ['index', 'showword', 'patterntable']) {
    const results = [];
    for (let i = 0; i < each; i++) {
      const result = await lighthouse(`http://127.0.0.1:${server.address().port}/${name}.html`,
        { port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] });
      results.push(result.lhr);
    }
    const scores = results.map((lhr) => lhr.categories.performance.score * 100);
    const metric = (id) => median(results.map((lhr) => lhr.audits[id].numericValue));
    scored.push([name, median(scores)]);
    console.log(`Lighthouse (mobile), ${name}: performance ${median(scores).toFixed(0)} ` +
      `(${Math.min(...scores).toFixed(0)} to ${Math.max(...scores).toFixed(0)}), ` +
      `layout shift ${metric('cumulative-layout-shift').toFixed(3)}, first paint ${metric('first-contentful-paint').toFixed(0)} ms, ` +
      `largest paint ${metric('largest-contentful-paint').toFixed(0)} ms, blocking ${metric('total-blocking-time').toFixed(0)} ms, ` +
      `speed index ${metric('speed-index').toFixed(0)} ms, ${each} run${each === 1 ? '' : 's'}`);
  }
  if (names !== undefined) {
    scored.sort((a, b) => a[1] - b[1]);
    console.log(`Lighthouse (mobile), every program's page: lowest ${scored.slice(0, 3).map(([name, score]) => `${name} ${score}`).join(', ')}`);
  }
  await browser.close();
  server.close();
}

// An idle page over 30 s: the processor time its tasks take while the
// program waits for a line, the terminal focused (after the cursor's
// blink has stopped) and not, against a blank page's.
async function idle(browser) {
  const server = await site.startServer();
  const spent = async (url, focused) => {
    const page = await browser.newPage();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(url);
    if (url.endsWith('.html')) {
      await site.waitForWait(page, 'line');
      if (focused) await page.click('#terminal');
      else await page.evaluate(() => document.activeElement.blur());
    }
    await page.waitForTimeout(12000);  // a benchmark's span: past the blink's ten seconds
    const taken = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await taken();
    await page.waitForTimeout(30000);
    const seconds = (await taken()) - before;
    await page.close();
    return seconds;
  };
  const url = `http://127.0.0.1:${server.address().port}/showword.html`;
  for (const [label, address, focused] of [['waiting for a line, the terminal focused', url, true],
    ['waiting for a line, not focused', url, false], ['a blank page', 'about:blank', false]]) {
    const seconds = [];
    for (let i = 0; i < Math.min(runs, 3); i++) seconds.push(await spent(address, focused));
    console.log(`idle, ${label}: ${median(seconds).toFixed(3)} s of tasks per 30 s (${seconds.map((v) => v.toFixed(3)).join(', ')})`);
  }
  server.close();
}

async function local(browser) {
  const server = await site.startServer();
  await firstPrompt(browser, server);
  for (const length of [2000, 20000, 80000]) {
    const digits = '7'.repeat(length - 1) + '\n';
    figure(`showword, a paste of ${length} characters to its answer`,
      await paste(browser, server, 'showword', digits, () => document.body.dataset.waiting === 'key'));
  }
  const values = [];
  // Values of 19 digits, about 2 MB in all.
  for (let i = 1; i <= 50000; i++) values.push(`${1000000000000000000n + BigInt(i) * 7919n}`, `${1000000000000000000n + BigInt(i) * 7919n}`);
  values.push('123456789012', '777');
  const list = `${values.length}\n${values.join('\n')}\n`;
  figure(`oddpair, a pasted list of ${values.length} values (${kb(list.length)}) to its answer`,
    await paste(browser, server, 'oddpair', list, () => document.body.dataset.waiting === 'key'));
  await keyEcho(browser, server);
  // All but the last value: oddpair still reads, and the keys typed go to it.
  await keyEcho(browser, server, list.slice(0, list.lastIndexOf('777')));
  server.close();
}

(async () => {
  if (parts.includes('sizes')) sizes();
  if (parts.includes('lighthouse')) await lighthousePerformance();
  if (parts.includes('every')) {
    const programs = fs.readdirSync(path.join(site.siteDir, 'programs'))
      .filter((file) => file.endsWith('.js')).map((file) => path.basename(file, '.js'));
    await lighthousePerformance(programs.sort());
  }
  const browser = await site.startBrowser();
  if (parts.includes('phone')) await onAPhonesNetwork(browser);
  if (parts.includes('local')) await local(browser);
  if (parts.includes('idle')) await idle(browser);
  await browser.close();
})();
