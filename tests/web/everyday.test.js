// The motions a student makes every day, as on any other web page: paste,
// save a whole run, the focus back in the terminal after a button, a phone
// either way up with text large enough to read, and what a screen reader
// hears; the page's state following what the screen shows; a browser that
// cannot run it. Run by ./check web (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const site = require('./site_support.js');

const session = site.useSite();

// A page whose clipboard the test may fill, as the student's own.
async function withClipboard(name) {
  const page = await (await session.newContext({ clipboard: true })).newPage();
  await page.goto(session.url(`/${name}.html`));
  return page;
}

// --- paste ------------------------------------------------------------------------

test('Ctrl+V and Shift+Insert paste the clipboard once, and leave the hidden field empty', async () => {
  for (const keys of ['Control+V', 'Shift+Insert']) {
    const page = await withClipboard('showword');
    await site.waitForWait(page, 'line');
    await page.evaluate(() => navigator.clipboard.writeText('123\n'));
    await page.keyboard.press(keys);
    await site.waitForWait(page, 'key');
    assert.match(await page.evaluate(() => window.bitlab.output), /^Enter an unsigned integer: {8}123 = /, keys);
    assert.equal(await page.evaluate(() => window.bitlab.terminal.textarea.value), '', `${keys}: nothing left behind`);
    await page.context().close();
  }
});

test('a long paste leaves nothing in the hidden field, and the next key is taken', async () => {
  const page = await withClipboard('oddpair');
  await site.waitForWait(page, 'line');
  const values = [];
  for (let i = 1; i <= 20000; i++) values.push(i, i);
  values.push(3, 9);
  await page.evaluate((text) => navigator.clipboard.writeText(text), `${values.length}\n${values.join(' ')}\n`);
  await page.keyboard.press('Control+V');
  await site.waitForWait(page, 'key');
  assert.equal(await page.evaluate(() => window.bitlab.output), '3 9Press any key to continue . . . ');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.textarea.value), '');
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  await page.context().close();
});

// --- the run's record ---------------------------------------------------------------

async function savedText(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  return fs.readFileSync(await download.path(), 'utf8');
}

test('Save keeps the whole run: what came before a clear, and more than the scrollback', async () => {
  const page = await session.openProgram('divsteps', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('10\n');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('y\n');  // divsteps clears the screen for the next number
  await site.waitForWait(page, 'line');
  const text = await savedText(page);
  assert.match(text, /Числото: 10 в двоичен код е: 1010\n/, 'the conversion before the clear');
  assert.match(text, /\n-+ the screen was cleared here -+\n/);
  assert.equal((await site.screenText(page)).includes('1010'), false, 'the screen itself was cleared');
  await page.close();

  // groupfmt writes two lines a number: 3000 numbers are more than the
  // terminal's 5000 lines of scrollback.
  const long = await session.openProgram('groupfmt', { fast: true });
  await site.waitForWait(long, 'line');
  const numbers = Array.from({ length: 3000 }, (_, i) => i + 1);
  await long.evaluate((text) => window.bitlab.terminal.paste(text), `${numbers.join('\n')}\n0\n`);
  await site.waitForWait(long, 'key');
  const table = await savedText(long);
  assert.match(table, /^\n Enter a number/, 'the run from its first line');
  assert.match(table, /\n Number: 1\n Binary: 00000001 \n/, 'the first number');
  assert.match(table, /\n Number: 3000\n Binary: 00001011 10111000 \n/, 'the last number');
  await long.close();
});

// --- the focus ------------------------------------------------------------------------

test('after Save the focus is back in the terminal, and the focused terminal shows it', async () => {
  const page = await session.openProgram('spin8', { fast: true });
  await site.waitForWait(page, 'line');
  await savedText(page);
  assert.equal(await page.evaluate(() => document.activeElement === window.bitlab.terminal.textarea), true);
  await page.keyboard.type('5\n');  // typed right after the click: reaches the program
  await site.waitForWait(page, 'line');
  assert.match(await page.evaluate(() => window.bitlab.output), /00000101/);
  const outline = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('terminal'));
    return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
  });
  assert.equal(outline.style, 'solid');
  assert.ok(outline.width >= 2, `an outline of ${outline.width} px`);
  await page.close();

  const ended = await session.openProgram('showword', { fast: true });
  await site.waitForWait(ended, 'line');
  await ended.keyboard.type('1\n');
  await site.waitForWait(ended, 'key');
  await ended.keyboard.press('x');
  assert.equal(await site.waitForEnd(ended), '0');
  await savedText(ended);
  await ended.keyboard.press('r');
  await ended.waitForFunction(() => document.body.dataset.state === 'running');
  await site.waitForWait(ended, 'line');
  await ended.close();
});

