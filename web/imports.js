// The console layer's web backend, its JavaScript half (console/web/ is the
// C++ half): the imports of every program of the web build (linked with
// --js-library): standard streams, key waits, delays and the title, on the
// page's terminal.
//
// The page (terminal.js) hands each program a host (Module.bitlabHost)
// that owns the terminal:
//   write(text)      shows text (escape sequences among it)
//   readLine()       a promise of the next line typed, "\n" included, or
//                    null when the input has ended (Ctrl+D)
//   readKey()        a promise of the next key press, as the text the
//                    terminal sent for it
//   sleep(ms)        a promise kept after `ms` milliseconds
//   setTitle(text)   sets the page's title; null gives its own back
// Reads of standard input, key waits and delays suspend the program
// (Asyncify) until the promise is kept; what it wrote is flushed first. A
// run that the page has stopped never gets its promise kept, so that it
// ends at its next wait or delay.
//
// In node, where the tables run, there is no host: standard streams are
// the process's own, their bytes unchanged, and there is no keyboard.
mergeInto(LibraryManager.library, {
  $bitlabWeb__deps: ['$Asyncify'],
  $bitlabWeb: {
    glyphs: null,          // the character shown for each output byte
    encoding: null,        // Map: character -> its Windows-1251 byte
    pendingInput: [],      // bytes typed but not yet read
    inputEnded: false,
    errorDecoder: null,

    host: function () {
      return typeof Module['bitlabHost'] === 'object' ? Module['bitlabHost'] : null;
    },

    // The bytes of the io vectors at `iov`.
    gather: function (iov, iovcnt) {
      var parts = [];
      var total = 0;
      for (var i = 0; i < iovcnt; i++) {
        var base = HEAPU32[(iov + i * 8) >> 2];
        var length = HEAPU32[(iov + i * 8 + 4) >> 2];
        parts.push(HEAPU8.subarray(base, base + length));
        total += length;
      }
      var bytes = new Uint8Array(total);
      var at = 0;
      parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
      return bytes;
    },

    // Moves pending input into the io vectors; the count moved.
    scatter: function (iov, iovcnt) {
      var moved = 0;
      for (var i = 0; i < iovcnt && bitlabWeb.pendingInput.length > 0; i++) {
        var base = HEAPU32[(iov + i * 8) >> 2];
        var length = HEAPU32[(iov + i * 8 + 4) >> 2];
        var part = bitlabWeb.pendingInput.splice(0, length);
        HEAPU8.set(part, base);
        moved += part.length;
      }
      return moved;
    },

    shown: function (bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i++) {
        text += String.fromCodePoint(bitlabWeb.glyphs ? bitlabWeb.glyphs[bytes[i]] : bytes[i]);
      }
      return text;
    },

    // Typed text as Windows-1251 bytes; '?' for a character it lacks.
    encode: function (text) {
      var bytes = [];
      for (var character of text) {
        var byte = bitlabWeb.encoding ? bitlabWeb.encoding.get(character) : undefined;
        bytes.push(byte === undefined ? (character.codePointAt(0) < 128 ? character.codePointAt(0) : 63) : byte);
      }
      return bytes;
    },

    flush: function () {
      if (Module['_bitlab_web_flush_output']) {
        Module['_bitlab_web_flush_output']();
      }
    },

    // WASI error numbers for what node reports.
    errorNumber: function (error) {
      return { EPIPE: 64, ENOSPC: 51, EBADF: 8, EAGAIN: 6 }[error && error.code] || 29;
    },

    // A descriptor that would block (non-blocking pipe or terminal): try
    // again in a few milliseconds.
    pauseBriefly: function () {
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
    },

    nodeWrite: function (fd, bytes) {
      var fs = require('fs');
      var at = 0;
      while (at < bytes.length) {
        try {
          at += fs.writeSync(fd, bytes, at, bytes.length - at);
        } catch (error) {
          if (error.code !== 'EAGAIN') return bitlabWeb.errorNumber(error);
          bitlabWeb.pauseBriefly();
        }
      }
      return 0;
    },

    // One blocking read of node's standard input into the pending bytes.
    nodeRead: function () {
      var fs = require('fs');
      var buffer = Buffer.alloc(65536);
      for (;;) {
        try {
          var got = fs.readSync(0, buffer, 0, buffer.length, null);
          for (var i = 0; i < got; i++) bitlabWeb.pendingInput.push(buffer[i]);
          return 0;
        } catch (error) {
          if (error.code !== 'EAGAIN') return bitlabWeb.errorNumber(error);
          bitlabWeb.pauseBriefly();
        }
      }
    },
  },

  fd_write__deps: ['$bitlabWeb'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) return 8;  // EBADF: the programs write nothing else
    var bytes = bitlabWeb.gather(iov, iovcnt);
    var host = bitlabWeb.host();
    if (host === null) {
      var error = bitlabWeb.nodeWrite(fd, bytes);
      if (error !== 0) return error;
    } else if (fd === 1) {
      host.write(bitlabWeb.shown(bytes));
    } else {
      if (bitlabWeb.errorDecoder === null) bitlabWeb.errorDecoder = new TextDecoder('utf-8');
      host.write(bitlabWeb.errorDecoder.decode(bytes, { stream: true }));
    }
    HEAPU32[pnum >> 2] = bytes.length;
    return 0;
  },

  fd_read__deps: ['$bitlabWeb'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) return 8;  // EBADF
    var host = bitlabWeb.host();
    // Called again when the program resumes after a wait (Asyncify's
    // rewind): then only handleAsync may answer, with the wait's result.
    var resuming = Asyncify.state !== Asyncify.State.Normal;
    if (!resuming && (bitlabWeb.pendingInput.length > 0 || bitlabWeb.inputEnded)) {
      HEAPU32[pnum >> 2] = bitlabWeb.scatter(iov, iovcnt);
      return 0;
    }
    if (!resuming && host === null) {
      var error = bitlabWeb.nodeRead();
      HEAPU32[pnum >> 2] = bitlabWeb.scatter(iov, iovcnt);
      return error;
    }
    return Asyncify.handleAsync(function () {
      bitlabWeb.flush();
      return host.readLine().then(function (line) {
        if (line === null) {
          bitlabWeb.inputEnded = true;
        } else {
          bitlabWeb.pendingInput = bitlabWeb.pendingInput.concat(bitlabWeb.encode(line));
        }
        HEAPU32[pnum >> 2] = bitlabWeb.scatter(iov, iovcnt);
        return 0;
      });
    });
  },

  bitlab_web_read_key__deps: ['$bitlabWeb'],
  bitlab_web_read_key: function (buffer, size) {
    var host = bitlabWeb.host();
    if (host === null) return 0;
    return Asyncify.handleAsync(function () {
      bitlabWeb.flush();
      return host.readKey().then(function (key) {
        var bytes = new TextEncoder().encode(key).subarray(0, size);
        HEAPU8.set(bytes, buffer);
        return bytes.length;
      });
    });
  },

  bitlab_web_sleep__deps: ['$bitlabWeb'],
  bitlab_web_sleep: function (milliseconds) {
    var host = bitlabWeb.host();
    return Asyncify.handleAsync(function () {
      if (host === null) {
        return new Promise(function (resolve) { setTimeout(resolve, milliseconds); });
      }
      return host.sleep(milliseconds);
    });
  },

  bitlab_web_terminal_write__deps: ['$bitlabWeb'],
  bitlab_web_terminal_write: function (bytes, size) {
    var host = bitlabWeb.host();
    if (host !== null) host.write(new TextDecoder('utf-8').decode(HEAPU8.subarray(bytes, bytes + size)));
  },

  bitlab_web_set_output_glyphs__deps: ['$bitlabWeb'],
  bitlab_web_set_output_glyphs: function (glyphs) {
    bitlabWeb.glyphs = Array.from(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256));
  },

  bitlab_web_set_input_characters__deps: ['$bitlabWeb'],
  bitlab_web_set_input_characters: function (characters) {
    var encoding = new Map();
    HEAPU32.subarray(characters >> 2, (characters >> 2) + 256).forEach(function (character, byte) {
      if (character !== 0 || byte === 0) encoding.set(String.fromCodePoint(character), byte);
    });
    bitlabWeb.encoding = encoding;
  },

  bitlab_web_set_title__deps: ['$bitlabWeb'],
  bitlab_web_set_title: function (title) {
    var host = bitlabWeb.host();
    if (host !== null) host.setTitle(title === 0 ? null : UTF8ToString(title));
  },
});
