// "Save": the run as Save keeps it (run_record.js's text), downloaded as
// NAME-YYYY-MM-DD-HHMMSS.txt in UTF-8 (.html for Save as HTML's).
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).saveRun = make();
})(this, function () {
  'use strict';

  function fileName(programName, date, extension) {
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return programName + '-' + date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) +
      '-' + two(date.getHours()) + two(date.getMinutes()) + two(date.getSeconds()) + '.' + (extension || 'txt');
  }

  // `text` downloaded as `name`, of the media type `type` in UTF-8.
  function download(name, text, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: type + ';charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  function save(programName, text) {
    download(fileName(programName, new Date()), text, 'text/plain');
  }

  return { fileName: fileName, save: save, download: download };
});
