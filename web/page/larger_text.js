// "Larger text": each press a step larger (fit.js's steps); at the
// largest, back to the fitted size. The button says the step it is at.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).largerText = make();
})(this, function () {
  'use strict';

  // `fit`: fit.js's attached fit; `words`: words.js's.
  function createLargerText(button, fit, words) {
    function show() {
      var step = fit.larger();
      button.setAttribute('aria-pressed', step > 0 ? 'true' : 'false');
      button.textContent = step === fit.steps ? words.t('normalText')
        : step > 0 ? words.t('largerStep', { step: step, steps: fit.steps }) : words.t('larger');
    }
    function next() {
      fit.setLarger(fit.larger() === fit.steps ? 0 : fit.larger() + 1);
      show();
    }
    show();
    return { show: show, next: next };
  }

  return { createLargerText: createLargerText };
});
