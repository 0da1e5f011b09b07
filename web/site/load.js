// The large parts of a program's page: xterm.js, the page's parts and the
// program (data-program of this script's tag), deferred in the page's
// head, so that they run before the page's own script (page.js) and never
// hold the page up. Where the head's own line could not run (a policy that
// refuses scripts in the page), it also marks an embedded page (?embed).
//
// From a server, each part is fetched as the deflated bytes it is
// (xterm.bin, page-parts.bin, programs/NAME.bin: a quarter of the bytes of
// the scripts from a server that sends no compression; asked for already
// by a line of the page's head where it may, window.bitlabEarly), run as
// soon as it is unpacked, and the program's WebAssembly compiled meanwhile. Where the
// page cannot do that, the same parts as plain scripts (xterm.js,
// page-parts.js, programs/NAME.js, the WebAssembly inside as data): opened
// from files (a page cannot fetch a file), in a sandboxed frame, in a browser without
// DecompressionStream, or under a Content-Security-Policy that refuses
// eval (script-src 'self' 'wasm-unsafe-eval', as a school's server may
// send). window.bitlabScripts[NAME] is the promise of each having run;
// web/page/start.js waits for them all.
(function () {
  'use strict';
  if (/[?&]embed(=[^&]*)?(&|$)/.test(location.search)) document.documentElement.classList.add('embed');
  var program = 'programs/' + document.currentScript.dataset.program;
  var scripts = window.bitlabScripts = window.bitlabScripts || {};

  // start.js takes the outcome of each when it runs; until then, a part
  // that failed is no unhandled rejection.
  function handled(promise) {
    promise.catch(function () {});
    return promise;
  }

  // A policy that refuses eval says so here, once, before anything is fetched.
  function mayEvaluate() {
    try {
      (0, eval)('void 0');
      return true;
    } catch (refused) {
      return false;
    }
  }

  // A sandboxed frame without allow-same-origin (a course platform's) has
  // an origin of no site's, from which the server's files cannot be fetched.
  function canUnpack() {
    return /^https?:$/.test(location.protocol) && window.origin !== 'null' &&
      typeof DecompressionStream === 'function' && typeof fetch === 'function' && mayEvaluate();
  }

  // A plain script, its promise settled by its load or its failure; those
  // added so run in the order added (async = false).
  function loadScript(file) {
    return handled(new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      script.async = false;
      script.onload = function () { resolve(); };
      script.onerror = function () { reject(new Error(file + ' did not load')); };
      document.head.appendChild(script);
    }));
  }

  // The page's head may have asked for it already (window.bitlabEarly).
  function bytesOf(file) {
    var early = window.bitlabEarly && window.bitlabEarly[file];
    return (early || fetch(file)).then(function (response) {
      return response.ok ? response.arrayBuffer() : Promise.reject(new Error(file + ': ' + response.status));
    });
  }
  function unpacked(bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')));
  }
  function run(source) {
    (0, eval)(source);  // in the global scope, as the script itself would run
  }

  // A part from its deflated bytes, fetched at once and run as soon as they
  // are unpacked (no part uses another before the page starts); where they
  // cannot be fetched (a sandboxed frame's origin, which is no site's; a
  // copy of the site without them), from its plain script.
  function part(script, runBytes) {
    scripts[script] = handled(bytesOf(script.replace(/\.js$/, '.bin')).then(runBytes, function () {
      return loadScript(script);
    }));
  }
  function runScript(bytes) {
    return unpacked(bytes).text().then(run);
  }
  // A program's: its script's length, its script, its WebAssembly, which
  // is compiled while the rest of the page arrives.
  function runProgram(bytes) {
    var length = new DataView(bytes).getUint32(0, true);
    var wasm = new Uint8Array(bytes, 4 + length);
    return unpacked(new Uint8Array(bytes, 4, length)).text().then(function (source) {
      run(source);
      if (typeof WebAssembly === 'object') {
        window.bitlabProgram.wasmModule = handled(unpacked(wasm).arrayBuffer().then(function (wasmBytes) {
          return WebAssembly.compile(wasmBytes);
        }));
      }
    });
  }

  var parts = ['xterm.js', 'page-parts.js', program + '.js'];
  if (canUnpack()) {
    part(parts[0], runScript);
    part(parts[1], runScript);
    part(parts[2], runProgram);
  } else {
    parts.forEach(function (script) { scripts[script] = loadScript(script); });
  }
})();
