// Packs one program for the site: its JavaScript packed as web/tools/pack_script.js
// packs a script (to travel compressed from any server), and its
// WebAssembly deflated and in base64 beside it, so that a page opened from
// a folder of files loads it with a <script> tag as it does from a server
// (a browser refuses to fetch a .wasm from file://), at about the size of
// the compressed WebAssembly alone. The page (web/page/start.js) unpacks
// the WebAssembly once the script has run.
//
// Beside it, OUTPUT.bin, what a page served over HTTP fetches instead
// (web/site/program.html.in): the script's length deflated (four bytes, least
// significant first), the script deflated, the WebAssembly deflated.
//   node pack_program.js PROGRAM.js PROGRAM.wasm NAME OUTPUT.js
'use strict';

const fs = require('node:fs');
const { packScript, deflated } = require('./pack_script.js');

const [script, wasm, name, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node pack_program.js PROGRAM.js PROGRAM.wasm NAME OUTPUT.js');
  process.exit(2);
}
const source = fs.readFileSync(script, 'utf8');
const deflatedWasm = deflated(fs.readFileSync(wasm));
fs.writeFileSync(output, packScript(source, name, 'bitlabProgram.packedWasm = "' + deflatedWasm.toString('base64') + '";'));
const deflatedScript = deflated(source);
const length = Buffer.alloc(4);
length.writeUInt32LE(deflatedScript.length);
fs.writeFileSync(output.replace(/\.js$/, '.bin'), Buffer.concat([length, deflatedScript, deflatedWasm]));
