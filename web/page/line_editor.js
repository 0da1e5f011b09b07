// The line being edited for a read: the console layer's own line editor
// (console/line_editing.cpp, built for the page as JavaScript by
// web/CMakeLists.txt: bitlabLineEditorEngine), the one a terminal's reads
// and the bitlab menu use, so that a press does the same here as there.
// This part hands it the presses the key queue holds and keeps its echo
// for the caller; the editor knows the prompt's row and the terminal's
// width from `screen` (tests/web/unit/ run it without a page).
(function (root, make) {
  if (typeof module === 'object' && module.exports) {
    module.exports = make(function () {
      // In node, the engine from the web build (BITLAB_SITE's folder's parent).
      var path = require('path');
      return require(path.join(process.env.BITLAB_SITE || '', '..', 'page_line_editor.js'));
    });
  } else {
    (root.bitlabPage = root.bitlabPage || {}).lineEditor = make(function () { return root.bitlabLineEditorEngine; });
  }
})(this, function (engineFactory) {
  'use strict';

  // The longest text handed over in one call: a paste of any length goes in
  // in pieces, each within the engine's stack.
  var mostAtOnce = 16384;

  var engine = null;  // made at the first line
  function theEngine() {
    if (engine === null) {
      engine = {};
      engineFactory()(engine);  // ready at once: JavaScript, nothing to load
    }
    return engine;
  }

  // `queue`: a key queue (key_queue.js); `screen`: prompt() the text the
  // cursor's row shows before the read, columns() the terminal's width.
  function createLineEditor(queue, screen) {
    var echo = [];
    var editing = false;
    var pasting = false;

    function call(name, returns, types, values) {
      return theEngine().ccall(name, returns, types, values);
    }

    function begin() {
      if (editing) return;
      var prompt = screen ? screen.prompt() : '';
      var columns = screen ? screen.columns() : 80;
      call('bitlab_editor_begin', null, ['string', 'number', 'number'], [prompt, columns, pasting ? 1 : 0]);
      editing = true;
    }

    // One press or a run of plain text into the editor: 0 while the line
    // goes on, 1 when it ended, 2 at the end of the input.
    function press(text) {
      var step = call('bitlab_editor_press', 'number', ['string'], [text]);
      echo.push(call('bitlab_editor_echo', 'string', [], []));
      return step;
    }

    var lastShown = '';

    function finish(step) {
      var line = call('bitlab_editor_line', 'string', [], []);
      lastShown = call('bitlab_editor_shown', 'string', [], []);
      pasting = call('bitlab_editor_pasting', 'number', [], []) !== 0;
      editing = false;
      return step === 2 ? null : line + '\n';
    }

    return {
      // A line from the presses already queued ("\n" at its end), null at
      // the end of the input, or undefined while no line is complete.
      lineFromQueue: function () {
        while (!queue.isEmpty()) {
          begin();
          var plain = queue.takePlainText();
          var step = 0;
          if (plain === '') {
            step = press(queue.nextPress());
          } else {
            for (var at = 0; at < plain.length && step === 0;) {
              var end = Math.min(at + mostAtOnce, plain.length);
              var last = plain.charCodeAt(end - 1);
              if (end < plain.length && last >= 0xd800 && last <= 0xdbff) end += 1;  // a character whole
              step = press(plain.slice(at, end));
              at = end;
            }
          }
          if (step !== 0) return finish(step);
        }
        return undefined;
      },
      // The terminal's width changed: the line being edited is shown
      // again, with its prompt, in the new width.
      resized: function () {
        if (!editing) return;
        echo.push(call('bitlab_editor_resize', 'string', ['string', 'number'], [screen.prompt(), screen.columns()]));
      },
      // What the line last handed over showed on the screen, its edits
      // done (for the run's record, which takes no cursor moves).
      shownLine: function () { return lastShown; },
      // What the editing shows, since it was last taken.
      takeEcho: function () {
        var text = echo.join('');
        echo = [];
        return text;
      },
      // A new run: nothing of the last one's line or lines.
      clear: function () {
        echo = [];
        editing = false;
        pasting = false;
        if (engine !== null) call('bitlab_editor_forget', null, [], []);
      },
    };
  }

  return { createLineEditor: createLineEditor };
});
