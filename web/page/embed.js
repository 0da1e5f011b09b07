// A program's page inside another site's page (a course's, a learning
// platform's): NAME.html?embed shows only the terminal, its status, the
// touch keys, the pace controls and a link to open the page in bitlab
// (the style sheet hides the rest, by a class the page's head sets before
// it paints). "Copy embed code" gives the <iframe> for it: as wide as its
// container up to 80 columns' width, and as high as the page asks. The
// page tells its host the height it wants, as learning platforms' own
// resizers take it (LTI's {subject: 'lti.frameResize', height}), and as a
// host's one line of script can (README).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).embed = make();
})(this, function () {
  'use strict';

  // Wide enough for 80 columns of 15 px text, high enough for its 25 rows,
  // the status and the pace controls.
  var kWidth = 760;
  var kHeight = 600;
  var kRows = 25;

  function isEmbedded(search) {
    return /[?&]embed(=[^&]*)?(&|$)/.test(search);
  }

  function attribute(text) {
    return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  // The <iframe> of the page at `address` (its full address, the fragment
  // left out: a run's link is a link of its own). Inside it, for a
  // platform that strips the frame and keeps what it held, a link to the
  // page with a picture of the program's first screen (pictures/NAME.svg,
  // made at build time); a browser never shows it.
  function embedCode(address, name) {
    var page = address.split('#')[0];
    var embedded = isEmbedded(page.replace(/^[^?]*/, '')) ? page : page + (page.indexOf('?') < 0 ? '?' : '&') + 'embed';
    var own = page.replace(/\?.*$/, '');
    var picture = own.replace(/[^/]*$/, '') + 'pictures/' + name + '.svg';
    return '<iframe src="' + attribute(embedded) + '" title="' + attribute('bitlab: ' + name) + '" width="' + kWidth +
      '" height="' + kHeight + '" allow="clipboard-read; clipboard-write; fullscreen" ' +
      'style="border: 0; width: 100%; max-width: ' + kWidth + 'px">' +
      '<a href="' + attribute(own) + '"><img src="' + attribute(picture) + '" alt="' +
      attribute(name + ' in bitlab, its first screen: open it') + '" style="max-width: 100%"></a></iframe>';
  }

  // The height the embedded page wants: what it holds now, and the rows
  // its terminal lacks of its 25 (a frame too low gets fewer rows; told
  // this, its host makes room for all of them).
  function wantedHeight(pageHeight, rows, rowHeight) {
    return Math.ceil(pageHeight + Math.max(0, kRows - rows) * rowHeight);
  }

  // Tells the host the height the page wants whenever it changes:
  // measure() gives {pageHeight, rows, rowHeight}; post(message) sends it.
  function createHeightReport(measure, post) {
    var told = 0;
    return function report() {
      var now = measure();
      var height = wantedHeight(now.pageHeight, now.rows, now.rowHeight);
      if (height === told) return;
      told = height;
      post({ subject: 'lti.frameResize', height: height });
    };
  }

  return { isEmbedded: isEmbedded, embedCode: embedCode, createHeightReport: createHeightReport };
});
