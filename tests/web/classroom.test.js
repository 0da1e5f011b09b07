// The page in a classroom: readable colours, a status that says what the
// program does, a usual end said as usual, a dark system,
// a printed run and text large enough for a projector. Run by ./check web
// (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const site = require('./site_support.js');

const session = site.useSite();

test('every cell of the terminal reaches a contrast of 4.5:1, its hue kept', async () => {
  const page = await session.openProgram('patterntable', { fast: true });
  await site.waitForWait(page, 'line');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.options.minimumContrastRatio), 4.5);
  await page.close();
});

test('the status names a wait only while the program waits, and says when it prints', async () => {
  const page = await session.openProgram('divsteps');  // its real delays: half a second a step
  await site.waitForWait(page, 'line');
  const status = () => page.evaluate(() => document.getElementById('status').textContent);
  assert.equal(await status(), 'divsteps waits for a line: type it and press Enter.');
  await page.keyboard.type('1234');
  await page.keyboard.press('Enter');
  assert.match(await status(), /^divsteps is (running|printing) \u2026$/, 'the wait is left the moment the line is taken');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'divsteps is printing \u2026');
  assert.equal(await page.evaluate(() => document.body.dataset.waiting), '', 'it prints its steps');
  await site.waitForWait(page, 'line');
  assert.equal(await status(), 'divsteps waits for a line: type it and press Enter.', 'the question, named again');
  await page.close();
});

test('trickmenu\'s exit status 1 is said as its usual end; another program\'s status as it is', async () => {
  const page = await session.openProgram('trickmenu', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('8');
  await page.keyboard.press('Enter');
  assert.equal(await site.waitForEnd(page), '1');
  assert.match(await page.evaluate(() => document.getElementById('status').textContent),
    /^trickmenu has ended as it always does, with exit status 1\. /);
  await page.close();
  const spin32 = await session.openProgram('spin32', { fast: true });
  await site.waitForWait(spin32, 'line');
  await spin32.keyboard.type('5 1 n');
  await spin32.keyboard.press('Enter');
  await site.waitForWait(spin32, 'key');
  await spin32.keyboard.type('A');
  assert.equal(await site.waitForEnd(spin32), '65');
  assert.match(await spin32.evaluate(() => document.getElementById('status').textContent),
    /^spin32 has ended with exit status 65\. /);
  await spin32.close();
});

test('every page has a description, and follows a dark system around the terminal', async () => {
  for (const name of ['index', 'showword']) {
    const page = await session.browser.newPage();
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.goto(session.url(`/${name}.html`));
    const description = await page.evaluate(() => document.querySelector('meta[name="description"]').content);
    assert.ok(description.length > 40, description);
    const colours = await page.evaluate(() => {
      const body = window.getComputedStyle(document.body);
      return { background: body.backgroundColor, text: body.color };
    });
    assert.deepEqual(colours, { background: 'rgb(27, 27, 29)', text: 'rgb(232, 232, 227)' }, name);
    await page.close();
  }
  const light = await session.openProgram('showword', { fast: true });
  assert.equal(await light.evaluate(() => window.getComputedStyle(document.body).backgroundColor), 'rgb(247, 247, 244)');
  await light.close();
});

test('a printed run is the whole run from its start, black on white, named and dated, without buttons', async () => {
  const page = await session.openProgram('divsteps', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5 y 6');  // two conversions: the first is cleared from the screen
  await page.keyboard.press('Enter');
  await site.waitForWait(page, 'line');
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => {
    const element = document.getElementById('printed');
    const style = window.getComputedStyle(element);
    const visible = (selector) => document.querySelector(selector).getClientRects().length > 0;
    return {
      text: element.textContent,
      shown: style.display,
      colour: style.color,
      background: window.getComputedStyle(document.body).backgroundColor,
      buttons: visible('#save') || visible('.controls') || visible('#terminal'),
    };
  });
  assert.match(printed.text, /^divsteps \u2014 \S/, 'the name and the date at the top');
  assert.ok(printed.text.includes(' Числото: 5 в двоичен код е: 101'), 'the first conversion, cleared from the screen');
  assert.ok(printed.text.includes(' Числото: 6 в двоичен код е: 110'), 'and the second');
  assert.deepEqual([printed.shown, printed.colour, printed.background, printed.buttons],
    ['block', 'rgb(0, 0, 0)', 'rgb(255, 255, 255)', false]);
  await page.close();
});

test('browser zoom to 200% on a desktop keeps the text at least 1.8 times its size, wrapping to fewer columns', async () => {
  // 200% zoom halves the CSS pixels of a 1280 by 720 window.
  for (const [width, height] of [[1280, 720], [640, 360]]) {
    const context = await session.browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    await page.addInitScript(() => { window.bitlabDelayScale = 0; });
    await page.goto(session.url('/padcipher.html'));
    await site.waitForWait(page, 'key');
    const fitted = await page.evaluate(() => ({
      size: window.bitlab.terminal.options.fontSize,
      columns: window.bitlab.terminal.cols,
      fits: document.documentElement.scrollWidth <= window.innerWidth,
    }));
    assert.ok(fitted.size >= 15 * 0.9, `${width} px: ${fitted.size} px of text`);
    assert.equal(fitted.fits, true, `${width} px: nothing out of reach`);
    if (width === 640) assert.ok(fitted.columns < 80, `zoomed: ${fitted.columns} columns`);
    else assert.equal(fitted.columns, 80);
    await context.close();
  }
});

test('on a desktop the larger text enlarges in steps up to twice, wraps, and is remembered', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  await page.goto(session.url('/padcipher.html'));
  await site.waitForWait(page, 'key');
  const size = () => page.evaluate(() => window.bitlab.terminal.options.fontSize);
  const fitted = await size();
  assert.equal(fitted, 15);
  const sizes = [];
  for (let step = 1; step <= 4; step++) {
    await page.click('#larger');
    sizes.push(await size());
  }
  assert.ok(sizes[0] > fitted, `a step larger: ${sizes}`);
  assert.ok(sizes.every((each, at) => at === 0 || each > sizes[at - 1]), `every step larger: ${sizes}`);
  assert.equal(sizes[3], 30, 'twice the fitted size at the last step');
  assert.ok(await page.evaluate(() => window.bitlab.terminal.cols) < 80, 'fewer columns: long lines wrap');
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'nothing out of reach');
  assert.equal(await page.textContent('#larger'), 'Normal text');
  await page.reload();
  await site.waitForWait(page, 'key');
  assert.equal(await size(), 30, 'remembered');
  await page.click('#larger');
  assert.equal(await size(), fitted, 'the last press gives the fitted size back');
  await context.close();
});

