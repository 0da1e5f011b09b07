// A program's own C++ sources for the page's "Show the code": each file's
// text and its HTML highlighted here, at build time, by highlight.js (from
// npm at the version package-lock.json pins), written as a script that the
// page loads only when asked (a script, not a fetch, so that it loads from
// a folder of files too):
//   window.bitlabCode[NAME] = [{name, text, html}, ...]
//   node show_code.js HIGHLIGHT_JS_FOLDER NAME OUTPUT.js SOURCE...
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [library, name, output, ...sources] = process.argv.slice(2);
if (sources.length === 0) {
  console.error('usage: node show_code.js HIGHLIGHT_JS_FOLDER NAME OUTPUT.js SOURCE...');
  process.exit(2);
}
const hljs = require(path.join(library, 'lib', 'core.js'));
hljs.registerLanguage('cpp', require(path.join(library, 'lib', 'languages', 'cpp.js')));

// The first source given (the program's main) first, then the rest by name.
const [first, ...rest] = sources.map((file) => ({ file, name: path.basename(file) }));
const files = [first].concat(rest.sort((a, b) => (a.name < b.name ? -1 : 1)))
  .map(({ file, name: fileName }) => {
    const text = fs.readFileSync(file, 'utf8');
    return { name: fileName, text, html: hljs.highlight(text, { language: 'cpp', ignoreIllegals: true }).value };
  });
fs.mkdirSync(path.dirname(output), { recursive: true });
fs.writeFileSync(output, `// The C++ sources of ${name}, highlighted at build time (web/tools/show_code.js).\n` +
  `(window.bitlabCode = window.bitlabCode || {})[${JSON.stringify(name)}] = ${JSON.stringify(files)};\n`);
