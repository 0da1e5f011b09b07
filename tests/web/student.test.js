// The site as students and teachers use it: opened from a folder of files,
// on a phone, copying and saving what a run showed, by keyboard alone and
// with a screen reader. Run by ./check web (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const site = require('./site_support.js');
const rows = require('./table_rows.js');

const session = site.useSite();

// --- a folder of files ---------------------------------------------------------

test('the site works opened from files: the index, then a program', async () => {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('file://' + path.join(site.siteDir, 'index.html'));
  await page.click('a[href="showword.html"]');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page), /Enter an unsigned integer: 5\n {9}5 = 00000000 00000000 00000000 00000101 \n/);
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a page whose program cannot load says so in words, in either language', async () => {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.route(/\/programs\/showword\.(js|bin)$/, (route) => route.abort());
  await page.goto(session.url(`/showword.html`));
  await page.waitForFunction(() => document.body.dataset.state === 'failed');
  const said = (text) => text.slice(0, text.indexOf(').') + 2);  // the first sentence: which part
  assert.equal(said(await page.textContent('#status')), 'This page cannot start showword: a part of it did not load ' +
    '(words.js, console_theme.js, page.js, or xterm, page-parts or programs/showword: each .bin from a server, .js from files).');
  await page.click('#language');
  assert.equal(said(await page.textContent('#status')), 'Тази страница не може да стартира showword: част от нея не се ' +
    'зареди (words.js, console_theme.js, page.js или xterm, page-parts или programs/showword: всяка .bin от сървър, .js от ' +
    'файлове).', 'said again in the other language');
  assert.deepEqual(errors, []);
  await page.close();
});

// --- a phone -------------------------------------------------------------------

async function onPhone(name) {
  const context = await session.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(session.url(`/${name}.html`));
  return page;
}

// The page never scrolls sideways and the terminal keeps its 80 columns.
async function fitsWidth(page) {
  return page.evaluate(() => {
    const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
    return {
      columns: window.bitlab.terminal.cols,
      fits: document.documentElement.scrollWidth <= window.innerWidth && screen.right <= window.innerWidth,
      width: screen.width,
    };
  });
}

test('a phone upright opens readable with wrapped lines; Fit 80 columns is one press, kept when turned and reloaded', async () => {
  const page = await onPhone('carddeck');
  await site.waitForWait(page, 'key');
  const size = () => page.evaluate(() => window.bitlab.terminal.options.fontSize);
  const upright = await fitsWidth(page);
  assert.ok(await size() >= 12, `${await size()} px of text`);
  assert.ok(upright.columns < 80 && upright.fits, `${upright.columns} columns, nothing out of reach`);
  await page.tap('#fit-80');
  const eighty = await fitsWidth(page);
  assert.deepEqual([eighty.columns, eighty.fits], [80, true]);
  assert.equal(await page.getAttribute('#fit-80', 'aria-pressed'), 'true');
  assert.match(await site.screenText(page), /Card: 12  Suit: 1  Color: 0   Card: 12  Suit: 3  Color: 1/);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction((before) => document.querySelector('.xterm-screen').getBoundingClientRect().width > before,
    eighty.width);
  const turned = await fitsWidth(page);
  assert.deepEqual([turned.columns, turned.fits], [80, true]);
  assert.ok(await size() >= 12, 'sideways 80 columns are readable');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.reload();
  await site.waitForWait(page, 'key');
  assert.equal((await fitsWidth(page)).columns, 80, 'remembered');
  await page.tap('#fit-80');
  assert.ok(await size() >= 12, 'pressed again: the readable size');
  assert.equal(await page.isVisible('#touch-keys'), true);
  await page.tap('#touch-keys button:has-text("Space")');
  assert.equal(await site.waitForEnd(page), '0');
  await page.context().close();
});

test('a line typed on a phone goes through its touch keys and its keyboard', async () => {
  const page = await onPhone('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.insertText('12');  // as a phone's keyboard sends text
  await page.tap('#touch-keys button:has-text("Enter")');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page), / {8}12 = 00000000 00000000 00000000 00001100 /);
  await page.tap('#touch-keys button:has-text("Ctrl+C")');
  assert.equal(await site.waitForEnd(page), '130');
  await page.context().close();
});

