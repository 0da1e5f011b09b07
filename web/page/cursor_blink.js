// The terminal's cursor blinks as a desktop terminal's does: only while
// the terminal has the focus, and not for long once no key is pressed (it
// stays shown, still), so that an idle page does next to no work: a
// blinking cursor repaints the terminal twice a second for as long as the
// page is open. A key press or the focus come back start it again. Pure
// (tests/web/unit/), on the timer it is given.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).cursorBlink = make();
})(this, function () {
  'use strict';

  // How long the cursor blinks after the last key or the focus, as GTK's
  // terminals keep it (gtk-cursor-blink-timeout).
  var kBlinksFor = 10000;

  // blink(on): turns the terminal's blinking on or off; timer: {later(then,
  // ms) -> id, cancel(id)}. Returns what the page tells it: focused(),
  // blurred(), pressed() (a key at the terminal).
  function createCursorBlink(blink, timer) {
    var stop = null;
    var on = false;

    function set(value) {
      if (value !== on) blink(value);
      on = value;
    }

    function cancel() {
      if (stop !== null) timer.cancel(stop);
      stop = null;
    }

    function start() {
      cancel();
      set(true);
      stop = timer.later(function () {
        stop = null;
        set(false);
      }, kBlinksFor);
    }

    var focused = false;
    return {
      focused: function () {
        focused = true;
        start();
      },
      blurred: function () {
        focused = false;
        cancel();
        set(false);
      },
      pressed: function () {
        if (focused) start();
      },
      blinksFor: kBlinksFor,
    };
  }

  return { createCursorBlink: createCursorBlink };
});
