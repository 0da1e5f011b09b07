// The text size controls. "Larger text": each press a step larger (fit.js's
// steps); at the largest, back to the usual size; the button says the step
// it is at. "Fit 80 columns": pressed, all 80 columns across the width;
// pressed again, the usual size. Either press undoes the other.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).largerText = make();
})(this, function () {
  'use strict';

  // `fit`: fit.js's attached fit; `words`: words.js's.
  function createLargerText(button, eightyButton, fit, words) {
    function show() {
      var step = fit.larger();
      button.setAttribute('aria-pressed', step > 0 ? 'true' : 'false');
      button.textContent = step === fit.steps ? words.t('normalText')
        : step > 0 ? words.t('largerStep', { step: step, steps: fit.steps }) : words.t('larger');
      eightyButton.setAttribute('aria-pressed', fit.eighty() ? 'true' : 'false');
    }
    function next() {
      fit.setLarger(fit.larger() === fit.steps ? 0 : fit.larger() + 1);
      show();
    }
    function eighty() {
      fit.setEighty(!fit.eighty());
      show();
    }
    show();
    return { show: show, next: next, eighty: eighty };
  }

  return { createLargerText: createLargerText };
});