test('Pause holds the program\'s delays, Step shows the output up to the next one, Faster is kept in the tab', async () => {
  const page = await session.browser.newPage();
  await site.checkPace(site.asDriver(page), session.url('/divsteps.html'));
  await page.close();
});

// showword's embed code as Copy embed code gives it, on a page of a new
// context that may use the clipboard.
async function copiedEmbedCode() {
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  await page.goto(session.url('/showword.html'));
  await site.waitForWait(page, 'line');
  await page.click('#copy-embed');
  return { context, page, code: await page.evaluate(() => navigator.clipboard.readText()) };
}

test('Copy embed code gives an iframe that runs the program in another site\'s page: keys, a paste, its own link', async (t) => {
  const { context, page, code } = await copiedEmbedCode();
  assert.equal(code, `<iframe src="${session.url('/showword.html')}?embed" title="bitlab: showword" width="760" height="600" ` +
    'allow="clipboard-read; clipboard-write; fullscreen" style="border: 0; width: 100%; max-width: 760px">' +
    `<a href="${session.url('/showword.html')}"><img src="${session.url('/pictures/showword.svg')}" ` +
    'alt="showword in bitlab, its first screen: open it" style="max-width: 100%"></a></iframe>');
  const course = await site.startCoursePage(`<!DOCTYPE html><html lang="en"><title>A lesson</title><h1>Bits</h1>${code}`);
  t.after(() => course.close());
  await page.goto(`http://localhost:${course.address().port}/lesson.html`);
  await page.waitForFunction(() => document.querySelector('iframe') !== null);
  const frame = page.frame({ url: /showword\.html\?embed$/ });
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  const shown = {};
  for (const selector of ['h1', '.controls', 'p.keys', '#terminal', '#status', '#pause', '.embed-only a']) {
    shown[selector] = await frame.isVisible(selector);
  }
  assert.deepEqual(shown, { 'h1': false, '.controls': false, 'p.keys': false, '#terminal': true, '#status': true,
    '#pause': true, '.embed-only a': true });
  assert.equal(await frame.evaluate(() => window.bitlab.terminal.cols), 80, 'the iframe fits 80 columns');
  assert.equal(await frame.getAttribute('.embed-only a', 'target'), '_blank');
  await frame.click('#terminal');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await frame.waitForFunction(() => document.body.dataset.waiting === 'key');
  await page.keyboard.press('x');
  await frame.waitForFunction(() => document.body.dataset.state === 'ended');
  await page.keyboard.press('r');
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  // A real paste: the text on the clipboard, Ctrl+V in the frame's terminal.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => navigator.clipboard.writeText('12\n'));
  await frame.click('#terminal');
  await page.keyboard.press('Control+V');
  await frame.waitForFunction(() => document.body.dataset.waiting === 'key');
  assert.match(await frame.evaluate(() => window.bitlab.output), / {8}12 = 00000000 00000000 00000000 00001100/);
  await context.close();
});

// A course's page on a phone: the frame fits the column, and the host's
// one line of script (README) gives it the height the page asks for, so
// that the terminal's 25 rows, the touch keys and the status are all in it.
const kHostResizer = '<script>addEventListener(\'message\', function (e) { if (e.data && e.data.subject === ' +
  '\'lti.frameResize\') document.querySelectorAll(\'iframe\').forEach(function (f) { if (f.contentWindow === e.source) ' +
  'f.style.height = e.data.height + \'px\'; }); });</script>';

