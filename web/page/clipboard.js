// Text onto the clipboard: by the Clipboard API where the page may use it,
// else by the older copy command on a text area made for it (a page
// opened from files, an older browser).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).clipboard = make();
})(this, function () {
  'use strict';

  // Whether the browser copied it.
  function copyByCommand(text) {
    var area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    var copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (refused) { /* not copied */ }
    document.body.removeChild(area);
    return copied;
  }

  // `then`, if given, once the text is copied either way; `refused`, if
  // given, where neither way could (a frame whose page does not allow the
  // clipboard, a browser that refuses the command).
  function copy(text, then, refused) {
    var done = then || function () {};
    var failed = refused || function () {};
    function byCommand() {
      if (copyByCommand(text)) done();
      else failed();
    }
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).then(done, byCommand);
    else byCommand();
  }

  return { copy: copy };
});
