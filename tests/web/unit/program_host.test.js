// The program host in node, without a browser: what a program's waits,
// delays and writes meet, typed keys kept for the wait that takes them, a
// run that has ended answering nothing, and the page's controls' own
// rules (the saved file's name, a link's lines typed again).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const page = '../../../web/page/';
const { createKeyQueue } = require(page + 'key_queue.js');
const { createLineEditor } = require(page + 'line_editor.js');
const { createProgramHost } = require(page + 'program_host.js');
const { createLinkControl } = require(page + 'link_control.js');
const runLink = require(page + 'run_link.js');
const { fileName } = require(page + 'save_run.js');
const protocol = require('../../../console/web/host_protocol.js');

// A page as the host sees it: the terminal's text, what the page was told,
// timers run when the test says, and the terminal showing at once.
function fakePage() {
  const queue = createKeyQueue();
  const told = [];
  const timers = [];
  const fake = {
    queue,
    editor: createLineEditor(queue),
    screen: '',
    told,
    timers,
    show: (text) => { fake.screen += text; },
    showEcho: (text) => { fake.screen += text; },
    onceShown: (then) => then(),
    later: (then, milliseconds) => timers.push({ then, milliseconds }),
    delayScale: 1,
    waiting: (kind) => told.push(['waiting', kind]),
    answered: () => told.push(['answered']),
    printed: () => {},
    lineTaken: (line) => told.push(['line', line]),
    keyTaken: (press) => told.push(['key', press]),
    title: (title) => told.push(['title', title]),
    beforeWait: () => {},
    waitBegun: () => {},
    interrupted: () => told.push(['interrupted']),
    keyAfterEnd: (data) => told.push(['after end', data]),
    runEnds: () => told.push(['run ends']),
    endShown: (said, status) => told.push(['end shown', said, status]),
    now: () => 1767225600,
  };
  return fake;
}

// Whether a promise has settled, after the microtasks queued so far.
async function settled(promise) {
  let done = false;
  promise.then(() => { done = true; }, () => { done = true; });
  await new Promise((resolve) => setImmediate(resolve));
  return done;
}

test('keys typed before the wait answer it, the line echoed as it is taken', async () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const run = host.start();
  host.key('4');
  host.key('2\r');
  assert.equal(fake.screen, '', 'nothing is echoed while no read waits');
  assert.equal(await run.host.readLine(), '42\n');
  assert.equal(fake.screen, '42\n');
  assert.deepEqual(fake.told.filter((t) => t[0] === 'line'), [['line', '42\n']]);
  assert.deepEqual(fake.told.slice(-2), [['waiting', null], ['answered']]);
});

test('a key wait takes one press, an escape sequence whole; terminal replies are no keys', async () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const run = host.start();
  host.key('\x1b[?1;2c');  // a reply to a device attributes query
  host.key('\x1b[A');
  host.key('x');
  assert.equal(await run.host.readKey(), '\x1b[A');
  assert.equal(await run.host.readKey(), 'x');
  assert.equal(fake.screen, '', 'a key wait echoes nothing');
});

test('a run\'s clock: a run played again reads what the run before read, then the calendar; an abandoned run ends unsaid', () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const first = host.start();
  assert.deepEqual([first.host.seconds(), first.host.seconds()], [1767225600, 1767225600]);
  host.abandon(first);
  assert.equal(first.live, false);
  assert.deepEqual(fake.told.filter((t) => t[0] === 'run ends' || t[0] === 'end shown'), [], 'nothing said of its end');
  const again = host.start(null, [1700000000]);
  assert.deepEqual([again.host.seconds(), again.host.seconds()], [1700000000, 1767225600]);
  assert.deepEqual(again.clock.answers, [1700000000, 1767225600]);
});

test('takeLine gives what the typed keys complete, and undefined while they do not', () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const run = host.start();
  host.key('1 2');
  assert.equal(run.host.takeLine(), undefined);
  host.key('\r3');
  assert.equal(run.host.takeLine(), '1 2\n');
  assert.equal(fake.screen, '1 2\n', 'what follows waits for the next read');
  assert.equal(run.host.takeLine(), undefined);
  assert.equal(fake.screen, '1 2\n3');
});

