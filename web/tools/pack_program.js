// Writes one program for the site in its two forms.
//
// OUTPUT.js, for a page opened from files (which cannot fetch a .wasm) or
// whose policy refuses eval: the program's JavaScript as it is, then its
// WebAssembly deflated, in base64, as a string the page unpacks and
// compiles (web/page/start.js). Data, never code: no eval needed.
//
// OUTPUT.bin, what a page served over HTTP fetches instead (web/site/load.js):
// the script's length deflated (four bytes, least significant first), the
// script deflated, the WebAssembly deflated. The service worker makes the
// first form from the second, byte for byte (web/site/service_worker.js).
//   node pack_program.js PROGRAM.js PROGRAM.wasm OUTPUT.js
'use strict';

const fs = require('node:fs');
const { deflated } = require('./pack_script.js');

const [script, wasm, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node pack_program.js PROGRAM.js PROGRAM.wasm OUTPUT.js');
  process.exit(2);
}
const source = fs.readFileSync(script);
const deflatedWasm = deflated(fs.readFileSync(wasm));
fs.writeFileSync(output, Buffer.concat([
  source, Buffer.from('\nbitlabProgram.packedWasm = "' + deflatedWasm.toString('base64') + '";\n')]));
const deflatedScript = deflated(source);
const length = Buffer.alloc(4);
length.writeUInt32LE(deflatedScript.length);
fs.writeFileSync(output.replace(/\.js$/, '.bin'), Buffer.concat([length, deflatedScript, deflatedWasm]));
