// Text onto the clipboard: by the Clipboard API where the page may use it,
// else by the older copy command on a text area made for it (a page
// opened from files, an older browser).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).clipboard = make();
})(this, function () {
  'use strict';

  function copyByCommand(text) {
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    document.body.removeChild(area);
  }

  // `then`, if given, once the text is copied either way.
  function copy(text, then) {
    var done = then || function () {};
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function () {
        copyByCommand(text);
        done();
      });
    } else {
      copyByCommand(text);
      done();
    }
  }

  return { copy: copy };
});