test('Ctrl+C is the page\'s to act on, not a key for the program', () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  host.start();
  host.key('\x03');
  assert.deepEqual(fake.told.slice(-1), [['interrupted']]);
  assert.ok(fake.queue.isEmpty());
});

test('delays are scaled, and a delay or wait of a run that has ended never comes back', async () => {
  const fake = fakePage();
  fake.delayScale = 0.5;
  const host = createProgramHost(fake);
  const run = host.start();
  const delay = run.host.sleep(100);
  assert.equal(fake.timers[0].milliseconds, 50);
  const wait = run.host.readKey();
  host.end(run, 'stopped', 130);
  assert.deepEqual(fake.told.slice(-3), [['waiting', null], ['run ends'], ['end shown', 'stopped', 130]]);
  fake.timers[0].then();
  assert.equal(await settled(delay), false, 'the delay of an ended run is held');
  assert.equal(await settled(wait), false, 'the wait of an ended run is never answered');
  assert.equal(host.counts.runsHeldAtTheirEnd, 2);
  run.host.write('late');
  run.host.setTitle('late');
  assert.equal(fake.screen, '', 'what it writes after its end is never shown');
  assert.equal(host.counts.writesAfterTheEnd, 1);
  assert.equal(fake.told.some((t) => t[0] === 'title'), false);
  host.key('r');
  assert.deepEqual(fake.told.slice(-1), [['after end', 'r']]);
  host.end(run, 'again', 1);
  assert.equal(fake.told.filter((t) => t[0] === 'end shown').length, 1, 'a run ends once');
});

test('a new run starts with nothing typed for the one before', async () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const first = host.start();
  host.key('5');
  host.end(first, 'ended', 0);
  const second = host.start();
  host.key('6\r');
  assert.equal(await second.host.readLine(), '6\n');
  assert.equal(first.output, '');
  second.host.output('out');
  assert.equal(second.output, 'out');
});

test('a wait asked for as its run ends never begins once the terminal has shown it', () => {
  const fake = fakePage();
  const shownLater = [];
  fake.onceShown = (then) => shownLater.push(then);
  const host = createProgramHost(fake);
  const first = host.start();
  first.host.readLine();
  host.end(first, 'stopped', 130);
  const second = host.start();
  host.key('7\r');
  while (shownLater.length > 0) shownLater.shift()();
  assert.equal(fake.told.some((t) => t[0] === 'waiting' && t[1] === 'line'), false,
    'the ended run is never said to wait');
  assert.equal(fake.told.some((t) => t[0] === 'line'), false, 'the next run\'s keys are left for it');
  assert.equal(host.counts.runsHeldAtTheirEnd, 1);
  assert.equal(second.host.takeLine(), '7\n');
});

test('the host a run gets has the protocol\'s methods, the ones the program\'s imports check', () => {
  const run = createProgramHost(fakePage()).start();
  assert.equal(protocol.mismatch(run.host), '');
  const lacking = Object.assign({ extra: () => {} }, run.host);
  delete lacking.readKey;
  assert.equal(protocol.mismatch(lacking), 'the page\'s program host lacks readKey and has besides extra');
});

test('the key that started a run is not its input until the run first waits', async () => {
  const fake = fakePage();
  const host = createProgramHost(fake);
  const run = host.start('R');
  host.key('r');
  host.key('R');
  host.key('5');
  const line = run.host.readLine();
  host.key('r\r');
  assert.equal(await line, '5r\n', 'an R held past the start is dropped, an r typed at the wait is text');
});

test('the saved file is named by the program and the moment', () => {
  assert.equal(fileName('showword', new Date(2026, 0, 2, 3, 4, 5)), 'showword-2026-01-02-030405.txt');
  assert.equal(fileName('divsteps', new Date(2026, 11, 21, 17, 45, 59)), 'divsteps-2026-12-21-174559.txt');
});

