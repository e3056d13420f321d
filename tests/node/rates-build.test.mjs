// zorpa-cli rates build, the feed's publisher, against a real local HTTPS server whose test CA is
// trusted only through --cacert: inputs in the provider's JSON and the central bank's XML merge
// into one feed document, written atomically, and every refusal leaves the published file as it is.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:https';
import {
  existsSync, lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { makeCertificates } from './https-fixture.mjs';

const cli = process.env.ZORPA_CLI ?? resolve(import.meta.dirname, '../../build/native/cli/zorpa-cli');

// The provider's open-access answer with the given rates per `base`, updated at `unix` seconds.
const provider = (rates, { base = 'USD', unix = 1797638400, result = 'success' } = {}) =>
  JSON.stringify({
    result,
    provider: 'https://www.exchangerate-api.com',
    documentation: 'https://www.exchangerate-api.com/docs/free',
    time_last_update_unix: unix,
    time_last_update_utc: new Date(unix * 1000).toUTCString(),
    base_code: base,
    rates,
  });

const bank = (day, rates) =>
  `<?xml version="1.0" encoding="UTF-8"?>
<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">
\t<gesmes:subject>Reference rates</gesmes:subject>
\t<gesmes:Sender><gesmes:name>European Central Bank</gesmes:name></gesmes:Sender>
\t<Cube>
\t\t<Cube time='${day}'>
${Object.entries(rates).map(([code, rate]) => `\t\t\t<Cube currency='${code}' rate='${rate}'/>`).join('\n')}
\t\t</Cube>
\t</Cube>
</gesmes:Envelope>
`;

// Ten codes from the provider (2026-12-19T00:00:00Z); the bank (2026-12-18) adds ISK and XAU.
const providerRates = { USD: 1, AED: 3.6725, CHF: 0.8, EUR: 0.9, GBP: 0.75, INR: 90, JPY: 150, NOK: 10, PLN: 4, SEK: 10.5 };
const routes = {
  '/provider': [200, provider(providerRates)],
  '/provider-eur': [200, provider({ EUR: 1, USD: 1.25, JPY: 162.5 }, { base: 'EUR' })],
  '/provider-error': [200, provider({}, { result: 'error' })],
  '/provider-zero': [200, provider({ USD: 1, EUR: 0 })],
  '/provider-eur-2': [200, provider({ EUR: 2, USD: 1.1 }, { base: 'EUR' })],
  '/provider-9999': [200, provider({ USD: 1, EUR: 0.9 }, { unix: 253402300799 })],
  '/provider-usd': [200, provider({ USD: 1, usd: 1 })],
  '/bank.xml': [200, bank('2026-12-18', { USD: '1.25', JPY: '200', ISK: '150', XAU: '0.0005' })],
  '/503': [503, ''],
  '/huge': [200, provider({ USD: 1 }).replace('"result"', `"pad":"${'x'.repeat(5 << 20)}","result"`)],
};

let dir;
let server;
let base;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'zorpa-publish-'));
  server = createServer(makeCertificates(dir), (req, res) => {
    const [status, body] = routes[req.url] ?? [404, ''];
    res.writeHead(status, { 'content-type': req.url.endsWith('.xml') ? 'text/xml' : 'application/json' });
    res.end(body);
  });
  server.on('clientError', () => {});
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  base = `https://127.0.0.1:${server.address().port}`;
});

