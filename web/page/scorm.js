// A program's page as a lesson of a course platform (a SCORM 1.2 package,
// web/tools/make_scorm.js): where the platform's API object is found in a
// window above the page (SCORM 1.2's window.API), the page begins the
// lesson with it, reports it completed when a run of the program ends,
// and finishes it when the page goes. Elsewhere nothing happens.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).scorm = make();
})(this, function () {
  'use strict';

  // SCORM 1.2 asks a lesson to look at most this far up for the API.
  var kMostWindowsUp = 7;

  // The API of a window, or null; a window of another site refuses the look.
  function apiOf(place) {
    try {
      return place && place.API && typeof place.API.LMSInitialize === 'function' ? place.API : null;
    } catch (refused) {
      return null;
    }
  }

  // The platform's API: in the windows above `self` (its frames' parents),
  // then in those above the window that opened it; null if there is none.
  function findApi(self) {
    function upFrom(start) {
      var place = start;
      for (var up = 0; place && up <= kMostWindowsUp; up++) {
        var api = apiOf(place);
        if (api !== null) return api;
        var parent = null;
        try {
          parent = place.parent;
        } catch (refused) { /* none to look at */ }
        if (!parent || parent === place) break;
        place = parent;
      }
      return null;
    }
    var found = self.parent !== self ? upFrom(self.parent) : null;
    if (found === null) {
      try {
        found = self.opener ? upFrom(self.opener) : null;
      } catch (refused) { /* none to look at */ }
    }
    return found;
  }

  // The lesson with `api` (null: no platform): begun at once, completed at
  // a run's end, finished once.
  function createLesson(api) {
    var begun = api !== null && String(api.LMSInitialize('')) === 'true';
    var finished = false;
    return {
      ended: function () {
        if (!begun || finished) return;
        api.LMSSetValue('cmi.core.lesson_status', 'completed');
        api.LMSCommit('');
      },
      finish: function () {
        if (!begun || finished) return;
        finished = true;
        api.LMSFinish('');
      },
    };
  }

  return { findApi: findApi, createLesson: createLesson };
});
