// One bitlab program on a terminal in the page: the wiring. The page is
// the program's console: it shows what the program writes, edits the
// lines it reads, hands it single key presses, says what it waits for,
// and says when it has ended, with its exit status. Each concern is a file
// of its own beside this one, and this file only joins them:
//   program_host.js   what the program calls: output, waits, delays, the end
//   key_queue.js, line_editor.js   typed keys, and the line a read edits
//   run_state.js      the run's state, and what the status says of it
//   page_words.js     what the page says, in the page's language
//   screen_lines.js, run_record.js, live_region.js   the screen's lines,
//                     the run's record, what a screen reader hears
//   paste.js, clipboard.js, fit.js   paste, copy, the fit to the screen
//   cursor_blink.js   the cursor blinks while the terminal has the focus
//   save_run.js, print_run.js, larger_text.js, link_control.js (with
//   run_link.js), pace.js with pace_control.js, embed.js, save_html.js,
//   presenter.js, code_panel.js   the page's controls
//   scorm.js          the page as a course platform's lesson
// The site offline is offline.js's, a script of its own: the index loads
// it, and this file once the page is up. The site's build joins the
// page's files into two scripts: page.js (page_words.js and this one,
// plain, so that a browser that cannot run the rest hears why) and
// page-parts (the rest). The large parts (xterm, page-parts and the
// program, built with Emscripten, its WebAssembly inside) are asked for by
// web/site/load.js in the page's head, deflated from a server or as plain
// scripts; the program reaches the host through the console layer's web
// backend (console/web/imports.js).
(function () {
  'use strict';

  // The large parts (web/site/load.js): the page starts once each has run,
  // or says why it cannot.
  var scripts = window.bitlabScripts || {};
  Promise.all(Object.keys(scripts).map(function (name) { return scripts[name]; })).then(
    function () { start(); }, function () { start(); });

  // The site offline (offline.js) once the page is up, its program waiting
  // or ended or unable to start: its bytes never slow the first prompt.
  var offlineLoaded = false;
  function loadOffline() {
    if (offlineLoaded) return;
    offlineLoaded = true;
    var script = document.createElement('script');
    script.src = 'offline.js';
    document.body.appendChild(script);
  }

  function start() {
    var parts = window.bitlabPage;
    var programName = document.body.dataset.program;
    var statusLine = document.getElementById('status');
    var againButton = document.getElementById('again');
    var saveButton = document.getElementById('save');
    var saveHtmlButton = document.getElementById('save-html');
    var largerButton = document.getElementById('larger');
    var eightyButton = document.getElementById('fit-80');
    var copyLinkButton = document.getElementById('copy-link');
    var linkNote = document.getElementById('link-note');
    var container = document.getElementById('terminal');
    var transcript = document.getElementById('transcript');
    var touchKeys = document.getElementById('touch-keys');
    var pageTitle = document.title;

    // --- the page's words, and the start-up checks --------------------------------------
    // Without words.js, the one thing left to say is in English.
    var haveWords = window.bitlabWords !== undefined;
    var words = haveWords ? window.bitlabWords : {
      t: function (key, values) {
        var english = {
          cannotStart: 'This page cannot start {name}: {why}',
          partMissing: 'a part of it did not load (words.js, console_theme.js, page.js, or xterm, page-parts or programs/{name}: each .bin from a server, .js from files).',
        };
        return english[key].replace(/\{(\w+)\}/g, function (whole, name) { return values[name]; });
      },
    };
    var saying = parts.pageWords.createSaying(words, programName);
    var message = saying.message;
    var status = saying.sayer(statusLine);
    var note = saying.sayer(linkNote, function () { linkNote.hidden = false; });
    if (haveWords) words.onChange(status.again);

    // What a browser that cannot run the page gets: words alone, never a
    // black box with buttons that do nothing.
    function cannotStart(why) {
      document.body.dataset.state = 'failed';
      loadOffline();
      Array.prototype.forEach.call(document.querySelectorAll('.needs-program'), function (element) {
        element.hidden = true;
      });
      status.say(message('cannotStart', { why: why }));
    }

    function wasmFailed(error) {
      cannotStart(message('wasmFailed', { error: error && error.message ? error.message : String(error) }));
    }

    if (!haveWords) {
      cannotStart(message('partMissing'));
      return;
    }
    // Before the parts: without DecompressionStream neither the deflated
    // parts nor the program's WebAssembly can be unpacked.
    if (typeof WebAssembly === 'undefined' || typeof DecompressionStream === 'undefined') {
      cannotStart(message('browserLacks'));
      return;
    }
    if (typeof Terminal === 'undefined' || typeof bitlabProgram === 'undefined' ||
        typeof window.bitlabConsole === 'undefined' || parts.programHost === undefined) {
      cannotStart(message('partMissing'));
      return;
    }

    // The program's WebAssembly, deflated in its script (web/tools/pack_program.js):
    // unpacked and compiled once, for every run of the page; fetched from a
    // server, it is already being compiled (web/site/load.js).
    var compiled = bitlabProgram.wasmModule || null;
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

    // --- the terminal -------------------------------------------------------------------
    // Keys a touch screen lacks: the style sheet shows them where the
    // pointer is coarse; a touch screen beside a fine pointer gets them
    // here, before the fit, so that it leaves room for them.
    if ('ontouchstart' in window) document.body.classList.add('touch');

    var kFont = '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace';
    var fitting = parts.fit.prepare({
      container: container,
      fontFamily: kFont,
      // Presenting, the pace controls are in view too.
      withIt: function () {
        var presenting = document.documentElement.classList.contains('presenting');
        return presenting ? [touchKeys, statusLine, document.getElementById('pace')] : [touchKeys, statusLine];
      },
    });
    var terminal = new Terminal({
      cols: fitting.columns,
      rows: fitting.rows,
      convertEol: true,  // the program's LF starts a new line, as on a console
      cursorBlink: false,  // while it has the focus, for a while (cursor_blink.js)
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
    var cursorBlink = parts.cursorBlink.createCursorBlink(
      function (on) { terminal.options.cursorBlink = on; },
      { later: function (then, ms) { return setTimeout(then, ms); }, cancel: function (id) { clearTimeout(id); } });
    if (terminal.textarea) {
      terminal.textarea.addEventListener('focus', cursorBlink.focused);
      terminal.textarea.addEventListener('blur', cursorBlink.blurred);
    }
    terminal.onKey(function () { cursorBlink.pressed(); });
    // Who lands in the terminal hears which program it is.
    function nameTheField() {
      if (terminal.textarea) {
        terminal.textarea.setAttribute('aria-label', words.t('terminalField', { name: programName }));
      }
    }
    nameTheField();
    var fit = fitting.attach(terminal);
    terminal.onResize(function () {
      if (host !== undefined) host.resized();  // (no host before the page has made it)
    });

    // Runs `then` once the terminal shows all that was written before.
    function onceShown(then) {
      terminal.write('', then);
    }

    // --- the run's record and what a screen reader hears ---------------------------------
    var record = null;  // of the current run (run_record.js)
    var runLanguage = 'en';  // of the current run's messages: the page's at its start
    var live = null;    // (live_region.js)

    // Everything the terminal is given goes through here: the record and
    // the live region see what the screen shows.
    function show(text) {
      terminal.write(text);
      record.write(text);
      live.write(text);
    }

    // --- what the program waits for, and the run's end ----------------------------------
    // On the page for anyone to see: document.body.dataset.waiting is 'line',
    // 'key' or empty (busy, in a delay, or ended); the status line says it
    // (run_state.js).
    var pace = null;  // the pace of the delays, below
    // What the status says of the run; while paused, a run between its
    // waits is said to be paused.
    function sayRun(kind) {
      if (pace !== null && pace.paused() && (kind === 'running' || kind === 'printing')) {
        status.say(message('paused'));
      } else if (kind === 'starting') {
        // Said by the page itself before the first run: not said twice.
        var starting = message('starting');
        if (status.says([starting])) status.keep([starting]);
        else status.say(starting);
      } else if (kind === 'running') status.say(message('running'));
      else if (kind === 'printing') status.say(message('printing'));
      else if (kind === 'line') status.say(message('waitsLine'));
      else if (kind === 'key') status.say(message('waitsKey'));
    }
    var runState = parts.runState.createRunState({
      say: sayRun,
      later: function (then, milliseconds) { return setTimeout(then, milliseconds); },
      cancel: function (id) { clearTimeout(id); },
    });

    // For the page's tests: delays scaled (0 makes them as short as can be),
    // by window.bitlabDelayScale or, for a driver that cannot set it before
    // the page runs, ?delay-scale=0 in the address.
    var delayScale = typeof window.bitlabDelayScale === 'number' ? window.bitlabDelayScale
      : /[?&]delay-scale=0(&|$)/.test(window.location.search) ? 0 : 1;

    // The program's delays go through the pace (pace.js): paused, stepped,
    // longer or shorter, from the controls under the terminal.
    var paceControl = null;
    var pausedBefore = false;
    pace = parts.pace.createPace({
      later: function (then, milliseconds) { return setTimeout(then, milliseconds); },
      cancel: function (id) { clearTimeout(id); },
      now: function () { return performance.now(); },
    }, parts.paceControl.rememberedFactor(), function () {
      if (paceControl !== null) paceControl.show();
      if (pace.paused() !== pausedBefore) {
        pausedBefore = pace.paused();
        var now = runState.state();
        if (now === 'running' || now === 'printing' || now === 'starting') sayRun(pausedBefore ? 'running' : now);
      }
    });

    var queue = parts.keyQueue.createKeyQueue();
    var links = null;  // the link control, below
    var host = parts.programHost.createProgramHost({
      queue: queue,
      editor: parts.lineEditor.createLineEditor(queue, {
        prompt: function () { return host.current() === null ? '' : host.current().row; },
        columns: function () { return terminal.cols; },
      }),
      show: show,
      onceShown: onceShown,
      later: pace.delay,
      delayScale: delayScale,
      waiting: function (kind) {
        document.body.dataset.waiting = kind === null ? '' : kind;
        if (kind !== null) runState.waits(kind);
        if (kind !== null) loadOffline();
      },
      answered: function () { runState.answered(); },
      printed: function () { runState.printed(); },
      showEcho: function (text) { terminal.write(text); },
      // The record and the live region take the line as it ended.
      lineTaken: function (line, shown) {
        links.noteLine(line);
        record.write(shown);
        live.write(shown);
      },
      keyTaken: function (press) { links.noteKey(press); },
      // The program's name stays first in the tab: "divsteps — TITLE".
      title: function (title) { document.title = title === null ? pageTitle : programName + ' \u2014 ' + title; },
      beforeWait: function () { live.pause(); },  // the question is heard before the status changes
      waitBegun: function (run) { links.replayInto(run); },
      interrupted: stop,
      keyAfterEnd: function (data) {
        if (host.current().endShown && (data === 'r' || data === 'R')) run(data);  // as the status line says
      },
      runEnds: function () { runState.ended(); },
      now: function () { return Math.floor(Date.now() / 1000); },
      // The output stays until the student asks for another run; the focus
      // stays where it is, so that no stray Enter starts one.
      endShown: function (said, exitStatus) {
        live.pause();
        document.body.dataset.state = 'ended';
        document.body.dataset.exitStatus = String(exitStatus);
        loadOffline();
        status.say(said, message('runAgainHint'));
        againButton.hidden = false;
        lesson.ended();
      },
    });

    // In a course platform's SCORM package, the lesson is completed when a
    // run ends (scorm.js), and finished when the page goes.
    var lesson = parts.scorm.createLesson(parts.scorm.findApi(window));
    window.addEventListener('pagehide', lesson.finish);

    // What a program changed that it could not give back itself.
    function giveTerminalBack() {
      show(window.bitlabConsole.giveBack);
      document.title = pageTitle;
    }

    // The end as the catalog says it: a status the program always ends with
    // (trickmenu's 1) is its usual end, not a failure.
    function endMessage(exitStatus) {
      var usual = document.body.dataset.usualStatus;
      var always = usual !== undefined && usual !== '0' && String(exitStatus) === usual;
      return message(always ? 'endedUsual' : 'ended', { status: exitStatus });
    }

    function stop() {
      giveTerminalBack();
      show('^C\r\n');
      host.end(host.current(), message('stopped'), 130);
    }

    // A program that traps (a defect) ends its run where it stands.
    function failed(thisRun, error) {
      if (!thisRun.live) return;
      giveTerminalBack();
      host.end(thisRun, message('failed', { why: error && error.message ? error.message : String(error) }), 'error');
    }
    window.addEventListener('error', function (event) {
      if (host.current() !== null) failed(host.current(), event.error || event.message);
    });
    window.addEventListener('unhandledrejection', function (event) {
      if (host.current() !== null) failed(host.current(), event.reason);
    });

    // --- typed keys ------------------------------------------------------------
    // Keys as the terminal sends them, from the keyboard, a paste or the
    // touch keys. While a link's keys are being typed only Ctrl+C and Ctrl+D
    // count: they end the typing, and act as at any time.
    function typed(data) {
      if (links.replaying()) {
        if (data !== '\x03' && data !== '\x04') {
          links.keyWhileReplaying();
          return;
        }
        links.stopReplay();
      }
      host.key(data);
    }
    terminal.onData(typed);
    parts.paste.attach(container, typed);

    function focusTerminal() {
      terminal.focus();
    }

    // Onto the clipboard, or said why not (a frame whose page does not allow it).
    function copyText(text, then) {
      parts.clipboard.copy(text, then, function () { note.say(message('copyRefused')); });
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
        var selected = terminal.getSelection();
        if (selected !== '') copyText(selected, focusTerminal);
        return false;
      }
      return true;
    });

    // --- the page's controls give the terminal its focus back -------------------------
    function control(button, act) {
      button.addEventListener('click', function () {
        act();
        focusTerminal();
      });
    }

    Array.prototype.forEach.call(touchKeys.querySelectorAll('button'), function (button) {
      // The terminal keeps the focus, and with it the phone's keyboard.
      button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
      control(button, function () { typed(JSON.parse('"' + button.dataset.send + '"')); });
    });

    var larger = parts.largerText.createLargerText(largerButton, eightyButton, fit, words);
    control(largerButton, larger.next);
    control(eightyButton, larger.eighty);
    control(saveButton, function () { parts.saveRun.save(programName, record.text()); });
    control(saveHtmlButton, function () {
      var now = new Date();
      // As the page shows the run: its terminal's colours (Light terminal's
      // too), in the run's language: the program's own where its texts are
      // Bulgarian in any language, else its messages' (the page's at the
      // run's start).
      var html = parts.saveHtml.runAsHtml(record.coloured(), {
        name: programName, date: now, theme: terminal.options.theme,
        lang: document.body.dataset.textLanguage || runLanguage,
      });
      parts.saveRun.download(parts.saveRun.fileName(programName, now, 'html'), html, 'text/html');
    });
    parts.printRun.attach(document.getElementById('printed'), programName, function () { return record.text(); });

    links = parts.linkControl.createLinkControl({
      runLink: parts.runLink,
      hash: window.location.hash,
      address: window.location.href.split('#')[0],
      deliver: function (key) { host.key(key); },
      later: function (then, milliseconds) { setTimeout(then, milliseconds); },
      delayScale: delayScale,
      tell: function (key, values) { note.say(message(key, values)); },
      copy: copyText,
      replaying: function (yes) { document.body.dataset.replaying = yes ? 'yes' : ''; },
    });
    // Paused at a step, the link opens the run paused at that step; it
    // reads the clock as this run did (padcipher's pad).
    control(copyLinkButton, function () {
      var now = host.current();
      links.copyLink(focusTerminal, now === null ? undefined : {
        step: pace.holding() && now.live ? pace.steps() : 0, clock: now.clock.answers.slice(),
      });
    });
    // Another link's fragment on this page (typed into the address, a link
    // followed, Back between two): opened as that link is, afresh.
    window.addEventListener('hashchange', function () { window.location.reload(); });
    // Embedded, the host hears the height the page wants, at every change
    // of the page's size or of the terminal's rows.
    if (parts.embed.isEmbedded(window.location.search) && window.parent !== window) {
      var reportHeight = parts.embed.createHeightReport(function () {
        var screen = container.querySelector('.xterm-screen');
        return {
          pageHeight: document.documentElement.scrollHeight,
          rows: terminal.rows,
          rowHeight: screen ? screen.getBoundingClientRect().height / terminal.rows : 0,
        };
      }, function (heard) { window.parent.postMessage(heard, '*'); });
      terminal.onResize(reportHeight);
      if (typeof ResizeObserver === 'function') new ResizeObserver(reportHeight).observe(document.body);
      reportHeight();
    }
    control(document.getElementById('copy-embed'), function () {
      copyText(parts.embed.embedCode(window.location.href, programName), function () {
        note.say(message('embedCopied'));
      });
    });

    // --- runs ---------------------------------------------------------------------------
    // `startKey`: the key that started the run (R), which is not its input.
    // `again`: a run played again to a step ({step, clock, keys}: Step
    // back, a link to a step): it reads the clock as the run it repeats
    // did, its delays take no time up to that step, and the pace is paused
    // there; `keys`, if given, are typed into it at once, unsaid.
    function run(startKey, again) {
      var thisRun = host.start(typeof startKey === 'string' ? startKey : null, again ? again.clock : null);
      runLanguage = haveWords ? words.language() : 'en';
      pace.begin(again ? again.step : 0);  // the delays of the run before go with it
      terminal.reset();
      record = parts.runRecord.createRunRecord({ t: words.t });
      transcript.textContent = '';
      live = parts.liveRegion.attach(transcript, { cleared: function () { return words.t('cleared'); } });
      links.clear();
      if (again && again.keys) links.replayQuietly(again.keys);
      document.body.dataset.state = 'running';
      delete document.body.dataset.exitStatus;
      runState.started();
      againButton.hidden = true;
      focusTerminal();
      bitlabProgram({
        bitlabHost: thisRun.host,
        bitlabProgramName: programName,
        // The program's own messages (a failed read's) come in the page's
        // language at the run's start.
        bitlabLanguage: runLanguage,
        noInitialRun: true,
        instantiateWasm: function (imports, receiveInstance) {
          programModule().then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
          }).catch(function (error) {
            wasmFailed(error);
          });
          return {};
        },
        quit: function (exitStatus, toThrow) {
          host.end(thisRun, endMessage(exitStatus), exitStatus);
          throw toThrow;
        },
        onAbort: function (what) { failed(thisRun, what); },
      }).then(function (program) {
        // Loaded: what needs the program is there now (disabled while it loads).
        saveButton.disabled = false;
        saveHtmlButton.disabled = false;
        copyLinkButton.disabled = false;
        // Started asynchronously, so that the program's own return value,
        // after any number of waits, reaches exit and the status line. A
        // program that ends by exit() before its first wait (its input
        // pasted while it loaded) ends inside this call: the same end.
        var ran;
        try {
          ran = Promise.resolve(program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }));
        } catch (error) {
          ran = Promise.reject(error);
        }
        ran.then(
          function (exitStatus) {
            try { program._exit(exitStatus); } catch (theEnd) { /* the end of the run */ }
          },
          function (error) {
            // exit() inside the program has ended the run already; anything else is a defect.
            if (!(error && error.name === 'ExitStatus')) failed(thisRun, error);
          });
      }, wasmFailed);
    }

    // For the page's tests and for a look from the browser's console:
    // output is what the program wrote to standard output in this run, as
    // shown; record the run's record; writesAfterTheEnd counts what programs
    // of runs that had ended still wrote, and the terminal never showed;
    // runsHeldAtTheirEnd the runs that ended while their program sat in a
    // wait or delay that will never come back.
    window.bitlab = {
      terminal: terminal,
      get host() { return host.current() === null ? null : host.current().host; },
      get output() { return host.current() === null ? '' : host.current().output; },
      get record() { return record; },
      get writesAfterTheEnd() { return host.counts.writesAfterTheEnd; },
      get runsHeldAtTheirEnd() { return host.counts.runsHeldAtTheirEnd; },
    };

    // Back to a page the browser kept whole: the keys go to the program
    // again, not to the link that left it.
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) focusTerminal();
    });

    // Step back: the run as it was one step before, played again from its
    // start with the keys it took and the clock it read (the programs do
    // the same for the same input), paused there.
    function stepBack() {
      var now = host.current();
      var step = pace.stepBefore();
      if (now === null || !now.live || step < 1) return;
      host.abandon(now);
      run(null, { step: step, clock: now.clock.answers.slice(), keys: links.typedSoFar() });
    }

    paceControl = parts.paceControl.createPaceControl({
      pause: document.getElementById('pause'),
      back: document.getElementById('step-back'),
      step: document.getElementById('step'),
      slower: document.getElementById('slower'),
      faster: document.getElementById('faster'),
      factor: document.getElementById('pace-factor'),
    }, pace, words, control, stepBack);
    paceControl.show();

    var presenter = parts.presenter.createPresenter({
      present: document.getElementById('present'),
      light: document.getElementById('light-terminal'),
      fit: fit,
      terminal: terminal,
      theme: window.bitlabConsole.theme,
      windowColours: function () { return record === null ? {} : record.windowColours(); },
      words: words,
      say: function (key) { note.say(message(key)); },
    });
    control(document.getElementById('present'), presenter.togglePresenting);
    control(document.getElementById('light-terminal'), presenter.toggleLight);

    var codePanel = parts.codePanel.createCodePanel({
      button: document.getElementById('show-code'),
      panel: document.getElementById('code-panel'),
      name: programName,
      words: words,
      copy: copyText,
      say: function (key, values) { note.say(message(key, values)); },
      moved: function () { fit.refit(); },
    });
    control(document.getElementById('show-code'), codePanel.toggle);

    // The other language: the rest of what the page said, said again in it.
    words.onChange(function () {
      note.again();
      nameTheField();
      larger.show();
      paceControl.show();
      presenter.show();
      codePanel.again();
    });

    control(againButton, run);
    // A link to a step opens the run paused there; a link's clock is read.
    var opened = links.takeStepToOpen();
    run(null, opened === null ? undefined : { step: opened.step, clock: opened.clock });
  }
})();
