// One bitlab program on a terminal in the page. The page is the program's
// console: it shows what the program writes, edits the lines it reads
// (echo, Backspace, Enter; Ctrl+D ends the input), hands it single key
// presses, and says when it has ended, with its exit status.
//
// The program (programs/NAME.js, built with Emscripten) reaches the page
// through the host below; see console/web/library.js for its side.
(function () {
  'use strict';

  var programName = document.body.dataset.program;
  var statusLine = document.getElementById('status');
  var againButton = document.getElementById('again');
  var pageTitle = document.title;

  var terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,  // the program's LF starts a new line, as on a console
    cursorBlink: true,
    scrollback: 2000,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace',
    // The Windows console's palette in ANSI order, so that the console's
    // colour numbers show as they do there (console_theme.js, made from
    // the console layer's own at build time).
    theme: window.bitlabConsole.theme,
  });
  terminal.open(document.getElementById('terminal'));

  // --- keys --------------------------------------------------------------
  // Replies of the terminal to queries (device attributes, cursor position,
  // colours, modes, focus) arrive like typed text; they are never keys.
  var terminalReply = new RegExp(
    '^\\x1b(?:\\[[?>=]?[0-9;]*[cnR]|\\[\\?[0-9;]*\\$y|\\][0-9]+;[^\\x07\\x1b]*(?:\\x07|\\x1b\\\\)' +
    '|P[^\\x1b]*\\x1b\\\\|\\[[IO])$');

  // What the terminal sent, as key presses: an escape sequence is one
  // press, any other character one press each (a paste is many).
  function presses(data) {
    var list = [];
    var escape = data.indexOf('\x1b');
    var text = escape < 0 ? data : data.slice(0, escape);
    for (var character of text) list.push(character);
    if (escape >= 0) list.push(data.slice(escape));
    return list;
  }

  var queued = [];    // presses the program has not taken yet, oldest first
  var waiting = null; // {kind: 'line' | 'key', resolve}
  var line = '';      // the line being edited for a read

  terminal.onData(function (data) {
    if (current === null || !current.live || terminalReply.test(data)) return;
    if (data === '\x03') {  // Ctrl+C stops the program, as in a terminal
      stop();
      return;
    }
    queued = queued.concat(presses(data));
    serve();
  });

  // Hands queued presses to what the program waits for, if anything:
  // the program never loses a key typed while it was busy.
  function serve() {
    while (waiting !== null && queued.length > 0) {
      var press = queued.shift();
      if (waiting.kind === 'key') {
        answer(press);
      } else {
        editLine(press);
      }
    }
  }

  function answer(value) {
    var resolve = waiting.resolve;
    setWaiting(null);
    resolve(value);
  }

  // What the program waits for, on the page for anyone to see: 'line',
  // 'key' or nothing (busy, in a delay, or ended).
  function setWaiting(what) {
    waiting = what;
    document.body.dataset.waiting = what === null ? '' : what.kind;
  }

  function editLine(press) {
    if (press === '\r' || press === '\n') {
      terminal.write('\r\n');
      var typed = line + '\n';
      line = '';
      answer(typed);
    } else if (press === '\x7f' || press === '\b') {
      if (line.length > 0) {
        line = Array.from(line).slice(0, -1).join('');
        terminal.write('\b \b');
      }
    } else if (press === '\x04') {  // Ctrl+D: the end of the input, or of this line
      var rest = line;
      line = '';
      answer(rest === '' ? null : rest);
    } else if (press.codePointAt(0) >= 32 || press === '\t') {
      line += press;
      terminal.write(press);
    }
  }

  // --- runs ----------------------------------------------------------------
  // Each run has a host of its own. Once a run has ended, or was stopped
  // while its program sat in a delay, whatever that program still does
  // reaches neither the terminal nor the next run.
  var current = null;

  function makeHost(run) {
    return {
      write: function (text) {
        if (run.live) {
          terminal.write(text);
        } else {
          window.bitlab.writesAfterTheEnd += 1;
        }
      },
      readLine: function () { return waitFor(run, 'line'); },
      takeLine: function () { return undefined; },
      readKey: function () { return waitFor(run, 'key'); },
      // A delay of a run that has ended never comes back: the program
      // stays where it is, and its instance is let go.
      sleep: function (milliseconds) {
        return new Promise(function (resolve) {
          setTimeout(function () {
            if (run.live) {
              resolve();
            } else {
              window.bitlab.runsHeldAtTheirEnd += 1;
            }
          }, milliseconds);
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
        if (!run.live) return;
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

  function end(run, message, status) {
    if (!run.live) return;
    run.live = false;
    if (waiting !== null) window.bitlab.runsHeldAtTheirEnd += 1;  // that wait is never answered
    setWaiting(null);
    queued = [];
    document.body.dataset.state = 'ended';
    document.body.dataset.exitStatus = String(status);
    statusLine.textContent = message;
    againButton.hidden = false;
    againButton.focus();
  }

  function stop() {
    giveTerminalBack();
    terminal.write('^C\r\n');
    end(current, programName + ' was stopped (Ctrl+C).', 130);
  }

  function run() {
    var thisRun = { live: true };
    var host = makeHost(thisRun);
    current = thisRun;
    window.bitlab.host = host;
    terminal.reset();
    queued = [];
    setWaiting(null);
    line = '';
    document.body.dataset.state = 'running';
    delete document.body.dataset.exitStatus;
    statusLine.textContent = programName + ' is running.';
    againButton.hidden = true;
    terminal.focus();
    bitlabProgram({
      bitlabHost: host,
      noInitialRun: true,
      locateFile: function (file) { return 'programs/' + file; },
      quit: function (status, toThrow) {
        end(thisRun, programName + ' has ended with exit status ' + status + '.', status);
        throw toThrow;
      },
      onAbort: function () {
        if (thisRun.live) giveTerminalBack();
        end(thisRun, programName + ' stopped on an error.', 'error');
      },
    }).then(function (program) {
      // Started asynchronously, so that the program's own return value,
      // after any number of waits, reaches exit and the status line.
      program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then(
        function (status) {
          try { program._exit(status); } catch (theEnd) { /* the end of the run */ }
        },
        function () { /* exit() inside the program: the end has been shown */ });
    });
  }

  // For the page's tests and for a look from the browser's console.
  // writesAfterTheEnd counts what programs of runs that had ended still
  // wrote, and the terminal never showed; runsHeldAtTheirEnd the stopped
  // runs whose program sat in a wait or delay that will never come back.
  window.bitlab = { terminal: terminal, host: null, writesAfterTheEnd: 0, runsHeldAtTheirEnd: 0 };

  againButton.addEventListener('click', run);
  run();
})();
