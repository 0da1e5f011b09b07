// The terminal fitted to the window: as many columns as fit the page's
// width (80 at most) and as many rows as fit the window's height (25 at
// most) with the touch keys and the status line below them, so that the
// cursor's row, the status and the keys are in view together at any size
// of text or window: a projector at 150 %, a phone either way up, with its
// keyboard open or not. Rows that do not fit go to the scrollback above,
// and the view follows the cursor.
//
// The text: on a desktop (a fine pointer) the desktop's 15 px, never less,
// so that browser zoom enlarges it as on any page (a narrow or zoomed
// window gets fewer columns); on a touch screen 80 columns across the
// width, but never below a readable 12 px (a phone upright gets fewer
// columns, long lines wrap). "Fit 80 columns" gives all 80 columns across
// whatever the size, and "Larger text" (a button, pressed again for each
// step) four steps: the size a quarter larger each step, up to twice it.
// Both are remembered between pages.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).fit = make();
})(this, function () {
  'use strict';

  var kColumns = 80;
  var kRows = 25;
  var kLargest = 15;
  var kReadable = 12;
  var kFewestColumns = 20;
  var kFewestRows = 5;
  var kSteps = 4;

  function tenths(size) {
    return Math.floor(size * 10) / 10;
  }

  function between(least, value, most) {
    return Math.max(least, Math.min(most, value));
  }

  // The font size, columns and rows for a room, from the size of one cell
  // at 1 px of font (`cell.width`, `cell.height`), at a step of the larger
  // text (0: none, to kSteps), on a desktop or not, with 80 columns asked
  // for or not; presenting, the program's whole 80 by 25 screen as large
  // as the room lets it be. Pure (tests/web/unit/).
  function choose(room, cell, step, desktop, eighty, presenting) {
    var acrossTheWidth = tenths(room.width / (kColumns * cell.width));
    if (presenting) {
      var whole = Math.max(4, Math.min(acrossTheWidth, tenths(room.height / (kRows * cell.height))));
      return { fontSize: whole, columns: kColumns, rows: kRows };
    }
    var size;
    if (eighty) size = between(4, acrossTheWidth, kLargest);
    else if (desktop) size = kLargest;
    else size = between(kReadable, acrossTheWidth, kLargest);
    if (step && !eighty) size = tenths(Math.max(kReadable * (1 + 0.25 * (step - 1)), size * (1 + 0.25 * step)));
    return {
      fontSize: size,
      columns: between(kFewestColumns, Math.floor(room.width / (size * cell.width)), kColumns),
      rows: between(kFewestRows, Math.floor(room.height / (size * cell.height)), kRows),
    };
  }

  // The step a remembered setting names ('yes' was the one step there was).
  function storedStep(value) {
    if (value === 'yes') return 1;
    var step = parseInt(value, 10);
    return step >= 1 && step <= kSteps ? step : 0;
  }

  // What the window shows: the visual viewport where there is one (a
  // phone's open keyboard takes its height away), pinch zoom undone, so
  // that zooming in does not shrink the terminal.
  function visibleHeight() {
    var view = window.visualViewport;
    return view ? view.height * view.scale : window.innerHeight;
  }

  function visibleTop() {
    var view = window.visualViewport;
    return view ? view.offsetTop : 0;
  }

  // Before the terminal opens: its font size, columns and rows, from a
  // probe of its font in the page, so that the terminal opens at the size
  // the fit wants and xterm.js, slow to measure a font on a phone, measures
  // it once. `parts`: the terminal's element, its font, and the elements
  // that must be in view with it (the touch keys, the status line). Then
  // attach(terminal) keeps it fitted.
  function prepare(parts) {
    var container = parts.container;
    var larger = 0;  // the step of the larger text
    var eighty = false;  // "Fit 80 columns"
    var presenting = false;  // "Present"
    var desktop = window.matchMedia('(pointer: fine)').matches && !('ontouchstart' in window);
    try {
      larger = storedStep(window.localStorage.getItem('bitlab-larger-text'));
      eighty = window.localStorage.getItem('bitlab-fit-80') === 'yes';
    } catch (error) { /* storage refused: the default */ }

    function remember(key, value) {
      try {
        window.localStorage.setItem(key, value);
      } catch (error) { /* not remembered, still in force */ }
    }

    // What must be in view with the terminal: the last of them.
    function lastWithIt() {
      return parts.withIt().filter(function (element) { return element.getClientRects().length > 0; }).pop();
    }

    // The room for the terminal's cells, once the page is scrolled to put
    // its top at the window's.
    function room() {
      var own = window.getComputedStyle(container);
      var parent = window.getComputedStyle(container.parentElement);
      var width = container.parentElement.clientWidth - parseFloat(parent.paddingLeft) - parseFloat(parent.paddingRight) -
        parseFloat(own.paddingLeft) - parseFloat(own.paddingRight);
      // What must be in view below the terminal, margins included.
      var last = lastWithIt();
      var below = last ? last.getBoundingClientRect().bottom - container.getBoundingClientRect().bottom : 0;
      var height = visibleHeight() - below - parseFloat(own.paddingTop) - parseFloat(own.paddingBottom) - 8;
      return { width: width, height: Math.max(height, 60) };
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
      // phone, so the font is set only when it changes.
      function fit() {
        var measured = screenSize();
        if (measured.width === 0) return;
        var font = terminal.options.fontSize;
        var cell = { width: measured.width / terminal.cols / font, height: measured.height / terminal.rows / font };
        var space = room();
        var wanted = choose(space, cell, larger, desktop, eighty, presenting);
        if (wanted.fontSize !== font) terminal.options.fontSize = wanted.fontSize;
        if (wanted.columns !== terminal.cols || wanted.rows !== terminal.rows) terminal.resize(wanted.columns, wanted.rows);
        // Rounding may leave the screen a little wide or tall: shrink until it
        // fits. Presenting, the whole screen stays: the font shrinks for the
        // height too (Firefox's cells come out a little taller).
        function over() {
          var size = screenSize();
          return size.width > space.width || (presenting && size.height > space.height);
        }
        for (var tries = 0; tries < 20 && over() && wanted.fontSize > 4; tries++) {
          wanted.fontSize = tenths(wanted.fontSize - 0.2);
          terminal.options.fontSize = wanted.fontSize;
        }
        while (screenSize().height > space.height && terminal.rows > kFewestRows) terminal.resize(terminal.cols, terminal.rows - 1);
        document.body.dataset.columns = String(terminal.cols);
        document.body.dataset.rows = String(terminal.rows);
      }

      // The terminal's top to the window's when it and what must be in view
      // with it are not in view together (a short window, a turned phone,
      // a phone's keyboard opening); never while pinch zoom is in force.
      function showTogether() {
        var view = window.visualViewport;
        if (view && view.scale > 1.01) return;
        var top = container.getBoundingClientRect().top - visibleTop();
        var last = lastWithIt() || container;
        var bottom = last.getBoundingClientRect().bottom - visibleTop();
        if (top < 0 || bottom > visibleHeight()) window.scrollBy(0, top - 4);
      }

      function refit() {
        fit();
        showTogether();
      }

      // A change of the window refits; it brings the terminal back into view
      // only when the window turned or changed its width, or lost much of its
      // height (a phone's keyboard opening over a terminal in use), not when
      // a phone's address bar comes and goes as the student scrolls to read.
      var before = { width: window.innerWidth, height: visibleHeight() };
      function windowChanged() {
        var now = { width: window.innerWidth, height: visibleHeight() };
        var typing = container.contains(document.activeElement);
        var moved = now.width !== before.width || (typing && now.height < before.height - 150);
        before = now;
        fit();
        if (moved) showTogether();
      }

      window.addEventListener('resize', windowChanged);
      window.addEventListener('orientationchange', refit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', windowChanged);
      refit();

      return {
        refit: refit,
        // The step of the larger text: 0 (none) to steps.
        larger: function () { return larger; },
        steps: kSteps,
        setLarger: function (step) {
          larger = step;
          eighty = false;
          remember('bitlab-larger-text', String(larger));
          remember('bitlab-fit-80', '');
          refit();
        },
        // "Present": the whole screen of the program as large as it fits.
        setPresenting: function (on) {
          presenting = on;
          refit();
        },
        // "Fit 80 columns": on or off; on, the larger text is off.
        eighty: function () { return eighty; },
        setEighty: function (on) {
          eighty = on;
          if (on) larger = 0;
          remember('bitlab-larger-text', String(larger));
          remember('bitlab-fit-80', on ? 'yes' : '');
          refit();
        },
      };
    }

    var opening = choose(room(), probedCell(), larger, desktop, eighty);
    return { fontSize: opening.fontSize, columns: opening.columns, rows: opening.rows, attach: keepFitted };
  }

  return { choose: choose, storedStep: storedStep, prepare: prepare };
});
