// Writes a large script of the site in its two forms: as it is (OUTPUT.js),
// which a page opened from files loads with a <script> tag, as does a page
// whose Content-Security-Policy refuses eval; and deflated (OUTPUT.bin),
// which a page served over HTTP fetches, unpacks and runs
// (web/site/load.js): from a server that sends no compression
// (python3 -m http.server, a school's plain web space) about a quarter of
// the bytes. Written so: xterm.js, the page's parts (web/page/) and each
// program's JavaScript (web/tools/pack_program.js).
//   node pack_script.js SCRIPT.js OUTPUT.js OUTPUT.bin
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');

// `source` deflated (zlib's format, which DecompressionStream('deflate') reads).
function deflated(source) {
  return zlib.deflateSync(Buffer.isBuffer(source) ? source : Buffer.from(source, 'utf8'), { level: 9 });
}

if (require.main === module) {
  const [script, output, binary] = process.argv.slice(2);
  if (!binary) {
    console.error('usage: node pack_script.js SCRIPT.js OUTPUT.js OUTPUT.bin');
    process.exit(2);
  }
  const source = fs.readFileSync(script);
  fs.writeFileSync(output, source);
  fs.writeFileSync(binary, deflated(source));
}

module.exports = { deflated };