test('embedded in a phone\'s course page, the frame fits its width and takes the height the page asks for', async (t) => {
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
    permissions: ['clipboard-read', 'clipboard-write'] });
  await context.addInitScript(() => { window.bitlabDelayScale = 0; });
  const page = await context.newPage();
  await page.goto(session.url('/spin8.html'));
  await site.waitForWait(page, 'line');
  const code = await page.evaluate(() => window.bitlabPage.embed.embedCode(window.location.href, 'spin8'));
  const course = await site.startCoursePage('<!DOCTYPE html><html lang="en"><meta name="viewport" ' +
    `content="width=device-width, initial-scale=1"><title>A lesson</title><h1>Rotation</h1>${code}${kHostResizer}`);
  t.after(() => course.close());
  await page.goto(`http://localhost:${course.address().port}/lesson.html`);
  await page.waitForFunction(() => document.querySelector('iframe') !== null);
  const frame = page.frame({ url: /spin8\.html\?embed$/ });
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  await frame.waitForFunction(() => window.bitlab.terminal.rows === 25);
  // The frame as high as the page in it, told by the page: each change of
  // the page's height (its status line's words) is told again, until the
  // two agree.
  const frameHeight = () => page.evaluate(() => document.querySelector('iframe').style.height);
  let told = '';
  for (let tries = 0; tries < 20; tries++) {
    await page.waitForFunction((before) => document.querySelector('iframe').style.height !== before, told);
    told = await frameHeight();
    const holds = await frame.evaluate(() => document.documentElement.scrollHeight);
    if (Math.abs(parseFloat(told) - holds) <= 2) break;
  }
  const holds = await frame.evaluate(() => document.documentElement.scrollHeight);
  assert.ok(Math.abs(parseFloat(told) - holds) <= 2, `the frame ${told}, the page ${holds} px`);
  const seen = await page.evaluate(() => {
    const box = document.querySelector('iframe').getBoundingClientRect();
    return { sideways: document.documentElement.scrollWidth > window.innerWidth, within: box.right <= window.innerWidth };
  });
  assert.deepEqual(seen, { sideways: false, within: true });
  const inside = await frame.evaluate(() => ['#status', '#touch-keys', '#terminal'].map((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight && box.right <= window.innerWidth;
  }));
  assert.deepEqual(inside, [true, true, true], 'the status, the touch keys and the terminal all in the frame');
  await context.close();
});

// A platform that strips frames, keeping what they held: the embed code
// leaves a link to the page with a picture of the program's first screen.
test('where a platform strips the frame, the embed code leaves a link with a picture of the first screen', async (t) => {
  const { context, page, code } = await copiedEmbedCode();
  const stripped = code.replace(/<\/?iframe\b[^>]*>/g, '');
  const course = await site.startCoursePage(`<!DOCTYPE html><html lang="en"><title>A lesson</title>${stripped}`);
  t.after(() => course.close());
  await page.goto(`http://localhost:${course.address().port}/lesson.html`);
  await page.waitForFunction(() => document.querySelector('img') !== null && document.querySelector('img').complete);
  const shown = await page.evaluate(() => {
    const picture = document.querySelector('a img');
    return { href: picture.parentNode.href, alt: picture.alt, loaded: picture.naturalWidth > 0 };
  });
  assert.deepEqual(shown, { href: session.url('/showword.html'), alt: 'showword in bitlab, its first screen: open it',
    loaded: true });
  // The picture is the program's first screen: its question.
  const svg = fs.readFileSync(path.join(site.siteDir, 'pictures', 'showword.svg'), 'utf8');
  assert.match(svg, /<tspan[^>]*>Enter an unsigned integer: <\/tspan><\/text>/);
  await page.click('a');
  await site.waitForWait(page, 'line');
  await context.close();
});

// A platform that strips the frame's allow list: no full screen and no
// clipboard for the page in it, which says so where they are asked for.
test('in a frame without its allow list, Present fills the frame and a refused copy says why', async (t) => {
  const page = await session.browser.newPage();
  const course = await site.startCoursePage('<!DOCTYPE html><html lang="en"><title>A lesson</title>' +
    `<iframe src="${session.url('/showword.html')}?embed" width="760" height="600"></iframe>`);
  t.after(() => course.close());
  await page.goto(`http://localhost:${course.address().port}/lesson.html`);
  await page.waitForFunction(() => document.querySelector('iframe') !== null);
  const frame = page.frame({ url: /showword\.html\?embed$/ });
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  await frame.click('#present');
  await frame.waitForFunction(() => !document.getElementById('link-note').hidden);
  assert.equal(await frame.textContent('#link-note'),
    'Full screen is not allowed in this frame (its page must allow "fullscreen"): Present fills the frame.');
  assert.deepEqual(await frame.evaluate(() => [document.documentElement.classList.contains('presenting'),
    document.fullscreenElement === null, window.bitlab.terminal.rows]), [true, true, 25]);
  await frame.click('#present');
  // Neither the Clipboard API nor the copy command may copy here.
  await frame.click('#terminal');
  await frame.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error('not allowed'));
    document.execCommand = () => false;
    window.bitlab.terminal.selectAll();
  });
  await page.keyboard.press('Control+Shift+C');
  await frame.waitForFunction(() => document.getElementById('link-note').textContent.startsWith('The browser refused'));
  assert.equal(await frame.textContent('#link-note'), 'The browser refused to copy here (a course\'s frame must be ' +
    'allowed "clipboard-write" by its page): Open in bitlab, and copy there.');
  assert.equal(await frame.isVisible('#link-note'), true, 'the note shows in the frame');
  await page.close();
});

// Course platforms frame content in a sandbox without allow-same-origin:
// an origin of no site's, which may fetch nothing of the server's and has
// no storage and no service worker. The page runs there all the same.
test('in a course platform\'s sandboxed frame (scripts only), the embedded page runs its program', async (t) => {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const course = await site.startCoursePage('<!DOCTYPE html><html lang="en"><title>A lesson</title>' +
    `<iframe sandbox="allow-scripts" src="${session.url('/showword.html')}?embed" width="760" height="600"></iframe>`);
  t.after(() => course.close());
  await page.goto(`http://localhost:${course.address().port}/lesson.html`);
  await page.waitForFunction(() => document.querySelector('iframe') !== null);
  const frame = page.frame({ url: /showword\.html\?embed$/ });
  await frame.waitForFunction(() => document.body.dataset.waiting === 'line');
  assert.equal(await frame.evaluate(() => window.origin), 'null', 'the frame has an origin of no site\'s');
  await frame.click('#terminal');
  await page.keyboard.type('7\n');
  await frame.waitForFunction(() => document.body.dataset.waiting === 'key');
  assert.match(await frame.evaluate(() => window.bitlab.output), / {9}7 = 00000000 00000000 00000000 00000111/);
  await page.keyboard.press('x');
  await frame.waitForFunction(() => document.body.dataset.state === 'ended');
  assert.equal(await frame.textContent('#status'),
    'showword has ended with exit status 0. Press R, or the button below, to run it again.');
  assert.deepEqual(errors, []);
  await page.close();
});

