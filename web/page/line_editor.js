// The line being edited for a read, as a console edits it: the presses go
// into the line and are echoed, Backspace takes the last character back,
// Enter hands the line over ("\n" included), Ctrl+D hands over what is
// typed or, on an empty line, ends the input. Pure: the echo is text for
// the terminal, taken by the caller (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).lineEditor = make();
})(this, function () {
  'use strict';

  // Characters that steer how text shows rather than show anything.
  var steers = /^[\u0080-\u009f\u202a-\u202e\u2066-\u2069]/;

  // `queue`: a key queue (key_queue.js).
  function createLineEditor(queue) {
    var line = '';
    var echo = [];

    // One press: the line typed when it is complete, null at the end of
    // the input, undefined while it is not complete.
    function edit(press) {
      if (press === '\r' || press === '\n') {
        echo.push('\r\n');
        var typed = line + '\n';
        line = '';
        return typed;
      }
      if (press === '\x7f' || press === '\b') {
        if (line.length > 0) {
          line = Array.from(line).slice(0, -1).join('');
          echo.push('\b \b');
        }
        return undefined;
      }
      if (press === '\x04') {  // Ctrl+D: the end of the input, or of this line
        var rest = line;
        line = '';
        return rest === '' ? null : rest;
      }
      if (steers.test(press)) {  // C1 and bidirectional controls: never shown raw
        line += press;
        echo.push('?');
      } else if (press.codePointAt(0) >= 32 || press === '\t') {
        line += press;
        echo.push(press);
      }
      return undefined;
    }

    return {
      // A line from the presses already queued, or undefined: plain text
      // goes in at the cost of copying it, so a paste of any length is cheap.
      lineFromQueue: function () {
        while (!queue.isEmpty()) {
          var plain = queue.takePlainText();
          if (plain !== '') {
            line += plain;
            echo.push(plain);
            continue;
          }
          var typed = edit(queue.nextPress());
          if (typed !== undefined) return typed;
        }
        return undefined;
      },
      // What the editing shows, since it was last taken.
      takeEcho: function () {
        var text = echo.join('');
        echo = [];
        return text;
      },
      clear: function () {
        line = '';
        echo = [];
      },
    };
  }

  return { createLineEditor: createLineEditor };
});
