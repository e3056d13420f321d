// zorpa-cli session drives the application store from a script: history rules, restarts and an
// abrupt end in the middle of writing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

// A folder of the test's own, gone when the test ends.
function scratch(t, prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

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

test('a restart brings back the list, the unfinished expression and the history, fresh', (t) => {
  const dir = scratch(t, 'zorpa-session-');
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

test('an abrupt end in the middle of writing leaves a state that restores', async (t) => {
  const dir = scratch(t, 'zorpa-kill-');
  const state = join(dir, 'state.json');
  const child = spawn(cli, ['session', '--now', start, '--state', state], { stdio: ['pipe', 'ignore', 'ignore'] });
  child.stdin.on('error', () => {}); // input still on its way when the end comes is lost on purpose
  for (let i = 0; i < 400; i++) child.stdin.write(`press ${i % 10}\npress +\n`);
  // The end comes once the first writes are done, however slowly a busy machine starts the program.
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

test('a line that is not UTF-8 is refused and the stored state still restores', (t) => {
  const dir = scratch(t, 'zorpa-utf8-');
  const state = join(dir, 'state.json');
  const r = spawnSync(cli, ['session', '--now', start, '--locale', 'en-US', '--state', state], {
    input: Buffer.concat([Buffer.from('add '), Buffer.from([0xff, 0xfe]), Buffer.from('\nadd CHF\n')]),
  });
  assert.equal(r.status, 0);
  assert.match(r.stderr.toString(), /not valid UTF-8/);
  const { shows, err } = session(['show'], '--state', state);
  assert.deepEqual(shows[0].currencies, ['USD', 'EUR', 'GBP', 'JPY', 'CHF']);
  assert.equal(err, '');
});

test('a damaged state file is kept aside under its time, and a later one beside it', (t) => {
  const dir = scratch(t, 'zorpa-aside-');
  const state = join(dir, 'state.json');
  session(['add CHF', 'press 7'], '--state', state);
  const good = readFileSync(state);
  const seven = good.indexOf('"7"') + 2;
  const damaged = [
    good.subarray(0, good.length - 1), // one byte missing
    Buffer.concat([good.subarray(0, seven), Buffer.from([0xff]), good.subarray(seven)]), // not UTF-8
  ];
  for (const text of damaged) {
    writeFileSync(state, text);
    const { shows, err } = session(['press 1', 'show'], '--state', state);
    assert.match(err, /kept as zorpa-unreadable-20250101T100000000Z/);
    assert.deepEqual(shows[0].currencies, ['USD', 'EUR', 'GBP', 'JPY'], 'started from the defaults');
  }
  const names = readdirSync(dir).filter((n) => n.startsWith('state.json.unreadable-')).sort();
  assert.deepEqual(names, ['state.json.unreadable-20250101T100000000Z', 'state.json.unreadable-20250101T100000000Z-2']);
  assert.deepEqual(names.map((n) => readFileSync(join(dir, n))), damaged);
  assert.equal(session(['show'], '--state', state).shows[0].expr, '1');
});
