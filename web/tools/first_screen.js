// Draws a program's first screen at build time, as an SVG picture
// (pictures/NAME.svg): what the program shows before its first wait for
// a line or a key, the last 25 rows of it, light grey on the console's
// black, without its colours. The embed code shows it, as a link to the
// page, where a course's platform strips the frame (web/page/embed.js).
// The program runs in node with a host of the page's protocol that ends
// it at that wait (web/tools/node_run.js), its clock at a fixed time.
//   node first_screen.js NAME.js OUTPUT.svg
'use strict';

const fs = require('node:fs');
const { startProgram } = require('./node_run.js');

const [script, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node first_screen.js NAME.js OUTPUT.svg');
  process.exit(2);
}

const kColumns = 80;
const kRows = 25;
const kCell = { width: 8.4, height: 17 };  // of a 14 px monospaced font

function xml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The screen's rows from what the program wrote: escape sequences left
// out (a clear of the screen starts it afresh), long rows wrapped.
function rowsOf(text) {
  const rows = [''];
  const plain = text.replace(/\x1b\[2J/g, '\f').replace(/\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(\x07|\x1b\\)/g, '');
  for (const character of plain) {
    if (character === '\f') rows.splice(0, rows.length, '');
    else if (character === '\n') rows.push('');
    else if (character === '\r') rows[rows.length - 1] = '';
    else if (character >= ' ') {
      if (Array.from(rows[rows.length - 1]).length === kColumns) rows.push('');
      rows[rows.length - 1] += character;
    }
  }
  return rows.slice(-kRows);
}

function picture(rows) {
  const width = Math.round(kColumns * kCell.width + 16);
  const height = Math.round(kRows * kCell.height + 16);
  const lines = rows.map((row, at) => `<tspan x="8" y="${(8 + (at + 0.8) * kCell.height).toFixed(1)}">${xml(row)}</tspan>`);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">\n` +
    `<rect width="${width}" height="${height}" fill="#0c0c0c"/>\n` +
    '<text font-family="DejaVu Sans Mono, Liberation Mono, Consolas, monospace" font-size="14" fill="#cccccc" ' +
    `xml:space="preserve">${lines.join('')}</text>\n</svg>\n`;
}

let shown = '';
function done() {
  fs.writeFileSync(output, picture(rowsOf(shown)));
  process.exit(0);
}
const never = new Promise(() => {});
const host = {
  write: (text) => { shown += text; },
  output: (text) => { shown += text; },
  takeLine: () => undefined,
  readLine: () => { done(); return never; },
  readKey: () => { done(); return never; },
  sleep: () => Promise.resolve(),
  setTitle: () => {},
  seconds: () => 1767225600,  // 2026-01-01: the same picture at every build
};
startProgram(script, { bitlabHost: host });
