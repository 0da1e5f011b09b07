// The web site in headless Chromium: the programs on their pages, typed at
// as a student types. Run by ./check web (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const site = require('./site_support.js');

const session = site.useSite();

test('the index lists every program with what each shows, under their topics in a course\'s order', async () => {
  const page = await session.browser.newPage();
  await page.goto(session.url(`/`));
  const rows = await page.$$eval('tbody tr', (all) => all.map((row) => row.innerText.split('\t')));
  assert.equal(rows.length, 20);
  assert.deepEqual(rows[0], ['showword', 'an unsigned integer and its 32 bits']);
  assert.deepEqual(rows[19][0], 'oddpair');
  const topics = await page.$$eval('main section', (all) => all.map((section) =>
    [section.querySelector('h2').textContent].concat(Array.from(section.querySelectorAll('tbody code'), (name) => name.textContent))));
  assert.deepEqual(topics, [
    ['1. The bits of a number', 'showword', 'maskshow', 'groupfmt', 'splitsum'],
    ['2. Operators', 'logicdemo', 'slidedemo', 'opguide', 'assignguide'],
    ['3. Codes and conversion', 'reflect', 'reflectkey', 'divsteps', 'patterntable'],
    ['4. Rotation', 'spin8', 'spin32'],
    ['5. Packing and ciphers', 'wordpack', 'shortpack', 'carddeck', 'padcipher'],
    ['6. Tricks', 'trickmenu', 'oddpair'],
  ]);
  await page.click('#language');
  assert.deepEqual(await page.$$eval('main h2', (all) => all.map((heading) => heading.textContent)), [
    '1. Битовете на едно число', '2. Операторите', '3. Кодове и преобразуване', '4. Въртене', '5. Пакетиране и шифри',
    '6. Трикове']);
  await page.click('#language');
  await page.close();
});

test('the pause waits for exactly one key, and the program runs again', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await site.waitForWait(page, 'key');
  const screen = await site.screenText(page);
  assert.match(screen, /Enter an unsigned integer: 5\n {9}5 = 00000000 00000000 00000000 00000101 \nPress any key to continue \. \. \./);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  assert.equal(await page.textContent('#status'),
    'showword has ended with exit status 0. Press R, or the button below, to run it again.');
  await page.click('#again');
  await site.waitForWait(page, 'line');
  assert.equal((await site.screenText(page)).trim(), 'Enter an unsigned integer:');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a key wait uses no CPU to speak of', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('9\n');
  await site.waitForWait(page, 'key');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await busy();
  const startedAt = Date.now();
  await page.waitForTimeout(2000);  // the span measured, not a wait for a state
  const seconds = (Date.now() - startedAt) / 1000;
  const used = (await busy()) - start;
  // A wait that polled or spun would keep the page busy all the time; the
  // blinking cursor alone costs a few per cent on a loaded machine.
  assert.ok(used / seconds < 0.2, `the page was busy ${(100 * used / seconds).toFixed(1)} % of the wait`);
  await page.close();
});

test('the cursor blinks while the terminal has the focus, and not without it', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  const blinks = () => page.evaluate(() => window.bitlab.terminal.options.cursorBlink);
  await page.evaluate(() => window.bitlab.terminal.focus());
  assert.equal(await blinks(), true);
  await page.evaluate(() => window.bitlab.terminal.blur());
  assert.equal(await blinks(), false, 'an idle page in the background does no work for its cursor');
  await page.evaluate(() => window.bitlab.terminal.focus());
  assert.equal(await blinks(), true);
  await page.close();
});

test("the terminal's replies to queries are not keys", async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('1\n');
  await site.waitForWait(page, 'key');
  await page.evaluate(() => {
    window.replies = [];
    window.bitlab.terminal.onData((data) => window.replies.push(data));
    window.bitlab.terminal.write('\x1b[c\x1b[6n');  // device attributes, cursor position
  });
  await page.waitForFunction(() => window.replies.length >= 2);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  assert.equal(await page.evaluate(() => document.body.dataset.waiting), 'key');
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  await page.close();
});

