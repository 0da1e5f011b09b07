// Third-party audits of the pages: axe-core finds no violation at all (its
// colour contrast among them, on patterntable's most colourful screen),
// and Lighthouse's accessibility, best practices and SEO reach 95 on the
// index and a program's page (its performance, which depends on the
// machine's load, is a figure of bench/web_site.js). Run by ./check web
// (node --test tests/web/).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site_support.js');

const session = site.useSite();

async function axeViolations(page) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  return page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(' ')}`);
  });
}

test('axe finds no violation on the index and a program\'s page', async () => {
  const index = await session.browser.newPage();
  await index.goto(session.url('/index.html'));
  assert.deepEqual(await axeViolations(index), []);
  await index.close();
  const program = await session.openProgram('showword', { fast: true });
  await site.waitForWait(program, 'line');
  assert.deepEqual(await axeViolations(program), []);
  await program.close();
});

test('axe finds no colour contrast below AA on patterntable\'s last screen', async () => {
  const page = await session.openProgram('patterntable', { fast: true });
  await site.waitForWait(page, 'line');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await site.waitForWait(page, 'key');  // the table, in light grey on dark yellow
  // xterm.js draws the cells on a canvas or in the DOM: where they are in
  // the DOM, axe measures each.
  assert.deepEqual(await axeViolations(page), []);
  await page.close();
});

test('Light terminal: white and black, axe finds nothing on patterntable\'s last screen or divsteps\' colours, remembered', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(() => { window.bitlabDelayScale = 0; });
  await page.goto(session.url('/patterntable.html'));
  await site.waitForWait(page, 'line');
  await page.click('#light-terminal');
  await page.keyboard.type('3\n');
  await site.waitForWait(page, 'key');  // the table, in light grey on dark yellow
  assert.deepEqual(await axeViolations(page), []);
  await page.goto(session.url('/divsteps.html'));
  await site.waitForWait(page, 'line');
  await page.keyboard.type('10\n');
  await site.waitForWait(page, 'line');
  assert.equal(await page.getAttribute('#light-terminal', 'aria-pressed'), 'true');
  assert.deepEqual(await page.evaluate(() => [window.bitlab.terminal.options.theme.background,
    window.bitlab.terminal.options.theme.foreground]), ['#ffffff', '#0c0c0c']);
  assert.deepEqual(await axeViolations(page), []);
  // The program's own "black" background (its colour 0, written with every
  // colour command) is white too: no black boxes behind its text.
  assert.equal(await page.evaluate(() => {
    const cell = Array.from(document.querySelectorAll('.xterm-rows span')).find((span) => span.textContent.includes('Числото'));
    const painted = window.getComputedStyle(cell).backgroundColor;
    return painted === 'rgba(0, 0, 0, 0)' ? window.getComputedStyle(document.querySelector('.xterm-screen')).backgroundColor : painted;
  }), 'rgb(255, 255, 255)');
  await page.reload();
  await site.waitForWait(page, 'line');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.options.theme.background), '#ffffff', 'remembered');
  await page.click('#light-terminal');
  assert.equal(await page.evaluate(() => window.bitlab.terminal.options.theme.background), '#0c0c0c');
  await context.close();
});

test('axe finds nothing with the program\'s code shown, in a light and a dark system', async () => {
  for (const colorScheme of ['light', 'dark']) {
    const context = await session.browser.newContext({ viewport: { width: 1600, height: 900 }, colorScheme });
    const page = await context.newPage();
    await page.goto(session.url('/oddpair.html'));
    await site.waitForWait(page, 'line');
    await page.click('#show-code');
    await page.waitForSelector('#code-panel .code-file');
    assert.deepEqual(await axeViolations(page), [], colorScheme);
    await context.close();
  }
});

test('Lighthouse: accessibility, best practices and SEO at least 95 on the index and a program\'s page', async () => {
  const { pathToFileURL } = require('node:url');
  // An ES module: found as the tests find their packages (NODE_PATH).
  const { default: lighthouse } = await import(pathToFileURL(require.resolve('lighthouse/core/index.js')).href);
  const { chromium } = require('playwright-core');
  const port = 9300 + (process.pid % 500);
  const browser = await chromium.launch({
    executablePath: process.env.BITLAB_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', `--remote-debugging-port=${port}`],
  });
  try {
    for (const name of ['index', 'showword']) {
      const result = await lighthouse(session.url(`/${name}.html`), {
        port, output: 'json', logLevel: 'error', onlyCategories: ['accessibility', 'best-practices', 'seo'],
      });
      const scores = Object.fromEntries(Object.entries(result.lhr.categories).map(([id, category]) => [id, category.score]));
      const low = Object.entries(scores).filter(([, score]) => score < 0.95);
      const failing = Object.values(result.lhr.audits).filter((audit) => audit.score !== null && audit.score < 1 &&
        audit.scoreDisplayMode === 'binary').map((audit) => audit.id);
      assert.deepEqual(low, [], `${name}: ${JSON.stringify(scores)}; audits not passed: ${failing.join(', ')}`);
    }
  } finally {
    await browser.close();
  }
});
