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
    theme: { background: '#0c0c0c', foreground: '#cccccc', cursor: '#cccccc' },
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
  var running = false;

  terminal.onData(function (data) {
    if (!running || terminalReply.test(data)) return;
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
    waiting = null;
    resolve(value);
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

  // --- the program ---------------------------------------------------------
  var host = {
    write: function (text) { terminal.write(text); },
    readLine: function () {
      return new Promise(function (resolve) {
        waiting = { kind: 'line', resolve: resolve };
        serve();
      });
    },
    readKey: function () {
      return new Promise(function (resolve) {
        waiting = { kind: 'key', resolve: resolve };
        serve();
      });
    },
    setTitle: function (title) { document.title = title === null ? pageTitle : title; },
  };

  // What a program changed that it could not give back itself.
  function giveTerminalBack() {
    terminal.write('\x1b[0m\x1b]110\x07\x1b]111\x07');
    document.title = pageTitle;
  }

  function ended(message, status) {
    if (!running) return;
    running = false;
    waiting = null;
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
    ended(programName + ' was stopped (Ctrl+C).', 130);
  }

  function run() {
    terminal.reset();
    queued = [];
    waiting = null;
    line = '';
    running = true;
    document.body.dataset.state = 'running';
    delete document.body.dataset.exitStatus;
    statusLine.textContent = programName + ' is running.';
    againButton.hidden = true;
    terminal.focus();
    var finished = false;
    function finish(status) {
      if (finished) return;
      finished = true;
      ended(programName + ' has ended with exit status ' + status + '.', status);
    }
    bitlabProgram({
      bitlabHost: host,
      noInitialRun: true,
      locateFile: function (file) { return 'programs/' + file; },
      quit: function (status, toThrow) { finish(status); throw toThrow; },
      onAbort: function () {
        finished = true;
        giveTerminalBack();
        ended(programName + ' stopped on an error.', 'error');
      },
    }).then(function (program) {
      // Started asynchronously, so that the program's own return value,
      // after any number of waits, reaches exit and the status line.
      program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }).then(
        function (status) {
          try { program._exit(status); } catch (end) { /* the end of the run */ }
        },
        function () { /* exit() inside the program: the end has been shown */ });
    });
  }

  againButton.addEventListener('click', run);
  run();
})();