// The presenter's view as the page shows it now.
function presented(page) {
  return page.evaluate(() => {
    const terminal = window.bitlab.terminal;
    const inView = (selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
    };
    return {
      presenting: document.documentElement.classList.contains('presenting'),
      screen: [terminal.cols, terminal.rows],
      size: terminal.options.fontSize,
      heading: window.getComputedStyle(document.querySelector('h1')).display !== 'none',
      inView: ['#terminal', '#status', '#pace'].every(inView),
    };
  });
}

test('Present shows the whole 80 by 25 screen as large as it fits, the status and pace below; both ways out leave', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  await page.goto(session.url('/showword.html'));
  await site.waitForWait(page, 'line');
  const usual = await presented(page);
  await page.click('#present');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  const full = await presented(page);
  assert.deepEqual([full.presenting, full.screen, full.heading, full.inView], [true, [80, 25], false, true]);
  assert.ok(full.size > usual.size, `${usual.size} px to ${full.size} px`);
  assert.equal(await page.textContent('#present'), 'Leave presenting');
  // The browser's own way out of full screen (Esc there) leaves too.
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => !document.documentElement.classList.contains('presenting'));
  assert.deepEqual(await presented(page), usual);
  // Without the Fullscreen API, the whole window; Esc is the program's key.
  await page.addInitScript(() => { delete Element.prototype.requestFullscreen; });
  await page.reload();
  await site.waitForWait(page, 'line');
  await page.click('#present');
  const window = await presented(page);
  assert.deepEqual([window.presenting, window.screen, window.inView], [true, [80, 25], true]);
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');
  await page.keyboard.press('Escape');
  assert.equal(await site.waitForEnd(page), '0', 'Esc answered the key wait');
  assert.equal((await presented(page)).presenting, true, 'and left the view as it was');
  await page.click('#present');
  assert.equal((await presented(page)).presenting, false, 'the same button leaves');
  await context.close();
});

test('Show the code: the program\'s own sources beside the terminal, fetched only when asked, copied, kept offline', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1600, height: 900 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.url('') });
  await context.addInitScript(() => { window.bitlabDelayScale = 0; });
  const page = await context.newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await page.goto(session.url('/reflectkey.html'));
  await site.waitForWait(page, 'line');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null && document.body.dataset.offline === 'kept');
  assert.deepEqual(asked.filter((pathname) => pathname.startsWith('/code/')), [], 'nothing fetched before it is asked for');
  await page.click('#show-code');
  await page.waitForSelector('#code-panel .code-file');
  const own = fs.readFileSync(path.join(__dirname, '..', '..', 'programs', 'reflect', 'reflectkey.cpp'), 'utf8');
  const panel = await page.evaluate(() => {
    const files = Array.from(document.querySelectorAll('#code-panel .code-file'));
    const first = files[0];
    const terminal = document.getElementById('terminal').getBoundingClientRect();
    const box = document.getElementById('code-panel').getBoundingClientRect();
    return {
      files: files.map((file) => file.querySelector('h2').textContent),
      numbers: first.querySelector('.line-numbers').textContent.split('\n'),
      text: first.querySelector('code').textContent,
      highlighted: first.querySelectorAll('code .hljs-keyword').length > 0 && first.querySelectorAll('code .hljs-comment').length > 0,
      region: [first.querySelector('.code-scroll').getAttribute('role'), first.querySelector('.code-scroll').getAttribute('aria-label')],
      download: first.querySelector('a.download-code').getAttribute('download'),
      beside: box.left >= terminal.right && box.top < terminal.bottom,
      scrolls: window.getComputedStyle(document.getElementById('code-panel')).overflowY,
      focused: document.activeElement === window.bitlab.terminal.textarea,
      expanded: document.getElementById('show-code').getAttribute('aria-expanded'),
    };
  });
  const lines = own.split('\n').length - 1;
  assert.deepEqual(panel.files, ['reflectkey.cpp', 'gray_code.cpp', 'gray_code.hpp']);
  assert.equal(panel.text, own, 'the file as it is');
  assert.deepEqual([panel.numbers.length, panel.numbers[0], panel.numbers[lines - 1]], [lines, '1', String(lines)]);
  assert.deepEqual([panel.highlighted, panel.region, panel.download, panel.beside, panel.scrolls, panel.focused, panel.expanded],
    [true, ['region', 'reflectkey.cpp'], 'reflectkey.cpp', true, 'auto', true, 'true']);
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');  // the keys went to the program
  await page.click('#code-panel .copy-code');
  await page.waitForFunction(() => !document.getElementById('link-note').hidden);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), own);
  // Once fetched, kept with the page: the code opens offline.
  await context.setOffline(true);
  await page.reload();
  await site.waitForWait(page, 'line');
  await page.click('#show-code');
  await page.waitForSelector('#code-panel .code-file');
  assert.equal(await page.textContent('#code-panel .code-file h2'), 'reflectkey.cpp');
  await context.close();
});

