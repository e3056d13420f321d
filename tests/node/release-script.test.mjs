// scripts/release.sh refuses what would make a release nobody can or should install, before it
// writes anything. (A good release is packed, served and installed by desktop-update.test.mjs.)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '../..');
const script = join(root, 'scripts/release.sh');

let scratch;
let keys;
let otherKeys;
let insideKey;

const makeKeys = (name) => {
  const pair = { public: join(scratch, `${name}.pub`), secret: join(scratch, `${name}.key`) };
  const made = spawnSync('minisign', ['-G', '-W', '-f', '-p', pair.public, '-s', pair.secret], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  return pair;
};

before(() => {
  scratch = mkdtempSync(join(tmpdir(), 'zorpa-release-'));
  keys = makeKeys('release');
  otherKeys = makeKeys('other');
  writeFileSync(join(scratch, 'zorpa'), '#!/bin/sh\necho zorpa\n', { mode: 0o755 });
  // A key kept inside the checkout, as someone might by mistake.
  const folder = join(root, 'build/test-data');
  mkdirSync(folder, { recursive: true });
  insideKey = join(folder, 'release-script-test.key');
  copyFileSync(keys.secret, insideKey);
});

after(() => {
  rmSync(scratch, { recursive: true, force: true });
  if (insideKey) rmSync(insideKey, { force: true });
});

test('the release script refuses bad settings and writes nothing', () => {
  const pack = () => ({
    ZORPA_MINISIGN_KEY: keys.secret,
    ZORPA_RELEASE_PROGRAM: join(scratch, 'zorpa'),
    ZORPA_RELEASE_VERSION: '1.2.3',
    ZORPA_RELEASE_BASE_URL: 'https://example.com/downloads/zorpa',
  });
  const cases = [
    ['no secret key', { ...pack(), ZORPA_MINISIGN_KEY: '' }, /set ZORPA_MINISIGN_KEY/],
    ['a missing secret key', { ...pack(), ZORPA_MINISIGN_KEY: join(scratch, 'none.key') }, /no secret key at/],
    ['a secret key inside the checkout', { ...pack(), ZORPA_MINISIGN_KEY: insideKey, ZORPA_MINISIGN_PUBKEY: keys.public }, /lies inside the repository/],
    ['a packed program without a version', { ...pack(), ZORPA_RELEASE_VERSION: '' }, /set ZORPA_RELEASE_VERSION/],
    ['a packed program without a base address', { ...pack(), ZORPA_RELEASE_BASE_URL: '' }, /set ZORPA_RELEASE_BASE_URL/],
    ['a plain http base address', { ...pack(), ZORPA_RELEASE_BASE_URL: 'http://example.com/downloads/zorpa' }, /must be served over https/],
    ['a public key of another pair', { ...pack(), ZORPA_MINISIGN_PUBKEY: otherKeys.public }, /the key files are not a pair/],
  ];
  for (const [name, env, message] of cases) {
    const dist = join(scratch, `dist-${name.replace(/\W+/g, '-')}`);
    const run = spawnSync(script, [], {
      encoding: 'utf8',
      env: { ...process.env, ZORPA_RELEASE_NOTES: '', ZORPA_RELEASE_DIST: dist, ...env },
    });
    assert.equal(run.status, 1, `${name}: ${run.stdout}${run.stderr}`);
    assert.match(run.stderr, message, name);
    assert.ok(!existsSync(dist), `${name}: something was written`);
  }
});
