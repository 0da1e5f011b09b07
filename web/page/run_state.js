// What one run is, in one place: starting, running (a line was just
// taken), printing (the program runs: it prints, or pauses between what it
// prints), waiting for a line or for a key, or ended; and what the status
// line says of it. The status says a wait at once, and leaves a line's
// wait the moment the line is taken; a key's wait is left as it is until
// the program prints a while, so that a program that asks for a key a row
// is not said to run and wait again at every key. It says "printing" once
// the program has printed a while without waiting; and the end. The page wires
// it to the program and to the status line (start.js). Pure but for the
// timer it is given (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).runState = make();
})(this, function () {
  'use strict';

  var kPrintingAfterMilliseconds = 400;

  // hooks.say(kind): the status line is to say `kind` now ('starting',
  // 'running', 'printing', 'line' or 'key'); hooks.later(fn, ms) and
  // hooks.cancel(id): a timer (setTimeout and clearTimeout on the page).
  function createRunState(hooks) {
    var state = 'ended';
    var said = null;
    var pending = null;

    function announce(kind) {
      if (kind === said) return;
      said = kind;
      hooks.say(kind);
    }

    function cancel() {
      if (pending !== null) hooks.cancel(pending);
      pending = null;
    }

    return {
      state: function () { return state; },
      // A new run: the program is loading.
      started: function () {
        cancel();
        state = 'starting';
        said = null;
        announce('starting');
      },
      // The program waits for a line or a key; it is said at once.
      waits: function (kind) {
        cancel();
        state = kind;
        announce(kind);
      },
      // The wait is answered: the program runs on. A line's answer is
      // said at once (the program has the line, whatever it does next); a
      // key's is not, so that a program that asks for a key a row is not
      // said to run and wait again at every key.
      answered: function () {
        if (state === 'line') {
          state = 'running';
          announce('running');
        } else if (state === 'key') {
          state = 'printing';
        }
      },
      // The program printed: after a while without a wait, it is said.
      printed: function () {
        if (state === 'ended' || state === 'line' || state === 'key') return;  // 'running' goes on to 'printing'
        state = 'printing';
        if (pending !== null || said === 'printing') return;
        pending = hooks.later(function () {
          pending = null;
          if (state === 'printing') announce('printing');
        }, kPrintingAfterMilliseconds);
      },
      // The run has ended (the page says how).
      ended: function () {
        cancel();
        state = 'ended';
        said = 'ended';
      },
    };
  }

  return { createRunState: createRunState, printingAfterMilliseconds: kPrintingAfterMilliseconds };
});
