// The linter's rules for the page's JavaScript: its modules and its worker
// run in the browser, the tests, the benchmark and the file server under
// node. `npx eslint` in web/ checks them all (scripts/lint.sh).
import js from '@eslint/js';
import globals from 'globals';

export default [
  // A template: the build writes the version and the file list into it.
  {ignores: ['page/sw.js']},
  js.configs.recommended,
  {
    linterOptions: {reportUnusedDisableDirectives: 'error'},
    rules: {
      'no-unused-vars': ['error', {args: 'after-used', caughtErrors: 'none'}],
      eqeqeq: ['error', 'always', {null: 'ignore'}],
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  {
    files: ['page/**/*.js'],
    ignores: ['page/worker.js'],
    languageOptions: {globals: globals.browser},
  },
  {
    files: ['page/worker.js'],
    languageOptions: {globals: globals.worker},
  },
  {
    files: ['serve.mjs', 'eslint.config.js'],
    languageOptions: {globals: globals.node},
  },
  {
    // The tests and the benchmark run under node and hand functions to the
    // page, which run there.
    files: ['tests/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