// --- a phone, either way up ------------------------------------------------------------

async function phone(name, width, height) {
  const context = await session.browser.newContext({ viewport: { width, height }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  await page.goto(session.url(`/${name}.html`));
  return page;
}

test('a phone sideways shows the terminal, the touch keys and the status line together', async () => {
  const page = await phone('showword', 844, 390);
  await site.waitForWait(page, 'line');
  const boxes = await page.evaluate(() => ['#terminal', '#touch-keys', '#status'].map((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return { selector, top: box.top, bottom: box.bottom, height: window.innerHeight };
  }));
  for (const box of boxes) {
    assert.ok(box.top >= 0 && box.bottom <= box.height, `${box.selector}: ${box.top}..${box.bottom} of ${box.height}`);
  }
  assert.equal(await page.evaluate(() => window.bitlab.terminal.cols), 80);
  await page.context().close();
});

test('on a phone upright the larger text is larger than the readable 12 px it opens at, wraps, and is remembered', async () => {
  const page = await phone('padcipher', 390, 844);
  await site.waitForWait(page, 'key');
  const opening = await page.evaluate(() => window.bitlab.terminal.options.fontSize);
  assert.equal(opening, 12, 'readable from the start');
  await page.tap('#larger');
  const larger = await page.evaluate(() => ({
    size: window.bitlab.terminal.options.fontSize,
    columns: window.bitlab.terminal.cols,
    wraps: (() => {
      const buffer = window.bitlab.terminal.buffer.active;
      for (let y = 0; y < buffer.length; y++) if (buffer.getLine(y).isWrapped) return true;
      return false;
    })(),
    fits: document.documentElement.scrollWidth <= window.innerWidth,
    pressed: document.getElementById('larger').getAttribute('aria-pressed'),
    focused: document.activeElement === window.bitlab.terminal.textarea,
  }));
  assert.ok(larger.size > opening, `${larger.size} px`);
  assert.ok(larger.columns < 80, `${larger.columns} columns`);
  assert.deepEqual([larger.wraps, larger.fits, larger.pressed, larger.focused], [true, true, 'true', true]);
  await page.reload();
  await site.waitForWait(page, 'key');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.options.fontSize), larger.size, 'remembered');
  await page.context().close();
});

test('every link and button is a target of at least 24 by 24 pixels', async () => {
  for (const name of ['index', 'showword']) {
    const page = await phone(name, 390, 844);
    const small = await page.evaluate(() => Array.from(document.querySelectorAll('a, button'))
      .filter((element) => element.offsetParent !== null)
      .map((element) => ({ text: element.textContent.trim(), box: element.getBoundingClientRect() }))
      .filter((target) => target.box.width < 24 || target.box.height < 24)
      .map((target) => `${target.text}: ${target.box.width}x${target.box.height}`));
    assert.deepEqual(small, [], name);
    await page.context().close();
  }
});

// --- what a screen reader hears ------------------------------------------------------------

// A program's page that notes, from before its first line, the order in
// which the live region and the status line change, as a screen reader
// meets them (window.heard).
async function listening(name) {
  const page = await session.browser.newPage();
  await page.addInitScript(() => {
    window.bitlabDelayScale = 0;
    window.heard = [];
    new MutationObserver((records) => records.forEach((record) => {
      const target = record.target.nodeType === 1 ? record.target : record.target.parentElement;
      if (target === null) return;
      if (target.id === 'transcript') {
        record.addedNodes.forEach((node) => window.heard.push({ kind: 'log', text: node.textContent }));
      } else if (target.closest('#status') !== null) {
        window.heard.push({ kind: 'status', text: document.getElementById('status').textContent });
      }
    })).observe(document, { childList: true, characterData: true, subtree: true });
  });
  await page.goto(session.url(`/${name}.html`));
  return page;
}