// On a laptop's and a projector's screen the panel beside the terminal is
// narrow: the program's question stays in view, and each file scrolls
// within the window's height, so that its long lines can be read.
test('Show the code at 1280 by 720 and 1366 by 768 keeps the question in view and the code readable', async () => {
  for (const [width, height] of [[1280, 720], [1366, 768]]) {
    const context = await session.browser.newContext({ viewport: { width, height } });
    await context.addInitScript(() => { window.bitlabDelayScale = 0; });
    const page = await context.newPage();
    await page.goto(session.url('/oddpair.html'));
    await site.waitForWait(page, 'line');
    await page.click('#show-code');
    await page.waitForSelector('#code-panel .code-file');
    const seen = await page.evaluate(() => {
      const terminal = window.bitlab.terminal;
      const row = document.querySelectorAll('.xterm-rows > div')[terminal.buffer.active.cursorY].getBoundingClientRect();
      const scrolls = Array.from(document.querySelectorAll('.code-scroll'));
      return {
        question: row.top >= 0 && row.bottom <= window.innerHeight,
        cut: scrolls.filter((scroll) => scroll.scrollWidth > scroll.clientWidth &&
          (window.getComputedStyle(scroll).overflowX !== 'auto' || scroll.getBoundingClientRect().height > window.innerHeight))
          .map((scroll) => scroll.getAttribute('aria-label')),
        wide: scrolls.some((scroll) => scroll.scrollWidth > scroll.clientWidth),
      };
    });
    assert.deepEqual(seen, { question: true, cut: [], wide: true }, `${width}x${height}`);
    await context.close();
  }
});

test('on a phone the code opens below the terminal', async () => {
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(session.url('/oddpair.html'));
  await site.waitForWait(page, 'line');
  await page.tap('#show-code');
  await page.waitForSelector('#code-panel .code-file');
  const where = await page.evaluate(() => [document.getElementById('terminal').getBoundingClientRect().bottom,
    document.getElementById('code-panel').getBoundingClientRect().top, document.documentElement.scrollWidth <= window.innerWidth]);
  assert.ok(where[1] > where[0] && where[2], JSON.stringify(where));
  assert.equal(await page.textContent('#code-panel .code-file h2'), 'main.cpp');
  await context.close();
});

// What must be in view at once for a run to be followed: the cursor's row
// (the view of the terminal at its end), the status line, the touch keys.
function inView(page) {
  return page.evaluate(() => {
    const terminal = window.bitlab.terminal;
    const buffer = terminal.buffer.active;
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    const rowHeight = screen.height / terminal.rows;
    const cursorTop = screen.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * rowHeight;
    const shown = (box) => box.top >= 0 && box.bottom <= window.innerHeight;
    const keys = document.getElementById('touch-keys');
    return {
      cursor: shown({ top: cursorTop, bottom: cursorTop + rowHeight }),
      status: shown(document.getElementById('status').getBoundingClientRect()),
      keys: keys.getClientRects().length === 0 || shown(keys.getBoundingClientRect()),
      across: document.documentElement.scrollWidth <= window.innerWidth,
    };
  });
}

test('a projector at 150 % and a phone either way up show the cursor, the status and the keys at every text size', async () => {
  const rooms = [
    { name: 'a 1280 by 720 window', viewport: { width: 1280, height: 720 } },
    { name: 'its page at 150 %', viewport: { width: 853, height: 400 } },
    { name: 'a phone sideways', viewport: { width: 667, height: 375 }, isMobile: true, hasTouch: true },
    { name: 'a phone upright', viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true },
  ];
  for (const room of rooms) {
    const context = await session.browser.newContext(room);
    const page = await context.newPage();
    await page.addInitScript(() => { window.bitlabDelayScale = 0; });
    await page.goto(session.url('/spin8.html'));
    await site.waitForWait(page, 'line');
    // Enough lines that the cursor is far below the first screen.
    for (let line = 0; line < 12; line++) {
      await page.keyboard.type(String(line * 37));
      await page.keyboard.press('Enter');
      await site.waitForWait(page, 'line');
    }
    assert.ok(await page.evaluate(() => window.bitlab.terminal.buffer.active.cursorY +
      window.bitlab.terminal.buffer.active.baseY) > 30, 'the run is longer than a screen');
    const all = { cursor: true, status: true, keys: true, across: true };
    for (let step = 0; step <= 4; step++) {
      assert.deepEqual(await inView(page), all, `${room.name}, step ${step} of the larger text`);
      if (room.hasTouch) await page.tap('#larger');
      else await page.click('#larger');
    }
    await page.click('#fit-80');
    assert.deepEqual(await inView(page), all, `${room.name}, 80 columns`);
    assert.equal(await page.evaluate(() => window.bitlab.terminal.cols), 80);
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await site.waitForWait(page, 'line');
    assert.deepEqual(await inView(page), all, `${room.name}: the keys still reach the program`);
    await context.close();
  }
});

test('Back returns the run as it was left (the back-forward cache)', async (t) => {
  // Playwright turns the cache off in the browsers it starts: one with it on.
  const { chromium } = require('playwright-core');
  const browser = await chromium.launch({
    executablePath: process.env.BITLAB_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox'],
    ignoreDefaultArgs: ['--disable-back-forward-cache'],
  });
  t.after(() => browser.close());  // also when the test fails: an open browser would hold the file's run
  const page = await browser.newPage();
  await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Page.enable');
  const notUsed = [];
  cdp.on('Page.backForwardCacheNotUsed', (event) => notUsed.push(event.notRestoredExplanations.map((why) => why.reason)));
  await page.goto(session.url('/showword.html'));
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await site.waitForWait(page, 'key');
  // The site's worker in charge first: one that takes the page over while
  // it is in the cache would evict it (the browser then starts it afresh).
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null && document.body.dataset.offline === 'kept');
  // Left by the page's own link, as a student leaves it: the link had the focus.
  await page.click('a.home');
  await page.waitForURL(/index\.html$/);
  await page.goBack({ waitUntil: 'commit' });
  await site.waitForText(page, '5 = 00000000 00000000 00000000 00000101');
  assert.deepEqual(notUsed, [], 'nothing barred the cache');
  assert.equal(await page.evaluate(() => document.body.dataset.waiting), 'key', 'the run goes on where it was');
  await page.waitForFunction(() => document.getElementById('terminal').contains(document.activeElement));
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
});

