// One bitlab program on a terminal in the page. The page is the program's
// console: it shows what the program writes, edits the lines it reads
// (echo, Backspace, Enter; Ctrl+D ends the input), hands it single key
// presses, says what it waits for, and says when it has ended, with its
// exit status. It fits 80 columns into any width, a phone's included, and
// keeps the keys a keyboard may lack as buttons on a touch screen.
//
// The program (programs/NAME.js, built with Emscripten, its WebAssembly
// inside) reaches the page through the host below; see web/imports.js for
// its side.
(function () {
  'use strict';

  var programName = document.body.dataset.program;
  var statusLine = document.getElementById('status');
  var againButton = document.getElementById('again');
  var saveButton = document.getElementById('save');
  var container = document.getElementById('terminal');
  var pageTitle = document.title;
  var columns = 80;

  function say(text) {
    statusLine.textContent = text;
  }

  // What a browser that cannot run the page gets: words, never a black box.
  function cannotStart(why) {
    document.body.dataset.state = 'failed';
    say('This page cannot start ' + programName + ': ' + why + ' ' +
        'Open it in a current browser, from the folder of the site or from any web server.');
  }

  if (typeof Terminal === 'undefined' || typeof bitlabProgram === 'undefined' ||
      typeof window.bitlabConsole === 'undefined') {
    cannotStart('a part of it did not load (xterm.js, console_theme.js or programs/' + programName + '.js).');
    return;
  }
  if (typeof WebAssembly === 'undefined' || typeof DecompressionStream === 'undefined') {
    cannotStart('this browser lacks WebAssembly or DecompressionStream.');
    return;
  }

  // The program's WebAssembly, packed into its script (web/pack_program.js):
  // unpacked and compiled once, for every run of the page.
  var compiled = null;
  function programModule() {
    if (compiled === null) {
      var text = atob(bitlabProgram.packedWasm);
      var packed = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
      var unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
      compiled = new Response(unpacked).arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    }
    return compiled;
  }

  var terminal = new Terminal({
    cols: columns,
    rows: 25,
    convertEol: true,  // the program's LF starts a new line, as on a console
    cursorBlink: true,
    scrollback: 5000,
    // Not xterm.js's screenReaderMode: it drops typed text that arrives as
    // an input event, as a phone's keyboard sends it. The transcript below
    // is the screen reader's view of the run instead.
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace',
    fontSize: 15,
    // The Windows console's palette in ANSI order, so that the console's
    // colour numbers show as they do there (console_theme.js, made from
    // the console layer's own at build time).
    theme: window.bitlabConsole.theme,
  });
  terminal.open(container);

  // --- what a screen reader hears ---------------------------------------------
  // The run as text, in a live region (role=log) that is read out as it
  // grows and can be reviewed line by line: what the program writes and the
  // lines typed. Written in batches, and only its last lines kept, so that
  // a program that writes a lot never slows the page.
  var transcript = document.getElementById('transcript');
  var transcriptPending = '';
  var transcriptTimer = null;
  var kMostTranscriptParts = 400;
  var kMostPendingCharacters = 20000;  // of a long paste, its end is what is heard

  function addToTranscript(text) {
    transcriptPending += text;
    if (transcriptPending.length > 2 * kMostPendingCharacters) {
      transcriptPending = '…' + transcriptPending.slice(-kMostPendingCharacters);
    }
    if (transcriptTimer === null) transcriptTimer = setTimeout(flushTranscript, 100);
  }

  function flushTranscript() {
    transcriptTimer = null;
    if (transcriptPending === '') return;
    var part = document.createElement('div');
    part.textContent = transcriptPending;
    transcriptPending = '';
    transcript.appendChild(part);
    while (transcript.childNodes.length > kMostTranscriptParts) transcript.removeChild(transcript.firstChild);
  }

  function clearTranscript() {
    transcriptPending = '';
    transcript.textContent = '';
  }

  // --- 80 columns in any width -------------------------------------------
  // The font shrinks until the 80 columns fit the page's width, and grows
  // back to 15 px where there is room; again whenever the window or the
  // phone's orientation changes.
  function fitToWidth() {
    var own = window.getComputedStyle(container);
    var parent = window.getComputedStyle(container.parentElement);
    var room = container.parentElement.clientWidth - parseFloat(parent.paddingLeft) - parseFloat(parent.paddingRight) -
      parseFloat(own.paddingLeft) - parseFloat(own.paddingRight);
    var size = 15;
    terminal.options.fontSize = size;
    for (var tries = 0; tries < 40 && size > 4; tries++) {
      var screen = container.querySelector('.xterm-screen');
      var width = screen ? screen.getBoundingClientRect().width : 0;
      if (width <= room) break;
      size = Math.max(4, Math.floor(size * Math.min(0.97, room / width) * 10) / 10);
      terminal.options.fontSize = size;
    }
  }
  fitToWidth();
  window.addEventListener('resize', fitToWidth);
  window.addEventListener('orientationchange', fitToWidth);

  // --- typed keys ------------------------------------------------------------
  // Replies of the terminal to queries (device attributes, cursor position,
  // colours, modes, focus) arrive like typed text; they are never keys.
  var terminalReply = new RegExp(
    '^\\x1b(?:\\[[?>=]?[0-9;]*[cnR]|\\[\\?[0-9;]*\\$y|\\][0-9]+;[^\\x07\\x1b]*(?:\\x07|\\x1b\\\\)' +
    '|P[^\\x1b]*\\x1b\\\\|\\[[IO])$');

  // Presses the program has not taken yet, oldest first, as the chunks the
  // terminal sent: in a chunk, an escape sequence (and all after it) is one
  // press, any other character one press each. A paste is one chunk, so
  // that taking its presses costs as much as its length, no more.
  var queue = [];
  var queueAt = 0;  // how far the first chunk is taken

  function enqueue(data) {
    var escape = data.indexOf('\x1b');
    var text = escape < 0 ? data : data.slice(0, escape);
    if (text.length > 0) queue.push({ text: text, whole: false });
    if (escape >= 0) queue.push({ text: data.slice(escape), whole: true });
  }

  function nextPress() {
    var chunk = queue[0];
    var press;
    if (chunk.whole) {
      press = chunk.text;
      queueAt = chunk.text.length;
    } else {
      var code = chunk.text.codePointAt(queueAt);
      press = String.fromCodePoint(code);
      queueAt += press.length;
    }
    if (queueAt >= chunk.text.length) {
      queue.shift();
      queueAt = 0;
    }
    return press;
  }

  function clearQueue() {
    queue = [];
    queueAt = 0;
  }

  // --- the line being edited for a read ----------------------------------------
  var line = '';
  var echo = [];  // what the editing shows, written at once

  function flushEcho() {
    if (echo.length > 0) {
      terminal.write(echo.join(''));
      echo = [];
    }
  }

  // One press into the line: the line typed ("\n" included) when it is
  // complete, null at the end of the input, undefined while it is not.
  function editLine(press) {
    if (press === '\r' || press === '\n') {
      echo.push('\r\n');
      var typed = line + '\n';
      line = '';
      addToTranscript(typed);
      return typed;
    }
    if (press === '\x7f' || press === '\b') {
      if (line.length > 0) {
        line = Array.from(line).slice(0, -1).join('');
        echo.push('\b \b');
      }
      return undefined;
    }
    if (press === '\x04') {  // Ctrl+D: the end of the input, or of this line
      var rest = line;
      line = '';
      return rest === '' ? null : rest;
    }
    if (press.codePointAt(0) >= 32 || press === '\t') {
      line += press;
      echo.push(press);
    }
    return undefined;
  }

  // Plain characters at the front of the queue, as many as there are up to
  // the next control character, taken at once: a paste of any length goes
  // into the line at the cost of copying it.
  var plainRun = /[^\x00-\x1f\x7f]+/y;
  function takePlainText() {
    var chunk = queue[0];
    if (chunk.whole) return '';
    plainRun.lastIndex = queueAt;
    var match = plainRun.exec(chunk.text);
    if (match === null) return '';
    queueAt += match[0].length;
    if (queueAt >= chunk.text.length) {
      queue.shift();
      queueAt = 0;
    }
    return match[0];
  }

  // A line from the presses already typed, or undefined.
  function lineFromQueue() {
    while (queue.length > 0) {
      var plain = takePlainText();
      if (plain !== '') {
        line += plain;
        echo.push(plain);
        continue;
      }
      var typed = editLine(nextPress());
      if (typed !== undefined) return typed;
    }
    return undefined;
  }

  // --- what the program waits for --------------------------------------------------
  // On the page for anyone to see: document.body.dataset.waiting is 'line',
  // 'key' or empty (busy, in a delay, or ended), and the status line says it.
  var waiting = null;  // {kind: 'line' | 'key', resolve}

  function setWaiting(what) {
    waiting = what;
    document.body.dataset.waiting = what === null ? '' : what.kind;
    if (current !== null && current.live) {
      say(what === null ? programName + ' is running.'
        : what.kind === 'key' ? programName + ' waits for a key press.'
          : programName + ' waits for a line: type it and press Enter.');
    }
  }

  function answer(value) {
    var resolve = waiting.resolve;
    setWaiting(null);
    resolve(value);
  }

  // Hands queued presses to what the program waits for, if anything: the
  // program never loses a key typed while it was busy.
  function serve() {
    while (waiting !== null && queue.length > 0) {
      if (waiting.kind === 'key') {
        answer(nextPress());
      } else {
        var typed = lineFromQueue();
        if (typed !== undefined) answer(typed);
      }
    }
    flushEcho();
  }

  // Keys as the terminal sends them, from the keyboard or the touch keys.
  function typed(data) {
    if (current === null) return;
    if (!current.live) {
      if (data === 'r' || data === 'R') run();  // as the status line says
      return;
    }
    if (terminalReply.test(data)) return;
    if (data === '\x03') {  // Ctrl+C without a selection stops the program, as in a terminal
      stop();
      return;
    }
    enqueue(data);
    serve();
  }
  terminal.onData(typed);

  // --- keys the page keeps ---------------------------------------------------------
  function copySelection() {
    var text = terminal.getSelection();
    if (text === '') return;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () { copyByCommand(text); });
    } else {
      copyByCommand(text);
    }
  }

  function copyByCommand(text) {
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    document.body.removeChild(area);
    terminal.focus();
  }

  // Ctrl+C with a selection, and Ctrl+Shift+C, copy; Tab is never a
  // character of a line (white space to every program's reads), so it
  // always leaves the terminal for the page's buttons.
  terminal.attachCustomKeyEventHandler(function (event) {
    if (event.key === 'Tab') return false;
    var isC = event.key === 'c' || event.key === 'C';
    if (event.type === 'keydown' && event.ctrlKey && isC && (event.shiftKey || terminal.hasSelection())) {
      copySelection();
      return false;
    }
    return true;
  });

  // --- keys a touch screen lacks ----------------------------------------------------
  var touchKeys = document.getElementById('touch-keys');
  if (window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window) {
    touchKeys.hidden = false;
  }
  Array.prototype.forEach.call(touchKeys.querySelectorAll('button'), function (button) {
    // The terminal keeps the focus, and with it the phone's keyboard.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      typed(JSON.parse('"' + button.dataset.send + '"'));
      terminal.focus();
    });
  });

  // --- saving what a run showed ------------------------------------------------------
  // Every line of the run, scrollback included; a line the terminal
  // wrapped at 80 columns is one line again.
  function runText() {
    var buffer = terminal.buffer.active;
    var lines = [];
    var current = '';
    for (var y = 0; y < buffer.length; y++) {
      var next = buffer.getLine(y + 1);
      var continues = next !== undefined && next.isWrapped;
      current += buffer.getLine(y).translateToString(!continues);
      if (!continues) {
        lines.push(current);
        current = '';
      }
    }
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return lines.join('\n') + '\n';
  }

  function stamp(date) {
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + '-' +
      two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds());
  }

  saveButton.addEventListener('click', function () {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([runText()], { type: 'text/plain;charset=utf-8' }));
    link.download = programName + '-' + stamp(new Date()) + '.txt';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  });

  // --- runs ---------------------------------------------------------------------------
  // Each run has a host of its own. Once a run has ended, whatever that
  // program still asks for reaches neither the terminal nor the next run:
  // its next wait or delay never comes back.
  var current = null;
  // For the page's tests: delays scaled (0 makes them as short as can be).
  var delayScale = typeof window.bitlabDelayScale === 'number' ? window.bitlabDelayScale : 1;

  function makeHost(run) {
    function shown(text) {
      if (run.live) {
        terminal.write(text);
      } else {
        window.bitlab.writesAfterTheEnd += 1;
      }
    }
    return {
      write: shown,
      output: function (text) {
        if (run.live) {
          window.bitlab.output += text;
          addToTranscript(text);
        }
        shown(text);
      },
      takeLine: function () {
        if (!run.live) return undefined;
        var typedLine = lineFromQueue();
        flushEcho();
        return typedLine;
      },
      readLine: function () { return waitFor(run, 'line'); },
      readKey: function () { return waitFor(run, 'key'); },
      sleep: function (milliseconds) {
        return new Promise(function (resolve) {
          setTimeout(function () {
            if (run.live) {
              resolve();
            } else {
              window.bitlab.runsHeldAtTheirEnd += 1;
            }
          }, milliseconds * delayScale);
        });
      },
      setTitle: function (title) {
        if (run.live) document.title = title === null ? pageTitle : title;
      },
    };
  }

  // The program waits once the terminal shows all it wrote, so that what
  // the page says it waits for is always what is on the screen. A wait of
  // a run that has ended is never answered.
  function waitFor(run, kind) {
    return new Promise(function (resolve) {
      terminal.write('', function () {
        if (!run.live) {
          window.bitlab.runsHeldAtTheirEnd += 1;
          return;
        }
        setWaiting({ kind: kind, resolve: resolve });
        serve();
      });
    });
  }

  // What a program changed that it could not give back itself.
  function giveTerminalBack() {
    terminal.write(window.bitlabConsole.giveBack);
    document.title = pageTitle;
  }

  // The output stays until the student asks for another run: the focus
  // stays where it is, so that no stray Enter starts one.
  function end(run, message, status) {
    if (!run.live) return;
    run.live = false;
    if (waiting !== null) window.bitlab.runsHeldAtTheirEnd += 1;  // that wait is never answered
    setWaiting(null);
    clearQueue();
    line = '';
    document.body.dataset.state = 'ended';
    document.body.dataset.exitStatus = String(status);
    flushTranscript();
    say(message + ' Press R, or the button below, to run it again.');
    againButton.hidden = false;
  }

  function stop() {
    giveTerminalBack();
    terminal.write('^C\r\n');
    end(current, programName + ' was stopped (Ctrl+C).', 130);
  }

  // A program that traps (a defect) ends its run where it stands.
  function failed(run, error) {
    if (!run.live) return;
    giveTerminalBack();
    end(run, programName + ' stopped on an error: ' + (error && error.message ? error.message : String(error)) + '.',
        'error');
  }
  window.addEventListener('error', function (event) {
    if (current !== null) failed(current, event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (current !== null) failed(current, event.reason);
  });

  function run() {
    var thisRun = { live: true };
    var host = makeHost(thisRun);
    current = thisRun;
    window.bitlab.host = host;
    window.bitlab.output = '';
    terminal.reset();
    clearTranscript();
    clearQueue();
    line = '';
    echo = [];
    document.body.dataset.state = 'running';
    delete document.body.dataset.exitStatus;
    setWaiting(null);
    againButton.hidden = true;
    terminal.focus();
    bitlabProgram({
      bitlabHost: host,
      bitlabProgramName: programName,
      noInitialRun: true,
      instantiateWasm: function (imports, receiveInstance) {
        programModule().then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
        }).catch(function (error) {
          cannotStart('its WebAssembly did not start (' + (error && error.message ? error.message : error) + ').');
        });
        return {};
      },
      quit: function (status, toThrow) {
        end(thisRun, programName + ' has ended with exit status ' + status + '.', status);
        throw toThrow;
      },
      onAbort: function (what) { failed(thisRun, what); },
    }).then(function (program) {
      // Started asynchronously, so that the program's own return value,
      // after any number of waits, reaches exit and the status line.
      program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then(
        function (status) {
          try { program._exit(status); } catch (theEnd) { /* the end of the run */ }
        },
        function (error) {
          // exit() inside the program has ended the run already; anything else is a defect.
          if (!(error && error.name === 'ExitStatus')) failed(thisRun, error);
        });
    }, function (error) {
      cannotStart('its WebAssembly did not start (' + (error && error.message ? error.message : error) + ').');
    });
  }

  // For the page's tests and for a look from the browser's console.
  // output is what the program wrote to standard output in this run, as
  // shown; writesAfterTheEnd counts what programs of runs that had ended
  // still wrote, and the terminal never showed; runsHeldAtTheirEnd the
  // runs that ended while their program sat in a wait or delay that will
  // never come back.
  window.bitlab = { terminal: terminal, host: null, output: '', writesAfterTheEnd: 0, runsHeldAtTheirEnd: 0 };

  againButton.addEventListener('click', run);
  run();
})();
