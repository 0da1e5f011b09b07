// The terminal fitted to the screen: its 80 columns across the page's
// width and its rows, the touch keys and the status line within the
// window's height, so that a phone held either way shows them together;
// at most the desktop's 15 px. The larger text (a button, pressed again for
// each step, remembered between pages) has four steps: the fitted size a
// quarter larger each step, up to twice it (a projector's), and never
// below 12 px (a phone's); the terminal then takes as many columns as
// fit: long lines wrap, and nothing is out of reach. On a desktop (a fine
// pointer) the text never shrinks below the desktop's size to keep 80
// columns: a narrow window, or browser zoom (200% halves the CSS pixels of
// the window), gets fewer columns instead, so that zoom enlarges the text
// as it does on any page.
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
  var kSteps = 4;

  // The font size and columns for a room, from the size of one cell at
  // 1 px of font (`cell.width`, `cell.height`), at a step of the larger
  // text (0: none, to kSteps), on a desktop or not. Pure (tests/web/unit/).
  function choose(room, cell, step, desktop) {
    var byWidth = room.width / (kColumns * cell.width);
    var byHeight = room.height / (kRows * cell.height);
    var fitted = desktop ? kLargest : Math.max(4, Math.floor(Math.min(kLargest, byWidth, byHeight) * 10) / 10);
    if (!step && desktop) {
      var fitting = Math.max(kFewestColumns, Math.min(kColumns, Math.floor(room.width / (kLargest * cell.width))));
      return { fontSize: kLargest, columns: fitting };
    }
    if (!step) {
      return { fontSize: fitted, columns: kColumns };
    }
    var wanted = Math.max(kLargerText * (1 + 0.25 * (step - 1)), fitted * (1 + 0.25 * step));
    var size = Math.floor(wanted * 10) / 10;
    var columns = Math.max(kFewestColumns, Math.min(kColumns, Math.floor(room.width / (size * cell.width))));
    return { fontSize: size, columns: columns };
  }

  // The step a remembered setting names ('yes' was the one step there was).
  function storedStep(value) {
    if (value === 'yes') return 1;
    var step = parseInt(value, 10);
    return step >= 1 && step <= kSteps ? step : 0;
  }

  // Before the terminal opens: its font size and columns, from a probe of
  // its font in the page, so that the terminal opens at the size the fit
  // wants and xterm.js, slow to measure a font on a phone, measures it
  // once. `parts`: the terminal's element, its font, and the elements that
  // must be in view with it (the touch keys, the status line). Then
  // attach(terminal) keeps it fitted.
  function prepare(parts) {
    var container = parts.container;
    var larger = 0;  // the step of the larger text
    var desktop = window.matchMedia('(pointer: fine)').matches && !('ontouchstart' in window);
    try {
      larger = storedStep(window.localStorage.getItem('bitlab-larger-text'));
    } catch (error) { /* storage refused: the default */ }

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

    // A cell at 1 px of font, as a line of the font at 100 px shows it.
    function probedCell() {
      var probe = document.createElement('span');
      probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:normal;font-size:100px';
      probe.style.fontFamily = parts.fontFamily;
      probe.textContent = 'WWWWWWWWWW';
      container.appendChild(probe);
      var box = probe.getBoundingClientRect();
      container.removeChild(probe);
      return { width: box.width / 10 / 100, height: box.height / 100 };
    }

    // Once the terminal is open: fitted now and at every change of the window.
    function keepFitted(terminal) {
      function screenSize() {
        var screen = container.querySelector('.xterm-screen');
        return screen ? screen.getBoundingClientRect() : { width: 0, height: 0 };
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
        var wanted = choose(space, cell, larger, desktop);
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
        // The step of the larger text: 0 (none) to steps.
        larger: function () { return larger; },
        steps: kSteps,
        setLarger: function (step) {
          larger = step;
          try {
            window.localStorage.setItem('bitlab-larger-text', String(larger));
          } catch (error) { /* not remembered, still in force */ }
          refit();
        },
      };
    }

    var opening = choose(room(), probedCell(), larger, desktop);
    return { fontSize: opening.fontSize, columns: opening.columns, attach: keepFitted };
  }

  return { choose: choose, storedStep: storedStep, prepare: prepare };
});
