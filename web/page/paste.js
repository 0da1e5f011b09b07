// Paste, as on any page and in the terminals students know: Ctrl+V,
// Ctrl+Shift+V, Shift+Insert and the browser's own menu all paste. Each
// paste is taken once, from the clipboard's text, and the browser's own
// insertion into the terminal's hidden text field is stopped, so that the
// field stays empty and typing after a long paste is as quick as before it.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).paste = make();
})(this, function () {
  'use strict';

  // The pasted text as the terminal sends typed text: every line end a
  // carriage return, as the Enter key. Pure (tests/web/unit/).
  function asTyped(text) {
    return text.replace(/\r\n|\r|\n/g, '\r');
  }

  // Whether a key press is Ctrl+V (no Shift, no Alt): the page's paste,
  // never a ^V for the program.
  function isPasteKey(event) {
    return event.ctrlKey && !event.shiftKey && !event.altKey && !event.metaKey && (event.key === 'v' || event.key === 'V');
  }

  // Takes every paste into `container` (the terminal's element) and hands
  // its text to `send`, before xterm.js or the browser sees it. A paste
  // event that a script dispatched (not the person's) inserts nothing and
  // is left alone: nothing to take, and nothing to stop (an audit that
  // asks whether the page stops pastes sends one).
  function attach(container, send) {
    container.addEventListener('paste', function (event) {
      if (!event.isTrusted) return;
      var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      event.preventDefault();
      event.stopPropagation();
      if (event.target && 'value' in event.target) event.target.value = '';
      if (text !== '') send(asTyped(text));
    }, true);
  }

  return { asTyped: asTyped, isPasteKey: isPasteKey, attach: attach };
});
