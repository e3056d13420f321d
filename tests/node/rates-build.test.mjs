// zorpa-cli rates build, the feed's publisher, against a real local HTTPS server whose test CA is
// trusted only through --cacert: inputs in the provider's JSON and the central bank's XML merge
// into one feed document, written atomically, and every refusal leaves the published file as it is.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createServer } from 'node:https';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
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

const run = (...args) =>
  new Promise((done) => {
    execFile(cli, args, { encoding: 'utf8', maxBuffer: 1 << 20 }, (error, out, err) => {
      assert.ok(!error || typeof error.code === 'number', `cannot run ${cli}: ${error?.message}`);
      done({ out, err, status: error ? error.code : 0 });
    });
  });
const build = (file, ...inputs) =>
  run('rates', 'build', '--cacert', join(dir, 'ca.pem'), '--timeout', '5', '--out', file, '--',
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
  for (const args of [['rates', 'build', '/provider'], ['rates', 'build', '--out', fresh()], ['rates', 'build', '--timeout', '0', '--out', 'x', 'y']]) {
    const result = await run(...args);
    assert.equal(result.status, 2, args.join(' '));
    assert.match(result.err, /usage: zorpa-cli rates/);
  }
});
