// The desktop program updating itself, end to end under Xvfb: a release packed and signed by
// scripts/release.sh and served by a loopback HTTPS server, whose certificate only this test
// trusts, is found at first draw and offered in the banner; a click installs it and the program
// restarts as the new version.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { AttachedProgram, exeOf, xdgFolders } from './desktop-driver.mjs';

const root = resolve(import.meta.dirname, '../..');
// Built by tests/CMakeLists.txt: the desktop program at 0.9.0 and at 0.10.0, with the updater's
// endpoint, key and certificates taken from the environment.
const programs = {
  old: join(root, 'build/native/tests/zorpa_update_e2e_old'),
  new: join(root, 'build/native/tests/zorpa_update_e2e_new'),
};

function run(command, args, env = {}) {
  const done = spawnSync(command, args, { encoding: 'utf8', env: { ...process.env, ...env } });
  assert.equal(done.status, 0, `${command} ${args.join(' ')}: ${done.stdout}${done.stderr}`);
  return done.stdout;
}

// `explain` adds what the program and the server saw to a timeout's message.
let explain = () => '';
async function until(what, check, tries = 300) {
  for (let i = 0; i < tries; i++) {
    const value = await check();
    if (value) return value;
    await sleep(100);
  }
  throw new Error(`timed out waiting until ${what}${explain()}`);
}

// Serves `www` and notes every path asked for.
async function startServer(www, certificate) {
  const requests = [];
  const server = createServer(
    { key: readFileSync(certificate.key), cert: readFileSync(certificate.cert) },
    (request, response) => {
      const path = decodeURIComponent(new URL(request.url, 'https://host').pathname);
      requests.push(path);
      const file = join(www, path);
      if (!file.startsWith(`${www}/`) || !existsSync(file) || !statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-length': statSync(file).size });
      createReadStream(file).pipe(response);
    },
  );
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, requests, port: server.address().port };
}

const bodyText = (session) => session.run('return document.body.innerText');

// Opens the settings sheet and yields its about line.
async function aboutLine(session) {
  await session.run('document.querySelector(\'button[aria-label="Settings"]\').click()');
  return until('the settings sheet shows its about line', () =>
    session.run(`
      const line = [...document.querySelectorAll('p')].find((p) => /^Zorpa \\d/.test(p.textContent));
      return line ? line.textContent : null;`),
  );
}

describe('desktop program update', () => {
  let scratch;
  let web;
  let app;
  let program;
  let session;

  before(async () => {
    for (const file of Object.values(programs)) assert.ok(existsSync(file), `missing: ${file}`);
    scratch = mkdtempSync(join(tmpdir(), 'zorpa-update-'));
    const keys = { public: join(scratch, 'release.pub'), secret: join(scratch, 'release.key') };
    run('minisign', ['-G', '-W', '-f', '-p', keys.public, '-s', keys.secret]);
    const certificate = { cert: join(scratch, 'cert.pem'), key: join(scratch, 'key.pem') };
    run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
      '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
      '-keyout', certificate.key, '-out', certificate.cert]);

    const www = join(scratch, 'www');
    web = await startServer(www, certificate);
    const folder = `https://127.0.0.1:${web.port}/downloads/zorpa`;
    run(join(root, 'scripts/release.sh'), [], {
      ZORPA_MINISIGN_KEY: keys.secret,
      ZORPA_RELEASE_PROGRAM: programs.new,
      ZORPA_RELEASE_VERSION: 'v0.10.0',
      ZORPA_RELEASE_BASE_URL: folder,
      ZORPA_RELEASE_DIST: join(www, 'downloads/zorpa'),
      ZORPA_RELEASE_NOTES: 'Faster start',
    });

    app = join(scratch, 'app');
    mkdirSync(app);
    copyFileSync(programs.old, join(app, 'zorpa'));
    program = new AttachedProgram(join(app, 'zorpa'), {
      ...xdgFolders(scratch),
      ZORPA_E2E_UPDATE_ENDPOINT: `${folder}/latest.json`,
      ZORPA_E2E_UPDATE_PUBLIC_KEY: readFileSync(keys.public).toString('base64'),
      ZORPA_E2E_UPDATE_CA_FILE: certificate.cert,
    });
    explain = () => `\nrequests: ${web.requests.join(' ') || 'none'}\nprogram: ${program.log.slice(-3000)}`;
    await program.start();
    session = await program.session();
    await session.open('zorpa://app/index.html');
  });

  after(async () => {
    await session?.end();
    await program?.stop();
    web?.server.close();
    if (scratch) rmSync(scratch, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  test('the newer release is found at first draw and offered in the banner', async () => {
    const shown = await until('the banner shows', async () => {
      const text = await bodyText(session);
      return text.includes('is ready') && text;
    });
    assert.match(shown, /Version 0\.10\.0 is ready · Restart/);
    await session.screenshot('update-banner');
    assert.ok(web.requests.includes('/downloads/zorpa/latest.json'), web.requests.join(' '));
    const manifest = JSON.parse(readFileSync(join(scratch, 'www/downloads/zorpa/latest.json'), 'utf8'));
    assert.equal(manifest.version, '0.10.0');
    const [release] = Object.values(manifest.platforms);
    assert.ok(web.requests.includes(new URL(release.url).pathname), web.requests.join(' '));
    assert.equal(await aboutLine(session), 'Zorpa 0.9.0 · Made by Brenlow · brenlow.com');
    await session.run("document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
    assert.deepEqual(readdirSync(app), ['zorpa'], 'nothing is installed before the click');
    assert.deepEqual(readFileSync(join(app, 'zorpa')), readFileSync(programs.old));
  });

  test('a click installs the release and the program restarts as the new version', async () => {
    const manifestRequests = () => web.requests.filter((path) => path.endsWith('/latest.json')).length;
    const checksBefore = manifestRequests();
    // Clicked after the script returns: the process is replaced once the install is done.
    await session.run(`
      const banner = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('is ready'));
      setTimeout(() => banner.click(), 0);`);
    const installed = join(app, 'zorpa');
    await until('the same process runs the installed new program', () => {
      try {
        return statSync(`/proc/${program.pid}/exe`).ino === statSync(installed).ino &&
          readFileSync(installed).equals(readFileSync(programs.new));
      } catch {
        return false;
      }
    });
    assert.equal(exeOf(program.pid), installed, 'the process runs the installed path, not a deleted file');
    assert.deepEqual(readdirSync(app), ['zorpa'], 'no staging folder or old copy is left beside it');

    session = await program.reattach();
    await session.open('zorpa://app/index.html');
    assert.equal(await aboutLine(session), 'Zorpa 0.10.0 · Made by Brenlow · brenlow.com');
    await session.screenshot('updated-about');
    // The new program checks again at first draw, and its own version is offered no more.
    await until('the new program asks for the manifest', () => manifestRequests() > checksBefore);
    await sleep(1000);
    assert.doesNotMatch(await bodyText(session), /is ready/);
    assert.equal(program.xvfb.exitCode, null, `the program ended: ${program.log}`);
  });
});
