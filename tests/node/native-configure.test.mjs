// Configuring the native build: the desktop program embeds a built interface, so a folder without
// one stops the configure step with a message that says what to do, and nothing is generated.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';

const root = resolve(import.meta.dirname, '../..');
const dir = mkdtempSync(join(tmpdir(), 'zorpa-configure-'));
after(() => rmSync(dir, { recursive: true, force: true }));

const configure = (dist) =>
  spawnSync('cmake', ['-S', root, '-B', join(dir, 'build'), '-G', 'Ninja', '-DCMAKE_CXX_COMPILER=g++', `-DZORPA_WEB_DIST=${dist}`], {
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
  assert.match(message, /Build it with `make web`/);
  assert.equal(existsSync(join(dir, 'build', 'build.ninja')), false);
});
