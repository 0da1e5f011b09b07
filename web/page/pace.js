// The pace of a run in the teacher's hand: the program's own delays (a
// digit every 100 ms, a row a second) paused, stepped one at a time, made
// longer or shorter. Only the delays: a line read or a key wait goes on
// as ever, and nothing the program writes is dropped or reordered, since
// the program itself waits. Pure (tests/web/unit/), on the timer it is
// given.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).pace = make();
})(this, function () {
  'use strict';

  // The factors of a delay's length, slowest first.
  var kFactors = [4, 2, 1, 0.5, 0.25];

  // The factor's place in kFactors that a remembered setting names (1 if none).
  function storedFactor(value) {
    var factor = Number(value);
    return kFactors.indexOf(factor) >= 0 ? factor : 1;
  }

  // timer: { later(then, ms) -> id, cancel(id), now() -> ms };
  // changed(): the pace changed (paused, held, resumed, a new factor).
  function createPace(timer, factor, changed) {
    var at = kFactors.indexOf(storedFactor(factor));
    var paused = false;
    var pending = [];  // the delays under way: {then, left, since, id}
    var holds = 0;     // how many delays a pause has held
    var begun = 0;     // the run's delays so far: its steps
    var holdAt = 0;    // a run played again: the step it stops at (0: none)

    function run(delay) {
      delay.since = timer.now();
      delay.id = timer.later(function () { finish(delay); }, delay.left);
    }

    function finish(delay) {
      var where = pending.indexOf(delay);
      if (where < 0) return;
      pending.splice(where, 1);
      delay.then();
      changed();
    }

    // The program's delay: `then` after `milliseconds` times the factor,
    // and not before the pause is over.
    function delay(then, milliseconds) {
      begun += 1;
      // A run played again: the steps before the one it stops at take no
      // time, and that one is held, the pace paused.
      if (begun < holdAt) {
        then();
        return;
      }
      if (begun === holdAt) {
        holdAt = 0;
        paused = true;
      }
      var held = { then: then, left: milliseconds * kFactors[at], since: 0, id: null };
      pending.push(held);
      if (!paused) {
        run(held);
      } else {
        holds += 1;
        changed();
      }
    }

    function pause() {
      if (paused) return;
      paused = true;
      holds += pending.length;
      var now = timer.now();
      pending.forEach(function (held) {
        timer.cancel(held.id);
        held.id = null;
        held.left = Math.max(0, held.left - (now - held.since));
      });
      changed();
    }

    function resume() {
      if (!paused) return;
      paused = false;
      pending.forEach(run);
      changed();
    }

    // Every delay under way ends now: the program goes on to its next.
    function endDelays() {
      pending.slice().forEach(function (held) {
        if (held.id !== null) timer.cancel(held.id);
        finish(held);
      });
    }

    function setAt(place) {
      at = Math.max(0, Math.min(kFactors.length - 1, place));
      changed();
    }

    return {
      delay: delay,
      pause: pause,
      resume: resume,
      // While paused: the delay under way ends, so exactly the output up to
      // the program's next delay appears.
      step: function () { if (paused) endDelays(); },
      // A run that ends takes its delays with it (the program is gone).
      release: endDelays,
      // A new run: its steps counted from none; `stopAt`, a run played
      // again to that step (0: none), paused there.
      begin: function (stopAt) {
        endDelays();
        begun = 0;
        holdAt = stopAt || 0;
        if (holdAt > 0) paused = false;
        changed();
      },
      // The step a run stands at: its delays so far (the one held among them).
      steps: function () { return begun; },
      // Paused, the step before the run's present one, to play it again to
      // (0 where there is none): the held step's one before, or, at a wait
      // after the last step, that step.
      stepBefore: function () {
        if (!paused) return 0;
        return pending.length > 0 ? begun - 1 : begun;
      },
      slower: function () { setAt(at - 1); },
      faster: function () { setAt(at + 1); },
      paused: function () { return paused; },
      // A delay is held by the pause: the run goes on only by Step or Resume.
      holding: function () { return paused && pending.length > 0; },
      // How many delays a pause has held so far: each Step's end is the next.
      holds: function () { return holds; },
      factor: function () { return kFactors[at]; },
      slowest: function () { return at === 0; },
      fastest: function () { return at === kFactors.length - 1; },
    };
  }

  return { createPace: createPace, storedFactor: storedFactor, factors: kFactors };
});
