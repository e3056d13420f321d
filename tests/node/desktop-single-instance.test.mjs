// One window per data folder: a later start of the desktop program hands its request to the
// window that runs and exits, a rendezvous left by a killed program is taken over, and a peer
// that sends nonsense costs the running window nothing.
import { after, afterEach, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { alive, binary, spawnGroup, until, xdgFolders } from './desktop-driver.mjs';

let display;
let dataHome;
let env;
const started = [];

before(async () => {
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  // A display with a window manager, as on a desktop, which the programs of each test share.
  display = spawnGroup('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', 'sh', '-c',
    'echo "$DISPLAY|$XAUTHORITY"; exec openbox >/dev/null 2>&1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let out = '';
  display.stdout.on('data', (chunk) => (out += chunk));
  await until('Xvfb starts', () => out.includes('\n'), 30000);
  const [DISPLAY, XAUTHORITY] = out.split('\n')[0].split('|');
  env = { DISPLAY, XAUTHORITY };
});
after(() => {
  if (display) process.kill(-display.pid, 'SIGKILL');
});

// Each test with data and runtime folders of its own.
const freshFolders = () => {
  dataHome = mkdtempSync(join(tmpdir(), 'zorpa-single-'));
  // mkdtemp makes the folder 0700, as a runtime folder is.
  const runtime = mkdtempSync(join(tmpdir(), 'zorpa-single-run-'));
  env = { ...env, ...xdgFolders(dataHome), XDG_RUNTIME_DIR: runtime };
  return runtime;
};
afterEach(async () => {
  for (const child of started.splice(0)) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // ended by itself
    }
  }
  for (const dir of [dataHome, env.XDG_RUNTIME_DIR]) rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

// A start of the program; `exited` answers its exit status once it ends.
function start(...args) {
  const child = spawnGroup(binary, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  child.log = '';
  child.stderr.on('data', (chunk) => (child.log += chunk));
  const ended = new Promise((done) => child.once('exit', (code, signal) => done(code ?? signal)));
  // A start that opened a window of its own runs on: that fails the test instead of holding it up.
  child.exited = Promise.race([ended, sleep(30000).then(() => `still running: ${child.log}`)]);
  started.push(child);
  return child;
}

// The program's shown windows on the display.
const windows = () => {
  const found = spawnSync('xdotool', ['search', '--onlyvisible', '--classname', 'com.brenlow.zorpa'], { env: { ...process.env, ...env }, encoding: 'utf8' });
  return found.stdout.trim().split('\n').filter(Boolean);
};

async function firstWindow() {
  const first = start();
  await until('the window shows', () => windows().length === 1, 30000);
  return first;
}

const stored = () => {
  const file = join(dataHome, 'com.brenlow.zorpa', 'storage.json');
  return existsSync(file) ? JSON.parse(JSON.parse(readFileSync(file, 'utf8')).zorpa).state : null;
};

test('a second start hands over to the running window and exits, leaving one window', async () => {
  freshFolders();
  const first = await firstWindow();
  const second = start();
  assert.equal(await second.exited, 0, second.log);
  assert.deepEqual(windows().length, 1);
  assert.ok(alive(first.pid), 'the first program runs on');
});

test('a second start with --sum shows that sum in the running window', async () => {
  freshFolders();
  const first = await firstWindow();
  // The interface has started and stored its state once.
  await until('the interface stores its state', () => stored(), 30000);
  const second = start('--sum', '250 chf to jpy');
  assert.equal(await second.exited, 0, second.log);
  const state = await until('the sum is shown and stored', () => {
    const now = stored();
    return now?.active === 'CHF' && now.expr === '250' && now;
  }, 30000);
  assert.equal(state.active, 'CHF');
  // The main screen as drawn, kept for the next start, shows the sum converted.
  const screen = join(dataHome, 'cache', 'com.brenlow.zorpa', 'first-screen.html');
  await until('the screen with the sum is kept', () => existsSync(screen) && readFileSync(screen, 'utf8').includes('250.00'), 30000);
  assert.equal(windows().length, 1);
  assert.ok(alive(first.pid));
});

test('two starts at once end with exactly one window', async () => {
  freshFolders();
  const starts = [start(), start()];
  const ended = await Promise.race(starts.map((child) => child.exited.then((code) => ({ child, code }))));
  assert.equal(ended.code, 0, ended.child.log);
  await until('the window shows', () => windows().length === 1, 30000);
  assert.equal(starts.filter((child) => alive(child.pid)).length, 1);
});

test('after the running program is killed, a new start opens a window in its place', async () => {
  const runtime = freshFolders();
  const first = await firstWindow();
  process.kill(first.pid, 'SIGKILL');
  await until('the window goes', () => windows().length === 0, 30000);
  assert.ok(readdirSync(runtime).some((name) => name.endsWith('.socket')), 'the killed program left its socket');
  const next = start();
  await until('a new window shows', () => windows().length === 1, 30000);
  assert.ok(alive(next.pid), next.log);
});

// Sends `bytes` (none: nothing at all) and answers what came back once the window closed it.
const peer = (socket, bytes) =>
  new Promise((done) => {
    const connection = connect(socket);
    let answer = '';
    connection.on('data', (chunk) => (answer += chunk));
    // Writing on after the window has closed the connection fails; its answer is what counts.
    connection.once('error', () => {});
    connection.once('close', () => done(answer));
    connection.once('connect', () => bytes !== null && connection.write(bytes));
  });

test('peers that send nothing, garbage or too much are closed and the window works on', async () => {
  const runtime = freshFolders();
  const first = await firstWindow();
  const socket = join(runtime, readdirSync(runtime).find((name) => name.endsWith('.socket')));
  const answers = await Promise.all([
    peer(socket, null),
    peer(socket, 'garbage\n'),
    peer(socket, '{"sum": 5}\n'),
    peer(socket, '{"open": "/etc/passwd"}\n'),
    peer(socket, 'x'.repeat(64 * 1024)),
  ]);
  assert.deepEqual(answers, ['', '', '', '', '']);
  const second = start();
  assert.equal(await second.exited, 0, second.log);
  assert.equal(windows().length, 1);
  assert.ok(alive(first.pid));
});
