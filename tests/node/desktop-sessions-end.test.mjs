// Every Xvfb session a desktop test starts ends with the test's process, also when that process
// dies without running its cleanup (a crash, a timeout's SIGKILL).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { alive, exeOf } from './desktop-driver.mjs';

const child = (dataHome) => `
  import { Driver, descendants, exeOf } from ${JSON.stringify(new URL('./desktop-driver.mjs', import.meta.url).href)};
  const driver = new Driver(${JSON.stringify(dataHome)}, { windowManager: true });
  await driver.start();
  const session = await driver.session();
  await session.open('zorpa://app/index.html');
  console.log(JSON.stringify(descendants(process.pid)));
  setInterval(() => {}, 1000);`;

test('a test process killed mid-session leaves no Xvfb, window manager, driver or program', async () => {
  const dataHome = mkdtempSync(join(tmpdir(), 'zorpa-desktop-'));
  let started = [];
  const node = spawn(process.execPath, ['--input-type=module', '-e', child(dataHome)], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    let out = '';
    node.stdout.on('data', (chunk) => (out += chunk));
    for (let i = 0; i < 600 && !out.includes('\n'); i++) await sleep(50);
    started = JSON.parse(out);
    const names = started.map(exeOf).map((exe) => exe.split('/').pop());
    for (const name of ['Xvfb', 'openbox', 'WebKitWebDriver', 'zorpa', 'WebKitWebProcess'])
      assert.ok(names.includes(name), `${name} runs: ${names.join(' ')}`);
    node.kill('SIGKILL');
    let left = started;
    for (let i = 0; i < 100 && left.length; i++) {
      await sleep(100);
      left = started.filter(alive);
    }
    assert.deepEqual(left.map((pid) => `${pid} ${exeOf(pid)}`), []);
  } finally {
    node.kill('SIGKILL');
    // What a failure left behind ends here, so that the run leaves nothing either way.
    for (const pid of started.filter(alive)) process.kill(pid, 'SIGKILL');
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
});
