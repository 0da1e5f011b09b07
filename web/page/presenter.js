// The presenter's view: "Present" fills the screen with the terminal (the
// Fullscreen API where the browser gives it, the whole window otherwise),
// its text as large as lets the program's 80 by 25 screen fit, the status
// line and the pace controls below it, everything else hidden (by the
// class `presenting` on <html>); the same button leaves, and so does the
// browser's own way out of full screen. In the whole-window form Esc stays
// a key of the program's. "Light terminal": white and black in place of
// the console's black and grey, for a bright room, remembered.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).presenter = make();
})(this, function () {
  'use strict';

  // The console's palette for a light terminal: the default background
  // white and the text black; the console's black (a program's background
  // colour 0) white and its greys dark, so that a program's own colour
  // commands show on white as they show on black. xterm.js's least
  // contrast (4.5:1) then moves any text colour too light for its cell.
  function lightTheme(theme) {
    var light = {};
    for (var name in theme) light[name] = theme[name];
    light.background = '#ffffff';
    light.foreground = '#0c0c0c';
    light.cursor = '#0c0c0c';
    light.black = '#ffffff';
    light.white = '#3a3a3a';
    light.brightWhite = '#0c0c0c';
    light.selectionBackground = '#b4cdf0';
    return light;
  }

  // parts: {present, light (the two buttons), fit (fit.js's attached fit),
  // terminal, theme (the console's), windowColours (the run's, as the
  // record has them), words, say(key) (the note)}.
  function createPresenter(parts) {
    var rootElement = document.documentElement;
    var presenting = false;
    var inFullScreen = false;
    var light = false;
    try {
      light = window.localStorage.getItem('bitlab-light-terminal') === 'yes';
    } catch (error) { /* storage refused: the default */ }

    function show() {
      parts.present.textContent = parts.words.t(presenting ? 'leavePresenting' : 'present');
      parts.present.setAttribute('aria-pressed', presenting ? 'true' : 'false');
      parts.light.setAttribute('aria-pressed', light ? 'true' : 'false');
    }

    function leave() {
      if (!presenting) return;
      presenting = false;
      rootElement.classList.remove('presenting');
      if (inFullScreen && document.fullscreenElement) document.exitFullscreen().catch(function () {});
      inFullScreen = false;
      parts.fit.setPresenting(false);
      show();
    }

    function enter() {
      presenting = true;
      rootElement.classList.add('presenting');
      // Asked for in the press itself: a browser gives full screen only to a
      // person's gesture. The request's outcome is on the page
      // (data-full-screen: asked, yes, no); left before it came (pressed twice
      // at once), full screen is left as it comes. Refused in a frame (its
      // page did not allow it), the frame is filled, and the note says why.
      function refused() {
        rootElement.dataset.fullScreen = 'no';
        if (window.parent !== window) parts.say('presentInFrame');
      }
      if (rootElement.requestFullscreen && document.fullscreenEnabled !== false) {
        rootElement.dataset.fullScreen = 'asked';
        rootElement.requestFullscreen().then(function () {
          rootElement.dataset.fullScreen = 'yes';
          if (presenting) inFullScreen = true;
          else document.exitFullscreen().catch(function () {});
        }, refused);
      } else {
        refused();
      }
      parts.fit.setPresenting(true);
      show();
    }

    // The browser's own way out of full screen (Esc there) leaves too.
    document.addEventListener('fullscreenchange', function () {
      if (document.fullscreenElement === null && inFullScreen) {
        inFullScreen = false;
        leave();
      } else {
        parts.fit.refit();
      }
    });

    // A new theme gives the terminal its default colours back, also in
    // place of the window's colours the run set (OSC 10 and 11: patterntable's
    // color 67), which are the run's own and written again.
    function applyLight() {
      parts.terminal.options.theme = light ? lightTheme(parts.theme) : parts.theme;
      var set = parts.windowColours();
      if (set.foreground) parts.terminal.write('\x1b]10;' + set.foreground + '\x07');
      if (set.background) parts.terminal.write('\x1b]11;' + set.background + '\x07');
      rootElement.classList.toggle('light-terminal', light);
    }
    applyLight();
    show();

    return {
      show: show,
      presenting: function () { return presenting; },
      togglePresenting: function () {
        if (presenting) leave();
        else enter();
      },
      toggleLight: function () {
        light = !light;
        try {
          window.localStorage.setItem('bitlab-light-terminal', light ? 'yes' : '');
        } catch (error) { /* not remembered, still in force */ }
        applyLight();
        show();
      },
    };
  }

  return { createPresenter: createPresenter, lightTheme: lightTheme };
});