after(() => {
  server?.closeAllConnections();
  server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// A run that waits for ever is killed after a minute and fails as one that could not run.
const run = (...args) =>
  new Promise((done) => {
    execFile(cli, args, { encoding: 'utf8', maxBuffer: 1 << 20, timeout: 60_000 }, (error, out, err) => {
      assert.ok(!error || typeof error.code === 'number', `cannot run ${cli}: ${error?.message}`);
      done({ out, err, status: error ? error.code : 0 });
    });
  });
// The inputs' dates are checked against this time, a day after the provider's.
const now = '2026-12-20T00:00:00Z';
const build = (file, ...inputs) =>
  run('rates', 'build', '--cacert', join(dir, 'ca.pem'), '--timeout', '5', '--now', now, '--out', file, '--',
    ...inputs.map((input) => (input.startsWith('/') && routes[input] ? `${base}${input}` : input)));

let count = 0;
const fresh = (text) => {
  const file = join(dir, `feed-${++count}.json`);
  if (text !== undefined) writeFileSync(file, text);
  return file;
};

test('the provider and the bank merge into one feed document that rates check accepts', async () => {
  const file = fresh();
  const result = await build(file, '/provider', '/bank.xml');
  assert.deepEqual(result, { out: `wrote ${file}: 12 codes, updated 2026-12-18T00:00:00.000Z\n`, err: '', status: 0 });
  const text = readFileSync(file, 'utf8');
  assert.equal(
    text,
    '{"base":"USD","updatedAt":"2026-12-18T00:00:00.000Z","source":"Exchange Rate API",' +
      '"sourceUrl":"https://www.exchangerate-api.com","rates":{"USD":1,"AED":3.6725,"CHF":0.8,' +
      '"EUR":0.9,"GBP":0.75,"INR":90,"ISK":120,"JPY":150,"NOK":10,"PLN":4,"SEK":10.5,"XAU":0.0004}}\n',
  );
  assert.equal(statSync(file).mode & 0o777, 0o644);
  assert.deepEqual(await run('rates', 'check', file), { out: 'valid\n', err: '', status: 0 });

  // The bank alone: rebased to USD, with the euro as 1 / its USD rate; its date, its names.
  const alone = fresh();
  assert.equal((await build(alone, '/bank.xml')).status, 0);
  const document = JSON.parse(readFileSync(alone, 'utf8'));
  assert.deepEqual(document.rates, { USD: 1, EUR: 0.8, ISK: 120, JPY: 160, XAU: 0.0004 });
  assert.equal(document.source, 'European Central Bank');
  // The provider in another base, from a file.
  const eur = fresh();
  const input = join(dir, 'provider-eur.json');
  writeFileSync(input, routes['/provider-eur'][1]);
  assert.equal((await build(eur, input)).status, 0);
  assert.deepEqual(JSON.parse(readFileSync(eur, 'utf8')).rates, { USD: 1, EUR: 0.8, JPY: 130 });
});

test('inputs that cannot be read are skipped and named; with none left nothing is written', async () => {
  const file = fresh();
  const partly = await build(file, 'https://127.0.0.1:1/latest.json', '/huge', '/provider');
  assert.equal(partly.status, 0);
  assert.match(partly.out, /^wrote .*: 10 codes, updated 2026-12-19T00:00:00\.000Z\n$/);
  assert.match(partly.err, /^zorpa-cli rates: skipped https:\/\/127\.0\.0\.1:1\/latest\.json: .*connect.*; https:\/\/127\.0\.0\.1:\d+\/huge: Response body exceeds 4194304 bytes\n$/i);

  for (const inputs of [['https://127.0.0.1:1/latest.json', '/503'], ['/provider-error', '/provider-zero'], [join(dir, 'missing.json')], ['/huge']]) {
    const untouched = fresh();
    const result = await build(untouched, ...inputs);
    assert.equal(result.status, 1, inputs.join(' '));
    assert.equal(result.out, '');
    assert.match(result.err, /^zorpa-cli rates: not writing .*: no input could be read \(skipped .*\)\n$/);
    assert.equal(existsSync(untouched), false, 'no file appears');
  }
  const failures = (await build(fresh(), '/provider-error', '/provider-zero')).err;
  assert.match(failures, /Rates provider answered "error"; .*Rates file is invalid\)/);
});

test('an older, a shrunken or an invalid result leaves the published file as it was', async () => {
  const published = (updatedAt, codes) =>
    JSON.stringify({ base: 'USD', updatedAt, source: 'Feed', sourceUrl: 'https://feed.example',
      rates: Object.fromEntries(codes.map((code, i) => [code, i === 0 ? 1 : i])) });
  const ten = Object.keys(providerRates);
  const eleven = [...ten, 'XAF'];
  const twelve = [...eleven, 'XOF'];
  // [name, the published file, inputs after the provider, what must be refused or the codes written]
  const cases = [
    ['older', published('2026-12-19T00:00:01Z', ten), [], /are older than those of 2026-12-19T00:00:01Z it holds/],
    ['dated far ahead', published('9999-12-31T23:59:59.000Z', ten), [], /it holds rates dated 9999-12-31T23:59:59\.000Z, more than a day ahead of now; move it away to publish/],
    ['fewer than 90 %', published('2026-12-01T00:00:00Z', twelve), [], /holds 10 codes, fewer than 90 % of the 12 it holds/],
    ['invalid file', '{"base":"EUR"}', [], /holds no valid rates document \(Rates file is invalid\); move it away/],
    ['an input half-read is skipped whole', published('2026-12-01T00:00:00Z', ten), ['/provider-zero'], ten],
    ['exactly 90 %', published('2026-12-01T00:00:00Z', eleven), [], ten],
    ['same instant', published('2026-12-19T00:00:00.000Z', ten), [], ten],
  ];
  for (const [name, before, extra, expected] of cases) {
    const file = fresh(before);
    const result = await build(file, '/provider', ...extra);
    if (Array.isArray(expected)) {
      assert.equal(result.status, 0, name);
      assert.deepEqual(Object.keys(JSON.parse(readFileSync(file, 'utf8')).rates), expected, name);
      continue;
    }
    assert.equal(result.status, 1, name);
    assert.equal(result.out, '', name);
    assert.match(result.err, expected, name);
    assert.equal(result.err.split('\n').length, 2, `${name}: one line`);
    assert.equal(readFileSync(file, 'utf8'), before, name);
  }
  const shrunk = fresh(published('2026-12-01T00:00:00Z', twelve));
  const allowed = await run('rates', 'build', '--allow-shrink', '--cacert', join(dir, 'ca.pem'), '--out', shrunk, `${base}/provider`);
  assert.equal(allowed.status, 0);
  assert.equal(Object.keys(JSON.parse(readFileSync(shrunk, 'utf8')).rates).length, 10);
});

test('usage errors exit 2 and touch nothing', async () => {
  for (const args of [['rates', 'build', '/provider'], ['rates', 'build', '--out', fresh()], ['rates', 'build', '--timeout', '0', '--out', 'x', 'y'],
    ['rates', 'build', '--now', 'soon', '--out', 'x', 'y']]) {
    const result = await run(...args);
    assert.equal(result.status, 2, args.join(' '));
    assert.match(result.err, /usage: zorpa-cli rates/);
  }
});

test('codes that are not three capital letters are left out, each named escaped, and the file reads back', async () => {
  const rates = (codes) => Object.fromEntries([['USD', 1], ['EUR', 0.9], ...codes.map((code) => [code, 2])]);
  const input = (name, text) => {
    const path = join(dir, name);
    writeFileSync(path, text);
    return path;
  };
  const numbered = (prefix, count) => Array.from({ length: count }, (_, i) => `${prefix}${i}`);
  const hostile = ['', '<img src=x onerror=alert(1)>', '../../etc', 'usd', '\u202eUSD'];
  // [name, inputs, what standard error says of them]
  const cases = [
    ['markup, paths, lower case, a direction override', [input('names.json', provider(rates(hostile)))],
      /^zorpa-cli rates: left out of \S+names\.json 5 codes not of three capital letters: "", "\.\.\/\.\.\/etc", "<img src=x onerror=alert\(1\)>", "usd", "\\xe2\\x80\\xaeUSD"\n$/],
    ['a code of 150 kB', [input('long.json', provider(rates(['A'.repeat(150_000)])))],
      /^zorpa-cli rates: left out of \S+ 1 code not of three capital letters: "A{32}"\.\.\. \(150000 bytes\)\n$/],
    ['two answers of 12,000 codes', [input('a.json', provider(rates(numbered('A', 12_000)))), input('b.json', provider(rates(numbered('B', 12_000))))],
      /^zorpa-cli rates: left out of \S+a\.json 12000 codes .* and 11990 more\nzorpa-cli rates: left out of \S+b\.json 12000 codes .* and 11990 more\n$/],
  ];
  for (const [name, inputs, err] of cases) {
    const file = fresh();
    const first = await build(file, ...inputs);
    assert.equal(first.status, 0, `${name}: ${first.err}`);
    assert.match(first.err, err, name);
    assert.deepEqual(Object.keys(JSON.parse(readFileSync(file, 'utf8')).rates), ['USD', 'EUR'], name);
    assert.deepEqual(await run('rates', 'check', file), { out: 'valid\n', err: '', status: 0 }, name);
    assert.equal((await build(file, ...inputs)).status, 0, `${name}: the next run publishes over it`);
  }
});

test('a source dated more than a day ahead, or with its base off 1, is skipped with its reason', async () => {
  const file = fresh();
  const future = await build(file, '/provider-9999');
  assert.equal(future.status, 1);
  assert.match(future.err, /: no input could be read \(skipped \S+\/provider-9999: its date 9999-12-31T23:59:59\.000Z is more than a day ahead of now \(2026-12-20T00:00:00\.000Z\)\)\n$/);
  assert.equal(existsSync(file), false);
  const later = await build(file, '/provider-9999', '/provider');
  assert.equal(later.status, 0, later.err);
  assert.equal(JSON.parse(readFileSync(file, 'utf8')).updatedAt, '2026-12-19T00:00:00.000Z');

  const base = await build(fresh(), '/provider-eur-2');
  assert.equal(base.status, 1);
  assert.match(base.err, /skipped \S+\/provider-eur-2: Rates file gives its base EUR the rate 2, not 1\)\n$/);
  const nothing = await build(fresh(), '/provider-usd');
  assert.equal(nothing.status, 1);
  assert.match(nothing.err, /not writing \S+: the result holds no currency but USD\n$/);
});