// The page edits a line with the console layer's editor, as a terminal
// does: Ctrl+U, a wide character taken back whole, Left and Home inside
// the line, and Backspace across a wrapped row, the screen showing what
// the program gets.
test('a line is edited on the page as at a terminal: Ctrl+U, a wide letter, Left, Home, a wrapped row', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('99');
  await page.keyboard.press('Control+U');
  await page.keyboard.type('\u4e2d');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('3');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('1');
  await page.keyboard.press('Home');
  await page.keyboard.type('2\n');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page), /Enter an unsigned integer: 213\n {7}213 = 00000000 00000000 00000000 11010101 /);
  assert.match(await page.textContent('#transcript'), /Enter an unsigned integer: 213\s/,
    'the live region (and the record) take the line as it ended, not its edits');
  await page.keyboard.press('Enter');
  assert.equal(await site.waitForEnd(page), '0');
  await page.keyboard.press('r');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('1'.repeat(100));
  for (let i = 0; i < 40; i++) await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');
  // The program answers once the terminal shows all it was sent.
  await page.waitForFunction(() => document.body.dataset.waiting === 'key' || document.body.dataset.state === 'ended');
  const text = await site.screenText(page);
  const typed = text.slice(text.lastIndexOf('integer: ') + 'integer: '.length).match(/^[1\n]*/)[0];
  assert.equal(typed.replace(/\n/g, ''), '1'.repeat(60), 'the screen shows the 60 ones the line holds, across the wrap');
  await page.close();
});

// A narrower terminal (a window made smaller, a phone turned) cuts the
// cursor's row, which xterm.js leaves for the program to show again: the
// line being typed is written again, its prompt and text whole.
test('a line being typed is shown whole again when the terminal narrows', async () => {
  const page = await session.openProgram('spin8');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('200');
  await site.waitForText(page, 'from 0 to 255: 200');
  const wide = await page.evaluate(() => window.bitlab.terminal.cols);
  await page.setViewportSize({ width: 360, height: 720 });
  await page.waitForFunction((before) => window.bitlab.terminal.cols < Math.min(before, 45), wide);
  // The rows of a wrapped line joined, as the program's text runs on.
  await page.waitForFunction(() => {
    const buffer = window.bitlab.terminal.buffer.active;
    let text = '';
    for (let y = 0; y < buffer.length; y++) {
      const next = buffer.getLine(y + 1);
      const runsOn = next !== undefined && next.isWrapped;
      text += buffer.getLine(y).translateToString(!runsOn) + (runsOn ? '' : '\n');
    }
    return text.includes('Please enter a integer number n from 0 to 255: 200\n');
  });
  await page.keyboard.press('Backspace');
  await page.keyboard.type('5\n');
  await site.waitForText(page, '205');
  await page.close();
});

// On a desktop the text keeps its size and the columns give way (as at
// browser zoom), never the page's width.
test('a narrow desktop window never scrolls sideways', async () => {
  const page = await session.browser.newPage({ viewport: { width: 600, height: 700 } });
  await page.goto(session.url(`/logicdemo.html`));
  await site.waitForWait(page, 'key');
  const fitted = await fitsWidth(page);
  assert.equal(fitted.fits, true);
  assert.ok(fitted.columns < 80, `${fitted.columns} columns`);
  assert.ok(await page.evaluate(() => window.bitlab.terminal.options.fontSize) >= 13.5, 'the desktop\'s text size');
  assert.equal(await page.isVisible('#touch-keys'), false, 'no touch keys without a touch screen');
  await page.close();
});

// --- copying, ending, saving -----------------------------------------------------

test('Ctrl+C copies a selection and stops the program only without one', async () => {
  const context = await session.browser.newContext({ permissions: ['clipboard-read', 'clipboard-write'] });
  const page = await context.newPage();
  await page.goto(session.url(`/showword.html`));
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');
  await page.evaluate(() => window.bitlab.terminal.selectLines(0, 0));
  await page.keyboard.press('Control+C');
  assert.match(await page.evaluate(() => navigator.clipboard.readText()), /^Enter an unsigned integer: 5/);
  assert.equal(await page.evaluate(() => document.body.dataset.waiting), 'key', 'the program still waits');
  await page.evaluate(() => { window.bitlab.terminal.selectLines(1, 1); });
  await page.keyboard.press('Control+Shift+C');
  assert.match(await page.evaluate(() => navigator.clipboard.readText()), /^ {9}5 = 00000000/);
  await page.evaluate(() => window.bitlab.terminal.clearSelection());
  await page.keyboard.press('Control+C');
  assert.equal(await site.waitForEnd(page), '130');
  await context.close();
});

