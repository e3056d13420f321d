// The desktop program's command line: --help and --version answer without a display, and an
// argument it does not know is a usage error, not a window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

import { binary } from './desktop-driver.mjs';

const version = /^project\(zorpa VERSION (\d+\.\d+\.\d+)\b/m.exec(
  readFileSync(resolve(import.meta.dirname, '../../CMakeLists.txt'), 'utf8'),
)[1];

// No display at all: an answer that needed one would fail with 101 instead.
const run = (...args) => {
  const env = { ...process.env };
  for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'XAUTHORITY']) delete env[name];
  return spawnSync(binary, args, { env, encoding: 'utf8', timeout: 10000 });
};

test('--help lists one usage line per option and exits 0', () => {
  const { status, stdout, stderr } = run('--help');
  assert.equal(status, 0, stderr);
  assert.equal(stderr, '');
  assert.match(stdout, /^usage: zorpa /);
  for (const option of ['--help', '--version', '--sum SUM', '--automation'])
    assert.equal(stdout.split('\n').filter((line) => line.trimStart().startsWith(`${option} `)).length, 1, `${option}:\n${stdout}`);
});

test('--version prints the version of the build', () => {
  assert.deepEqual(
    (({ status, stdout, stderr }) => ({ status, stdout, stderr }))(run('--version')),
    { status: 0, stdout: `zorpa ${version}\n`, stderr: '' },
  );
});

test('an argument the program does not know is a usage error with a hint to --help', () => {
  const cases = [
    [['--help-me'], 'unknown option --help-me'],
    [['--sum', '5 eur', 'extra'], 'unexpected argument extra'],
    [['-x'], 'unknown option -x'],
    [['--sum'], 'the option --sum needs a sum'],
  ];
  for (const [args, why] of cases) {
    const { status, stdout, stderr } = run(...args);
    assert.deepEqual({ status, stdout, stderr }, {
      status: 2,
      stdout: '',
      stderr: `zorpa: ${why}\nTry 'zorpa --help' for the options.\n`,
    }, args.join(' '));
  }
});
