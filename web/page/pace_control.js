// The pace controls under the terminal: Pause (Resume while paused), Step
// back and Step (while paused), Slower and Faster, and the factor of the
// delays beside them, remembered while the tab stays open. Buttons in the
// Tab order; no key a program reads is taken for them.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).paceControl = make();
})(this, function () {
  'use strict';

  var kShown = { 4: '4', 2: '2', 1: '1', 0.5: '\u00bd', 0.25: '\u00bc' };

  // elements: {pause, back, step, slower, faster, factor}; pace: pace.js's;
  // words: words.js's; control(button, act): the page's way to wire a
  // button; stepBack(): the page plays the run again to the step before.
  function createPaceControl(elements, pace, words, control, stepBack) {
    function show() {
      var paused = pace.paused();
      // Its label says what it does next; a pressed state as well would
      // say it twice ("Resume, pressed").
      elements.pause.textContent = words.t(paused ? 'resume' : 'pause');
      elements.step.disabled = !paused;
      elements.back.disabled = pace.stepBefore() < 1;
      elements.slower.disabled = pace.slowest();
      elements.faster.disabled = pace.fastest();
      elements.factor.textContent = words.t('paceFactor', { factor: kShown[pace.factor()] });
      document.body.dataset.pace = pace.holding() ? 'held' : paused ? 'paused' : '';
      document.body.dataset.paceHolds = String(pace.holds());
    }

    function remember() {
      try {
        window.sessionStorage.setItem('bitlab-pace', String(pace.factor()));
      } catch (error) { /* not remembered, still in force */ }
    }

    control(elements.pause, function () {
      if (pace.paused()) pace.resume();
      else pace.pause();
    });
    control(elements.step, pace.step);
    control(elements.back, stepBack);
    control(elements.slower, function () { pace.slower(); remember(); });
    control(elements.faster, function () { pace.faster(); remember(); });
    return { show: show };
  }

  // The factor remembered in this tab (null if none).
  function rememberedFactor() {
    try {
      return window.sessionStorage.getItem('bitlab-pace');
    } catch (error) {
      return null;
    }
  }

  return { createPaceControl: createPaceControl, rememberedFactor: rememberedFactor };
});