test('the page says what the program waits for, and an ended run stays until R', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  assert.equal(await page.textContent('#status'), 'showword waits for a line: type it and press Enter.');
  await page.keyboard.type('7\n');
  await site.waitForWait(page, 'key');
  assert.equal(await page.textContent('#status'), 'showword waits for a key press.');
  await page.keyboard.press('Enter');
  assert.equal(await site.waitForEnd(page), '0');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'again', 'no stray Enter can run it again');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
  assert.match(await site.screenText(page), / {9}7 = 00000000 00000000 00000000 00000111 /, 'the result stays');
  await page.keyboard.press('r');
  await site.waitForWait(page, 'line');
  assert.equal((await site.screenText(page)).trim(), 'Enter an unsigned integer:');
  await page.close();
});

test('Save the run downloads all the terminal showed as UTF-8 text', async () => {
  const page = await session.openProgram('divsteps', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('10\n');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('n\n');
  await site.waitForWait(page, 'key');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  assert.match(download.suggestedFilename(), /^divsteps-\d{4}-\d{2}-\d{2}-\d{6}\.txt$/);
  const text = fs.readFileSync(await download.path(), 'utf8');
  assert.match(text, /Въведете десетично число - до 9 цифри: 10\n/);
  assert.match(text, /Числото: 10 в двоичен код е: 1010\n/);
  assert.match(text, /Press any key to continue \. \. \. \n$/, "the blank the program wrote is kept");
  await page.close();
});

test('Save as HTML downloads the whole run with its colours, across a clear, as a page with no script', async () => {
  const page = await session.openProgram('divsteps', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('10\n');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('y\n');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('3\n');
  await site.waitForWait(page, 'line');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-html')]);
  assert.match(download.suggestedFilename(), /^divsteps-\d{4}-\d{2}-\d{2}-\d{6}\.html$/);
  const html = fs.readFileSync(await download.path(), 'utf8');
  assert.match(html, /^<!DOCTYPE html>\n<html lang="bg">/, 'marked as divsteps writes, in Bulgarian');
  assert.match(html, /<h1>divsteps<\/h1>\n<p>\d{4}-\d{2}-\d{2} \d{2}:\d{2}<\/p>/, 'its name and date at its head');
  assert.doesNotMatch(html, /<script/i);
  // The heading in bright red (12), the steps in yellow (14), as the console's palette has them.
  assert.match(html, /<span style="color: #e74856">[^<]*<\/span>/);
  assert.match(html, /<span style="color: #f9f1a5"> Числото: 10 в двоичен код е: 1010<\/span>/);
  assert.match(html, /the screen was cleared here[\s\S]*Числото: 3 в двоичен код е: 11</, 'both runs of the loop, across the clear');
  const shown = await session.browser.newPage();
  await shown.setContent(html);
  assert.deepEqual(await shown.evaluate(() => {
    const style = window.getComputedStyle(document.querySelector('pre'));
    return [style.fontFamily.includes('Mono'), style.backgroundColor];
  }), [true, 'rgb(12, 12, 12)'], 'monospaced, on the console\'s black');
  // With Light terminal, as the page shows it: black on white, on paper too.
  await page.click('#light-terminal');
  const [light] = await Promise.all([page.waitForEvent('download'), page.click('#save-html')]);
  await shown.setContent(fs.readFileSync(await light.path(), 'utf8'));
  assert.deepEqual(await shown.evaluate(() => {
    const style = window.getComputedStyle(document.querySelector('pre'));
    return [style.backgroundColor, style.color];
  }), ['rgb(255, 255, 255)', 'rgb(12, 12, 12)'], 'Light terminal\'s white and black');
  await page.click('#light-terminal');
  await shown.close();
  await page.close();
});

test('Save as HTML marks a run with its messages\' language, the page\'s at the run\'s start', async () => {
  const page = await session.openProgram('showword', { fast: true });
  const saved = async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-html')]);
    return /^<!DOCTYPE html>\n<html lang="([a-z]+)">/.exec(fs.readFileSync(await download.path(), 'utf8'))[1];
  };
  await site.waitForWait(page, 'line');
  await page.click('#language');
  assert.equal(await saved(), 'en', 'a run begun in English');
  await page.keyboard.press('Control+C');
  await site.waitForEnd(page);
  await page.keyboard.press('r');
  await site.waitForWait(page, 'line');
  assert.equal(await saved(), 'bg', 'a run begun in Bulgarian');
  await page.click('#language');
  await page.close();
});

test('a program that traps ends its run with a message', async () => {
  const page = await session.openProgram('groupfmt');
  await site.waitForWait(page, 'line');
  await page.evaluate(() => { window.bitlab.host.takeLine = () => { throw new Error('a planted fault'); }; });
  await page.keyboard.type('255\n');
  assert.equal(await site.waitForEnd(page), 'error');
  assert.match(await page.textContent('#status'), /^groupfmt stopped on an error: .*a planted fault/);
  await page.close();
});

// --- by keyboard alone, and with a screen reader ----------------------------------

test('Tab leaves the terminal for the page\'s buttons, the pace controls under it first', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'pause');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
  await page.keyboard.type('3\n');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page), /Enter an unsigned integer: 3\n/, 'no Tab went into the line');
  await page.close();
});

