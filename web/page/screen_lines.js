// What the terminal shows, as lines of text: the page's record of a run
// and its live region read the same lines. Written text goes in as the
// terminal gets it (the program's output with the console's glyphs, the
// page's echo of typed keys, escape sequences among them) and comes out as
// whole lines, as the console shows them: a carriage return goes back to
// the line's start and what follows overwrites it, a backspace steps back,
// a tab goes on to the next multiple of eight, a bell shows nothing,
// colours and titles are dropped, and a clear of the screen is an event
// of its own. A line longer than the terminal is one line. Pure
// (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).screenLines = make();
})(this, function () {
  'use strict';

  // `events.line(text)` for each line ended, `events.clear()` for each
  // clear of the screen.
  function createScreenLines(events) {
    var cells = [];     // the current line, a character a cell
    var erased = [];    // cells blanked by an erase (Backspace's "\b \b")
    var column = 0;
    var escape = '';    // an escape sequence cut between two writes

    function lineText() {
      var end = cells.length;
      while (end > 0 && erased[end - 1]) end--;
      var text = '';
      for (var i = 0; i < end; i++) text += cells[i] === undefined ? ' ' : cells[i];
      return text;
    }

    function endLine() {
      events.line(lineText());
      cells = [];
      erased = [];
      column = 0;
    }

    function put(character) {
      erased[column] = character === ' ' && cells[column] !== undefined && cells[column] !== ' ';
      cells[column] = character;
      column++;
    }

    // A whole escape sequence: only a clear of the screen shows.
    function obey(sequence) {
      var csi = /^\x1b\[([0-9;?]*)([@-~])$/.exec(sequence);
      if (csi === null) return;
      if (csi[2] === 'J' && (csi[1] === '2' || csi[1] === '3')) {
        if (csi[1] === '2') events.clear();
        cells = [];
        erased = [];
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
      // The line not yet ended, as it shows now.
      partial: lineText,
    };
  }

  return { createScreenLines: createScreenLines };
});
