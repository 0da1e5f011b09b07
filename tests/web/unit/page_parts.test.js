// The page's pure parts, in node without a browser (node --test): the key
// queue and the line editor, the lines the screen shows, the run's record,
// the lines a screen reader hears, paste's text and the fit's sizes.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const page = '../../../web/page/';
const { createKeyQueue } = require(page + 'key_queue.js');
const { createLineEditor } = require(page + 'line_editor.js');
const { createScreenLines } = require(page + 'screen_lines.js');
const { createRunRecord } = require(page + 'run_record.js');
const { createLines } = require(page + 'live_region.js');
const paste = require(page + 'paste.js');
const { choose } = require(page + 'fit.js');
const { createCursorBlink } = require(page + 'cursor_blink.js');

function editorWith(...typed) {
  const queue = createKeyQueue();
  typed.forEach((data) => queue.enqueue(data));
  return { queue, editor: createLineEditor(queue) };
}

test('the key queue takes an escape sequence as one press and plain text at once', () => {
  const queue = createKeyQueue();
  queue.enqueue('ab\x1b[A');
  queue.enqueue('я');
  assert.equal(queue.takePlainText(), 'ab');
  assert.equal(queue.takePlainText(), '', 'an escape sequence is no plain text');
  assert.equal(queue.nextPress(), '\x1b[A');
  assert.equal(queue.nextPress(), 'я');
  assert.equal(queue.isEmpty(), true);
});

// The page's line editor is the console layer's (console/line_editing.cpp,
// whose own table tests its presses): a few presses show it is that one,
// the terminal's echo and all.
test('the page\'s line editor is the console layer\'s: Enter, Ctrl+U, a wide Backspace, Left, Ctrl+D', () => {
  const cases = [
    { typed: ['12\r'], lines: ['12\n'], echo: '12\n' },
    { typed: ['99\x157\r'], lines: ['7\n'], echo: '99\r\x1b[J7\n' },
    { typed: ['\u4e2d\x7f5\r'], lines: ['5\n'], echo: '\u4e2d\r\x1b[J5\n' },
    { typed: ['13', '\x1b[D', '2\r'], lines: ['123\n'], echo: '13\r\x1b[1C\x1b[J23\r\x1b[2C\r\x1b[3C\n' },
    { typed: ['5\x04'], lines: [undefined], echo: '5' },
    { typed: ['\x04'], lines: [null], echo: '' },
    { typed: ['1\r2\r3'], lines: ['1\n', '2\n', undefined], echo: '1\n2\n3' },
  ];
  for (const c of cases) {
    const { editor } = editorWith(...c.typed);
    const lines = c.lines.map(() => editor.lineFromQueue());
    assert.deepEqual(lines, c.lines, JSON.stringify(c.typed));
    assert.equal(editor.takeEcho(), c.echo, JSON.stringify(c.typed));
    editor.clear();
  }
});

function linesOf(...writes) {
  const events = [];
  const screen = createScreenLines({ line: (text) => events.push(text), clear: () => events.push('<clear>') });
  writes.forEach((text) => screen.write(text));
  return { events, partial: screen.partial() };
}

test('the screen lines are the characters the console shows', () => {
  const cases = [
    ['carriage return overwrites', ['abcd\rXY\n'], ['XYcd'], ''],
    ['backspace steps back', ['abc\bZ\n'], ['abZ'], ''],
    ["Backspace's erase leaves no blank", ['Enter: 12\b \b\n'], ['Enter: 1'], ''],
    ['a written blank stays', ['Press any key . . . \n'], ['Press any key . . . '], ''],
    ['a tab goes to the next multiple of eight', ['a\tb\n'], ['a       b'], ''],
    ['a bell shows nothing', ['a\x07b\n'], ['ab'], ''],
    ['colours and titles are dropped', ['\x1b[0;91;40mred\x1b[0m \x1b]11;#f2f2f2\x1b\\x\n'], ['red x'], ''],
    ['a sequence cut between writes', ['a\x1b[0;9', '1mb\n'], ['ab'], ''],
    ['a clear of the screen', ['old\n', 'gone\x1b[H\x1b[2J\x1b[3Jnew'], ['old', '<clear>'], 'new'],
    ['the line not yet ended', ['Enter a number: '], [], 'Enter a number: '],
    ['a long line is one line', ['x'.repeat(200) + '\n'], ['x'.repeat(200)], ''],
  ];
  for (const [label, writes, lines, partial] of cases) {
    const result = linesOf(...writes);
    assert.deepEqual(result.events, lines, label);
    assert.equal(result.partial, partial, label);
  }
});

