// A run as a link: the lines typed so far, in the address's fragment (no
// server ever sees it), so that a handout can say "open this: 300 is
// typed already, go on"; a run that also took single key presses (a key
// wait, reflectkey's keys) keeps its keys as typed instead. A link to a
// step names the step too: the run opens paused there. The fragment
// is outside input: it only ever reaches the program as typed keys, and
// one that cannot be read (too long, not this form, or holding a control
// character) gives nothing. Pure, for the tests in node.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).runLink = make();
})(this, function () {
  'use strict';

  var kPrefix = '#lines=';
  var kKeysPrefix = '#keys=';
  // A link of at most this many characters in its fragment: long links
  // break in mail and in some browsers' address bars.
  var kMostCharacters = 2000;
  // Never taken from a link: control characters (a tab, an escape, CR),
  // C1 controls, and the bidirectional controls that would make the text
  // read otherwise than it is.
  var kRefused = /[\u0000-\u001f\u007f-\u009f\u202a-\u202e\u2066-\u2069]/;

  function within(fragment, prefix) {
    return fragment.length - prefix.length <= kMostCharacters ? fragment : null;
  }

  // The fragment for `lines`, or null when it would be longer than allowed.
  function fragmentOf(lines) {
    return within(kPrefix + encodeURIComponent(lines.join('\n')), kPrefix);
  }

  // The fragment for a run that took key presses as well as lines: its
  // keys as typed, CR ending each line; null when too long.
  function fragmentOfKeys(keys) {
    return within(kKeysPrefix + encodeURIComponent(keys), kKeysPrefix);
  }

  // Whether a fragment is longer than any link this page makes: refused at
  // once, before it is read.
  function tooLong(fragment) {
    return fragment.length > kKeysPrefix.length + kMostCharacters + 1;
  }

  function decoded(fragment, prefix) {
    try {
      return decodeURIComponent(fragment.slice(prefix.length));
    } catch (error) {
      return null;
    }
  }

  // After the typing, a link to a step has '&step=N' (the run stops there,
  // paused), and a run that read the clock '&clock=T,T' (the times it
  // read, so that padcipher draws the same pad). The typing never holds a
  // bare '&' (it is encoded).
  function typingOf(fragment) {
    var end = fragment.indexOf('&');
    return end < 0 ? fragment : fragment.slice(0, end);
  }

  // The step and the clock a fragment names: {step: N or 0, clock: [T...]},
  // or null for a part that cannot be read.
  function stepOf(fragment) {
    var found = { step: 0, clock: [] };
    var parts = fragment.split('&').slice(1);
    for (var i = 0; i < parts.length; i++) {
      var part = /^(step|clock)=(.*)$/.exec(parts[i]);
      if (part === null) return null;
      if (part[1] === 'step') {
        if (!/^[1-9][0-9]{0,5}$/.test(part[2])) return null;
        found.step = Number(part[2]);
      } else {
        if (!/^[0-9]{1,12}(,[0-9]{1,12}){0,15}$/.test(part[2])) return null;
        found.clock = part[2].split(',').map(Number);
      }
    }
    return found;
  }

  // What a link adds to a fragment for its step (0: none) and its clock
  // ([] where the run never read it).
  function stepPart(step, clock) {
    return (step > 0 ? '&step=' + step : '') + (clock.length > 0 ? '&clock=' + clock.slice(0, 16).join(',') : '');
  }

  // The lines a fragment holds: [] for none, null for one that cannot be
  // read (too long, another form, a character refused).
  function linesOf(whole) {
    var fragment = typingOf(whole);
    if (fragment === '' || fragment === '#') return [];
    if (tooLong(fragment) || fragment.indexOf(kPrefix) !== 0) return null;
    var text = decoded(fragment, kPrefix);
    if (text === null || kRefused.test(text.replace(/\n/g, ''))) return null;  // LF parts the lines
    return text === '' ? [] : text.split('\n');
  }

  // The keys a fragment types, lines ended by CR: '' for none, null for
  // one that cannot be read.
  function keysOf(whole) {
    if (stepOf(whole) === null) return null;
    var fragment = typingOf(whole);
    if (!tooLong(fragment) && fragment.indexOf(kKeysPrefix) === 0) {
      var keys = decoded(fragment, kKeysPrefix);
      return keys === null || kRefused.test(keys.replace(/\r/g, '')) ? null : keys;
    }
    var lines = linesOf(fragment);
    return lines === null ? null : lines.map(function (line) { return line + '\r'; }).join('');
  }

  return {
    fragmentOf: fragmentOf,
    fragmentOfKeys: fragmentOfKeys,
    linesOf: linesOf,
    keysOf: keysOf,
    stepOf: stepOf,
    stepPart: stepPart,
    tooLong: tooLong,
    mostCharacters: kMostCharacters,
  };
});
