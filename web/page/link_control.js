// "Copy link to this run", and a link opened: the lines typed in a run go
// into the link's fragment (run_link.js); a link's lines are typed again,
// visibly, a key at a time, once the program first waits, and the
// keyboard is the student's once they are all typed.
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
    var replaying = false;
    var prepared = hooks.runLink.linesOf(hooks.hash);
    if (prepared === null) {
      hooks.tell('linkUnreadable');
      prepared = [];
    }

    function noteLine(line) {
      typedLines.push(line.replace(/\n$/, ''));
    }

    function copyLink(then) {
      var fragment = hooks.runLink.fragmentOf(typedLines);
      if (fragment === null) {
        hooks.tell('linkTooLong', { most: hooks.runLink.mostCharacters });
        return;
      }
      var lines = typedLines.length;
      hooks.copy(hooks.address + fragment, function () {
        // The word for the lines a message of its own: said again in the other language too.
        hooks.tell('linkCopied', { count: lines, lines: { key: lines === 1 ? 'line' : 'lines', values: {} } });
        if (then) then();
      });
    }

    function setReplaying(yes) {
      replaying = yes;
      hooks.replaying(yes);
    }

    // At a wait of `run`: the link's lines typed into it, if there are any
    // left to type.
    function replayInto(run) {
      if (prepared.length === 0 || replaying) return;
      var keys = prepared.map(function (line) { return line + '\r'; }).join('');
      prepared = [];
      setReplaying(true);
      var at = 0;
      (function next() {
        if (!run.live || at === keys.length) {
          setReplaying(false);
          if (run.live) hooks.tell('linkTyped');
          return;
        }
        hooks.deliver(keys.charAt(at++));
        hooks.later(next, kTypingMilliseconds * hooks.delayScale);
      })();
    }

    return {
      noteLine: noteLine,
      clear: function () { typedLines = []; },
      copyLink: copyLink,
      replayInto: replayInto,
      replaying: function () { return replaying; },
    };
  }

  return { createLinkControl: createLinkControl };
});
