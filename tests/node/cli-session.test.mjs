// zorpa-cli session drives the application store from a script: history rules, restarts and an
// abrupt end in the middle of writing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const cli = process.env.ZORPA_CLI ?? resolve(import.meta.dirname, '../../build/native/cli/zorpa-cli');
const start = '2025-01-01T10:00:00Z';

// Runs a session over `lines`; returns every `show` as a parsed record and the errors.
function session(lines, ...options) {
  const r = spawnSync(cli, ['session', '--now', start, '--locale', 'en-US', ...options], {
    input: lines.join('\n') + '\n',
    encoding: 'utf8',
  });
  assert.equal(r.status, 0, r.stderr);
  return { shows: r.stdout.trim().split('\n').filter(Boolean).map((l) => JSON.parse(l)), err: r.stderr };
}
const press = (keys) => [...keys].map((k) => `press ${k}`);
const wait = ['advance 3000', 'record'];
const exprs = (record) => record.history.map((h) => h.expr);

test('history follows the calculation as the user types and waits', () => {
  const cases = [
    ['type 100 and wait', [...press('100'), ...wait], ['100']],
    ['1, wait, 0, wait', [...press('1'), ...wait, ...press('0'), ...wait], ['10']],
    ['then +50', [...press('100'), ...wait, ...press('+50'), ...wait], ['100+50']],
    ['then equals', [...press('100+50'), ...wait, 'record', 'press =', ...wait], ['100+50']],
    ['then 2', [...press('100+50'), ...wait, 'record', 'press =', ...press('2'), ...wait], ['2', '100+50']],
    ['150 again', [...press('100+50'), ...wait, 'press =', 'press clear', ...press('150'), ...wait], ['100+50']],
    ['two minutes apart', [...press('100'), ...wait, 'advance 120000', ...press('+5'), ...wait], ['100+5', '100']],
    ['trailing operator', [...press('100+'), ...wait], ['100']],
    ['history off', ['keep-history off', ...press('100'), ...wait], []],
    ['zero and nothing', [...press('5-5'), ...wait, 'press clear', ...press('7/0'), ...wait], []],
  ];
  for (const [name, lines, expected] of cases) {
    const { shows } = session([...lines, 'show']);
    assert.deepEqual(exprs(shows.at(-1)), expected, name);
  }
});

test('a merged entry keeps the id of the first recording', () => {
  const { shows } = session([...press('1'), ...wait, 'show', ...press('0'), ...wait, 'show']);
  assert.equal(shows[1].history[0].id, shows[0].history[0].id);
  assert.equal(shows[1].history[0].at - shows[0].history[0].at, 3000);
});

test('a restart brings back the list, the unfinished expression and the history, fresh', () => {
  const dir = mkdtempSync(join(tmpdir(), 'zorpa-session-'));
  const state = join(dir, 'state.json');
  session(['add CHF', 'fee EUR 3', ...press('100'), ...wait, ...press('+2'), 'keypad closed'], '--state', state);
  const { shows } = session(['show', 'press 5', 'show'], '--state', state);
  const [restored, after] = shows;
  assert.deepEqual(restored.currencies, ['USD', 'EUR', 'GBP', 'JPY', 'CHF']);
  assert.equal(restored.expr, '100+2');
  assert.equal(restored.fresh, true);
  assert.equal(restored.keypadOpen, false);
  assert.deepEqual(restored.adjustments, { EUR: { kind: 'fee', percent: 3 } });
  assert.deepEqual(exprs(restored), ['100']);
  assert.equal(after.expr, '5', 'a digit starts a new expression after the restart');
  const stored = JSON.parse(readFileSync(state, 'utf8'));
  assert.deepEqual(Object.keys(stored), ['state', 'version']);
});

test('malformed commands are reported and the session goes on', () => {
  const { shows, err } = session(['frobnicate', 'fee EUR lots', 'advance -5', 'restore nope', 'order USD', 'press 4', 'show']);
  assert.equal(shows.at(-1).expr, '4');
  assert.equal(err.trim().split('\n').length, 5, err);
});

test('an abrupt end in the middle of writing leaves a state that restores', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'zorpa-kill-'));
  const state = join(dir, 'state.json');
  const child = spawn(cli, ['session', '--now', start, '--state', state], { stdio: ['pipe', 'ignore', 'ignore'] });
  for (let i = 0; i < 400; i++) child.stdin.write(`press ${i % 10}\npress +\n`);
  // A loaded machine may take a while to start the session: the end comes soon after its first write.
  for (let waited = 0; !existsSync(state) && waited < 5000; waited += 5) await new Promise((r) => setTimeout(r, 5));
  await new Promise((r) => setTimeout(r, 20));
  child.kill('SIGKILL');
  await new Promise((r) => child.on('exit', r));
  assert.ok(existsSync(state), 'some writes happened before the end');
  const text = readFileSync(state, 'utf8');
  assert.doesNotThrow(() => JSON.parse(text), 'the file holds one whole text');
  const { shows } = session(['show'], '--state', state);
  assert.equal(shows[0].fresh, true);
  assert.equal(shows[0].expr, JSON.parse(text).state.expr);
  // A temporary file the end cut short is gone once the next session has started.
  assert.deepEqual(readdirSync(dir), ['state.json']);
});
