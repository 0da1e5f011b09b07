// The programs' own tables of cases, typed into their pages as a student
// types: each line when the page waits for a line, a key when it waits for
// a key, Ctrl+D at the end of the input. What the program wrote must be
// the row's expected text, shown as the console shows it, and its exit
// status the row's. One row of each program is pasted at once instead.
// The rows come from tests/tables (build/test-tools/table_export writes
// them; BITLAB_TABLES names the file). A row that passes in node and fails
// here is a defect of the page.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const site = require('./site_support.js');

const tablesFile = process.env.BITLAB_TABLES;
if (!tablesFile) {
  throw new Error('BITLAB_TABLES names the programs\' tables as JSON (build/test-tools/table_export FILE)');
}
const tables = JSON.parse(fs.readFileSync(tablesFile, 'utf8'));

// The console's glyphs for the control bytes it does not obey (the OEM
// font's), NUL as a blank.
const kGlyphs = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';
const kKeptControls = [7, 8, 9, 10, 13];

function bytesOf(base64) {
  return Uint8Array.from(Buffer.from(base64, 'base64'));
}

// What the page shows for the program's bytes in a code page.
function shown(bytes, codePage) {
  const decoder = new TextDecoder(codePage === 1251 ? 'windows-1251' : 'ibm866');
  let text = '';
  for (const byte of bytes) {
    if (byte < 32 && !kKeptControls.includes(byte)) {
      text += kGlyphs[byte];
    } else if (byte === 127) {
      text += '⌂';
    } else {
      text += decoder.decode(Uint8Array.of(byte));
    }
  }
  return text;
}

// The row's expected output as the page shows it: the text parts, each in
// the code page in force (866 until the program switches to 1251).
function expectedOutput(row) {
  let codePage = 866;
  let text = '';
  for (const part of row.parts) {
    if (part.event === 'code page 1251') codePage = 1251;
    if (part.event === 'code page 866') codePage = 866;
    if (part.text !== undefined) text += shown(bytesOf(part.text), codePage);
  }
  return text;
}

// The row's input as typed text: Windows-1251, as the page hands it over.
function typedInput(row) {
  return new TextDecoder('windows-1251').decode(bytesOf(row.input));
}

// Rows a person can type: printable characters and line ends, short.
function typeable(row) {
  const input = typedInput(row);
  return input.length <= 400 && !/[\t\r\v\f\x00-\x08\x0b-\x1f]/.test(input);
}

function lineCount(row) {
  return typedInput(row).split('\n').length;
}

// Per program: up to two rows with several reads typed line by line (or
// the first row that can be typed at all), and one row pasted at once.
function chosenRows(rows) {
  const candidates = rows.filter(typeable);
  const several = candidates.filter((row) => lineCount(row) >= 3).slice(0, 2);
  const typed = several.length > 0 ? several : candidates.slice(0, 1);
  const pasted = rows.find((row) => typedInput(row).length <= 4000 && lineCount(row) >= 3) || rows[0];
  return { typed, pasted };
}

// Until the page waits for a line or a key, or the run has ended.
async function nextState(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended' || document.body.dataset.waiting !== '');
  return page.evaluate(() => (document.body.dataset.state === 'ended' ? 'ended' : document.body.dataset.waiting));
}

// Answers every key wait with я, Windows-1251 255: the code that spin32's
// table expects as its exit status where there is no keyboard.
async function runRow(page, row, paste) {
  const pieces = typedInput(row).split('\n');
  const last = pieces.pop();  // what follows the last line end: '' or a line without one
  if (paste) {
    await nextState(page);
    await page.evaluate((text) => window.bitlab.terminal.paste(text), typedInput(row));
  }
  const lines = paste ? [] : pieces;
  let rest = paste ? '' : last;
  for (;;) {
    const state = await nextState(page);
    if (state === 'ended') break;
    if (state === 'key') {
      await page.keyboard.type('я');
    } else if (lines.length > 0) {
      await page.keyboard.type(lines.shift());
      await page.keyboard.press('Enter');
    } else if (rest !== '') {
      await page.keyboard.type(rest);
      rest = '';
      await page.keyboard.press('Control+D');  // hands the line over without a line end
    } else {
      await page.keyboard.press('Control+D');  // the end of the input
    }
  }
  return {
    output: await page.evaluate(() => window.bitlab.output),
    status: await page.evaluate(() => document.body.dataset.exitStatus),
  };
}

const session = site.useSite();

for (const [program, rows] of Object.entries(tables)) {
  const { typed, pasted } = chosenRows(rows);
  for (const [row, paste] of [...typed.map((row) => [row, false]), [pasted, true]]) {
    test(`${program}: ${row.label} (${paste ? 'pasted at once' : 'typed line by line'})`, async () => {
      const page = await session.openProgram(program, { fast: true });
      const result = await runRow(page, row, paste);
      assert.equal(result.output, expectedOutput(row));
      assert.equal(result.status, String(row.status));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
}
