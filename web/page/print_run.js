// What a printer gets (site.css's print style shows this alone): the
// program's name and the date, then the whole run as Save keeps it.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).printRun = make();
})(this, function () {
  'use strict';

  // `text()`: the run's record as Save keeps it.
  function attach(printed, programName, text) {
    window.addEventListener('beforeprint', function () {
      printed.textContent = programName + ' \u2014 ' + new Date().toLocaleString() + '\n\n' + text();
    });
  }

  return { attach: attach };
});