// --- a step back, and a link to a step ------------------------------------------

test('Step back shows the run as it was one step before; a link copied at a step opens the run paused there', async () => {
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  const heldAt = (shown) => page.waitForFunction((text) => document.body.dataset.pace === 'held' &&
    window.bitlab.output.endsWith(text), shown);
  const steps = ['Стъпка 0, делител = 1', 'Стъпка 1, делител = 2', 'Стъпка 2, делител = 4'];
  await page.goto(session.url('/divsteps.html'));
  await site.waitForWait(page, 'line');
  assert.equal(await page.isDisabled('#step-back'), true, 'nothing to step back to');
  await page.click('#pause');
  await page.keyboard.type('5\n');
  const seen = [];
  for (const [at, shown] of steps.entries()) {
    if (at > 0) await page.click('#step');
    await heldAt(shown);
    seen.push(await page.evaluate(() => window.bitlab.output));
  }
  for (const at of [1, 0]) {
    await page.click('#step-back');
    await heldAt(steps[at]);
    assert.equal(await page.evaluate(() => window.bitlab.output), seen[at], `back at step ${at + 1}: the run as it was`);
  }
  assert.equal(await page.isDisabled('#step-back'), true, 'at the first step, nothing before it');
  assert.equal(await page.textContent('#pause'), 'Resume');
  await page.click('#step');
  await heldAt(steps[1]);
  await page.click('#step');
  await heldAt(steps[2]);
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('link-note').textContent.startsWith('A link to this step'));
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, session.url('/divsteps.html#lines=5&step=3'));
  const opened = await context.newPage();
  await opened.goto(link);
  await opened.waitForFunction((text) => document.body.dataset.pace === 'held' && window.bitlab.output.endsWith(text),
    steps[2]);
  assert.equal(await opened.evaluate(() => window.bitlab.output), seen[2], 'the link opens the run at that step');
  assert.equal(await opened.textContent('#status'),
    'divsteps is paused: Resume goes on, Step shows the next step, Step back the one before.');
  await opened.click('#pause');
  await site.waitForWait(opened, 'line');
  assert.match(await opened.evaluate(() => window.bitlab.output), /двоичен код е: 101\n+[^\n]*Y\/N/, 'and it goes on');
  await context.close();
});

test('a link to padcipher\'s run reads the clock as the run did: the same pad', async () => {
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  await page.goto(session.url('/padcipher.html'));
  await site.waitForWait(page, 'key');
  const first = await page.evaluate(() => window.bitlab.output);
  await page.click('#copy-link');
  await page.waitForFunction(() => !document.getElementById('link-note').hidden);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(link, /\/padcipher\.html#lines=&clock=\d+$/);
  const opened = await context.newPage();
  // Opened a day later: its own clock would draw another pad.
  await opened.addInitScript(() => {
    const now = Date.now.bind(Date);
    Date.now = () => now() + 24 * 3600 * 1000;
  });
  await opened.goto(link);
  await site.waitForWait(opened, 'key');
  assert.equal(await opened.evaluate(() => window.bitlab.output), first);
  await context.close();
});

// --- a prepared run as a link ----------------------------------------------------

test('"Copy link to this run" gives a link that types the lines again, then hands over the keyboard', async () => {
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  await page.goto(session.url('/spin8.html'));
  await site.waitForWait(page, 'line');
  for (const line of ['200', '0']) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
    await site.waitForWait(page, 'line');
  }
  await page.click('#copy-link');
  await page.waitForFunction(() => !document.getElementById('link-note').hidden);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, session.url('/spin8.html#lines=200%0A0'));
  assert.equal(await page.textContent('#link-note'), 'A link to this run is copied: it opens spin8 and types its 2 lines again.');

  const opened = await context.newPage();
  await opened.goto(link);
  await site.waitForText(opened, 'Binary code after left rotation:10010001');
  await opened.waitForFunction(() => document.body.dataset.replaying === '' && document.body.dataset.waiting === 'line');
  assert.equal(await opened.textContent('#link-note'), 'The link\'s lines are typed: go on from here.');
  assert.equal(await opened.evaluate(() => window.bitlab.output),
    await page.evaluate(() => window.bitlab.output), 'the same run, typed again');
  await opened.keyboard.type('y');
  await opened.keyboard.press('Enter');
  await site.waitForText(opened, 'For left rotation enter 0, for right enter 1:');
  await context.close();
});

