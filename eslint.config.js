// ESLint's configuration (tools/lint/ pins its version; ./check lint runs
// it): the recommended rules, with each file's environment, so that a name
// no environment defines is found.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  { ignores: ['build*/**', '**/node_modules/**'] },
  js.configs.recommended,
  {
    rules: {
      // A terminal's text is matched for its control characters on purpose.
      'no-control-regex': 'off',
      // A caught error that is not used says what was expected to fail.
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
    },
  },
  {
    // Node's scripts: the site's build, its tests, the bench.
    files: ['web/tools/*.js', 'tests/**/*.js', 'bench/**/*.js', 'eslint.config.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    // The browser tests hand functions to the page they drive.
    files: ['tests/web/**/*.js', 'bench/**/*.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
    // Expected output is written as the program writes it, blanks and all.
    rules: { 'no-regex-spaces': 'off' },
  },
  {
    // The page's scripts, classic scripts in a browser, each also loaded as
    // a CommonJS module by the unit tests.
    files: ['web/page/*.js', 'web/site/offline.js', 'web/site/words.js', 'web/site/load.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        module: 'readonly',
        require: 'readonly',
        // What the page's other scripts define: xterm.js and the program.
        Terminal: 'readonly',
        bitlabProgram: 'readonly',
        // The node half of a part's loader (tests/web/unit/).
        process: 'readonly',
      },
    },
  },
  {
    files: ['web/site/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    // Emscripten's JavaScript library, in a page and in node (the tables):
    // the names its linker gives it.
    files: ['console/web/imports.js', 'console/web/host_protocol.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        require: 'readonly',
        Buffer: 'readonly',
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        Asyncify: 'readonly',
        HEAPU8: 'readonly',
        HEAPU32: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        _emscripten_force_exit: 'readonly',
        // The library's own object, $bitlabWeb, as its functions name it.
        bitlabWeb: 'readonly',
        bitlabHostProtocol: 'readonly',
        module: 'readonly',
      },
    },
  },
];
