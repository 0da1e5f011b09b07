// The protocol between a program of the web build and the page that runs
// it, written once for both sides: the program's imports
// (console/web/imports.js, which take it as $bitlabHostProtocol) and the
// page's program host (web/page/program_host.js, which makes the host).
//
// The page hands each run a host (Module.bitlabHost) that owns the
// terminal; these are its methods:
//   write(text)      shows text (escape sequences among it)
//   output(text)     shows what the program wrote to standard output
//   takeLine()       the next line typed, "\n" included, if the keys
//                    already typed complete one (a paste); null at the end
//                    of the input (Ctrl+D); undefined when none is there yet
//   readLine()       a promise of the next line typed, as takeLine gives it
//   readKey()        a promise of the next key press, as the text the
//                    terminal sent for it
//   sleep(ms)        a promise kept after `ms` milliseconds
//   setTitle(text)   sets the page's title; null gives its own back
//   seconds()        the calendar's time, whole seconds since 1970, as the
//                    page's clock of the run gives it
// A read of standard input that finds its line already typed returns at
// once; one that must wait, a key wait and a delay suspend the program
// until the promise is kept, what it wrote flushed first. A run that the
// page has stopped never gets its promise kept, so that it ends at its
// next wait or delay.
//
// Loaded three ways: as an Emscripten JavaScript library at link time
// (where mergeInto is), as a CommonJS module by the unit tests, and as a
// classic script joined into the page's parts (window.bitlabHostProtocol).
(function (root) {
  'use strict';
  var protocol = {
    methods: ['write', 'output', 'takeLine', 'readLine', 'readKey', 'sleep', 'setTitle', 'seconds'],

    // What `host` lacks of the protocol, and what it has besides, as one
    // sentence; '' when it is the protocol's host exactly. Called as
    // bitlabHostProtocol.mismatch(host): the linker copies the object's
    // functions apart from this closure.
    mismatch: function (host) {
      var methods = this.methods;
      var missing = methods.filter(function (name) { return typeof host[name] !== 'function'; });
      var extra = Object.keys(host).filter(function (name) { return methods.indexOf(name) < 0; });
      var said = [];
      if (missing.length > 0) said.push('lacks ' + missing.join(', '));
      if (extra.length > 0) said.push('has besides ' + extra.join(', '));
      return said.length === 0 ? '' : 'the page\'s program host ' + said.join(' and ');
    },
  };

  if (typeof mergeInto === 'function') {
    mergeInto(LibraryManager.library, { $bitlabHostProtocol: protocol });
  } else if (typeof module === 'object' && module.exports) {
    module.exports = protocol;
  } else {
    root.bitlabHostProtocol = protocol;
  }
})(this);
