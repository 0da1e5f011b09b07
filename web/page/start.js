// One bitlab program on a terminal in the page. The page is the program's
// console: it shows what the program writes, edits the lines it reads,
// hands it single key presses, says what it waits for, and says when it
// has ended, with its exit status. Its concerns, each in a file of its own
// beside this one: the key queue (key_queue.js), the line editor
// (line_editor.js), the lines the screen shows (screen_lines.js), the
// run's record (run_record.js), what a screen reader hears
// (live_region.js), paste (paste.js), the fit to the screen (fit.js), the
// run as a link (run_link.js) and the run's state and what the status
// says of it (run_state.js).
// The site offline is offline.js's, a script of its own that the index
// loads too.
// The site's build joins them, this file last, into one script, page.js.
//
// The program (programs/NAME.js, built with Emscripten, its WebAssembly
// inside) reaches the page through the host below; see web/imports.js for
// its side.
(function () {
  'use strict';

  var parts = window.bitlabPage;
  var programName = document.body.dataset.program;
  var statusLine = document.getElementById('status');
  var againButton = document.getElementById('again');
  var saveButton = document.getElementById('save');
  var largerButton = document.getElementById('larger');
  var copyLinkButton = document.getElementById('copy-link');
  var linkNote = document.getElementById('link-note');
  var container = document.getElementById('terminal');
  var transcript = document.getElementById('transcript');
  var touchKeys = document.getElementById('touch-keys');
  var pageTitle = document.title;

  // The page's words in the language of the page (words.js): each status
  // and note is kept as its words' keys, so that a switch of the language
  // says it again in the other.
  var words = window.bitlabWords;
  function message(key, values) {
    var all = { name: programName };
    for (var name in values || {}) all[name] = values[name];
    return { key: key, values: all };
  }
  // A message's values may be messages themselves (the reason a page
  // cannot start), said in the same language.
  function inWords(parts) {
    return parts.map(function (part) {
      var values = {};
      for (var name in part.values) {
        var value = part.values[name];
        values[name] = value !== null && typeof value === 'object' ? inWords([value]) : value;
      }
      return words.t(part.key, values);
    }).join(' ');
  }

  var statusSaid = [];
  function say() {
    statusSaid = Array.prototype.slice.call(arguments);
    statusLine.textContent = inWords(statusSaid);
  }

  // What a browser that cannot run the page gets: words alone, never a
  // black box with buttons that do nothing. Without words.js, in English.
  function cannotStart(why) {
    document.body.dataset.state = 'failed';
    if (words === undefined) {
      var english = {
        cannotStart: 'This page cannot start {name}: {why}',
        partMissing: 'a part of it did not load (words.js, xterm.js, console_theme.js or programs/{name}.js).',
      };
      words = {
        t: function (key, values) {
          return english[key].replace(/\{(\w+)\}/g, function (whole, name) { return values[name]; });
        },
      };
    }
    Array.prototype.forEach.call(document.querySelectorAll('.needs-program'), function (element) {
      element.hidden = true;
    });
    say(message('cannotStart', { why: why }));
  }

  function wasmFailed(error) {
    cannotStart(message('wasmFailed', { error: error && error.message ? error.message : String(error) }));
  }

  // The other language: the status said again in it, also on a page that
  // cannot start.
  if (words !== undefined) {
    words.onChange(function () {
      if (statusSaid.length > 0) statusLine.textContent = inWords(statusSaid);
    });
  }

  if (typeof Terminal === 'undefined' || typeof bitlabProgram === 'undefined' || words === undefined ||
      typeof window.bitlabConsole === 'undefined' || parts === undefined) {
    cannotStart(message('partMissing'));
    return;
  }
  if (typeof WebAssembly === 'undefined' || typeof DecompressionStream === 'undefined') {
    cannotStart(message('browserLacks'));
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

  // Keys a touch screen lacks, shown before the fit so that it leaves
  // room for them.
  if (window.matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window) touchKeys.hidden = false;

  var kFont = '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace';
  var fitting = parts.fit.prepare({
    container: container,
    fontFamily: kFont,
    withIt: function () { return [touchKeys, statusLine]; },
  });
  var terminal = new Terminal({
    cols: fitting.columns,
    rows: 25,
    convertEol: true,  // the program's LF starts a new line, as on a console
    cursorBlink: true,
    scrollback: 5000,
    // Not xterm.js's screenReaderMode: it drops typed text that arrives as
    // an input event, as a phone's keyboard sends it. The live region is
    // the screen reader's view of the run instead (live_region.js).
    fontFamily: kFont,
    fontSize: fitting.fontSize,
    // The Windows console's palette in ANSI order, so that the console's
    // colour numbers show as they do there (console_theme.js, made from
    // the console layer's own at build time).
    theme: window.bitlabConsole.theme,
    // Every cell at least WCAG's AA contrast (4.5:1), its hue kept: the
    // programs paint light grey on dark yellow and bright green on white.
    minimumContrastRatio: 4.5,
  });
  terminal.open(container);
  // Who lands in the terminal hears which program it is.
  if (terminal.textarea) {
    terminal.textarea.setAttribute('aria-label', words.t('terminalField', { name: programName }));
  }

  var fit = fitting.attach(terminal);

  // --- the run's record and what a screen reader hears ---------------------------------
  var record = null;  // of the current run (run_record.js)
  var live = null;    // (live_region.js)

  // Everything the terminal is given goes through here: the record and
  // the live region see what the screen shows.
  function show(text) {
    terminal.write(text);
    record.write(text);
    live.write(text);
  }

  // --- typed keys ------------------------------------------------------------
  // Replies of the terminal to queries (device attributes, cursor position,
  // colours, modes, focus) arrive like typed text; they are never keys.
  var terminalReply = new RegExp(
    '^\\x1b(?:\\[[?>=]?[0-9;]*[cnR]|\\[\\?[0-9;]*\\$y|\\][0-9]+;[^\\x07\\x1b]*(?:\\x07|\\x1b\\\\)' +
    '|P[^\\x1b]*\\x1b\\\\|\\[[IO])$');

  var queue = parts.keyQueue.createKeyQueue();
  var editor = parts.lineEditor.createLineEditor(queue);

  function flushEcho() {
    var echo = editor.takeEcho();
    if (echo !== '') show(echo);
  }

  // --- what the program waits for --------------------------------------------------
  // On the page for anyone to see: document.body.dataset.waiting is 'line',
  // 'key' or empty (busy, in a delay, or ended). The status line says it,
  // and changes only when the kind of wait changes, so that a screen
  // reader is not told the same thing after every answer.
  var waiting = null;  // {kind: 'line' | 'key', resolve}
  // What the run is and what the status says of it (run_state.js).
  var runState = parts.runState.createRunState({
    say: function (kind) {
      if (kind === 'starting') {
        // Said by the page itself before the first run: not said twice.
        var starting = message('starting');
        if (statusLine.textContent === inWords([starting])) statusSaid = [starting];
        else say(starting);
      } else if (kind === 'printing') say(message('printing'));
      else if (kind === 'line') say(message('waitsLine'));
      else if (kind === 'key') say(message('waitsKey'));
    },
    later: function (then, milliseconds) { return setTimeout(then, milliseconds); },
    cancel: function (id) { clearTimeout(id); },
  });

  function setWaiting(what) {
    waiting = what;
    document.body.dataset.waiting = what === null ? '' : what.kind;
    if (what !== null && current !== null && current.live) runState.waits(what.kind);
  }

  function answer(value) {
    if (waiting.kind === 'line') noteTypedLine(value);
    var resolve = waiting.resolve;
    setWaiting(null);
    runState.answered();
    resolve(value);
  }

  // Hands queued presses to what the program waits for, if anything: the
  // program never loses a key typed while it was busy.
  function serve() {
    while (waiting !== null && !queue.isEmpty()) {
      if (waiting.kind === 'key') {
        answer(queue.nextPress());
      } else {
        var typedLine = editor.lineFromQueue();
        if (typedLine !== undefined) answer(typedLine);
      }
    }
    flushEcho();
  }

  // Keys as the terminal sends them, from the keyboard, a paste or the
  // touch keys; not while a link's lines are being typed.
  function typed(data) {
    if (replaying) return;
    deliver(data);
  }

  function deliver(data) {
    if (current === null) return;
    if (!current.live) {
      if (current.endShown && (data === 'r' || data === 'R')) run();  // as the status line says
      return;
    }
    if (terminalReply.test(data)) return;
    if (data === '\x03') {  // Ctrl+C without a selection stops the program, as in a terminal
      stop();
      return;
    }
    queue.enqueue(data);
    serve();
  }
  terminal.onData(typed);
  parts.paste.attach(container, typed);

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

  // Ctrl+C with a selection, and Ctrl+Shift+C, copy; Ctrl+V is left to the
  // browser, which pastes (paste.js); Tab is never a character of a line
  // (white space to every program's reads), so it always leaves the
  // terminal for the page's buttons.
  terminal.attachCustomKeyEventHandler(function (event) {
    if (event.key === 'Tab') return false;
    if (parts.paste.isPasteKey(event)) return false;
    var isC = event.key === 'c' || event.key === 'C';
    if (event.type === 'keydown' && event.ctrlKey && isC && (event.shiftKey || terminal.hasSelection())) {
      copySelection();
      return false;
    }
    return true;
  });

  // --- the page's controls give the terminal its focus back -------------------------
  function control(button, act) {
    button.addEventListener('click', function () {
      act();
      terminal.focus();
    });
  }

  Array.prototype.forEach.call(touchKeys.querySelectorAll('button'), function (button) {
    // The terminal keeps the focus, and with it the phone's keyboard.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    control(button, function () { typed(JSON.parse('"' + button.dataset.send + '"')); });
  });

  // Each press a step larger; at the largest, back to the fitted size.
  function showLarger() {
    var step = fit.larger();
    largerButton.setAttribute('aria-pressed', step > 0 ? 'true' : 'false');
    largerButton.textContent = step === fit.steps ? words.t('normalText')
      : step > 0 ? words.t('largerStep', { step: step, steps: fit.steps }) : words.t('larger');
  }
  showLarger();
  control(largerButton, function () {
    fit.setLarger(fit.larger() === fit.steps ? 0 : fit.larger() + 1);
    showLarger();
  });

  // --- saving the run -------------------------------------------------------------------
  function stamp(date) {
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + '-' +
      two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds());
  }

  control(saveButton, function () {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([record.text()], { type: 'text/plain;charset=utf-8' }));
    link.download = programName + '-' + stamp(new Date()) + '.txt';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  });

  // --- the run as a link -------------------------------------------------------------
  // The lines typed in this run, for "Copy link to this run" (run_link.js);
  // a link's lines are typed again, visibly, once the program first waits,
  // and the keyboard is the student's once they are all typed.
  var typedLines = [];
  var replaying = false;
  var kTypingMilliseconds = 40;  // a key a time, as a student types

  function noteTypedLine(line) {
    if (typeof line === 'string') typedLines.push(line.replace(/\n$/, ''));
  }

  var noteSaid = [];
  function tell() {
    noteSaid = Array.prototype.slice.call(arguments);
    linkNote.textContent = inWords(noteSaid);
    linkNote.hidden = false;
  }

  control(copyLinkButton, function () {
    var fragment = parts.runLink.fragmentOf(typedLines);
    if (fragment === null) {
      tell(message('linkTooLong', { most: parts.runLink.mostCharacters }));
      return;
    }
    var link = window.location.href.split('#')[0] + fragment;
    var copied = function () {
      var count = typedLines.length;
      tell(message('linkCopied', { count: count, lines: words.t(count === 1 ? 'line' : 'lines') }));
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(copied, function () { copyByCommand(link); copied(); });
    } else {
      copyByCommand(link);
      copied();
    }
  });

  var prepared = parts.runLink.linesOf(window.location.hash);
  if (prepared === null) {
    tell(message('linkUnreadable'));
    prepared = [];
  }

  // Types the link's lines into the run, a key at a time.
  function replay(run) {
    var keys = prepared.map(function (line) { return line + '\r'; }).join('');
    prepared = [];
    replaying = true;
    document.body.dataset.replaying = 'yes';
    var at = 0;
    (function next() {
      if (!run.live || at === keys.length) {
        replaying = false;
        document.body.dataset.replaying = '';
        if (run.live) tell(message('linkTyped'));
        return;
      }
      var key = keys.charAt(at++);
      deliver(key);
      setTimeout(next, kTypingMilliseconds * delayScale);
    })();
  }

  // --- printing the run -------------------------------------------------------------
  // What a printer gets (site.css's print style shows this alone): the
  // program's name and the date, then the whole run as Save keeps it.
  var printed = document.getElementById('printed');
  window.addEventListener('beforeprint', function () {
    printed.textContent = programName + ' \u2014 ' + new Date().toLocaleString() + '\n\n' + record.text();
  });

  // --- runs ---------------------------------------------------------------------------
  // Each run has a host of its own. Once a run has ended, whatever that
  // program still asks for reaches neither the terminal nor the next run:
  // its next wait or delay never comes back.
  var current = null;
  // For the page's tests: delays scaled (0 makes them as short as can be),
  // by window.bitlabDelayScale or, for a driver that cannot set it before
  // the page runs, ?delay-scale=0 in the address.
  var delayScale = typeof window.bitlabDelayScale === 'number' ? window.bitlabDelayScale
    : /[?&]delay-scale=0(&|$)/.test(window.location.search) ? 0 : 1;

  // Runs `then` once the terminal shows all that was written before.
  function onceShown(then) {
    terminal.write('', then);
  }

  function makeHost(run) {
    function shown(text) {
      if (run.live) {
        show(text);
        runState.printed();
      } else {
        window.bitlab.writesAfterTheEnd += 1;
      }
    }
    return {
      write: shown,
      output: function (text) {
        if (run.live) window.bitlab.output += text;
        shown(text);
      },
      takeLine: function () {
        if (!run.live) return undefined;
        var typedLine = editor.lineFromQueue();
        flushEcho();
        noteTypedLine(typedLine);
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
      // The program's name stays first in the tab: "divsteps — TITLE".
      setTitle: function (title) {
        if (run.live) document.title = title === null ? pageTitle : programName + ' \u2014 ' + title;
      },
    };
  }

  // The program waits once the terminal shows all it wrote, so that what
  // the page says it waits for is always what is on the screen; the
  // question is heard before the status line changes. A wait of a run
  // that has ended is never answered.
  function waitFor(run, kind) {
    return new Promise(function (resolve) {
      onceShown(function () {
        if (!run.live) {
          window.bitlab.runsHeldAtTheirEnd += 1;
          return;
        }
        live.pause();
        setWaiting({ kind: kind, resolve: resolve });
        serve();
        if (prepared.length > 0 && !replaying) replay(run);
      });
    });
  }

  // What a program changed that it could not give back itself.
  function giveTerminalBack() {
    show(window.bitlabConsole.giveBack);
    document.title = pageTitle;
  }

  // The run ends at once (nothing more of it is taken or shown), and the
  // page says so once the terminal shows all it wrote: the status, the
  // record and the live region are then whole. The output stays until the
  // student asks for another run; the focus stays where it is, so that no
  // stray Enter starts one.
  function end(run, said, status) {
    if (!run.live) return;
    run.live = false;
    if (waiting !== null) window.bitlab.runsHeldAtTheirEnd += 1;  // that wait is never answered
    setWaiting(null);
    runState.ended();
    queue.clear();
    editor.clear();
    onceShown(function () {
      if (current !== run) return;
      live.pause();
      run.endShown = true;
      document.body.dataset.state = 'ended';
      document.body.dataset.exitStatus = String(status);
      say(said, message('runAgainHint'));
      againButton.hidden = false;
    });
  }

  // The end as the catalog says it: a status the program always ends with
  // (trickmenu's 1) is its usual end, not a failure.
  function endMessage(status) {
    var usual = document.body.dataset.usualStatus;
    var always = usual !== undefined && usual !== '0' && String(status) === usual;
    return message(always ? 'endedUsual' : 'ended', { status: status });
  }

  function stop() {
    giveTerminalBack();
    show('^C\r\n');
    end(current, message('stopped'), 130);
  }

  // A program that traps (a defect) ends its run where it stands.
  function failed(run, error) {
    if (!run.live) return;
    giveTerminalBack();
    end(run, message('failed', { why: error && error.message ? error.message : String(error) }), 'error');
  }
  window.addEventListener('error', function (event) {
    if (current !== null) failed(current, event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (current !== null) failed(current, event.reason);
  });

  function run() {
    var thisRun = { live: true, endShown: false };
    var host = makeHost(thisRun);
    current = thisRun;
    window.bitlab.host = host;
    window.bitlab.output = '';
    terminal.reset();
    record = parts.runRecord.createRunRecord();
    window.bitlab.record = record;
    transcript.textContent = '';
    live = parts.liveRegion.attach(transcript);
    queue.clear();
    editor.clear();
    typedLines = [];
    document.body.dataset.state = 'running';
    delete document.body.dataset.exitStatus;
    setWaiting(null);
    runState.started();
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
          wasmFailed(error);
        });
        return {};
      },
      quit: function (status, toThrow) {
        end(thisRun, endMessage(status), status);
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
    }, wasmFailed);
  }

  // For the page's tests and for a look from the browser's console.
  // output is what the program wrote to standard output in this run, as
  // shown; record the run's record; writesAfterTheEnd counts what programs
  // of runs that had ended still wrote, and the terminal never showed;
  // runsHeldAtTheirEnd the runs that ended while their program sat in a
  // wait or delay that will never come back.
  window.bitlab = {
    terminal: terminal, host: null, output: '', record: null, writesAfterTheEnd: 0, runsHeldAtTheirEnd: 0,
  };

  // The other language: the rest of what the page said, said again in it.
  words.onChange(function () {
    if (noteSaid.length > 0) linkNote.textContent = inWords(noteSaid);
    if (terminal.textarea) terminal.textarea.setAttribute('aria-label', words.t('terminalField', { name: programName }));
    showLarger();
  });

  control(againButton, run);
  run();
})();