test('keys typed while the program is busy wait for it; none is shown or lost', async () => {
  const page = await session.openProgram('maskshow');
  await site.waitForWait(page, 'line');
  await page.evaluate(() => {
    window.writes = [];
    const output = window.bitlab.host.output;
    window.bitlab.host.output = (text) => {
      window.writes.push({ at: performance.now(), text });
      output(text);
    };
  });
  await page.keyboard.type('5\nq');  // q arrives during the delays, for the pause
  assert.equal(await site.waitForEnd(page), '0');
  const screen = await site.screenText(page);
  assert.match(screen, /The binary presentation of 5 = 00000000 00000000 00000000 00000101 \nPress any key to continue \. \. \./);
  assert.doesNotMatch(screen, /q/);
  // The digits come one by one, a tenth of a second apart: each write
  // from the row's head on ends in the digit just shown.
  const digits = await page.evaluate(() => {
    const head = window.writes.findIndex((w) => w.text.includes('The binary presentation of'));
    return window.writes.slice(head).filter((w) => /[01] ?$/.test(w.text)).map((w) => w.at);
  });
  assert.equal(digits.length, 32);
  const gaps = digits.slice(1).map((at, i) => at - digits[i]).sort((a, b) => a - b);
  assert.ok(gaps[0] >= 95, `the shortest gap was ${gaps[0]} ms`);
  const median = gaps[Math.floor(gaps.length / 2)];
  assert.ok(median < 250, `the median gap was ${median} ms`);
  await page.close();
});

test("spin32 ends with the code of the last key pressed", async () => {
  const page = await session.openProgram('spin32');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n1\nN\n');
  await site.waitForWait(page, 'key');
  await page.keyboard.press('A');
  assert.equal(await site.waitForEnd(page), '65');
  await page.close();
});

test('a typed Cyrillic н ends the loop of spin8', async () => {
  const page = await session.openProgram('spin8');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n0\n');
  await site.waitForText(page, 'Enter Y/N:');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('н');
  await page.keyboard.press('Enter');
  await site.waitForWait(page, 'key');
  const screen = await site.screenText(page);
  assert.equal(screen.split('right enter 1:').length, 2, 'the loop asked for one direction only');
  assert.match(screen, /Enter Y\/N: н/);
  await page.keyboard.press('q');
  assert.equal(await site.waitForEnd(page), '0');
  await page.close();
});

test('divsteps shows its Cyrillic in colour, titles the page, and gives both back', async () => {
  const page = await session.openProgram('divsteps');
  await page.waitForFunction(() => document.title === 'divsteps \u2014 Програма за преобразуване на цяло десетично число в двоично.');
  await site.waitForWait(page, 'line');
  await site.waitForText(page, 'Въведете десетично число - до 9 цифри:');
  // "Вариант" in bright red (attribute 12: SGR 91, palette colour 9).
  const colour = await page.evaluate(() => {
    const buffer = window.bitlab.terminal.buffer.active;
    for (let y = 0; y < buffer.length; y++) {
      const line = buffer.getLine(y);
      const x = line.translateToString(true).indexOf('Вариант');
      if (x >= 0) {
        const cell = line.getCell(x);
        return { palette: cell.isFgPalette(), colour: cell.getFgColor() };
      }
    }
    return null;
  });
  assert.deepEqual(colour, { palette: true, colour: 9 });
  await page.keyboard.type('10\n');
  await site.waitForText(page, 'Желаете ли да продължите? Въведете Y/N:');
  await site.waitForWait(page, 'line');
  const screen = await site.screenText(page);
  assert.match(screen, /Числото: 10 в шестнадесетичен код е: a\n Числото: 10 в двоичен код е: 1010/);
  if (process.env.BITLAB_SCREENSHOT) {
    await page.screenshot({ path: process.env.BITLAB_SCREENSHOT });
  }
  await page.keyboard.type('n\n');
  await site.waitForWait(page, 'key');
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  assert.equal(await page.title(), 'bitlab: divsteps');
  const after = await page.evaluate(() => new Promise((resolve) => {
    const terminal = window.bitlab.terminal;
    terminal.write('Z', () => {
      const buffer = terminal.buffer.active;
      const cell = buffer.getLine(buffer.baseY + buffer.cursorY).getCell(buffer.cursorX - 1);
      resolve({ text: cell.getChars(), fg: cell.isFgDefault(), bg: cell.isBgDefault() });
    });
  }));
  assert.deepEqual(after, { text: 'Z', fg: true, bg: true });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Ctrl+C stops the program, and Ctrl+D ends its input', async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.keyboard.press('Control+C');
  assert.equal(await site.waitForEnd(page), '130');
  await page.click('#again');
  await site.waitForWait(page, 'line');
  await page.keyboard.press('Control+D');
  await site.waitForWait(page, 'key');  // the refusal, then the pause
  assert.match(await site.screenText(page), /That is not an unsigned integer from 0 to 4294967295\./);
  await page.keyboard.press('x');
  await site.waitForEnd(page);
  await page.close();
});

