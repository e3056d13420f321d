// Runs every suite of both builds and ends with one line that sums them: "N passed, N failed".
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '..');
const reports = join(root, 'build', 'reports');
rmSync(reports, { recursive: true, force: true });
mkdirSync(reports, { recursive: true });

const fuzzSeconds = process.env.ZORPA_FUZZ_SECONDS ?? '4';
const list = (dir, pattern) =>
  existsSync(dir) ? readdirSync(dir).filter((f) => pattern.test(f)).sort().map((f) => join(dir, f)) : [];

const suites = [];
for (const bin of list(join(root, 'build/native/tests'), /_tests$/))
  suites.push({ name: `native ${bin.split('/').pop()}`, kind: 'gtest', cmd: [bin] });
// The native unit tests again, built with AddressSanitizer and UBSan (the asan preset).
const sanitizers = { ...process.env, ASAN_OPTIONS: 'detect_leaks=1', UBSAN_OPTIONS: 'print_stacktrace=1' };
for (const bin of list(join(root, 'build/asan/tests'), /_tests$/))
  suites.push({ name: `asan ${bin.split('/').pop()}`, kind: 'gtest', cmd: [bin], env: sanitizers });
for (const js of list(join(root, 'build/wasm/tests'), /_tests\.js$/))
  suites.push({ name: `wasm ${js.split('/').pop()}`, kind: 'gtest', cmd: ['node', '--stack-size=4000', js] });
// The desktop program's tests each drive a real window with WebKit's driver; they run one at a time,
// the rest side by side.
const nodeTests = list(join(root, 'tests/node'), /\.test\.mjs$/);
const desktopTests = nodeTests.filter((file) => /\/desktop-[^/]*$/.test(file));
const otherTests = nodeTests.filter((file) => !desktopTests.includes(file));
if (otherTests.length) suites.push({ name: 'node', kind: 'node', cmd: ['node', '--test', '--test-reporter=tap', ...otherTests] });
if (desktopTests.length)
  suites.push({ name: 'node desktop', kind: 'node', cmd: ['node', '--test', '--test-concurrency=1', '--test-reporter=tap', ...desktopTests] });
// make lint, one step at a time: each passes or fails as a whole.
const lintSteps = execFileSync(join(root, 'scripts/lint.sh'), ['--steps'], { encoding: 'utf8' }).trim().split(/\s+/);
for (const step of lintSteps)
  suites.push({ name: `lint ${step}`, kind: 'check', cmd: [join(root, 'scripts/lint.sh'), step] });
for (const bin of list(join(root, 'build/fuzz/fuzz'), /_fuzz$/)) {
  const name = bin.split('/').pop();
  // New inputs go into a scratch copy of the seeds, never into the checked-in corpus.
  const seeds = join(root, 'fuzz/corpus', name.replace(/_fuzz$/, ''));
  const scratch = join(root, 'build/fuzz-corpus', name);
  rmSync(scratch, { recursive: true, force: true });
  mkdirSync(scratch, { recursive: true });
  if (existsSync(seeds)) cpSync(seeds, scratch, { recursive: true });
  const args = [`-max_total_time=${fuzzSeconds}`, '-print_final_stats=1'];
  suites.push({ name: `fuzz ${name}`, kind: 'fuzz', cmd: [bin, ...args, scratch] });
}

let passed = 0;
// What to print of a failed suite: for node's TAP, each failing test with its details (a suite's
// own "not ok" line repeats them, so only the innermost blocks are kept); otherwise the end.
function failureReport(suite, output) {
  const lines = output.split('\n');
  if (suite.kind !== 'node') return lines.slice(-80).join('\n');
  const blocks = [];
  for (let i = 0; i < lines.length; i++) {
    if (!/^\s*not ok /.test(lines[i]) || /failureType: 'subtestsFailed'/.test(lines.slice(i, i + 6).join('\n'))) continue;
    const block = [lines[i]];
    while (++i < lines.length && !/^\s*\.\.\.$/.test(lines[i])) block.push(lines[i]);
    blocks.push(block.slice(0, 60).join('\n'));
  }
  return blocks.length ? blocks.join('\n') : lines.slice(-80).join('\n');
}

let failed = 0;
for (const suite of suites) {
  const report = join(reports, `${suite.name.replace(/\W+/g, '_')}.json`);
  const cmd = suite.kind === 'gtest' ? [...suite.cmd, `--gtest_output=json:${report}`] : suite.cmd;
  const started = performance.now();
  const run = spawnSync(cmd[0], cmd.slice(1), { cwd: root, env: suite.env, encoding: 'utf8', maxBuffer: 1 << 28 });
  const output = (run.stdout ?? '') + (run.stderr ?? '');
  let p = 0;
  let f = 0;
  if (suite.kind === 'gtest') {
    if (existsSync(report)) {
      const json = JSON.parse(readFileSync(report, 'utf8'));
      f = json.failures + (json.errors ?? 0);
      p = json.tests - f - (json.disabled ?? 0);
    }
  } else if (suite.kind === 'node') {
    p = Number(/^# pass (\d+)/m.exec(output)?.[1] ?? 0);
    f = Number(/^# fail (\d+)/m.exec(output)?.[1] ?? 0);
  } else {
    (run.status === 0 ? p++ : f++);
  }
  if (run.status !== 0 && f === 0) f = 1; // a crash or a failure outside any test still counts
  passed += p;
  failed += f;
  const seconds = ((performance.now() - started) / 1000).toFixed(1);
  console.log(`${f ? 'FAIL' : 'ok  '} ${suite.name}: ${p} passed, ${f} failed (${seconds} s)`);
  if (f) console.log(failureReport(suite, output));
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || !suites.length ? 1 : 0);
