// The presses the program has not taken yet, oldest first, as the chunks
// the terminal sent: in a chunk, an escape sequence (and all after it) is
// one press, any other character one press each. A paste is one chunk, so
// that taking its presses costs as much as its length, no more. Pure: no
// page, no terminal (tests/web/unit/).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).keyQueue = make();
})(this, function () {
  'use strict';

  function createKeyQueue() {
    var chunks = [];
    var at = 0;  // how far the first chunk is taken

    function dropTaken(chunk) {
      if (at >= chunk.text.length) {
        chunks.shift();
        at = 0;
      }
    }

    // Plain characters: no control character, no DEL, no C1 control, no
    // bidirectional control (the line editor shows those as '?').
    var plainRun = /[^\x00-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]+/y;

    return {
      enqueue: function (data) {
        var escape = data.indexOf('\x1b');
        var text = escape < 0 ? data : data.slice(0, escape);
        if (text.length > 0) chunks.push({ text: text, whole: false });
        if (escape >= 0) chunks.push({ text: data.slice(escape), whole: true });
      },
      isEmpty: function () { return chunks.length === 0; },
      // The next press: one character, or an escape sequence whole.
      nextPress: function () {
        var chunk = chunks[0];
        var press;
        if (chunk.whole) {
          press = chunk.text;
          at = chunk.text.length;
        } else {
          press = String.fromCodePoint(chunk.text.codePointAt(at));
          at += press.length;
        }
        dropTaken(chunk);
        return press;
      },
      // Plain characters at the front, as many as there are up to the next
      // control character, taken at once; '' when a control comes first.
      takePlainText: function () {
        var chunk = chunks[0];
        if (chunk === undefined || chunk.whole) return '';
        plainRun.lastIndex = at;
        var match = plainRun.exec(chunk.text);
        if (match === null) return '';
        at += match[0].length;
        dropTaken(chunk);
        return match[0];
      },
      clear: function () {
        chunks = [];
        at = 0;
      },
    };
  }

  return { createKeyQueue: createKeyQueue };
});