test('an output that is not a regular file is refused as it is, without waiting', async () => {
  const target = fresh(JSON.stringify({ base: 'USD', updatedAt: '2026-12-01T00:00:00Z', rates: { USD: 1, EUR: 0.8 } }));
  const link = join(dir, 'link.json');
  symlinkSync(target, link);
  const fifo = join(dir, 'fifo.json');
  assert.equal(spawnSync('mkfifo', [fifo]).status, 0);
  const folder = join(dir, 'folder.json');
  mkdirSync(folder);
  for (const [out, kind] of [[link, 'a symbolic link'], [fifo, 'a FIFO'], [folder, 'a folder']]) {
    const result = await build(out, '/provider');
    assert.equal(result.status, 1, kind);
    assert.equal(result.err, `zorpa-cli rates: not writing ${out}: ${out} is ${kind}, not a regular file\n`);
  }
  assert.ok(lstatSync(link).isSymbolicLink());
  assert.equal(JSON.parse(readFileSync(target, 'utf8')).updatedAt, '2026-12-01T00:00:00Z');
  assert.ok(lstatSync(fifo).isFIFO());
});

test('temporary files an ended run left beside the output are removed', async () => {
  const file = fresh();
  const name = basename(file);
  for (const leftover of [`.${name}.a1B2c3`, `.${name}.ZZZZZZ`, `.${name}.notours`])
    writeFileSync(join(dir, leftover), '{"base":');
  assert.equal((await build(file, '/provider')).status, 0);
  const beside = readdirSync(dir).filter((entry) => entry.startsWith(`.${name}.`)).sort();
  assert.deepEqual(beside, [`.${name}.lock`, `.${name}.notours`]);
});

