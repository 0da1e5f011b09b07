// "Show the code": a panel beside the terminal (below it on a narrow
// screen) with the program's own C++ sources, highlighted at build time
// (web/tools/show_code.js), each file with line numbers, a copy button and a
// link that downloads it. The sources are loaded only when asked (a
// script, code/NAME.js, so that a page opened from files loads them too;
// the service worker keeps it once fetched). The panel scrolls by itself;
// a screen reader finds each file as a region holding code.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).codePanel = make();
})(this, function () {
  'use strict';

  // The numbers of a text's lines, one a line.
  function lineNumbers(text) {
    var count = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
    var numbers = [];
    for (var line = 1; line <= count; line++) numbers.push(String(line));
    return numbers.join('\n');
  }

  // parts: {button, panel, name, words, copy (clipboard.js's), say(key, values),
  // moved() (the page's layout changed: the terminal fits again, in view)}.
  function createCodePanel(parts) {
    var files = null;
    var loading = false;

    function element(tag, className, text) {
      var made = document.createElement(tag);
      if (className) made.className = className;
      if (text !== undefined) made.textContent = text;
      return made;
    }

    function fileSection(file) {
      var section = element('section', 'code-file');
      var head = element('div', 'code-head');
      head.appendChild(element('h2', '', file.name));
      var copy = element('button', 'copy-code', parts.words.t('copyCode'));
      copy.type = 'button';
      copy.addEventListener('click', function () {
        parts.copy(file.text, function () { parts.say('codeCopied', { file: file.name }); });
      });
      head.appendChild(copy);
      var download = element('a', 'download-code', parts.words.t('downloadCode'));
      // Made once a file: the panel is made again in another language.
      if (file.address === undefined) {
        file.address = URL.createObjectURL(new Blob([file.text], { type: 'text/plain;charset=utf-8' }));
      }
      download.href = file.address;
      download.download = file.name;
      head.appendChild(download);
      section.appendChild(head);
      // A region of its own, reachable by Tab, so that a keyboard scrolls it too.
      var scroll = element('div', 'code-scroll');
      scroll.tabIndex = 0;
      scroll.setAttribute('role', 'region');
      scroll.setAttribute('aria-label', file.name);
      var pre = element('pre', 'code');
      var numbers = element('span', 'line-numbers', lineNumbers(file.text));
      numbers.setAttribute('aria-hidden', 'true');
      var code = element('code', 'hljs language-cpp');
      code.innerHTML = file.html;  // made at build time from the program's own sources
      pre.appendChild(numbers);
      pre.appendChild(code);
      scroll.appendChild(pre);
      section.appendChild(scroll);
      return section;
    }

    function render() {
      parts.panel.textContent = '';
      parts.panel.appendChild(element('h2', 'code-title', parts.words.t('codeOf', { name: parts.name })));
      files.forEach(function (file) { parts.panel.appendChild(fileSection(file)); });
    }

    function show(open) {
      parts.panel.hidden = !open;
      document.documentElement.classList.toggle('showing-code', open);
      parts.button.setAttribute('aria-expanded', open ? 'true' : 'false');
      parts.button.textContent = parts.words.t(open ? 'hideCode' : 'showCode');
    }

    function toggled(open) {
      show(open);
      parts.moved();
    }

    function load(then) {
      if (loading) return;
      loading = true;
      var script = document.createElement('script');
      script.src = 'code/' + parts.name + '.js';
      script.onload = function () {
        loading = false;
        if (window.bitlabOffline) window.bitlabOffline.keep([script.src]);
        files = (window.bitlabCode || {})[parts.name] || null;
        if (files === null) parts.say('codeMissing', {});
        else then();
      };
      script.onerror = function () {
        loading = false;
        parts.say('codeMissing', {});
      };
      document.head.appendChild(script);
    }

    show(false);
    return {
      toggle: function () {
        if (!parts.panel.hidden) {
          toggled(false);
        } else if (files !== null) {
          toggled(true);
        } else {
          load(function () {
            render();
            toggled(true);
          });
        }
      },
      // The page's words again in another language.
      again: function () {
        show(!parts.panel.hidden);
        if (files !== null) render();
      },
    };
  }

  return { createCodePanel: createCodePanel, lineNumbers: lineNumbers };
});
