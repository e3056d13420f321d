// The systemd units of deploy/: systemd's own check passes, the service is hardened and may write
// only the folder it publishes into, and its command line runs the publisher as written.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, test } from 'node:test';

const root = resolve(import.meta.dirname, '../..');
const cli = process.env.ZORPA_CLI ?? join(root, 'build/native/cli/zorpa-cli');
const unit = (name) => readFileSync(join(root, 'deploy', name), 'utf8');
const settings = (text) =>
  text.split('\n').filter((line) => /^\w+=/.test(line)).map((line) => line.split(/=(.*)/s).slice(0, 2));
const service = settings(unit('zorpa-rates.service'));
const value = (key) => service.filter(([k]) => k === key).map(([, v]) => v);
const command = value('ExecStart')[0].split(' ');
const dir = mkdtempSync(join(tmpdir(), 'zorpa-deploy-'));
after(() => rmSync(dir, { recursive: true, force: true }));

test('the service runs the publisher hardened, writing only the feed folder', () => {
  for (const [key, expected] of [['DynamicUser', 'yes'], ['ProtectSystem', 'strict'], ['NoNewPrivileges', 'yes'],
    ['ProtectHome', 'yes'], ['PrivateTmp', 'yes'], ['CapabilityBoundingSet', ''], ['Type', 'oneshot']])
    assert.deepEqual(value(key), [expected], key);
  assert.equal(command[0], '/usr/bin/zorpa-cli');
  assert.deepEqual(command.slice(1, 3), ['rates', 'build']);
  const out = command[command.indexOf('--out') + 1];
  assert.equal(out.split('/').pop(), 'latest.json');
  assert.deepEqual(value('ReadWritePaths'), [dirname(out)]);
  assert.match(unit('zorpa-rates.tmpfiles'), new RegExp(`^d ${dirname(out)} 2775 root ${value('SupplementaryGroups')[0]} -$`, 'm'));
  assert.deepEqual(settings(unit('zorpa-rates.timer')).find(([k]) => k === 'OnCalendar'), ['OnCalendar', 'hourly']);
});

test('a run is bounded in time and memory, with room for its inputs at their own time limit', () => {
  const seconds = (text) => {
    const [, number, suffix] = /^(\d+)(s|min)?$/.exec(text) ?? assert.fail(`not a time: ${text}`);
    return Number(number) * (suffix === 'min' ? 60 : 1);
  };
  const [limit] = value('TimeoutStartSec');
  const inputs = command.length - command.indexOf('--') - 1;
  const perInput = Number(command[command.indexOf('--timeout') + 1]);
  assert.ok(seconds(limit) > inputs * perInput, `${limit} for ${inputs} inputs of ${perInput} s`);
  const [memory] = value('MemoryMax');
  const [, megabytes] = /^(\d+)M$/.exec(memory) ?? assert.fail(`not in megabytes: ${memory}`);
  assert.ok(Number(megabytes) >= 64 && Number(megabytes) <= 1024, memory);
  assert.deepEqual(value('MemorySwapMax'), ['0']);
});

test("systemd's check passes on both units", { skip: spawnSync('sh', ['-c', 'command -v systemd-analyze']).status !== 0 && 'no systemd-analyze' }, () => {
  const at = (name) => join(dir, name);
  writeFileSync(at('zorpa-rates.service'), unit('zorpa-rates.service').replace('/usr/bin/zorpa-cli', cli));
  writeFileSync(at('zorpa-rates.timer'), unit('zorpa-rates.timer'));
  const result = spawnSync('systemd-analyze', ['verify', '--man=no', at('zorpa-rates.service'), at('zorpa-rates.timer')], { encoding: 'utf8' });
  assert.equal(result.stderr + result.stdout, '');
  assert.equal(result.status, 0);
});

test('its command line publishes a feed from answers in the forms of its two inputs', () => {
  const inputs = command.slice(command.indexOf('--') + 1);
  assert.equal(inputs.length, 2);
  assert.ok(inputs.every((input) => input.startsWith('https://')));
  // The same command with each address answered by a file of its form.
  const provider = join(dir, 'provider.json');
  writeFileSync(provider, JSON.stringify({ result: 'success', provider: 'https://www.exchangerate-api.com',
    time_last_update_unix: 1797638400, base_code: 'USD', rates: { USD: 1, EUR: 0.9, JPY: 150 } }));
  const bank = join(dir, 'bank.xml');
  writeFileSync(bank, `<?xml version="1.0" encoding="UTF-8"?><gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref"><Cube><Cube time="2026-12-18"><Cube currency="USD" rate="1.25"/><Cube currency="ISK" rate="150"/></Cube></Cube></gesmes:Envelope>`);
  const out = join(dir, 'latest.json');
  const args = command.slice(1, command.indexOf('--') + 1).map((arg, i, all) => (all[i - 1] === '--out' ? out : arg));
  const printed = execFileSync(cli, [...args, provider, bank], { encoding: 'utf8' });
  assert.equal(printed, `wrote ${out}: 4 codes, updated 2026-12-18T00:00:00.000Z\n`);
  assert.equal(execFileSync(cli, ['rates', 'check', out], { encoding: 'utf8' }), 'valid\n');
});
