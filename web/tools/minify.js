// Minifies a script the site ships (terser, from npm at the version
// web/package-lock.json pins): comments and blanks out, local names
// shortened, property names kept (the page's parts and words are found by
// them). Fewer bytes for every first visit, from any server.
//   node minify.js TERSER_DIR INPUT.js OUTPUT.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [terserDir, input, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node minify.js TERSER_DIR INPUT.js OUTPUT.js');
  process.exit(2);
}
const { minify } = require(path.resolve(terserDir));

minify(fs.readFileSync(input, 'utf8'), { compress: true, mangle: true }).then((result) => {
  fs.writeFileSync(output, result.code + '\n');
}, (error) => {
  console.error(`minify: ${input}: ${error.message}`);
  process.exit(1);
});
