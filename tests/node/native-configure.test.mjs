// Configuring the native build: the desktop program embeds a built interface, so a folder without
// one stops the configure step with a message that says what to do, and nothing is generated;
// make lint's tree, which reads no interface file, configures without one all the same.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';

const root = resolve(import.meta.dirname, '../..');
const dir = mkdtempSync(join(tmpdir(), 'zorpa-configure-'));
after(() => rmSync(dir, { recursive: true, force: true }));

const configure = (dist, ...options) =>
  spawnSync('cmake', ['-S', root, '-B', join(dir, 'build'), '-G', 'Ninja', '-DCMAKE_CXX_COMPILER=g++', `-DZORPA_WEB_DIST=${dist}`, ...options], {
    encoding: 'utf8',
  });

test('a web build without an index.html stops the configure step with what to do', () => {
  const dist = join(dir, 'dist');
  mkdirSync(join(dist, 'assets'), { recursive: true });
  writeFileSync(join(dist, 'assets', 'app.js'), '');
  const run = configure(dist);
  assert.notEqual(run.status, 0);
  const message = run.stderr.replace(/\s+/g, ' ');
  assert.match(message, new RegExp(`The desktop program embeds the web build, and there is none: no index.html in ZORPA_WEB_DIST \\(${dist}\\)`));
  assert.match(message, /Build it with `make web-desktop`/);
  assert.equal(existsSync(join(dir, 'build', 'build.ninja')), false);
});

test("make lint's tree configures without a web build, and its program says why it does not build", () => {
  const dist = join(dir, 'none');
  const run = configure(dist, '-DZORPA_INTERFACE_OPTIONAL=ON', '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON');
  assert.equal(run.status, 0, run.stderr);
  const commands = JSON.parse(readFileSync(join(dir, 'build', 'compile_commands.json'), 'utf8')).map((c) => c.file);
  assert.ok(commands.includes(join(root, 'shell/desktop/early_keys.cpp')), 'the window\'s sources are in the compile database');
  const headers = spawnSync('cmake', ['--build', join(dir, 'build'), '--target', 'zorpa_lint_headers'], { encoding: 'utf8' });
  assert.equal(headers.status, 0, headers.stdout);
  const program = spawnSync('cmake', ['--build', join(dir, 'build'), '--target', 'zorpa_desktop_assets'], { encoding: 'utf8' });
  assert.notEqual(program.status, 0);
  assert.match(program.stdout.replace(/\s+/g, ' '), /The desktop program embeds the web build, and there is none/);
});