test('a screen reader hears the question before the status, whole lines, and few status changes', async () => {
  const page = await listening('maskshow');
  await site.waitForWait(page, 'line');
  await page.waitForFunction(() => window.heard.some((entry) => entry.kind === 'status'));
  let heard = await page.evaluate(() => window.heard);
  const question = heard.findIndex((entry) => entry.kind === 'log' && entry.text.includes('Enter an unsigned integer'));
  const status = heard.findIndex((entry) => entry.kind === 'status' && entry.text.includes('waits for a line'));
  assert.ok(question >= 0 && question < status, JSON.stringify(heard));
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');
  await page.waitForFunction(() => window.heard.some((entry) => entry.text.includes('waits for a key')));
  heard = await page.evaluate(() => window.heard);
  assert.ok(heard.some((entry) => entry.kind === 'log' && entry.text.includes("5 = 00000000 00000000 00000000 00000101")),
    'the 32 bits, paced one by one, heard as one line: ' + JSON.stringify(heard));
  await page.close();

  const rows = await listening('reflectkey');
  await site.waitForWait(rows, 'line');
  await rows.keyboard.type('3\n');
  for (let i = 0; i < 4; i++) {
    await site.waitForWait(rows, 'key');
    await rows.keyboard.press('x');
  }
  await site.waitForEnd(rows);
  const changes = (await rows.evaluate(() => window.heard))
    .filter((entry) => entry.kind === 'status' && !entry.text.startsWith('Starting'));
  // The line's wait left the moment the line was taken; the key a row
  // leaves the key's wait said once.
  assert.deepEqual(changes.map((entry) => entry.text.replace(/ (type|Press).*$/, '')), [
    'reflectkey waits for a line:', 'reflectkey is running \u2026', 'reflectkey waits for a key press.',
    'reflectkey has ended with exit status 0.'], 'a change of status for each kind of wait and the end: ' +
    JSON.stringify(changes));
  await rows.close();
});

test('padcipher puts no raw control character into the live region, and the terminal is named', async () => {
  const page = await session.openProgram('padcipher', { fast: true });
  await site.waitForWait(page, 'key');
  await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('Recovered String'));
  const heard = await page.evaluate(() => document.getElementById('transcript').textContent);
  assert.equal(/[\x00-\x1f\x7f]/.test(heard), false, JSON.stringify(heard.match(/[\x00-\x1f\x7f]/)));
  assert.equal(await page.evaluate(() => window.bitlab.terminal.textarea.getAttribute('aria-label')),
    'The terminal of padcipher: type its answers here');
  await page.close();
});

// --- the state follows the screen ---------------------------------------------------------

test('when the page says the run has ended, the screen shows all the program wrote', async () => {
  const page = await session.openProgram('reflectkey', { fast: true });
  await page.evaluate(() => {
    new MutationObserver(() => {
      if (document.body.dataset.state === 'ended' && window.screenAtTheEnd === undefined) {
        const buffer = window.bitlab.terminal.buffer.active;
        const lines = [];
        for (let y = 0; y < buffer.length; y++) lines.push(buffer.getLine(y).translateToString(true));
        window.screenAtTheEnd = lines.join('\n');
      }
    }).observe(document.body, { attributes: true });
  });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('3\nabcd');
  await site.waitForEnd(page);
  const atTheEnd = await page.evaluate(() => window.screenAtTheEnd);
  const lastLine = (await page.evaluate(() => window.bitlab.output)).trimEnd().split('\n').pop().trimEnd();
  assert.ok(atTheEnd.includes(lastLine), `the last line "${lastLine}" was on the screen at the end`);
  await page.close();
});

// --- a browser that cannot run it -----------------------------------------------------------

test('a browser without DecompressionStream gets the message alone, with the versions that work', async () => {
  const page = await session.browser.newPage();
  await page.addInitScript(() => { delete window.DecompressionStream; });
  await page.goto(session.url('/showword.html'));
  await page.waitForFunction(() => document.body.dataset.state === 'failed');
  assert.match(await page.textContent('#status'), /lacks WebAssembly or DecompressionStream.*Firefox 113.*Safari 16\.4/);
  for (const selector of ['#terminal', '#save', '#larger', '.keys']) {
    assert.equal(await page.isVisible(selector), false, `${selector} is hidden`);
  }
  await page.close();
});
