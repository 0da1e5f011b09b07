// A check of the web build, run as the site is made: every import of
// console/web/imports.js that can suspend the program (its body calls Asyncify's
// handleAsync or handleSleep) is among the imports that the link names to
// Asyncify, and no program is larger than the bound. An Emscripten upgrade
// that renames what the layer's Asyncify lists name shows here as a
// program of about twice the size; an import that waits but is not listed
// would break its wait without a word.
//   node check_asyncify.js IMPORTS.js LISTED MOST-BYTES PROGRAM.wasm...
// LISTED: the ASYNCIFY_IMPORTS, comma-separated (module.name or name).
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [importsFile, listedText, mostBytesText, ...programs] = process.argv.slice(2);
const listed = new Set(listedText.split(',').map((name) => name.replace(/^.*\./, '')));
const mostBytes = Number(mostBytesText);
const failures = [];

// Each import: a line "  NAME: function (" at the top of the library
// object, its body up to the next such line.
const lines = fs.readFileSync(importsFile, 'utf8').split('\n');
let current = null;
const suspending = new Set();
for (const line of lines) {
  const start = /^ {2}([A-Za-z_$][\w$]*): function\b/.exec(line);
  if (start) current = start[1];
  if (current !== null && /Asyncify\.handle(Async|Sleep)\b/.test(line)) suspending.add(current);
}
for (const name of suspending) {
  if (!listed.has(name)) failures.push(`the import ${name} can suspend the program but is not in ASYNCIFY_IMPORTS`);
}
for (const name of listed) {
  if (!suspending.has(name)) failures.push(`ASYNCIFY_IMPORTS names ${name}, which ${importsFile} does not suspend in`);
}
for (const program of programs) {
  const size = fs.statSync(program).size;
  if (size > mostBytes) {
    failures.push(`${path.basename(program)} is ${size} bytes, more than the bound of ${mostBytes}: ` +
      'look at the Asyncify lists in console/CMakeLists.txt (build with -sASYNCIFY_ADVISE)');
  }
}
if (failures.length > 0) {
  for (const failure of failures) console.error('check_asyncify: ' + failure);
  process.exit(1);
}
