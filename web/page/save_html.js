// "Save as HTML": the whole run, as Save keeps it (across screen clears),
// as one HTML file with no script: the program's colours kept, every
// cell at least WCAG's 4.5:1 as on the page's terminal, monospaced, the
// program's name and the date at its head, its colours kept on paper too.
// Pure (tests/web/unit/); save_run.js downloads it.
(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make();
  else (root.bitlabPage = root.bitlabPage || {}).saveHtml = make();
})(this, function () {
  'use strict';

  var kAnsiNames = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
  var kLeastContrast = 4.5;

  function escaped(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  }

  // An SGR colour code (30-37, 90-97, 40-47, 100-107) as the theme's colour.
  function codeColour(code, theme) {
    var bright = code >= 90;
    var name = kAnsiNames[code % 10];
    return theme[bright ? 'bright' + name[0].toUpperCase() + name.slice(1) : name];
  }

  function channels(hex) {
    return [1, 3, 5].map(function (at) { return parseInt(hex.slice(at, at + 2), 16); });
  }

  function luminance(rgb) {
    var linear = rgb.map(function (value) {
      var c = value / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  }

  function contrast(a, b) {
    var la = luminance(a);
    var lb = luminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  }

  function hexOf(rgb) {
    return '#' + rgb.map(function (value) { return (value < 16 ? '0' : '') + value.toString(16); }).join('');
  }

  // The text's colour moved toward white or black (whichever stands out
  // more from the background), its hue kept, until it reaches the least
  // contrast with the background.
  function readable(foreground, background) {
    var text = channels(foreground);
    var ground = channels(background);
    if (contrast(text, ground) >= kLeastContrast) return foreground;
    var towards = contrast([255, 255, 255], ground) >= contrast([0, 0, 0], ground) ? 255 : 0;
    for (var step = 1; step <= 20; step++) {
      var mixed = text.map(function (value) { return Math.round(value + (towards - value) * step / 20); });
      if (contrast(mixed, ground) >= kLeastContrast) return hexOf(mixed);
    }
    return towards === 255 ? '#ffffff' : '#000000';
  }

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // record: run_record.js's coloured(); options: {name, date, theme
  // (console_theme.js's), lang}.
  function runAsHtml(record, options) {
    var theme = options.theme;
    var windowText = record.window.foreground || theme.foreground;
    var windowGround = record.window.background || theme.background;
    var body = record.lines.map(function (line) {
      if (line.cleared) return '<span class="cleared">' + escaped(line.text) + '</span>';
      if (!line.colours) return escaped(line.text);
      var at = 0;
      return line.colours.map(function (run) {
        var text = line.text.slice(at, at + run.length);
        at += run.length;
        var ground = run.background === null ? windowGround : codeColour(run.background, theme);
        var colour = readable(run.foreground === null ? windowText : codeColour(run.foreground, theme), ground);
        if (colour === windowText && ground === windowGround) return escaped(text);
        var style = 'color: ' + colour + (ground === windowGround ? '' : '; background: ' + ground);
        return '<span style="' + style + '">' + escaped(text) + '</span>';
      }).join('') + escaped(line.text.slice(at));
    });
    var date = options.date;
    var when = date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' + two(date.getDate()) + ' ' +
      two(date.getHours()) + ':' + two(date.getMinutes());
    var head = record.head === '' ? '' : escaped(record.head) + '\n';
    return '<!DOCTYPE html>\n<html lang="' + escaped(options.lang) + '">\n<head>\n<meta charset="utf-8">\n' +
      '<meta name="viewport" content="width=device-width, initial-scale=1">\n' +
      '<title>' + escaped(options.name + ' \u2014 ' + when) + '</title>\n<style>\n' +
      'body { margin: 1em; background: #fff; color: #000; font-family: system-ui, sans-serif; }\n' +
      'h1 { font-size: 1.3em; margin: 0; }\n' +
      'pre { font: 15px/1.2 "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; white-space: pre-wrap; ' +
      'padding: 0.5em; color: ' + readable(windowText, windowGround) + '; background: ' + windowGround + '; ' +
      '-webkit-print-color-adjust: exact; print-color-adjust: exact; }\n' +
      '</style>\n</head>\n<body>\n' +
      '<h1>' + escaped(options.name) + '</h1>\n<p>' + escaped(when) + '</p>\n' +
      '<pre>' + head + body.join('\n') + '\n</pre>\n</body>\n</html>\n';
  }

  return { runAsHtml: runAsHtml, readable: readable };
});
