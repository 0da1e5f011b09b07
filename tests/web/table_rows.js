// The programs' own tables of cases (tests/tables, written as JSON by
// build/test-tools/table_export into the file BITLAB_TABLES names), and a
// row typed into a program's page as a student types it, in any browser:
// each line when the page waits for a line, a key when it waits for a key,
// Ctrl+D at the end of the input. What the program wrote must be the row's
// expected text, shown as the console shows it.
'use strict';

const fs = require('node:fs');

function loadTables() {
  const tablesFile = process.env.BITLAB_TABLES;
  if (!tablesFile) {
    throw new Error('BITLAB_TABLES names the programs\' tables as JSON (build/test-tools/table_export FILE)');
  }
  return JSON.parse(fs.readFileSync(tablesFile, 'utf8'));
}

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

// Types the row into the page that `browser` drives:
//   state()      until the page waits for a line or a key, or the run has
//                ended: 'line', 'key' or 'ended'
//   type(text)   keys as a person types them ("\n" is Enter, "\u0004" Ctrl+D)
//   paste(text)  the text pasted at once
//   result()     {output, status}: what the program wrote, its exit status
// Every key wait is answered with я, Windows-1251 255: the code that
// spin32's table expects as its exit status where there is no keyboard.
async function runRow(browser, row, paste) {
  const pieces = typedInput(row).split('\n');
  const last = pieces.pop();  // what follows the last line end: '' or a line without one
  if (paste) {
    await browser.state();
    await browser.paste(typedInput(row));
  }
  const lines = paste ? [] : pieces;
  let rest = paste ? '' : last;
  for (;;) {
    const state = await browser.state();
    if (state === 'ended') break;
    if (state === 'key') {
      await browser.type('я');
    } else if (lines.length > 0) {
      await browser.type(lines.shift() + '\n');
    } else if (rest !== '') {
      await browser.type(rest + '\u0004');  // hands the line over without a line end
      rest = '';
    } else {
      await browser.type('\u0004');  // the end of the input
    }
  }
  return browser.result();
}

module.exports = { loadTables, expectedOutput, typedInput, typeable, lineCount, runRow };
