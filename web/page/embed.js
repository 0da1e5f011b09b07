// A program's page inside another site's page (a course's, a learning
// platform's): NAME.html?embed shows only the terminal, its status, the
// touch keys, the pace controls and a link to open the page in bitlab
// (the style sheet hides the rest, by a class the page's head sets before
// it paints). "Copy embed code" gives the <iframe> for it.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).embed = make();
})(this, function () {
  'use strict';

  // Wide enough for 80 columns of 15 px text, high enough for its 25 rows,
  // the status and the pace controls.
  var kWidth = 760;
  var kHeight = 600;

  function isEmbedded(search) {
    return /[?&]embed(=[^&]*)?(&|$)/.test(search);
  }

  function attribute(text) {
    return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  // The <iframe> of the page at `address` (its full address, the fragment
  // left out: a run's link is a link of its own).
  function embedCode(address, name) {
    var page = address.split('#')[0];
    var embedded = isEmbedded(page.replace(/^[^?]*/, '')) ? page : page + (page.indexOf('?') < 0 ? '?' : '&') + 'embed';
    return '<iframe src="' + attribute(embedded) + '" title="' + attribute('bitlab: ' + name) + '" width="' + kWidth +
      '" height="' + kHeight + '" allow="clipboard-read; clipboard-write; fullscreen" style="border: 0"></iframe>';
  }

  return { isEmbedded: isEmbedded, embedCode: embedCode };
});
