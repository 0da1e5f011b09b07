// The program host: what a program on the page calls for one run (the
// console layer's web backend, through console/web/imports.js) — its
// output, its waits for a line or a key, its delays, its title and its
// clock, as the protocol of console/web/host_protocol.js names them — and
// the run's end. Each run has a host of its own; once a run has ended,
// whatever its program still asks for reaches neither the terminal nor the
// next run: its next wait or delay never comes back. Typed keys wait in
// the key queue (key_queue.js) until the program waits, so that it never
// loses a key typed while it was busy; a line is edited as it is typed
// (line_editor.js, the console layer's editor), after the prompt on the
// cursor's row (what the program wrote since its last line end). The program waits once the terminal shows all it
// wrote, so that what the page says it waits for is always on the screen.
// Pure but for the hooks it is given (tests/web/unit/); start.js wires it.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make(require('../../console/web/host_protocol.js'));
  else (root.bitlabPage = root.bitlabPage || {}).programHost = make(root.bitlabHostProtocol);
})(this, function (protocol) {
  'use strict';

  // Replies of the terminal to queries (device attributes, cursor
  // position, colours, modes, focus) arrive like typed text; they are
  // never keys.
  var terminalReply = new RegExp(
    '^\\x1b(?:\\[[?>=]?[0-9;]*[cnR]|\\[\\?[0-9;]*\\$y|\\][0-9]+;[^\\x07\\x1b]*(?:\\x07|\\x1b\\\\)' +
    '|P[^\\x1b]*\\x1b\\\\|\\[[IO])$');

  // page: what the host needs of the page —
  //   queue, editor      a key queue and a line editor on it
  //   show(text)         the terminal (and what watches it) is given text
  //   showEcho(text)     the terminal alone is given the line editor's echo
  //   onceShown(then)    `then`, once the terminal shows all written before
  //   later(then, ms)    a timer
  //   delayScale         the delays scaled (the page's tests make them 0)
  //   waiting(kind)      the program waits for 'line' or 'key' now, or null
  //   answered()         the wait was answered
  //   printed()          the program wrote to the terminal
  //   lineTaken(line, shown)  a line the program took ("\n" at its end),
  //                      and what it showed, its edits done
  //   keyTaken(press)    a key press a key wait took
  //   title(title)       the program set its window's title (null: none)
  //   beforeWait()       a wait is about to begin: its question shows
  //   waitBegun(run)     a wait of the live run has begun, queued keys served
  //   interrupted()      Ctrl+C while the run is live
  //   keyAfterEnd(data)  a key once the run has ended
  //   runEnds()          the run has ended, at once
  //   endShown(said, status)  the terminal shows all of the run that ended
  //   now()              the calendar's time, whole seconds since 1970
  function createProgramHost(page) {
    var current = null;
    var waiting = null;  // {kind: 'line' | 'key', resolve}
    var counts = { writesAfterTheEnd: 0, runsHeldAtTheirEnd: 0 };

    function setWaiting(what) {
      waiting = what;
      page.waiting(what === null ? null : what.kind);
    }

    // The editor's echo goes to the terminal alone: its cursor moves and
    // erasures are for the screen; the record takes the line as it ends.
    function flushEcho() {
      var echo = page.editor.takeEcho();
      if (echo !== '') page.showEcho(echo);
    }

    function answer(value) {
      if (waiting.kind === 'line' && typeof value === 'string') {
        page.lineTaken(value, page.editor.shownLine() + '\n');
        if (current !== null) current.row = '';
      }
      if (waiting.kind === 'key') page.keyTaken(value);
      var resolve = waiting.resolve;
      setWaiting(null);
      page.answered();
      resolve(value);
    }

    // Hands queued presses to what the program waits for, if anything.
    function serve() {
      while (waiting !== null && !page.queue.isEmpty()) {
        if (waiting.kind === 'key') {
          answer(page.queue.nextPress());
        } else {
          var typedLine = page.editor.lineFromQueue();
          if (typedLine !== undefined) answer(typedLine);
        }
      }
      flushEcho();
    }

    // Keys as the terminal sends them.
    function key(data) {
      if (current === null) return;
      if (!current.live) {
        page.keyAfterEnd(data);
        return;
      }
      if (terminalReply.test(data)) return;
      if (data === '\x03') {  // Ctrl+C without a selection stops the program, as in a terminal
        page.interrupted();
        return;
      }
      // The key that started the run (R, again or held) is not its input
      // until the run first waits.
      if (current.startKey !== null && data.toLowerCase() === current.startKey) return;
      page.queue.enqueue(data);
      serve();
    }

    function waitFor(run, kind) {
      return new Promise(function (resolve) {
        page.onceShown(function () {
          if (!run.live) {
            counts.runsHeldAtTheirEnd += 1;
            return;
          }
          run.startKey = null;
          page.beforeWait();
          setWaiting({ kind: kind, resolve: resolve });
          serve();
          page.waitBegun(run);
        });
      });
    }

    function hostFor(run) {
      function shown(text) {
        if (run.live) {
          page.show(text);
          page.printed();
        } else {
          counts.writesAfterTheEnd += 1;
        }
      }
      var host = {
        write: shown,
        output: function (text) {
          if (run.live) {
            run.output += text;
            // The cursor's row, for the prompt a line read edits after.
            var lineEnd = text.lastIndexOf('\n');
            run.row = lineEnd < 0 ? run.row + text : text.slice(lineEnd + 1);
          }
          shown(text);
        },
        takeLine: function () {
          if (!run.live) return undefined;
          var typedLine = page.editor.lineFromQueue();
          flushEcho();
          if (typeof typedLine === 'string') {
            page.lineTaken(typedLine, page.editor.shownLine() + '\n');
            run.row = '';
          }
          return typedLine;
        },
        readLine: function () { return waitFor(run, 'line'); },
        readKey: function () { return waitFor(run, 'key'); },
        sleep: function (milliseconds) {
          return new Promise(function (resolve) {
            page.later(function () {
              if (run.live) resolve();
              else counts.runsHeldAtTheirEnd += 1;
            }, milliseconds * page.delayScale);
          });
        },
        setTitle: function (title) {
          if (run.live) page.title(title);
        },
        // The run's clock: a run played again to a step reads what it
        // read before (run.clock.given), then the calendar's time.
        seconds: function () {
          var clock = run.clock;
          var at = clock.answers.length;
          var now = at < clock.given.length ? clock.given[at] : page.now();
          clock.answers.push(now);
          return now;
        },
      };
      var mismatch = protocol.mismatch(host);
      if (mismatch !== '') throw new Error(mismatch);
      return host;
    }

    // A new run, the previous one over: its host, for the program.
    // `startKey`: the key pressed to start it, if a key did; `clock`, the
    // times an earlier run read, to be read again (a run played again).
    function start(startKey, clock) {
      var run = { live: true, endShown: false, output: '', row: '', startKey: startKey ? startKey.toLowerCase() : null,
        clock: { given: clock || [], answers: [] } };
      current = run;
      page.queue.clear();
      page.editor.clear();
      setWaiting(null);
      run.host = hostFor(run);
      return run;
    }

    // The run ends at once (nothing more of it is taken or shown), and
    // the page is told once the terminal shows all it wrote.
    function end(run, said, status) {
      if (run === null || !run.live) return;
      run.live = false;
      if (waiting !== null) counts.runsHeldAtTheirEnd += 1;  // that wait is never answered
      setWaiting(null);
      page.runEnds();
      page.queue.clear();
      page.editor.clear();
      page.onceShown(function () {
        if (current !== run) return;
        run.endShown = true;
        page.endShown(said, status);
      });
    }

    // The run is left where it stands, unsaid (played again to a step):
    // nothing more of it is taken or shown, and it never ends on the page.
    function abandon(run) {
      if (run === null || !run.live) return;
      run.live = false;
      if (waiting !== null) counts.runsHeldAtTheirEnd += 1;
      setWaiting(null);
      page.queue.clear();
      page.editor.clear();
    }

    return {
      start: start,
      end: end,
      abandon: abandon,
      key: key,
      // The terminal's width changed: a line being typed is shown again.
      resized: function () {
        if (current === null || !current.live) return;
        page.editor.resized();
        flushEcho();
      },
      current: function () { return current; },
      counts: counts,
    };
  }

  return { createProgramHost: createProgramHost };
});
