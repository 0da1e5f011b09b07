// What the page says, in the page's words (words.js): each status and note
// kept as its words' keys and values, so that a switch of the language
// says it again in the other. start.js gives each line of the page that
// speaks (the status, the link's note) a sayer.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).pageWords = make();
})(this, function () {
  'use strict';

  // `words`: words.js's (t(key, values)); `name`: the program's, a value
  // of every message.
  function createSaying(words, name) {
    function message(key, values) {
      var all = { name: name };
      for (var each in values || {}) all[each] = values[each];
      return { key: key, values: all };
    }

    // A message's values may be messages themselves (the reason a page
    // cannot start), said in the same language.
    function inWords(messages) {
      return messages.map(function (part) {
        var values = {};
        for (var each in part.values) {
          var value = part.values[each];
          values[each] = value !== null && typeof value === 'object' ? inWords([value]) : value;
        }
        return words.t(part.key, values);
      }).join(' ');
    }

    // What `element` says: the messages given last, said again by again().
    function sayer(element, onSay) {
      var said = [];
      function show() {
        element.textContent = inWords(said);
        if (onSay) onSay();
      }
      return {
        say: function () {
          said = Array.prototype.slice.call(arguments);
          show();
        },
        again: function () {
          if (said.length > 0) show();
        },
        // Whether it says `messages` now, in these words.
        says: function (messages) { return element.textContent === inWords(messages); },
        keep: function (messages) { said = messages; },
      };
    }

    return { message: message, inWords: inWords, sayer: sayer };
  }

  return { createSaying: createSaying };
});