test('the record keeps the run from its start, a clear a visible break', () => {
  const record = createRunRecord();
  record.write('Enter: ');
  record.write('10\r\n');
  record.write('\x1b[H\x1b[2J\x1b[3J');
  record.write('Again: ');
  assert.equal(record.text(),
    'Enter: 10\n\n------------------------ the screen was cleared here ------------------------\n\nAgain: \n');
});

test('the record keeps only its last bytes, and says so at its top', () => {
  const record = createRunRecord({ mostBytes: 40 });
  for (let i = 0; i < 10; i++) record.write(`line ${i} of the run\n`);
  assert.equal(record.text(),
    '[The start of this run is left out: only its last 40 bytes are kept.]\nline 8 of the run\nline 9 of the run\n');
  const cyrillic = createRunRecord({ mostBytes: 12 });
  cyrillic.write('ааа\nбб\n');  // 7 and 5 bytes of UTF-8
  assert.equal(cyrillic.text(), 'ааа\nбб\n', 'counted in bytes of UTF-8: both fit');
});

function heard(...steps) {
  const lines = [];
  const region = createLines((text) => lines.push(text));
  for (const step of steps) {
    if (step === 'pause') region.pause();
    else region.write(step);
  }
  return lines;
}

test('a screen reader hears whole lines: a paced number at once, a prompt then the answer', () => {
  const bits = [];
  for (let i = 0; i < 32; i++) bits.push(i % 9 === 0 ? '1' : '0');
  assert.deepEqual(heard(...bits, '\n'), ['10000000010000000010000000010000'], 'maskshow: the 32 bits as one line');
  assert.deepEqual(heard('Enter an unsigned integer: ', 'pause', '5\r\n', '         5 = 00000101\n'),
    ['Enter an unsigned integer: ', '5', '         5 = 00000101'], 'the question, then only the answer');
  assert.deepEqual(heard('A\rB\bC\x07\tD\n'), ['C       D'], 'padcipher: no raw control character');
  assert.deepEqual(heard('\n\n', 'pause'), [], 'blank lines are not read out');
});

test('paste sends its line ends as Enter, and Ctrl+V is the paste key', () => {
  assert.equal(paste.asTyped('1\r\n2\n3\r4'), '1\r2\r3\r4');
  assert.equal(paste.isPasteKey({ ctrlKey: true, shiftKey: false, altKey: false, metaKey: false, key: 'v' }), true);
  assert.equal(paste.isPasteKey({ ctrlKey: true, shiftKey: true, altKey: false, metaKey: false, key: 'V' }), false,
    'Ctrl+Shift+V is xterm.js\'s own paste');
});

