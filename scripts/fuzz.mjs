// Long fuzz runs: every target of build/fuzz for ZORPA_FUZZ_SECONDS (600 unless set), at most
// ZORPA_FUZZ_JOBS (4) at once. Each grows its corpus in build/fuzz-corpus-long/NAME, seeded from
// fuzz/corpus/NAME; its log and any crashing input go to build/fuzz-runs/. Ends with a table of
// runs and edges per target and a non-zero exit when one failed. Names on the command line pick
// targets (e.g. `node scripts/fuzz.mjs minisign rates_document`).
import { spawn } from 'node:child_process';
import { cpSync, createWriteStream, existsSync, mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '..');
const seconds = process.env.ZORPA_FUZZ_SECONDS ?? '600';
const jobs = Number(process.env.ZORPA_FUZZ_JOBS ?? '4');
const binDir = join(root, 'build/fuzz/fuzz');
const runs = join(root, 'build/fuzz-runs');
mkdirSync(runs, { recursive: true });

const picked = process.argv.slice(2);
const targets = readdirSync(binDir)
  .filter((f) => /_fuzz$/.test(f))
  .map((f) => f.replace(/_fuzz$/, ''))
  .filter((name) => !picked.length || picked.includes(name))
  .sort();

function fuzz(name) {
  const corpus = join(root, 'build/fuzz-corpus-long', name);
  mkdirSync(corpus, { recursive: true });
  const seeds = join(root, 'fuzz/corpus', name);
  if (existsSync(seeds)) cpSync(seeds, corpus, { recursive: true });
  const logFile = join(runs, `${name}.log`);
  const log = createWriteStream(logFile);
  const args = [`-max_total_time=${seconds}`, '-print_final_stats=1', `-artifact_prefix=${runs}/${name}-`, corpus];
  return new Promise((done) => {
    const child = spawn(join(binDir, `${name}_fuzz`), args, { cwd: runs, stdio: ['ignore', 'pipe', 'pipe'] });
    child.stdout.pipe(log);
    child.stderr.pipe(log);
    child.on('close', (status) => {
      log.end(() => {
        const text = readFileSync(logFile, 'utf8');
        const executed = /stat::number_of_executed_units: (\d+)/.exec(text)?.[1] ?? '?';
        const edges = [...text.matchAll(/ cov: (\d+) ft: (\d+)/g)].pop();
        const crash = /SUMMARY: \w+: .*|ERROR: libFuzzer: .*/.exec(text)?.[0];
        done({ name, ok: status === 0, executed, cov: edges?.[1] ?? '?', ft: edges?.[2] ?? '?', crash });
      });
    });
  });
}

const results = [];
const queue = [...targets];
await Promise.all(
  Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) results.push(await fuzz(queue.shift()));
  }),
);
results.sort((a, b) => a.name.localeCompare(b.name));
console.log(`target               runs         edges  features  (${seconds} s each)`);
for (const r of results)
  console.log(`${r.name.padEnd(20)} ${r.executed.padStart(10)} ${r.cov.padStart(8)} ${r.ft.padStart(9)}  ${r.ok ? 'clean' : `FAILED ${r.crash ?? ''}`}`);
process.exit(results.every((r) => r.ok) && results.length ? 0 : 1);
