// Packs one program for the site: its JavaScript, with its WebAssembly
// inside, deflated and in base64, so that a page opened from a folder of
// files loads it with a <script> tag as it does from a server (a browser
// refuses to fetch a .wasm from file://), at about the size of the
// compressed WebAssembly alone. The page (web/page/start.js) unpacks it.
//   node pack_program.js PROGRAM.js PROGRAM.wasm OUTPUT.js
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');

const [script, wasm, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node pack_program.js PROGRAM.js PROGRAM.wasm OUTPUT.js');
  process.exit(2);
}
const packed = zlib.deflateSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
fs.writeFileSync(output, fs.readFileSync(script, 'utf8') + '\nbitlabProgram.packedWasm = "' + packed + '";\n');