test('a link that cannot be read opens the program as usual, and says so; a run too long for a link is said', async () => {
  for (const fragment of ['#lines=%E0%A4%A', '#lines=5%1B%5B2J', '#lines=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E%09']) {
    const page = await session.browser.newPage();
    await page.addInitScript(() => { window.bitlabDelayScale = 0; });
    await page.goto(session.url(`/showword.html${fragment}`));
    await site.waitForWait(page, 'line');
    assert.equal(await page.textContent('#link-note'), 'The link\'s lines could not be read: showword starts as usual.');
    assert.equal(await page.evaluate(() => window.bitlab.output), 'Enter an unsigned integer: ', fragment);
    assert.equal(await page.locator('img').count(), 0, 'never markup');
    await page.close();
  }
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  await page.goto(session.url('/oddpair.html'));
  await site.waitForWait(page, 'line');
  await page.evaluate(() => window.bitlab.terminal.paste('1000\n' + '12345 '.repeat(400) + '\n'));
  await site.waitForWait(page, 'line');
  await page.click('#copy-link');
  await page.waitForFunction(() => !document.getElementById('link-note').hidden);
  assert.match(await page.textContent('#link-note'), /^This run is too long for a link \(at most 2000 characters/);
  await context.close();
});

test('a run that took key presses keeps them in its link, so that opening it reaches where it was copied', async () => {
  const context = await session.newContext({ clipboard: true });
  const page = await context.newPage();
  await page.goto(session.url('/reflectkey.html'));
  await site.waitForWait(page, 'line');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  for (let row = 0; row < 2; row++) {
    await site.waitForWait(page, 'key');
    await page.keyboard.type('x');
  }
  await site.waitForWait(page, 'key');
  await page.click('#copy-link');
  await page.waitForFunction(() => !document.getElementById('link-note').hidden);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, session.url('/reflectkey.html#keys=3%0Dxx'));
  const opened = await context.newPage();
  await opened.goto(link);
  await opened.waitForFunction(() => document.body.dataset.replaying === '' && document.body.dataset.waiting === 'key');
  assert.equal(await opened.evaluate(() => window.bitlab.output), await page.evaluate(() => window.bitlab.output),
    'the same rows shown, waiting for the same key');
  await context.close();
});

test('a link longer than any the page makes is refused at once; a link\'s typing is said, keys meanwhile too; Ctrl+C stops it', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(session.url('/showword.html#lines=' + '9'.repeat(100000)));
  await site.waitForWait(page, 'line');
  assert.equal(await page.textContent('#link-note'),
    'This link holds more than the 2000 characters of typing a link of this page can: showword starts as usual, nothing typed.');
  assert.equal(await page.evaluate(() => window.bitlab.output), 'Enter an unsigned integer: ');

  const lines = ['400'].concat(Array(400).fill('1'));
  await page.goto(session.url('/oddpair.html#lines=' + encodeURIComponent(lines.join('\n'))));
  await page.waitForFunction(() => document.body.dataset.replaying === 'yes');
  assert.equal(await page.textContent('#link-note'), 'Typing the link\'s lines into oddpair \u2026 Ctrl+C or Ctrl+D stops the typing.');
  await page.keyboard.type('z');
  await page.waitForFunction(() => document.getElementById('link-note').textContent.startsWith('That key'));
  assert.equal(await page.textContent('#link-note'),
    'That key was not taken: the link is still being typed. Ctrl+C or Ctrl+D stops the typing.');
  await page.keyboard.press('Control+C');
  await site.waitForEnd(page);
  assert.equal(await page.evaluate(() => document.body.dataset.exitStatus), '130');
  assert.equal(await page.evaluate(() => document.body.dataset.replaying), '', 'the typing stopped with it');
  assert.equal((await page.evaluate(() => window.bitlab.output)).includes('z'), false, 'the key was not typed');
  // Another fragment on the same page opens that link afresh.
  await page.evaluate(() => { window.location.hash = '#lines=' + encodeURIComponent('2\n7 9'); });
  await page.waitForFunction(() => document.body.dataset.replaying === '' && document.body.dataset.waiting === 'key');
  assert.equal(await page.evaluate(() => window.bitlab.output), '7 9Press any key to continue . . . ');
  assert.equal(await page.textContent('#link-note'), 'The link\'s lines are typed: go on from here.');
  await context.close();
});

test('bidirectional and C1 controls are refused in a link, and show as ? when pasted', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  await page.goto(session.url('/showword.html#lines=%E2%80%AE5'));
  await site.waitForWait(page, 'line');
  assert.equal(await page.textContent('#link-note'), 'The link\'s lines could not be read: showword starts as usual.');
  await page.evaluate(() => window.bitlab.terminal.paste('\u202e5\u0085'));
  await site.waitForText(page, 'Enter an unsigned integer: ?5?');
  assert.equal(/[\u0080-\u009f\u202a-\u202e\u2066-\u2069]/.test(await site.screenText(page)), false);
  await context.close();
});

// --- in Bulgarian ------------------------------------------------------------------