test('the fit: the columns and rows that fit, readable on a phone, 80 columns on asking, the larger text in steps', () => {
  const cell = { width: 0.6, height: 1.2 };  // a cell at 1 px of font
  const desktop = true;
  const phone = false;
  const eighty = true;
  const fit = (width, height, step, where, asked) => choose({ width, height }, cell, step, where, asked);
  const sized = (fontSize, columns, rows) => ({ fontSize, columns, rows });
  // A desktop: 15 px, 80 columns by 25 rows where they fit, fewer where not
  // (a zoomed or short window), never fewer than 5 rows.
  assert.deepEqual(fit(1200, 900, 0, desktop), sized(15, 80, 25));
  assert.deepEqual(fit(600, 330, 0, desktop), sized(15, 66, 18), 'zoomed to 200%');
  assert.deepEqual(fit(600, 50, 0, desktop), sized(15, 66, 5), 'a sliver of a window');
  // 15 px a quarter larger each step, up to twice it: the columns that fit
  // 1200 / (size * 0.6), the rows 900 / (size * 1.2).
  assert.deepEqual([1, 2, 3, 4].map((step) => fit(1200, 900, step, desktop)),
    [sized(18.7, 80, 25), sized(22.5, 80, 25), sized(26.2, 76, 25), sized(30, 66, 25)]);
  assert.deepEqual(fit(840, 400, 4, desktop), sized(30, 46, 11), 'a projector at 150 %, the last step: 11 rows in view');
  // A phone: 80 columns across if that is 12 px or more; upright it is not.
  assert.deepEqual(fit(390, 700, 0, phone), sized(12, 54, 25), 'upright: readable, long lines wrap');
  assert.deepEqual(fit(800, 250, 0, phone), sized(15, 80, 13), 'sideways: 80 columns, the rows that fit');
  assert.deepEqual(fit(390, 700, 1, phone), sized(15, 43, 25), 'a step larger');
  assert.deepEqual(fit(390, 700, 0, phone, eighty), sized(8.1, 80, 25), 'Fit 80 columns');
  assert.deepEqual(fit(390, 700, 3, phone, eighty), sized(8.1, 80, 25), 'Fit 80 columns sets the step aside');
  assert.deepEqual(fit(600, 330, 0, desktop, eighty), sized(12.5, 80, 22), 'on a zoomed desktop too');
  assert.deepEqual(fit(1200, 900, 0, desktop, eighty), sized(15, 80, 25), 'never above 15 px');
});

test('the larger text remembered: its step, and the one step of before', () => {
  const { storedStep } = require(page + 'fit.js');
  assert.deepEqual(['yes', 'no', '0', '1', '4', '5', null, 'x'].map(storedStep), [1, 0, 0, 1, 4, 0, 0, 0]);
});

test('a run as a link: its lines in the fragment, bounded, and nothing else taken from it', () => {
  const { fragmentOf, linesOf, mostCharacters } = require(page + 'run_link.js');
  assert.equal(fragmentOf(['300', 'y']), '#lines=300%0Ay');
  assert.deepEqual(linesOf('#lines=300%0Ay'), ['300', 'y']);
  assert.deepEqual(linesOf(fragmentOf(['Ньютон <b>&', ' a b '])), ['Ньютон <b>&', ' a b '], 'text, never markup');
  assert.equal(fragmentOf(['x'.repeat(mostCharacters + 1)]), null, 'past the bound');
  assert.deepEqual([linesOf(''), linesOf('#'), linesOf('#lines=')], [[], [], []]);
  for (const unreadable of ['#lines=%E0%A4%A', '#other=1', '#lines=5%1B%5B2J', '#lines=a%09b', '#lines=a%0Db', '#lines=%C2%9B',
    '#lines=%E2%80%AE5', '#lines=%E2%81%A6a', '#lines=%E2%80%AA', '#lines=' + '9'.repeat(100000)]) {
    assert.equal(linesOf(unreadable), null, unreadable.slice(0, 40));
  }
});

test('a link to a step: its step and clock after the typing, each refused unless a plain number', () => {
  const { stepOf, stepPart, keysOf, linesOf } = require(page + 'run_link.js');
  assert.equal(stepPart(3, []), '&step=3');
  assert.equal(stepPart(0, [1767225600]), '&clock=1767225600');
  assert.equal(stepPart(0, []), '');
  assert.deepEqual(stepOf('#lines=5&step=3&clock=1767225600,1767225601'), { step: 3, clock: [1767225600, 1767225601] });
  assert.deepEqual(stepOf('#lines=5'), { step: 0, clock: [] });
  assert.deepEqual([keysOf('#lines=5&step=3'), linesOf('#lines=5%260&step=3')], ['5\r', ['5&0']],
    'the typing is what comes before the first bare &');
  for (const unreadable of ['#lines=5&step=0', '#lines=5&step=x', '#lines=5&step=-1', '#lines=5&clock=1e9', '#lines=5&other=1',
    '#lines=5&step=3&', '#lines=5&clock=' + Array(17).fill('1').join(',')]) {
    assert.equal(keysOf(unreadable), null, unreadable);
  }
});

