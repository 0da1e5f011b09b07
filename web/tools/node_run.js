// Runs a program of the site in node, as the tables run it: the page's own
// program (NAME.js and NAME.wasm beside it), started as the page starts it,
// with no page: standard streams are the process's own, there is no
// keyboard (a key wait returns at once) and no clock (a delay takes no
// time), as in the test builds of the other platforms.
//   node node_run.js NAME.js [ARGUMENTS...]
// Required as a module, startProgram(script, options) starts one so, the
// module's options (a host, say) given as `options` (web/tools/first_screen.js).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function startProgram(script, options = {}) {
  // The program's script defines bitlabProgram, as a <script> tag would; its
  // imports read and write through node's fs.
  globalThis.require = require;
  vm.runInThisContext(fs.readFileSync(script, 'utf8'), { filename: script });
  const wasm = fs.readFileSync(script.replace(/\.js$/, '.wasm'));
  return globalThis.bitlabProgram({
    bitlabProgramName: path.basename(script, '.js'),
    noInitialRun: true,
    quit: (status) => process.exit(status),
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((result) => receive(result.instance, result.module));
      return {};
    },
    ...options,
  }).then((program) => {
    program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then((status) => program._exit(status));
  });
}

if (require.main === module) {
  const script = process.argv[2];
  if (!script) {
    console.error('usage: node node_run.js NAME.js');
    process.exit(2);
  }
  startProgram(script);
}

module.exports = { startProgram };
