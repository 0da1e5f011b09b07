// The console layer's web backend, its JavaScript half, beside the C++
// files of the same backend: the imports of every program of the web
// build (linked with --js-library): standard streams, key waits, delays
// and the title, on the page's terminal.
//
// The page hands each run a host (Module.bitlabHost) that owns the
// terminal: its methods and what they promise are the protocol of
// console/web/host_protocol.js, linked beside this library and joined into
// the page's parts, so that both sides read the one list. A host that
// differs from it stops the program at its first call, saying how.
//
// In node, where the tables run (web/tools/node_run.js), there is no host:
// standard streams are the process's own, their bytes unchanged, there is
// no keyboard and no clock (a delay takes no time, as in the other
// platforms' test builds). Standard input is read asynchronously there
// too, so that the tables take the same way through Asyncify as a page.
mergeInto(LibraryManager.library, {
  $bitlabWeb__deps: ['$Asyncify', '$bitlabHostProtocol'],
  $bitlabWeb: {
    glyphs: null,          // the text shown for each output byte
    encoding: null,        // Map: character -> its Windows-1251 byte
    input: [],             // Uint8Arrays typed or read but not yet taken
    inputAt: 0,            // how much of input[0] is taken
    inputEnded: false,
    errorDecoder: null,
    checkedHost: null,     // the host found to be the protocol's

    host: function () {
      var host = typeof Module['bitlabHost'] === 'object' ? Module['bitlabHost'] : null;
      if (host !== null && host !== bitlabWeb.checkedHost) {
        var mismatch = bitlabHostProtocol.mismatch(host);
        if (mismatch !== '') throw new Error(mismatch);
        bitlabWeb.checkedHost = host;
      }
      return host;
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

    hasInput: function () {
      return bitlabWeb.input.length > 0;
    },

    // Moves waiting input into the io vectors; the count moved.
    scatter: function (iov, iovcnt) {
      var moved = 0;
      for (var i = 0; i < iovcnt; i++) {
        var base = HEAPU32[(iov + i * 8) >> 2];
        var room = HEAPU32[(iov + i * 8 + 4) >> 2];
        while (room > 0 && bitlabWeb.input.length > 0) {
          var first = bitlabWeb.input[0];
          var part = first.subarray(bitlabWeb.inputAt, bitlabWeb.inputAt + room);
          HEAPU8.set(part, base);
          base += part.length;
          room -= part.length;
          moved += part.length;
          bitlabWeb.inputAt += part.length;
          if (bitlabWeb.inputAt === first.length) {
            bitlabWeb.input.shift();
            bitlabWeb.inputAt = 0;
          }
        }
      }
      return moved;
    },

    // A line from the page (or null, the end) into the waiting input.
    takeTyped: function (line) {
      if (line === null) {
        bitlabWeb.inputEnded = true;
      } else if (line.length > 0) {
        bitlabWeb.input.push(bitlabWeb.encode(line));
      }
    },

    shown: function (bytes) {
      if (bitlabWeb.glyphs === null) return String.fromCharCode.apply(null, bytes);
      var parts = new Array(bytes.length);
      for (var i = 0; i < bytes.length; i++) parts[i] = bitlabWeb.glyphs[bytes[i]];
      return parts.join('');
    },

    // Typed text as Windows-1251 bytes; '?' for a character it lacks.
    encode: function (text) {
      var bytes = new Uint8Array(text.length);
      var count = 0;
      for (var i = 0; i < text.length; i++) {
        var unit = text.charCodeAt(i);
        if (unit < 128) {
          bytes[count++] = unit;  // ASCII, as most of what is typed
          continue;
        }
        var character = String.fromCodePoint(text.codePointAt(i));
        if (character.length === 2) i++;
        var byte = bitlabWeb.encoding ? bitlabWeb.encoding.get(character) : undefined;
        bytes[count++] = byte === undefined ? 63 : byte;
      }
      return bytes.subarray(0, count);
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

    // A promise of one read of node's standard input into the waiting
    // input; it keeps the WASI error number (0 when all went well).
    nodeRead: function () {
      var fs = require('fs');
      return new Promise(function (resolve) {
        var buffer = Buffer.alloc(65536);
        (function attempt() {
          fs.read(0, buffer, 0, buffer.length, null, function (error, got) {
            if (error && error.code === 'EAGAIN') {
              setTimeout(attempt, 5);
            } else if (error) {
              resolve(bitlabWeb.errorNumber(error));
            } else {
              if (got === 0) {
                bitlabWeb.inputEnded = true;
              } else {
                bitlabWeb.input.push(new Uint8Array(buffer.subarray(0, got)));
              }
              resolve(0);
            }
          });
        })();
      });
    },

    // A promise of the next line typed on the page, into the waiting input.
    pageRead: function (host) {
      bitlabWeb.flush();
      return host.readLine().then(function (line) {
        bitlabWeb.takeTyped(line);
        return 0;
      });
    },
  },

  // The build has no file system (-sFILESYSTEM=0): its exit still flushes
  // the C library's streams through flush_NO_FILESYSTEM.
  fd_write__deps: ['$bitlabWeb', '$flush_NO_FILESYSTEM'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) return 8;  // EBADF: the programs write nothing else
    var bytes = bitlabWeb.gather(iov, iovcnt);
    var host = bitlabWeb.host();
    if (host === null) {
      var error = bitlabWeb.nodeWrite(fd, bytes);
      if (error !== 0) return error;
    } else if (fd === 1) {
      host.output(bitlabWeb.shown(bytes));
    } else {
      if (bitlabWeb.errorDecoder === null) bitlabWeb.errorDecoder = new TextDecoder('utf-8');
      host.write(bitlabWeb.errorDecoder.decode(bytes, { stream: true }));
    }
    HEAPU32[pnum >> 2] = bytes.length;
    return 0;
  },

  // Listed in ASYNCIFY_IMPORTS under its full name,
  // wasi_snapshot_preview1.fd_read: every function between main and a read
  // must be able to unwind and rewind.
  fd_read__deps: ['$bitlabWeb'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) return 8;  // EBADF
    var host = bitlabWeb.host();
    // Called again when the program resumes after a wait (Asyncify's
    // rewind): then only handleAsync may answer, with the wait's result.
    if (Asyncify.state === Asyncify.State.Normal) {
      if (!bitlabWeb.hasInput() && !bitlabWeb.inputEnded && host !== null) {
        bitlabWeb.flush();  // the prompt before the echo of what was typed ahead
        var line = host.takeLine();
        if (line !== undefined) bitlabWeb.takeTyped(line);
      }
      if (bitlabWeb.hasInput() || bitlabWeb.inputEnded) {
        HEAPU32[pnum >> 2] = bitlabWeb.scatter(iov, iovcnt);
        return 0;
      }
    }
    return Asyncify.handleAsync(function () {
      return (host === null ? bitlabWeb.nodeRead() : bitlabWeb.pageRead(host)).then(function (error) {
        HEAPU32[pnum >> 2] = bitlabWeb.scatter(iov, iovcnt);
        return error;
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
    if (host === null) return;  // no clock
    return Asyncify.handleAsync(function () {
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
    bitlabWeb.glyphs = Array.from(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256), function (character) {
      return String.fromCodePoint(character);
    });
  },

  bitlab_web_set_input_characters__deps: ['$bitlabWeb'],
  bitlab_web_set_input_characters: function (characters) {
    var encoding = new Map();
    HEAPU32.subarray(characters >> 2, (characters >> 2) + 256).forEach(function (character, byte) {
      if (character !== 0 || byte === 0) encoding.set(String.fromCodePoint(character), byte);
    });
    bitlabWeb.encoding = encoding;
  },

  // exit() from inside main (trickmenu's way to end) ends the run as a
  // return from main does: the C library's exit handlers run (the layer's
  // give-back among them: the output flushed, a failed write made status
  // 74), although the run is still inside an asynchronous call, which
  // would otherwise keep the runtime alive past them.
  exit__deps: ['emscripten_force_exit'],
  exit: function (status) {
    _emscripten_force_exit(status);
  },

  // The page and node_run.js name the program they start (bitlabProgramName).
  bitlab_web_program_name: function (buffer, size) {
    stringToUTF8(String(Module['bitlabProgramName'] || 'program'), buffer, size);
  },

  // The page gives the language it shows (bitlabLanguage, "bg" or "en"), in
  // which the program's own messages come.
  bitlab_web_page_is_bulgarian: function () {
    return Module['bitlabLanguage'] === 'bg' ? 1 : 0;
  },

  bitlab_web_seconds__deps: ['$bitlabWeb'],
  bitlab_web_seconds: function () {
    var host = bitlabWeb.host();
    return host !== null ? host.seconds() : Math.floor(Date.now() / 1000);
  },

  bitlab_web_set_title__deps: ['$bitlabWeb'],
  bitlab_web_set_title: function (title) {
    var host = bitlabWeb.host();
    if (host !== null) host.setTitle(title === 0 ? null : UTF8ToString(title));
  },
});