test('a browser that prefers Bulgarian gets the page in Bulgarian; the switch is remembered, <html lang> follows', async () => {
  const context = await session.browser.newContext({ locale: 'bg-BG', viewport: { width: 900, height: 720 } });
  await context.addInitScript(() => { window.bitlabDelayScale = 0; });
  const page = await context.newPage();
  await page.goto(session.url('/index.html'));
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'bg');
  assert.equal(await page.textContent('th'), 'Програма');
  assert.equal(await page.textContent('tbody tr:first-child td:last-child'), 'цяло число без знак и неговите 32 бита',
    'the catalog\'s description, in Bulgarian');
  assert.match(await page.textContent('p.keys'),
    /^divsteps и patterntable пишат на български на кирилица \(Windows-1251 при пренасочване: iconv -f CP1251 го чете\)\. .*Останалите пишат и четат само ASCII\.$/,
    'what the programs do beyond ASCII, in Bulgarian');
  await page.goto(session.url('/divsteps.html'));
  assert.equal(await page.textContent('p.what span:last-child'),
    'divsteps пише на български на кирилица, задава заглавие на прозореца на кирилица и изчиства екрана.');
  await page.goto(session.url('/showword.html'));
  await site.waitForWait(page, 'line');
  assert.equal(await page.textContent('#status'), 'showword чака ред: въведете го и натиснете Enter.');
  assert.equal(await page.textContent('#save'), 'Запази изпълнението');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.textarea.getAttribute('aria-label')),
    'Терминалът на showword: тук въвеждайте отговорите');
  const teachers = ['#pause', '#step', '#pace-factor', '#present', '#save-html', '#copy-embed', '#light-terminal', '#show-code'];
  const said = () => Promise.all(teachers.map((selector) => page.textContent(selector)));
  assert.deepEqual(await said(), ['Пауза', 'Стъпка', 'закъснения ×1', 'Представи', 'Запази като HTML',
    'Копирай код за вграждане', 'Светъл терминал', 'Покажи кода'], 'the teacher\'s controls in Bulgarian');
  await page.click('#language');
  assert.deepEqual(await said(), ['Pause', 'Step', 'delays ×1', 'Present', 'Save as HTML', 'Copy embed code',
    'Light terminal', 'Show the code'], 'and in English');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  assert.equal(await page.textContent('#status'), 'showword waits for a line: type it and press Enter.',
    'what the page said, said again in English');
  assert.equal(await page.textContent('#language'), 'Български');
  await page.goto(session.url('/index.html'));
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the choice remembered');
  assert.equal(await page.textContent('th'), 'Program');
  await page.goto(session.url('/divsteps.html'));
  assert.equal(await page.textContent('p.what span:last-child'),
    'divsteps writes Bulgarian in Cyrillic, sets a window title in Cyrillic and clears the screen.');
  await context.close();
});

// What a screen reader or a voice user meets on the page's controls, in
// either language: each button's name begins with what it shows (a voice
// user says what they see), a toggle's label says its state once, and the
// factor after Slower or Faster is said as it changes.
test('every button is named by what it shows, in either language; Pause says its state once; the factor is said', async () => {
  const page = await session.openProgram('divsteps', { fast: true });
  await site.waitForWait(page, 'line');
  for (const language of ['en', 'bg']) {
    const mismatched = await page.$$eval('button', (buttons) => buttons.filter((button) => {
      const shown = button.textContent.trim().toLowerCase();
      const named = (button.getAttribute('aria-label') || shown).toLowerCase();
      return shown !== '' && !named.startsWith(shown);
    }).map((button) => `${button.textContent} / ${button.getAttribute('aria-label')}`));
    assert.deepEqual(mismatched, [], language);
    await page.click('#language');
  }
  await page.click('#pause');
  assert.deepEqual(await page.evaluate(() => [document.getElementById('pause').textContent,
    document.getElementById('pause').hasAttribute('aria-pressed')]), ['Resume', false]);
  await page.click('#pause');
  assert.equal(await page.getAttribute('#pace-factor', 'aria-live'), 'polite');
  await page.close();
});

test('in Bulgarian the title, the description and what Save writes at a clear are Bulgarian; a run opens with no break', async () => {
  const context = await session.browser.newContext({ locale: 'bg-BG', viewport: { width: 900, height: 720 } });
  await context.addInitScript(() => { window.bitlabDelayScale = 0; });
  const page = await context.newPage();
  await page.goto(session.url('/index.html'));
  assert.equal(await page.title(), 'bitlab: битовете на числата и знаците');
  assert.match(await page.getAttribute('meta[name="description"]', 'content'), /^Малки конзолни програми/);
  await page.goto(session.url('/showword.html'));
  assert.match(await page.getAttribute('meta[name="description"]', 'content'),
    /^showword, програма на bitlab в браузъра: показва /);
  await page.goto(session.url('/divsteps.html'));  // it clears the screen first, and again between numbers
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5 y 6');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.bitlab.record.text().includes('тук екранът беше изчистен'));
  const saved = await page.evaluate(() => window.bitlab.record.text());
  assert.equal(saved.startsWith('-'), false, 'no break before anything was shown: ' + saved.slice(0, 80));
  assert.match(saved, /\n-+ тук екранът беше изчистен -+\n/);
  const heard = await page.evaluate(() => Array.from(document.querySelectorAll('#transcript div'),
    (entry) => ({ lang: entry.lang, text: entry.textContent })));
  assert.equal(heard[0].text.startsWith('(Екранът'), false, 'the live region opens with the program, not a clear');
  for (const entry of heard) {
    assert.equal(entry.lang, /[\u0400-\u04ff]/.test(entry.text) ? 'bg' : 'en', JSON.stringify(entry));
  }
  assert.ok(heard.some((entry) => entry.lang === 'bg'));
  await context.close();
});

test('while the program loads, Save and Copy link are disabled; with JavaScript off the note comes first', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  let release = null;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(/\/programs\/showword\.(js|bin)$/, async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(session.url('/showword.html'), { waitUntil: 'commit' });
  await page.waitForSelector('#save');
  const needing = ['#save', '#save-html', '#copy-link'];
  const disabled = () => Promise.all(needing.map((selector) => page.isDisabled(selector)));
  assert.deepEqual(await disabled(), [true, true, true]);
  release();
  await site.waitForWait(page, 'line');
  assert.deepEqual(await disabled(), [false, false, false]);
  await context.close();

  const noScript = await session.browser.newContext({ javaScriptEnabled: false, viewport: { width: 900, height: 720 } });
  const still = await noScript.newPage();
  await still.goto(session.url('/showword.html'));
  const note = await still.locator('.no-script').boundingBox();
  const heading = await still.locator('h1').boundingBox();
  assert.ok(note !== null && note.y < heading.y, 'the note above the program\'s name');
  assert.equal(await still.locator('#terminal').isVisible(), false, 'no black box');
  assert.equal(await still.textContent('.no-script'), 'This page runs its program with JavaScript, which is turned off.');
  await noScript.close();
});
