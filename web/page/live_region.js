// What a screen reader hears of a run: whole lines, in a live region
// (role=log) beside the terminal. A line is heard when it ends; the line
// not yet ended (a prompt) when the program waits or ends, and of it later
// only what was added. The characters are those the console shows
// (screen_lines.js): no raw control character, no escape sequence.
// createLines is pure (tests/web/unit/); attach puts its lines into the
// page, in batches, keeping the last few hundred.
(function (root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(require('./screen_lines.js'));
  } else {
    (root.bitlabPage = root.bitlabPage || {}).liveRegion = make(root.bitlabPage.screenLines);
  }
})(this, function (screenLines) {
  'use strict';

  // `heard(text)` for each line to be read out; `cleared`, what is heard at
  // a clear of the screen (in the page's words).
  function createLines(heard, cleared) {
    var said = '';  // what of the line not yet ended has been heard
    var heardAny = false;

    function rest(text) {
      return said !== '' && text.slice(0, said.length) === said ? text.slice(said.length) : text;
    }

    function hear(text) {
      if (text.trim() === '') return;
      heardAny = true;
      heard(text);
    }

    var screen = screenLines.createScreenLines({
      line: function (text) {
        hear(rest(text));
        said = '';
      },
      clear: function () {
        said = '';
        if (heardAny) heard(cleared ? cleared() : '(The screen was cleared.)');  // none before anything was heard
      },
    });

    return {
      write: screen.write,
      // The program waits or has ended: what it wrote of its line is heard.
      pause: function () {
        var partial = screen.partial();
        hear(rest(partial));
        said = partial;
      },
    };
  }

  // A line with Cyrillic is Bulgarian, any other English, whatever the
  // page's language, so that a screen reader speaks each in its voice.
  function languageOf(text) {
    return /[\u0400-\u04ff]/.test(text) ? 'bg' : 'en';
  }

  // The live region `element`, fed by the lines of createLines; with
  // options.cleared(), what a clear of the screen is heard as.
  function attach(element, options) {
    var mostEntries = (options && options.mostEntries) || 400;
    var pending = [];
    var timer = null;

    function flush() {
      if (timer !== null) {
        clearTimeout(timer);
        timer = null;
      }
      if (pending.length === 0) return;
      var batch = document.createDocumentFragment();
      pending.forEach(function (text) {
        var entry = document.createElement('div');
        entry.lang = languageOf(text);
        entry.textContent = text;
        batch.appendChild(entry);
      });
      pending = [];
      element.appendChild(batch);
      while (element.childNodes.length > mostEntries) element.removeChild(element.firstChild);
    }

    var lines = createLines(function (text) {
      pending.push(text);
      if (pending.length > mostEntries) pending.splice(0, pending.length - mostEntries);
      if (timer === null) timer = setTimeout(flush, 50);
    }, options && options.cleared);

    return {
      write: lines.write,
      // The line not yet ended heard now, and all lines before it in the
      // region: before the status line changes, so that the question is
      // heard before what the page says of it.
      pause: function () {
        lines.pause();
        flush();
      },
    };
  }

  return { createLines: createLines, attach: attach, languageOf: languageOf };
});
