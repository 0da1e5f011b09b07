// The terminal fitted to the screen: its 80 columns across the page's
// width and its rows, the touch keys and the status line within the
// window's height, so that a phone held either way shows them together;
// at most the desktop's 15 px. With the larger text (a button, remembered
// between pages), the text is at least 12 px and the terminal takes as
// many columns as then fit: long lines wrap, and nothing is out of reach.
// Browser zoom still enlarges the text: sizes are in CSS pixels.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).fit = make();
})(this, function () {
  'use strict';

  var kColumns = 80;
  var kRows = 25;
  var kLargest = 15;
  var kLargerText = 12;
  var kFewestColumns = 20;

  // The font size and columns for a room, from the size of one cell at
  // 1 px of font (`cell.width`, `cell.height`). Pure (tests/web/unit/).
  function choose(room, cell, larger) {
    var byWidth = room.width / (kColumns * cell.width);
    var byHeight = room.height / (kRows * cell.height);
    var size = Math.min(kLargest, byWidth, byHeight);
    if (!larger || size >= kLargerText) {
      return { fontSize: Math.max(4, Math.floor(size * 10) / 10), columns: kColumns };
    }
    var columns = Math.max(kFewestColumns, Math.min(kColumns, Math.floor(room.width / (kLargerText * cell.width))));
    return { fontSize: kLargerText, columns: columns };
  }

  // `parts`: the terminal (xterm.js), its element, and the elements that
  // must be in view with it (the touch keys, the status line).
  function attach(parts) {
    var terminal = parts.terminal;
    var container = parts.container;
    var larger = false;
    try {
      larger = window.localStorage.getItem('bitlab-larger-text') === 'yes';
    } catch (error) { /* storage refused: the default */ }

    function screenSize() {
      var screen = container.querySelector('.xterm-screen');
      return screen ? screen.getBoundingClientRect() : { width: 0, height: 0 };
    }

    function room() {
      var own = window.getComputedStyle(container);
      var parent = window.getComputedStyle(container.parentElement);
      var width = container.parentElement.clientWidth - parseFloat(parent.paddingLeft) - parseFloat(parent.paddingRight) -
        parseFloat(own.paddingLeft) - parseFloat(own.paddingRight);
      // What must be in view below the terminal, margins included.
      var last = parts.withIt().filter(function (element) { return !element.hidden; }).pop();
      var below = last ? last.getBoundingClientRect().bottom - container.getBoundingClientRect().bottom : 0;
      var height = window.innerHeight - below - parseFloat(own.paddingTop) - parseFloat(own.paddingBottom) - 8;
      return { width: width, height: Math.max(height, 100) };
    }

    // A cell's size at 1 px of font, from the screen as it is: every change
    // of the font makes xterm.js measure it again, which is slow on a
    // phone, so the font is set once.
    function fit() {
      var measured = screenSize();
      if (measured.width === 0) return;
      var font = terminal.options.fontSize;
      var cell = { width: measured.width / terminal.cols / font, height: measured.height / terminal.rows / font };
      var space = room();
      var wanted = choose(space, cell, larger);
      if (wanted.fontSize !== font) terminal.options.fontSize = wanted.fontSize;
      if (wanted.columns !== terminal.cols) terminal.resize(wanted.columns, kRows);
      // Rounding may leave the screen a little wide: shrink until it fits.
      for (var tries = 0; tries < 20 && screenSize().width > space.width && wanted.fontSize > 4; tries++) {
        wanted.fontSize = Math.floor((wanted.fontSize - 0.2) * 10) / 10;
        terminal.options.fontSize = wanted.fontSize;
      }
      document.body.dataset.columns = String(terminal.cols);
    }

    // On a short window the terminal's top goes to the window's, so that
    // it, the touch keys and the status line are in view together.
    function showTogether() {
      var top = container.getBoundingClientRect().top;
      var last = parts.withIt().filter(function (element) { return !element.hidden; }).pop() || container;
      if (last.getBoundingClientRect().bottom > window.innerHeight && top > 0) {
        window.scrollBy(0, top - 4);
      }
    }

    function refit() {
      fit();
      showTogether();
    }

    window.addEventListener('resize', refit);
    window.addEventListener('orientationchange', refit);
    refit();

    return {
      refit: refit,
      larger: function () { return larger; },
      setLarger: function (wanted) {
        larger = wanted;
        try {
          window.localStorage.setItem('bitlab-larger-text', larger ? 'yes' : 'no');
        } catch (error) { /* not remembered, still in force */ }
        refit();
      },
    };
  }

  return { choose: choose, attach: attach };
});