test('a link\'s lines are typed again at the first wait, a key at a time, said as typing, a key meanwhile said once not taken', () => {
  const typed = [];
  const told = [];
  const timers = [];
  const links = createLinkControl({
    runLink,
    hash: runLink.fragmentOf(['5', '12']),
    address: 'https://example.org/showword.html',
    deliver: (key) => typed.push(key),
    later: (then, milliseconds) => timers.push({ then, milliseconds }),
    delayScale: 1,
    tell: (key) => told.push(key),
    copy: () => {},
    replaying: () => {},
  });
  const run = { live: true };
  links.replayInto(run);
  assert.ok(links.replaying());
  links.keyWhileReplaying();
  links.keyWhileReplaying();
  while (timers.length > 0) timers.shift().then();
  assert.equal(typed.join(''), '5\r12\r');
  assert.equal(links.replaying(), false);
  assert.deepEqual(told, ['linkTyping', 'linkKeyNotTaken', 'linkTyped']);
  links.keyWhileReplaying();
  assert.equal(told.length, 3, 'after the typing, nothing said of a key');
  links.replayInto(run);
  assert.equal(typed.join(''), '5\r12\r', 'typed once');
});

test('copying a link puts the lines typed into its fragment', () => {
  let copied = null;
  const told = [];
  const links = createLinkControl({
    runLink,
    hash: '',
    address: 'https://example.org/spin8.html',
    deliver: () => {},
    later: () => {},
    delayScale: 1,
    tell: (key, values) => told.push([key, values]),
    copy: (text, then) => { copied = text; then(); },
    replaying: () => {},
  });
  links.noteLine('5\n');
  links.noteLine('0\n');
  links.copyLink();
  assert.equal(copied, 'https://example.org/spin8.html' + runLink.fragmentOf(['5', '0']));
  assert.deepEqual(told, [['linkCopied', { count: 2, lines: { key: 'lines', values: {} } }]]);
  assert.deepEqual(runLink.linesOf(copied.slice(copied.indexOf('#'))), ['5', '0']);
});

// A link control on a page at `hash`, its keys typed into `typed`.
function linkControl(hash, typed, told, timers) {
  return createLinkControl({
    runLink,
    hash,
    address: 'https://example.org/reflectkey.html',
    deliver: (key) => typed.push(key),
    later: (then, milliseconds) => timers.push({ then, milliseconds }),
    delayScale: 1,
    tell: (key, values) => told.push([key, values]),
    copy: (text) => told.push(['copied', text]),
    replaying: () => {},
  });
}

test('a run\'s key presses go into its link with its lines, as typed; an escape key is left out', () => {
  const told = [];
  const links = linkControl('', [], told, []);
  links.noteLine('3\n');
  links.noteKey('x');
  links.noteKey('\x1b[A');
  links.noteKey('\r');
  links.copyLink();
  assert.deepEqual(told[0], ['copied', 'https://example.org/reflectkey.html#keys=3%0Dx%0D']);
});

test('Ctrl+C or Ctrl+D ends a link\'s typing: the rest is never typed', () => {
  const typed = [];
  const timers = [];
  const links = linkControl('#lines=1%0A2%0A3', typed, [], timers);
  links.replayInto({ live: true });
  timers.shift().then();
  assert.equal(typed.join(''), '1\r');
  links.stopReplay();
  assert.equal(links.replaying(), false);
  while (timers.length > 0) timers.shift().then();
  assert.equal(typed.join(''), '1\r');
});

test('a link past the bound is refused at once, with its own words, and types nothing', () => {
  const typed = [];
  const told = [];
  const links = linkControl('#lines=' + '9'.repeat(100000), typed, told, []);
  assert.deepEqual(told, [['linkTooLongToOpen', { most: runLink.mostCharacters }]]);
  links.replayInto({ live: true });
  assert.deepEqual(typed, []);
});
