// The project's version is the one of CMake's project(); the programs get it from there. The npm
// manifest, its lock and the newest release of the metainfo (which the Debian changelog is made
// from) must say the same.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';

const root = resolve(import.meta.dirname, '../..');
const read = (path) => readFileSync(join(root, path), 'utf8');

test('the npm manifest, its lock and the metainfo carry the version of the CMake project', () => {
  const version = /^project\(zorpa VERSION (\d+\.\d+\.\d+)\b/m.exec(read('CMakeLists.txt'))?.[1];
  assert.ok(version, 'CMakeLists.txt names no project version');
  const manifest = JSON.parse(read('package.json'));
  const lock = JSON.parse(read('package-lock.json'));
  const newestRelease = /<release version="([^"]+)"/.exec(read('assets/linux/com.brenlow.zorpa.metainfo.xml'))?.[1];
  assert.deepEqual(
    { manifest: manifest.version, lock: lock.version, lockRoot: lock.packages[''].version, newestRelease },
    { manifest: version, lock: version, lockRoot: version, newestRelease: version },
  );
});
