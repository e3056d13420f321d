// How the desktop window opens, under Xvfb with a window manager: from its first frame it shows
// the page's background in the shade the stored choice or the desktop asks for, never WebKit's
// white, and the main screen as the last start kept it where there is one; and on a 1080p screen
// at 200 % it fits the screen. Without a GPU the program itself loads no GL driver.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { binary, descendants, desktopDisplay, exeOf, programWindows, startProgram, storedState, until, xdgFolders } from './desktop-driver.mjs';

const pixels = resolve(import.meta.dirname, '../desktop/window_pixels.py');
const light = '#f4f4f5';
const dark = '#09090b';

// A start of the program in a data folder of its own, holding `theme` as the stored choice if
// given; `run` gets the environment and a function that starts the program (or another build of
// it), and its answer is returned.
async function withProgram(display, extra, theme, run) {
  const dataHome = mkdtempSync(join(tmpdir(), 'zorpa-start-'));
  if (theme) {
    mkdirSync(join(dataHome, 'com.brenlow.zorpa'));
    writeFileSync(join(dataHome, 'com.brenlow.zorpa', 'storage.json'),
      JSON.stringify({ zorpa: JSON.stringify({ state: { theme }, version: 1 }) }));
  }
  const env = { ...display.env, ...xdgFolders(dataHome), XDG_RUNTIME_DIR: dataHome, ...extra };
  let program;
  try {
    return await run(env, (build = binary) => (program = startProgram(env, [], build)));
  } finally {
    if (program) process.kill(-program.pid, 'SIGKILL');
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

// The colours at the window's centre from the moment it shows, for four seconds.
const colours = (env, pid) =>
  new Promise((done, fail) => {
    const child = spawn('/usr/bin/python3', [pixels, 'watch', String(pid), '4'], { env: { ...process.env, ...env } });
    let out = '';
    let err = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (err += chunk));
    child.once('exit', (code) => (code === 0 ? done(JSON.parse(out)) : fail(new Error(err))));
  });

describe('the first frames', () => {
  let display;
  before(async () => {
    assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
    display = await desktopDisplay();
  });
  after(() => display?.stop());

  // The page paints in the desktop's shade; what it shows of a stored choice is its own.
  const cases = [
    { name: 'a light desktop', env: {}, theme: null, first: light, page: light },
    { name: 'a dark GTK theme', env: { GTK_THEME: 'Adwaita:dark' }, theme: null, first: dark, page: dark },
    { name: 'a dark GTK theme and the stored choice system', env: { GTK_THEME: 'Adwaita:dark' }, theme: 'system', first: dark, page: dark },
    { name: 'a light desktop and the stored choice dark', env: {}, theme: 'dark', first: dark },
    { name: 'a dark GTK theme and the stored choice light', env: { GTK_THEME: 'Adwaita:dark' }, theme: 'light', first: light },
  ];
  for (const { name, env: extra, theme, first, page } of cases) {
    test(`with ${name} the window shows ${first} before the page paints, and no white`, async () => {
      const seen = await withProgram(display, extra, theme, (env, start) => colours(env, start().pid));
      assert.equal(seen[0], first, seen.join(' '));
      assert.ok(!seen.includes('#ffffff'), seen.join(' '));
      if (page) assert.deepEqual(seen, [page]);
    });
  }
});

// The colours of the window's row `y`, in the first frame that shows the window or once the page
// has long painted.
const row = (env, pid, y, mode) => {
  const r = spawnSync('/usr/bin/python3', [pixels, mode, String(pid), String(y)], { env: { ...process.env, ...env }, encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
};

test('after a start has kept its main screen, the next one shows it from its first frame', async () => {
  const display = await desktopDisplay();
  const dataHome = mkdtempSync(join(tmpdir(), 'zorpa-start-'));
  const env = { ...display.env, ...xdgFolders(dataHome), XDG_RUNTIME_DIR: dataHome };
  const picture = join(dataHome, 'cache', 'com.brenlow.zorpa', 'first-screen.png');
  const kept = () => existsSync(picture) && statSync(picture).size > 0;
  let program;
  try {
    program = startProgram(env);
    await until('the main screen is kept', kept, 30000);
    program.kill('SIGTERM');
    await program.exited;
    program = startProgram(env);
    // Through the second currency's row: flag, code, name and amount.
    const first = row(env, program.pid, 172, 'first');
    await until('the interface stores its state', () => storedState(dataHome), 30000);
    await sleep(1000);
    const painted = row(env, program.pid, 172, 'row');
    assert.ok(new Set(painted).size > 8, painted.join(' '));
    assert.deepEqual(first, painted);
  } finally {
    if (program) process.kill(-program.pid, 'SIGKILL');
    display.stop();
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
});

test('on a 1080p screen at 200 % the window opens inside the screen', async () => {
  const display = await desktopDisplay('1920x1080x24');
  try {
    const box = await withProgram(display, { GDK_SCALE: '2' }, null, async (env, start) => {
      const program = start();
      const [window] = await until('the window shows', () => {
        const shown = programWindows(env, program.pid);
        return shown.length ? shown : null;
      }, 30000);
      // Placed and sized by then: the interface has run.
      await until('the interface stores its state', () => storedState(env.XDG_DATA_HOME), 30000);
      const out = spawnSync('xdotool', ['getwindowgeometry', '--shell', window], { env: { ...process.env, ...env }, encoding: 'utf8' }).stdout;
      return Object.fromEntries(['X', 'Y', 'WIDTH', 'HEIGHT'].map((name) => [name, Number(new RegExp(`^${name}=(-?\\d+)`, 'm').exec(out)[1])]));
    });
    assert.ok(box.X >= 0 && box.Y >= 0 && box.X + box.WIDTH <= 1920 && box.Y + box.HEIGHT <= 1080, JSON.stringify(box));
    // As tall as the screen lets it be, in device pixels: 540 logical ones.
    assert.equal(box.HEIGHT, 1080, JSON.stringify(box));
  } finally {
    display.stop();
  }
});

// Whether a process maps Mesa's GL driver (with software GL it brings LLVM, some 50 MiB).
const glLibraries = (pid) => [...new Set(readFileSync(`/proc/${pid}/maps`, 'utf8').match(/\S+(\/dri\/\w+_dri|libLLVM|libGLX_mesa|libEGL_mesa)\S*/g))];
const mapsGlDriver = (pid) => glLibraries(pid).length > 0;
const renderNode = existsSync('/dev/dri') && readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));

describe('without a GPU', { skip: renderNode && 'this machine has a GPU render node' }, () => {
  // Both toolkits' builds where they are built: GTK 4 sets GL up as it opens the display, WebKit
  // as it starts its web process.
  const programs = [binary, join(binary, '..', 'zorpa_gtk4')].filter((path) => existsSync(path));
  for (const program of programs) {
    test(`${program.split('/').pop()} maps no GL driver and its page draws, with the web process's GL`, async () => {
      const display = await desktopDisplay();
      try {
        await withProgram(display, {}, null, async (env, start) => {
          const started = start(program);
          await until('the interface stores its state', () => storedState(env.XDG_DATA_HOME), 30000);
          assert.equal(exeOf(started.pid), program);
          const web = descendants(started.pid).filter((pid) => exeOf(pid).endsWith('WebKitWebProcess'));
          assert.equal(web.length, 1, `one web process: ${web}`);
          assert.ok(mapsGlDriver(web[0]), 'the web process draws with GL, and has the driver');
          assert.ok(!mapsGlDriver(started.pid), `the program maps ${glLibraries(started.pid)}`);
          assert.ok(!started.log.includes('crashed'), started.log);
        });
      } finally {
        display.stop();
      }
    });
  }
});
