// "Copy link to this run", and a link opened: the lines typed in a run,
// and the key presses it took, go into the link's fragment (run_link.js);
// a link's keys are typed again, visibly, a key at a time, once the
// program first waits, the note saying so, and the keyboard is the
// student's once they are all typed, or at once when the student presses
// Ctrl+C or Ctrl+D; a key typed meanwhile is not taken, and the note says
// that too.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).linkControl = make();
})(this, function () {
  'use strict';

  var kTypingMilliseconds = 40;  // a key a time, as a student types

  // hooks: runLink (run_link.js), hash (the page's fragment), address (the
  // page's address without it), deliver(key) (a key into the run),
  // later(then, ms), delayScale, tell(message key, values) (the link's
  // note), copy(text, then) (clipboard.js), replaying(yes) (the page shows
  // it).
  function createLinkControl(hooks) {
    var typedLines = [];
    var typedKeys = [];  // lines (CR at their end) and key presses, as the run took them
    var tookKeyPresses = false;
    var replaying = false;
    var stopped = false;
    var prepared = '';
    var quiet = false;  // typing a run again to a step: at once, and unsaid
    var keyRefused = false;  // a key typed during this replay was said not taken
    var stepToOpen = null;  // a link to a step: {step, clock}
    if (hooks.runLink.tooLong(hooks.hash)) {
      hooks.tell('linkTooLongToOpen', { most: hooks.runLink.mostCharacters });
    } else {
      prepared = hooks.runLink.keysOf(hooks.hash);
      if (prepared === null) {
        hooks.tell('linkUnreadable');
        prepared = '';
      } else {
        var at = hooks.runLink.stepOf(hooks.hash);
        if (at.step > 0 || at.clock.length > 0) stepToOpen = at;
      }
    }

    function noteLine(line) {
      var text = line.replace(/\n$/, '');
      typedLines.push(text);
      typedKeys.push(text + '\r');
    }

    // A key wait's press. One that a link cannot hold (an escape key, a
    // control) is left out: the link types up to it.
    function noteKey(press) {
      if (press !== '\r' && /^[\u0000-\u001f\u007f]/.test(press)) return;
      typedKeys.push(press);
      tookKeyPresses = true;
    }

    // `at`, if given: {step (0: none), clock (the times the run read)}, a
    // link that opens the run paused at that step, reading those times.
    function copyLink(then, at) {
      var fragment = tookKeyPresses ? hooks.runLink.fragmentOfKeys(typedKeys.join(''))
        : hooks.runLink.fragmentOf(typedLines);
      if (fragment === null) {
        hooks.tell('linkTooLong', { most: hooks.runLink.mostCharacters });
        return;
      }
      if (at) fragment += hooks.runLink.stepPart(at.step, at.clock);
      var lines = typedLines.length;
      hooks.copy(hooks.address + fragment, function () {
        // The word for the lines a message of its own: said again in the other language too.
        var values = { count: lines, lines: { key: lines === 1 ? 'line' : 'lines', values: {} } };
        var atStep = at !== undefined && at.step > 0;
        if (atStep) values.step = at.step;
        hooks.tell(atStep ? 'linkCopiedAtStep' : 'linkCopied', values);
        if (then) then();
      });
    }

    function setReplaying(yes) {
      replaying = yes;
      keyRefused = false;
      hooks.replaying(yes);
    }

    // A key the student typed while the link is typed is not taken: said
    // once a replay, with the way to take the keyboard back.
    function keyWhileReplaying() {
      if (!replaying || keyRefused) return;
      keyRefused = true;
      hooks.tell('linkKeyNotTaken');
    }

    // At a wait of `run`: the link's keys typed into it, a character at a
    // time, if there are any left to type.
    function replayInto(run) {
      if (prepared === '' || replaying) return;
      var keys = Array.from(prepared);
      var unsaid = quiet;
      prepared = '';
      quiet = false;
      stopped = false;
      setReplaying(true);
      if (!unsaid) hooks.tell('linkTyping');
      var at = 0;
      (function next() {
        if (stopped) return;
        if (!run.live || at === keys.length) {
          setReplaying(false);
          if (run.live && !unsaid) hooks.tell('linkTyped');
          return;
        }
        hooks.deliver(keys[at++]);
        hooks.later(next, unsaid ? 0 : kTypingMilliseconds * hooks.delayScale);
      })();
    }

    // The student takes the keyboard back (Ctrl+C, Ctrl+D): the rest of
    // the link is not typed.
    function stopReplay() {
      if (!replaying) return;
      stopped = true;
      setReplaying(false);
    }

    return {
      noteLine: noteLine,
      noteKey: noteKey,
      clear: function () {
        typedLines = [];
        typedKeys = [];
        tookKeyPresses = false;
      },
      copyLink: copyLink,
      replayInto: replayInto,
      stopReplay: stopReplay,
      keyWhileReplaying: keyWhileReplaying,
      replaying: function () { return replaying; },
      // What the run took so far (lines with CR at their end, key presses).
      typedSoFar: function () { return typedKeys.join(''); },
      // The next run is this one played again to a step (Step back): its
      // keys typed at once, unsaid.
      replayQuietly: function (keys) {
        prepared = keys;
        quiet = true;
      },
      // The step and the clock a link opened names ({step, clock}), once;
      // null if it names neither.
      takeStepToOpen: function () {
        var at = stepToOpen;
        stepToOpen = null;
        return at;
      },
    };
  }

  return { createLinkControl: createLinkControl };
});
