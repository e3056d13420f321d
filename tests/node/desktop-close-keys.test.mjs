// Control+Q and Control+W end the desktop program as its close button does, with real key
// presses under a window manager: the program exits 0 and what was typed is stored.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { binary, desktopDisplay, programWindows, startProgram, storedState, until, xdgFolders } from './desktop-driver.mjs';

let display;
before(async () => {
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  display = await desktopDisplay();
});
after(() => display?.stop());

for (const [key, sum] of [['ctrl+q', '12+3'], ['ctrl+w', '7*8']]) {
  test(`${key} right after typing ends the program with the sum stored`, async () => {
    const dataHome = mkdtempSync(join(tmpdir(), 'zorpa-close-'));
    const env = { ...display.env, ...xdgFolders(dataHome), XDG_RUNTIME_DIR: dataHome };
    const program = startProgram(env);
    try {
      const [window] = await until('the window shows', () => {
        const shown = programWindows(env, program.pid);
        return shown.length ? shown : null;
      }, 30000);
      // The interface runs once it has stored its state the first time.
      await until('the interface stores its state', () => storedState(dataHome), 30000);
      // Two runs: xdotool's type takes every argument after it as text.
      for (const args of [['windowactivate', '--sync', window, 'type', '--delay', '40', sum], ['key', key]]) {
        const done = spawnSync('xdotool', args, { env: { ...process.env, ...env }, encoding: 'utf8' });
        assert.equal(done.status, 0, done.stderr);
      }
      assert.equal(await program.exited, 0, program.log);
      assert.equal(storedState(dataHome).expr, sum);
    } finally {
      try {
        process.kill(-program.pid, 'SIGKILL');
      } catch {
        // ended by itself
      }
      rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
  });
}
