// Packs a large script of the site to travel compressed whatever the
// server does: the script deflated, in base64, inside a small one that the
// browser's DecompressionStream unpacks and runs as a classic script. A
// server that sends no compression (python3 -m http.server, a school's
// plain web space) then sends about a third of the bytes; one that gzips
// sends about as many as before. window.bitlabScripts[NAME] is the promise
// of the script having run (web/page/start.js waits for every one before
// it starts; one that could not be unpacked rejects it). Packed so: xterm.js,
// the page's parts (web/page/) and each program's JavaScript
// (web/tools/pack_program.js).
//
// Beside the script, the same source deflated as it is (OUTPUT.bin): a
// page served over HTTP fetches that and unpacks it (web/site/program.html.in),
// a quarter fewer bytes than the base64 in the script; the script is for
// a page opened from files, which cannot fetch.
//   node pack_script.js SCRIPT.js NAME OUTPUT.js [OUTPUT.bin]
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');

// `source` deflated (zlib's format, which DecompressionStream('deflate') reads).
function deflated(source) {
  return zlib.deflateSync(Buffer.isBuffer(source) ? source : Buffer.from(source, 'utf8'), { level: 9 });
}

// The packed script of `source`, named `name`; `afterwards`, if given, is
// JavaScript run once the source has (left as it is, not packed).
function packScript(source, name, afterwards) {
  const packed = deflated(source).toString('base64');
  const then = afterwards ? `.then(function () {\n    ${afterwards}\n  })` : '';
  return `// ${name}, deflated (web/tools/pack_script.js): unpacked and run as a classic script.
(function () {
  'use strict';
  var packed = '${packed}';
  var scripts = window.bitlabScripts = window.bitlabScripts || {};
  scripts[${JSON.stringify(name)}] = Promise.resolve().then(function () {
    var text = atob(packed);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    var unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Response(unpacked).text();
  }).then(function (source) {
    (0, eval)(source);  // in the global scope, as the script itself would run
  })${then};
})();
`;
}

if (require.main === module) {
  const [script, name, output, binary] = process.argv.slice(2);
  if (!output) {
    console.error('usage: node pack_script.js SCRIPT.js NAME OUTPUT.js [OUTPUT.bin]');
    process.exit(2);
  }
  const source = fs.readFileSync(script, 'utf8');
  fs.writeFileSync(output, packScript(source, name));
  if (binary) fs.writeFileSync(binary, deflated(source));
}

module.exports = { packScript, deflated };