test('a run that took key presses keeps its keys as typed; a link past the bound is refused before it is read', () => {
  const { fragmentOfKeys, keysOf, tooLong, mostCharacters } = require(page + 'run_link.js');
  assert.equal(fragmentOfKeys('3\rxx'), '#keys=3%0Dxx');
  assert.equal(keysOf('#keys=3%0Dxx'), '3\rxx');
  assert.equal(keysOf('#lines=300%0Ay'), '300\ry\r', 'lines are keys with CR at their end');
  assert.equal(keysOf(''), '');
  for (const unreadable of ['#keys=a%0Ab', '#keys=%1B%5BA', '#keys=%E2%80%AE', '#keys=%C2%85', '#keys=%E0%A4%A']) {
    assert.equal(keysOf(unreadable), null, unreadable);
  }
  assert.equal(fragmentOfKeys('k'.repeat(mostCharacters + 1)), null);
  assert.equal(tooLong('#lines=' + '9'.repeat(mostCharacters)), false, 'the longest link the page makes');
  assert.equal(tooLong('#lines=' + '9'.repeat(100000)), true);
  assert.equal(keysOf('#keys=' + '9'.repeat(100000)), null);
});

test('C1 and bidirectional controls typed or pasted are taken into the line but shown as ?', () => {
  const { queue, editor } = editorWith('a\u202eb\u0085c\u2066\n');
  assert.equal(editor.lineFromQueue(), 'a\u202eb\u0085c\u2066\n');
  assert.equal(editor.takeEcho(), 'a?b?c?\n');
  assert.ok(queue.isEmpty());
});

test('a clear before anything was shown is no break in the record or the live region; the break is in the page\'s words', () => {
  const record = createRunRecord({ t: (key, values) => `<${key}${values.amount ? ' ' + values.amount : ''}>` });
  record.write('\x1b[2J\x1b[HEnter: 1\n\x1b[2Jmore\n');
  assert.equal(record.text(), 'Enter: 1\n\n------------------------ <clearedHere> ------------------------\n\nmore\n');
  const heard = [];
  const lines = createLines((text) => heard.push(text), () => 'cleared, in words');
  lines.write('\x1b[2J\x1b[Hfirst\n\x1b[2J');
  assert.deepEqual(heard, ['first', 'cleared, in words']);
});

test('a line heard with Cyrillic is marked Bulgarian, any other English', () => {
  const { languageOf } = require(page + 'live_region.js');
  assert.equal(languageOf(' Въведете n = '), 'bg');
  assert.equal(languageOf('Enter an unsigned integer: 5'), 'en');
  assert.equal(languageOf(' Chisloto: 5'), 'en', 'a transliteration is English');
});

test('the page\'s language: the one chosen, else Bulgarian where the browser lists it before English', () => {
  const { chooseLanguage, filled, words } = require('../../../web/site/words.js');
  assert.equal(chooseLanguage(null, ['bg-BG', 'en-US']), 'bg');
  assert.equal(chooseLanguage(null, ['en-GB', 'bg']), 'en');
  assert.equal(chooseLanguage(null, ['de-DE', 'BG']), 'bg');
  assert.equal(chooseLanguage(null, ['de-DE']), 'en');
  assert.equal(chooseLanguage('en', ['bg']), 'en', 'the switch wins');
  assert.equal(chooseLanguage('bg', []), 'bg');
  assert.equal(filled('{name} has ended with exit status {status}.', { name: 'spin32', status: 65 }),
    'spin32 has ended with exit status 65.');
  assert.deepEqual(Object.keys(words.bg).sort(), Object.keys(words.en).sort(), 'every word in both languages');
});

