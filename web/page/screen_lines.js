// What the terminal shows, as lines of text: the page's record of a run
// and its live region read the same lines. Written text goes in as the
// terminal gets it (the program's output with the console's glyphs, the
// page's echo of typed keys, escape sequences among them) and comes out as
// whole lines, as the console shows them: a carriage return goes back to
// the line's start and what follows overwrites it, a backspace steps back,
// a tab goes on to the next multiple of eight, a bell shows nothing,
// titles are dropped, and a clear of the screen is an event of its own.
// Each line comes with its colours (the SGR colour codes the console
// layer writes: 30-37 and 90-97 the text, 40-47 and 100-107 the
// background, 0 and 39/49 the defaults), as runs of the same colours; the
// window's default colours (OSC 10 and 11) are kept apart. A line longer
// than the terminal is one line. Pure (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).screenLines = make();
})(this, function () {
  'use strict';

  // `events.line(text, colours)` for each line ended (colours: null when
  // all of it is in the default colours, else its runs, each
  // {length, foreground, background}, a code or null for the default),
  // `events.clear()` for each clear of the screen.
  function createScreenLines(events) {
    var cells = [];     // the current line, a character a cell
    var erased = [];    // cells blanked by an erase (Backspace's "\b \b")
    var painted = [];   // each cell's colours: {foreground, background}
    var column = 0;
    var escape = '';    // an escape sequence cut between two writes
    var colours = { foreground: null, background: null };
    var windowColours = { foreground: null, background: null };  // '#rrggbb' or null

    function sameColours(a, b) {
      return a.foreground === b.foreground && a.background === b.background;
    }

    // The runs of one colour in the line's first `end` cells; null if all default.
    function colourRuns(end) {
      var runs = [];
      var coloured = false;
      for (var i = 0; i < end; i++) {
        var paint = painted[i] || { foreground: null, background: null };
        if (paint.foreground !== null || paint.background !== null) coloured = true;
        var last = runs[runs.length - 1];
        if (last !== undefined && sameColours(last, paint)) last.length += 1;
        else runs.push({ length: 1, foreground: paint.foreground, background: paint.background });
      }
      return coloured ? runs : null;
    }

    function lineEnd() {
      var end = cells.length;
      while (end > 0 && erased[end - 1]) end--;
      return end;
    }

    function lineText() {
      var end = lineEnd();
      var text = '';
      for (var i = 0; i < end; i++) text += cells[i] === undefined ? ' ' : cells[i];
      return text;
    }

    function endLine() {
      events.line(lineText(), colourRuns(lineEnd()));
      cells = [];
      erased = [];
      painted = [];
      column = 0;
    }

    function put(character) {
      erased[column] = character === ' ' && cells[column] !== undefined && cells[column] !== ' ';
      cells[column] = character;
      painted[column] = colours;
      column++;
    }

    // SGR: the colour codes; whatever else it sets is not kept.
    function setColours(parameters) {
      var next = { foreground: colours.foreground, background: colours.background };
      parameters.split(';').forEach(function (parameter) {
        var code = parameter === '' ? 0 : Number(parameter);
        if (code === 0) next = { foreground: null, background: null };
        else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) next.foreground = code;
        else if (code === 39) next.foreground = null;
        else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) next.background = code;
        else if (code === 49) next.background = null;
      });
      colours = next;
    }

    // OSC 10 and 11 set the window's default text and background, 110 and 111 give them back.
    function setWindowColours(sequence) {
      var osc = /^\x1b\](10|11|110|111)(?:;(#[0-9a-fA-F]{6}))?(?:\x07|\x1b\\)$/.exec(sequence);
      if (osc === null) return;
      var which = osc[1] === '10' || osc[1] === '110' ? 'foreground' : 'background';
      windowColours[which] = osc[1].length === 2 && osc[2] !== undefined ? osc[2].toLowerCase() : null;
    }

    // A whole escape sequence: a clear of the screen, the cursor's return
    // to the top, and the colours show.
    function obey(sequence) {
      if (sequence[1] === ']') setWindowColours(sequence);
      var csi = /^\x1b\[([0-9;?]*)([@-~])$/.exec(sequence);
      if (csi === null) return;
      if (csi[2] === 'm' && csi[1].indexOf('?') < 0) {
        setColours(csi[1]);
      } else if (csi[2] === 'J' && (csi[1] === '2' || csi[1] === '3')) {
        if (csi[1] === '2') events.clear();
        cells = [];
        erased = [];
        painted = [];
        column = 0;
      } else if (csi[2] === 'H' || csi[2] === 'f') {
        column = 0;
      }
    }

    // The length of the escape sequence at the start of `text`; 0 while it
    // is not complete.
    function sequenceLength(text) {
      if (text.length < 2) return 0;
      if (text[1] === '[') {
        var csi = /^\x1b\[[0-9;?<=>]*[ -/]*[@-~]/.exec(text);
        return csi === null ? 0 : csi[0].length;
      }
      if (text[1] === ']' || text[1] === 'P' || text[1] === '_' || text[1] === '^') {
        var end = text.search(/\x07|\x1b\\/);
        if (end < 0) return 0;
        return end + (text[end] === '\x07' ? 1 : 2);
      }
      return 2;
    }

    function write(text) {
      text = escape + text;
      escape = '';
      for (var i = 0; i < text.length;) {
        var c = text[i];
        if (c === '\x1b') {
          var length = sequenceLength(text.slice(i, i + 4096));
          if (length === 0) {
            escape = text.slice(i);
            return;
          }
          obey(text.slice(i, i + length));
          i += length;
          continue;
        }
        var code = text.codePointAt(i);
        var character = String.fromCodePoint(code);
        i += character.length;
        if (c === '\n') {
          endLine();
        } else if (c === '\r') {
          column = 0;
        } else if (c === '\b') {
          column = Math.max(0, column - 1);
        } else if (c === '\t') {
          column = (Math.floor(column / 8) + 1) * 8;
        } else if (code >= 32 && code !== 127) {
          put(character);
        }
      }
    }

    return {
      write: write,
      // The line not yet ended, as it shows now, and its colours.
      partial: lineText,
      partialColours: function () { return colourRuns(lineEnd()); },
      // The window's default colours now: {foreground, background}, '#rrggbb' or null.
      windowColours: function () { return { foreground: windowColours.foreground, background: windowColours.background }; },
    };
  }

  return { createScreenLines: createScreenLines };
});
