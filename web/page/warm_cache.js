// Warms the browser's cache for the next program page: once the student
// has been reading or typing a while (the program waits), the files of the
// site are fetched one after another at a low priority, so that the next
// page has its program at hand; what is cached already costs nothing, and
// a page left at once loses at most the one file under way. Not from
// files (nothing to fetch), nor where the connection asks to save data.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).warmCache = make();
})(this, function () {
  'use strict';

  var kAfterMilliseconds = 3000;
  var started = false;

  function fetchInTurn(files) {
    if (files.length === 0) return;
    var options = { credentials: 'same-origin', priority: 'low' };
    fetch(files[0], options).then(function (response) { return response.arrayBuffer(); }).then(
      function () { fetchInTurn(files.slice(1)); },
      function () { /* offline or refused: the pages load as they would */ });
  }

  // Called at every wait of the program; warms once, a while after the first.
  function warm(files) {
    if (started || !/^https?:$/.test(window.location.protocol)) return;
    if (navigator.connection && navigator.connection.saveData) return;
    started = true;
    setTimeout(function () { fetchInTurn(files); }, kAfterMilliseconds);
  }

  return { warm: warm };
});