test("a program's own messages come in the page's language, its texts as they are", async () => {
  const page = await session.openProgram('showword');
  await site.waitForWait(page, 'line');
  await page.click('#language');  // Bulgarian, from the next run on
  await page.evaluate(() => window.bitlab.terminal.focus());
  await page.keyboard.press('Control+C');
  await site.waitForEnd(page);
  await page.click('#again');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('abc\n');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page),
    /^Enter an unsigned integer: abc\nТова не е цяло число без знак от 0 до 4294967295\.\nPress any key to continue \. \. \./);
  await page.keyboard.press('x');
  await site.waitForEnd(page);
  await page.click('#language');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("patterntable's window colours fill the terminal and are given back", async () => {
  const page = await session.openProgram('patterntable');
  // The terminal's default colours: what its whole window shows.
  const windowColours = () => page.evaluate(() => ({
    background: getComputedStyle(document.querySelector('.xterm-scrollable-element')).backgroundColor,
    foreground: getComputedStyle(document.querySelector('.xterm-rows')).color,
  }));
  await site.waitForWait(page, 'line');
  // color EC: light yellow on the window, light red text.
  assert.deepEqual(await windowColours(), { background: 'rgb(249, 241, 165)', foreground: 'rgb(231, 72, 86)' });
  await page.keyboard.type('2\n');
  await site.waitForWait(page, 'key');
  // color 67 for the pause: white on yellow.
  assert.deepEqual(await windowColours(), { background: 'rgb(193, 156, 0)', foreground: 'rgb(204, 204, 204)' });
  // Light terminal on and off changes the terminal's own colours, never
  // the window's that the run set.
  for (const light of ['on', 'off']) {
    await page.click('#light-terminal');
    await page.evaluate(() => new Promise((resolve) => window.bitlab.terminal.write('', resolve)));
    assert.deepEqual(await windowColours(), { background: 'rgb(193, 156, 0)', foreground: 'rgb(204, 204, 204)' },
      `Light terminal ${light}`);
  }
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  await page.evaluate(() => new Promise((resolve) => window.bitlab.terminal.write('', resolve)));
  assert.deepEqual(await windowColours(), { background: 'rgb(12, 12, 12)', foreground: 'rgb(204, 204, 204)' });
  await page.close();
});

test('a program stopped in a delay ends there and never reaches the next run', async () => {
  const page = await session.openProgram('maskshow');
  await site.waitForWait(page, 'line');
  await page.keyboard.type('5\n');
  await site.waitForText(page, 'The binary presentation of 5 = ');
  await page.keyboard.press('Control+C');
  assert.equal(await site.waitForEnd(page), '130');
  await page.click('#again');
  await site.waitForWait(page, 'line');
  // The stopped program's delay never comes back: it writes nothing more.
  await page.waitForFunction(() => window.bitlab.runsHeldAtTheirEnd === 1);
  assert.equal(await page.evaluate(() => window.bitlab.writesAfterTheEnd), 0);
  assert.equal((await site.screenText(page)).trim(), 'Enter an unsigned integer:');
  await page.keyboard.type('3\n');
  await site.waitForWait(page, 'key');
  assert.match(await site.screenText(page), /The binary presentation of 3 = 00000000 00000000 00000000 00000011 \nPress any key/);
  await page.keyboard.press('x');
  assert.equal(await site.waitForEnd(page), '0');
  await page.close();
});

// A page from a server fetches the large parts' deflated bytes (a quarter
// of their plain scripts); a page opened from files, which cannot fetch,
// loads the scripts: the site's zip, unpacked into a folder whose name has
// a blank, holds all it needs.
test('served, a page fetches the deflated parts; from the zip\'s files, their scripts', async (t) => {
  const path = require('node:path');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bitlab zip '));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const zip = fs.readdirSync(path.dirname(site.siteDir)).find((name) => /^bitlab-.*-site\.zip$/.test(name));
  execFileSync('python3', ['-m', 'zipfile', '-e', path.join(path.dirname(site.siteDir), zip), folder]);
  const large = (name) => /\/(xterm|page-parts|programs\/showword)\.(js|bin)$/.test(name);
  const files = (names) => names.filter(large).map((name) => /(?:programs\/)?[^/]+$/.exec(name)[0]).sort();
  for (const [where, url, wanted] of [
    ['served', session.url('/showword.html'), ['page-parts.bin', 'programs/showword.bin', 'xterm.bin']],
    ['from files', 'file://' + path.join(folder, 'site', 'showword.html'),
      ['page-parts.js', 'programs/showword.js', 'xterm.js']],
  ]) {
    const page = await session.browser.newPage();
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    await page.goto(url);
    await site.waitForWait(page, 'line');
    assert.deepEqual(files(requested), wanted, where);
    await page.close();
  }
});