test('what the program writes is in the accessibility tree', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n');
  await site.waitForWait(page, 'key');
  await page.waitForFunction(() => document.getElementById('transcript').textContent.includes('Press any key'));
  const tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /log "What showword shows"/);
  assert.match(tree, /Enter an unsigned integer:/);
  assert.match(tree, /5 = 00000000 00000000 00000000 00000101/);
  assert.match(tree, /status: showword waits for a key press\./);
  await page.close();
});

test('the page\'s own text and controls have WCAG AA contrast', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  const ratios = await page.evaluate(() => {
    const channels = (color) => color.match(/[\d.]+/g).slice(0, 3).map(Number);
    const luminance = (color) => {
      const [r, g, b] = channels(color).map((c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const background = (element) => {
      for (let at = element; at !== null; at = at.parentElement) {
        const color = getComputedStyle(at).backgroundColor;
        if (color !== 'rgba(0, 0, 0, 0)' && color !== 'transparent') return color;
      }
      return 'rgb(255, 255, 255)';
    };
    return ['h1', '.what', '#status', '.keys', 'a', '#save'].map((selector) => {
      const element = document.querySelector(selector);
      const [a, b] = [luminance(getComputedStyle(element).color), luminance(background(element))];
      return [selector, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
    });
  });
  for (const [selector, ratio] of ratios) {
    assert.ok(ratio >= 4.5, `${selector}: contrast ${ratio.toFixed(2)}`);
  }
  await page.close();
});

// --- a long paste ---------------------------------------------------------------------

test('input pasted while the program loads is taken whole, also by a program that ends before it waits', async () => {
  const page = await session.browser.newPage({ viewport: { width: 900, height: 720 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The program starts only when the test says so: the page is up, its
  // terminal takes keys, and the program has not read any.
  await page.addInitScript(() => {
    const instantiate = WebAssembly.instantiate.bind(WebAssembly);
    const held = new Promise((resolve) => { window.bitlabTestStart = resolve; });
    WebAssembly.instantiate = (...args) => held.then(() => instantiate(...args));
  });
  await page.goto(session.url('/trickmenu.html'));
  await page.waitForFunction(() => window.bitlab !== undefined);
  // Its last choice, 8, ends trickmenu by exit(), before any wait.
  const row = rows.loadTables().trickmenu.find((one) => one.label === 'choices outside 1..8 ask again');
  await page.evaluate((text) => window.bitlab.terminal.paste(text), rows.typedInput(row));
  await page.evaluate(() => window.bitlabTestStart());
  assert.equal(await site.waitForEnd(page), String(row.status));
  assert.equal(await page.evaluate(() => window.bitlab.output), rows.expectedOutput(row));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a pasted list of thousands of values reaches oddpair whole', async () => {
  const page = await session.openProgram('oddpair');
  await site.waitForWait(page, 'line');
  const values = [];
  for (let i = 1; i <= 5000; i++) values.push(i, i);
  values.push(41, 77);
  await page.evaluate((text) => window.bitlab.terminal.paste(text), `${values.length}\n${values.join('\n')}\n`);
  await site.waitForWait(page, 'key');
  assert.equal(await page.evaluate(() => window.bitlab.output), '41 77Press any key to continue . . . ');
  await page.close();
});
