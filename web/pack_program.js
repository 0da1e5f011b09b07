// Packs one program for the site: its JavaScript packed as web/pack_script.js
// packs a script (to travel compressed from any server), and its
// WebAssembly deflated and in base64 beside it, so that a page opened from
// a folder of files loads it with a <script> tag as it does from a server
// (a browser refuses to fetch a .wasm from file://), at about the size of
// the compressed WebAssembly alone. The page (web/page/start.js) unpacks
// the WebAssembly once the script has run.
//   node pack_program.js PROGRAM.js PROGRAM.wasm NAME OUTPUT.js
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');
const { packScript } = require('./pack_script.js');

const [script, wasm, name, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node pack_program.js PROGRAM.js PROGRAM.wasm NAME OUTPUT.js');
  process.exit(2);
}
const packedWasm = zlib.deflateSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
fs.writeFileSync(output, packScript(fs.readFileSync(script, 'utf8'), name,
  'bitlabProgram.packedWasm = "' + packedWasm + '";'));