// The number of the flock system call, which /proc/PID/syscall shows for a process waiting in it.
const flockCall = { x64: '73', arm64: '32' }[process.arch];
test('a run waits for the one that holds the lock and then compares with what it wrote', { skip: !flockCall && 'unknown system call numbers' }, async (t) => {
  const file = fresh();
  const lock = join(dir, `.${basename(file)}.lock`);
  // Another run, holding the lock until its standard input closes.
  const holder = spawn('flock', [lock, 'sh', '-c', 'echo held; cat >/dev/null'], { stdio: ['pipe', 'pipe', 'inherit'] });
  t.after(() => holder.kill());
  await once(holder.stdout, 'data');
  let exited = false;
  let pid;
  const waiting = new Promise((done) => {
    const child = execFile(cli, ['rates', 'build', '--cacert', join(dir, 'ca.pem'), '--now', now, '--out', file, `${base}/provider`],
      { encoding: 'utf8' }, (error, out, err) => done({ out, err, status: error ? error.code : 0 }));
    child.on('exit', () => { exited = true; });
    pid = child.pid;
  });
  const inFlock = () => {
    try { return readFileSync(`/proc/${pid}/syscall`, 'utf8').split(' ')[0] === flockCall; } catch { return false; }
  };
  while (!exited && !inFlock()) await new Promise((tick) => setTimeout(tick, 5));
  assert.equal(exited, false, 'the run went on while another held the lock');
  const newer = JSON.stringify({ base: 'USD', updatedAt: '2026-12-20T00:00:00Z', rates: { USD: 1, EUR: 0.8 } });
  writeFileSync(file, newer);
  holder.stdin.end();
  const result = await waiting;
  assert.equal(result.status, 1);
  assert.match(result.err, /the rates of 2026-12-19T00:00:00\.000Z are older than those of 2026-12-20T00:00:00Z it holds/);
  assert.equal(readFileSync(file, 'utf8'), newer);
});
