// xterm.js's ES module build (lib/xterm.mjs), smaller than its UMD build,
// as a classic script: a page opened from files cannot load a module, but
// it can load this. The module's one export, Terminal, becomes
// window.Terminal. The build fails when the module is not of the expected
// shape (an import, another export, import.meta), so that an upgrade of
// xterm.js cannot break the page unseen.
//   node classic_script.js xterm.mjs xterm.js
'use strict';

const fs = require('node:fs');

const [input, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node classic_script.js MODULE.mjs SCRIPT.js');
  process.exit(2);
}
let text = fs.readFileSync(input, 'utf8').replace(/\n\/\/# sourceMappingURL=.*\s*$/, '\n');
const exported = /export\s*\{\s*([A-Za-z_$][\w$]*)\s+as\s+Terminal\s*\}\s*;?\s*$/.exec(text);
const fail = (why) => {
  console.error(`classic_script: ${input}: ${why}`);
  process.exit(1);
};
if (exported === null) fail('it does not end with export{NAME as Terminal}');
text = text.slice(0, exported.index);
if (/\bimport\s*[\s{*'"(]|\bimport\.meta\b|\bexport\s*[{*]|\bexport\s+(default|const|let|var|function|class)\b/.test(text)) {
  fail('it imports, or exports more than Terminal');
}
fs.writeFileSync(output, '(function () {\n"use strict";\n' + text + '\nwindow.Terminal = ' + exported[1] + ';\n})();\n');
