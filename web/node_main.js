// The test builds in node (recorded/NAME.js): main is started through
// Asyncify's ccall, as the page starts it, so that its return value after
// any number of asynchronous reads becomes the exit status.
Module['onRuntimeInitialized'] = function () {
  Module['ccall']('main', 'number', ['number', 'number'], [0, 0], { async: true }).then(function (status) {
    Module['_exit'](status);
  });
};
