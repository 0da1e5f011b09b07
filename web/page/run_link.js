// A run as a link: the lines typed so far, in the address's fragment (no
// server ever sees it), so that a handout can say "open this: 300 is
// typed already, go on". The fragment is outside input: its lines only
// ever reach the program as typed keys, and one that cannot be read (not
// this form, or holding a control character) gives nothing. Pure, for the
// tests in node.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).runLink = make();
})(this, function () {
  'use strict';

  var kPrefix = '#lines=';
  // A link of at most this many characters in its fragment: long links
  // break in mail and in some browsers' address bars.
  var kMostCharacters = 2000;

  // The fragment for `lines`, or null when it would be longer than allowed.
  function fragmentOf(lines) {
    var fragment = kPrefix + encodeURIComponent(lines.join('\n'));
    return fragment.length - kPrefix.length <= kMostCharacters ? fragment : null;
  }

  // The lines a fragment holds: [] for none, null for one that cannot be
  // read. A control character (a tab, an escape, CR) is never taken: the
  // lines are what a student types.
  function linesOf(fragment) {
    if (fragment === '' || fragment === '#') return [];
    if (fragment.indexOf(kPrefix) !== 0) return null;
    var text;
    try {
      text = decodeURIComponent(fragment.slice(kPrefix.length));
    } catch (error) {
      return null;
    }
    if (/[\u0000-\u0009\u000b-\u001f\u007f-\u009f]/.test(text)) return null;
    return text === '' ? [] : text.split('\n');
  }

  return { fragmentOf: fragmentOf, linesOf: linesOf, mostCharacters: kMostCharacters };
});