test('the run\'s state: a wait said at once and once a kind, printing after a while, the end', () => {
  const { createRunState, printingAfterMilliseconds } = require(page + 'run_state.js');
  const said = [];
  const timers = new Map();
  let next = 0;
  const state = createRunState({
    say: (kind) => said.push(kind),
    later: (then, milliseconds) => { timers.set(++next, { then, milliseconds }); return next; },
    cancel: (id) => timers.delete(id),
  });
  const elapse = () => { const due = [...timers.values()]; timers.clear(); due.forEach((timer) => timer.then()); };

  state.started();
  assert.deepEqual([state.state(), said], ['starting', ['starting']]);
  state.printed();  // an opening that prints a while: said once it has
  assert.equal(timers.size, 1);
  assert.equal([...timers.values()][0].milliseconds, printingAfterMilliseconds);
  elapse();
  assert.deepEqual([state.state(), said], ['printing', ['starting', 'printing']]);
  state.waits('line');
  state.answered();
  assert.deepEqual(said, ['starting', 'printing', 'line', 'running'], 'a line taken leaves the wait at once');
  state.printed();  // asks again at once: the timer never fires
  state.waits('line');
  assert.equal(timers.size, 0, 'cancelled by the wait');
  assert.deepEqual(said.slice(-1), ['line'], 'the question named again');
  state.answered();
  state.waits('key');
  state.answered();
  state.printed();
  state.waits('key');
  assert.deepEqual(said.slice(-2), ['running', 'key'], 'a key a row: the key wait said once');
  state.ended();
  state.printed();
  assert.deepEqual([state.state(), timers.size], ['ended', 0], 'nothing after the end');
  state.started();
  assert.deepEqual(said.slice(-1), ['starting'], 'a new run starts afresh');
});

// A timer the test moves by hand.
function handTimer() {
  const timer = {
    time: 0,
    due: new Map(),
    next: 1,
    later(then, ms) { const id = timer.next++; timer.due.set(id, { at: timer.time + ms, then }); return id; },
    cancel(id) { timer.due.delete(id); },
    now: () => timer.time,
    pass(ms) {
      timer.time += ms;
      for (const [id, each] of [...timer.due].sort((a, b) => a[1].at - b[1].at)) {
        if (each.at <= timer.time && timer.due.delete(id)) each.then();
      }
    },
  };
  return timer;
}

test('the pace of a run played again: its steps before the one it stops at take no time, paused at that one', () => {
  const { createPace } = require(page + 'pace.js');
  const timer = handTimer();
  const done = [];
  const pace = createPace(timer, null, () => {});
  pace.begin(3);
  pace.delay(() => done.push(1), 100);
  pace.delay(() => done.push(2), 100);
  assert.deepEqual(done, [1, 2], 'at once');
  pace.delay(() => done.push(3), 100);
  timer.pass(1000);
  assert.deepEqual([done, pace.paused(), pace.holding(), pace.steps(), pace.stepBefore()], [[1, 2], true, true, 3, 2]);
  pace.step();
  assert.deepEqual([done, pace.holding(), pace.stepBefore()], [[1, 2, 3], false, 3], 'at a wait: back to the last step');
  pace.begin(0);
  assert.deepEqual([pace.steps(), pace.stepBefore()], [0, 0], 'a new run: no step yet');
  pace.resume();
  assert.equal(pace.stepBefore(), 0, 'only while paused');
});

