// The record of one run, from its start and apart from the screen: what
// the program wrote and what was typed, as the lines of text the console
// showed (screen_lines.js), a clear of the screen a visible break. It
// keeps the last `mostBytes` (UTF-8) of them and says at its top when the
// start is cut. "Save the run" downloads it. Pure (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(require('./screen_lines.js'));
  } else {
    (root.bitlabPage = root.bitlabPage || {}).runRecord = make(root.bitlabPage.screenLines);
  }
})(this, function (screenLines) {
  'use strict';

  var kDashes = '------------------------';
  var kClearedMark = '\u0000cleared';  // in place of the break's line: said in the words of the moment it is saved
  // The page's words (words.js's t) where none are given: English.
  var kEnglish = {
    clearedHere: 'the screen was cleared here',
    startLeftOut: '[The start of this run is left out: only its last {amount} are kept.]',
  };
  function english(key, values) {
    return kEnglish[key].replace(/\{(\w+)\}/g, function (whole, name) { return values[name]; });
  }

  // A UTF-16 unit takes one byte of UTF-8 below 0x80, two below 0x800,
  // two for each half of a surrogate pair (four for the pair), else three.
  function utf8Length(text) {
    var bytes = text.length;
    for (var i = 0; i < text.length; i++) {
      var unit = text.charCodeAt(i);
      if (unit >= 0x80) bytes += unit < 0x800 || (unit >= 0xd800 && unit <= 0xdfff) ? 1 : 2;
    }
    return bytes;
  }

  function amount(bytes) {
    return bytes >= 1048576 ? Math.round(bytes / 1048576) + ' MB' : bytes + ' bytes';
  }

  // options.t(key, values): the page's words (words.js), for the break at a
  // clear and the note of a cut start.
  function createRunRecord(options) {
    var mostBytes = (options && options.mostBytes) || 10 * 1024 * 1024;
    var t = (options && options.t) || english;
    var lines = [];
    var colours = [];   // each line's colour runs (screen_lines.js), null for none
    var first = 0;      // lines before this one are dropped (kept in place until a compaction)
    var bytes = 0;      // of lines[first..], each with its line end
    var cut = false;

    function keep(text, runs) {
      lines.push(text);
      colours.push(runs || null);
      bytes += utf8Length(text) + 1;
      while (bytes > mostBytes && first < lines.length - 1) {
        bytes -= utf8Length(lines[first]) + 1;
        first++;
        cut = true;
      }
      if (first > 1024 && first * 2 > lines.length) {
        lines = lines.slice(first);
        colours = colours.slice(first);
        first = 0;
      }
    }

    var screen = screenLines.createScreenLines({
      line: keep,
      clear: function () {
        if (first === lines.length && screen.partial() === '') return;  // nothing shown yet: no break to mark
        keep('');
        keep(kClearedMark);
        keep('');
      },
    });

    function clearedLine() {
      return kDashes + ' ' + t('clearedHere', {}) + ' ' + kDashes;
    }

    // The record with its colours, for Save as HTML: its lines, each
    // {text, colours} (the break at a clear {text, cleared: true}), the line
    // not yet ended last, the window's default colours, and the note of a
    // cut start ('' if none).
    function coloured() {
      var kept = [];
      for (var i = first; i < lines.length; i++) {
        kept.push(lines[i] === kClearedMark ? { text: clearedLine(), cleared: true } : { text: lines[i], colours: colours[i] });
      }
      var partial = screen.partial();
      if (partial !== '') kept.push({ text: partial, colours: screen.partialColours() });
      while (kept.length > 0 && kept[kept.length - 1].text === '') kept.pop();
      return {
        lines: kept,
        window: screen.windowColours(),
        head: cut ? t('startLeftOut', { amount: amount(mostBytes) }) : '',
      };
    }

    return {
      write: screen.write,
      coloured: coloured,
      // The window's default colours the run set ({foreground, background},
      // each '#rrggbb' or null), as the screen shows them now.
      windowColours: screen.windowColours,
      // The record as a text file: the same lines, each with its line end.
      text: function () {
        var record = coloured();
        var body = record.lines.map(function (line) { return line.text + '\n'; }).join('');
        return (record.head === '' ? '' : record.head + '\n') + body;
      },
    };
  }

  return { createRunRecord: createRunRecord };
});