test('the pace: a delay held by Pause, ended by Step, the rest of it kept for Resume, its length by the factor', () => {
  const { createPace, storedFactor } = require(page + 'pace.js');
  const timer = handTimer();
  const done = [];
  const pace = createPace(timer, null, () => {});
  pace.delay(() => done.push('a'), 100);
  timer.pass(40);
  pace.pause();
  timer.pass(1000);
  assert.deepEqual([done, pace.holding()], [[], true], 'nothing while paused');
  pace.resume();
  timer.pass(59);
  assert.deepEqual(done, [], 'the 60 ms left of it');
  timer.pass(1);
  assert.deepEqual(done, ['a']);
  pace.pause();
  pace.delay(() => done.push('b'), 500);
  pace.delay(() => done.push('c'), 500);
  pace.step();
  assert.deepEqual(done, ['a', 'b', 'c'], 'Step ends the delays under way at once');
  pace.step();
  assert.equal(pace.holding(), false);
  pace.resume();
  pace.step();  // not paused: nothing to step
  pace.slower();
  pace.delay(() => done.push('d'), 100);
  timer.pass(199);
  assert.equal(done.length, 3, 'Slower: twice as long');
  timer.pass(1);
  assert.deepEqual(done, ['a', 'b', 'c', 'd']);
  for (let i = 0; i < 9; i++) pace.faster();
  assert.deepEqual([pace.factor(), pace.fastest(), pace.slowest()], [0.25, true, false]);
  for (let i = 0; i < 9; i++) pace.slower();
  assert.deepEqual([pace.factor(), pace.slowest()], [4, true]);
  assert.deepEqual(['0.5', '4', '3', 'x', null].map(storedFactor), [0.5, 4, 1, 1, 1]);
  assert.equal(createPace(timer, '0.25', () => {}).factor(), 0.25, 'a remembered factor');
});

test('the embed code: the page\'s own address with ?embed, its fragment left out, its attributes escaped', () => {
  const { embedCode, isEmbedded } = require(page + 'embed.js');
  const frame = (src, title, page, picture) => `<iframe src="${src}" title="${title}" width="760" height="600" ` +
    'allow="clipboard-read; clipboard-write; fullscreen" style="border: 0; width: 100%; max-width: 760px">' +
    `<a href="${page}"><img src="${picture}" alt="spin8 in bitlab, its first screen: open it" style="max-width: 100%"></a>` +
    '</iframe>';
  assert.equal(embedCode('https://school.example/bitlab/spin8.html', 'spin8'),
    frame('https://school.example/bitlab/spin8.html?embed', 'bitlab: spin8', 'https://school.example/bitlab/spin8.html',
      'https://school.example/bitlab/pictures/spin8.svg'));
  assert.equal(embedCode('https://school.example/spin8.html?x=1&y="2"#lines=200', 'spin8'),
    frame('https://school.example/spin8.html?x=1&amp;y=&quot;2&quot;&amp;embed', 'bitlab: spin8',
      'https://school.example/spin8.html', 'https://school.example/pictures/spin8.svg'));
  assert.equal(embedCode('http://127.0.0.1:8000/spin8.html?embed', 'spin8'), frame('http://127.0.0.1:8000/spin8.html?embed',
    'bitlab: spin8', 'http://127.0.0.1:8000/spin8.html', 'http://127.0.0.1:8000/pictures/spin8.svg'),
  'an embedded page\'s own code is itself');
  assert.deepEqual(['?embed', '?a=1&embed', '?embed=1&b', '', '?embedded', '?x=embed'].map(isEmbedded),
    [true, true, true, false, false, false]);
});

test('an embedded page tells its host the height it wants, once each time it changes', () => {
  const { createHeightReport } = require(page + 'embed.js');
  const posted = [];
  let now = { pageHeight: 480, rows: 20, rowHeight: 17.5 };
  const report = createHeightReport(() => now, (message) => posted.push(message));
  report();
  report();
  now = { pageHeight: 567.2, rows: 25, rowHeight: 17.5 };
  report();
  now = { pageHeight: 600, rows: 30, rowHeight: 17.5 };
  report();
  // 480 and the five rows it lacks; then its height as it is, rounded up.
  assert.deepEqual(posted.map((message) => [message.subject, message.height]),
    [['lti.frameResize', 568], ['lti.frameResize', 600]]);
});

test('Save as HTML: the run\'s colours as the console\'s palette, across a clear, every cell readable, no script', () => {
  const { createRunRecord } = require(page + 'run_record.js');
  const { runAsHtml, readable } = require(page + 'save_html.js');
  // The Windows console's palette, in ANSI order.
  const theme = {
    background: '#0c0c0c', foreground: '#cccccc', black: '#0c0c0c', red: '#c50f1f', green: '#13a10e', yellow: '#c19c00',
    blue: '#0037da', magenta: '#881798', cyan: '#3a96dd', white: '#cccccc', brightBlack: '#767676', brightRed: '#e74856',
    brightGreen: '#16c60c', brightYellow: '#f9f1a5', brightBlue: '#3b78ff', brightMagenta: '#b4009e',
    brightCyan: '#61d6d6', brightWhite: '#f2f2f2',
  };
  const record = createRunRecord();
  record.write('\x1b[0;91;40mRed\x1b[0;97;44m on <blue>\x1b[0m plain\r\n');
  record.write('\x1b[H\x1b[2J\x1b[3J');
  record.write('\x1b[0;37;40mafter\x1b[0m');
  const html = runAsHtml(record.coloured(), { name: 'divsteps', date: new Date(2026, 11, 21, 9, 5), theme, lang: 'en' });
  assert.ok(html.includes('<title>divsteps \u2014 2026-12-21 09:05</title>'));
  assert.ok(html.includes('<h1>divsteps</h1>\n<p>2026-12-21 09:05</p>\n'));
  assert.ok(html.includes('<pre><span style="color: #e74856">Red</span>' +
    '<span style="color: #f2f2f2; background: #0037da"> on &lt;blue&gt;</span> plain\n\n' +
    '<span class="cleared">------------------------ the screen was cleared here ------------------------</span>\n\n' +
    'after\n</pre>'), html);
  assert.ok(html.includes('color: #cccccc; background: #0c0c0c;'), 'the window\'s default colours');
  assert.ok(html.includes('print-color-adjust: exact'), 'the colours on paper too');
  assert.ok(!/<script/i.test(html));
  // Light grey on dark yellow (a program's own pair) is moved to a readable text.
  const luminance = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16) / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
    .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const ratio = (a, b) => (Math.max(luminance(a), luminance(b)) + 0.05) / (Math.min(luminance(a), luminance(b)) + 0.05);
  const moved = readable('#cccccc', '#c19c00');
  assert.ok(ratio(moved, '#c19c00') >= 4.5 && luminance(moved) < luminance('#cccccc'), moved);
  assert.equal(readable('#f2f2f2', '#0037da'), '#f2f2f2', 'readable already: kept');
});

test('the cursor blinks only with the focus, and stops a while after the last key', () => {
  const timers = new Map();
  let next = 0;
  const timer = {
    later: (then, ms) => { next += 1; timers.set(next, { then, ms }); return next; },
    cancel: (id) => { timers.delete(id); },
  };
  const runDue = () => { const due = [...timers.values()]; timers.clear(); due.forEach((each) => each.then()); };
  const said = [];
  const blink = createCursorBlink((on) => said.push(on), timer);
  blink.pressed();
  assert.deepEqual(said, [], 'a key without the focus starts nothing');
  blink.focused();
  assert.deepEqual(said, [true]);
  assert.deepEqual([...timers.values()].map((each) => each.ms), [blink.blinksFor], 'one stop, after a while');
  blink.pressed();
  assert.equal(timers.size, 1, 'a key puts the stop off, and keeps one');
  runDue();
  assert.deepEqual(said, [true, false], 'still after a while with no key');
  blink.pressed();
  assert.deepEqual(said, [true, false, true], 'a key starts it again');
  blink.blurred();
  assert.deepEqual(said, [true, false, true, false]);
  assert.equal(timers.size, 0, 'nothing left to run without the focus');
  runDue();
  assert.deepEqual(said, [true, false, true, false]);
});
