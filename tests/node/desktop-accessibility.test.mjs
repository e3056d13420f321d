// The desktop window as a screen reader reads it: AT-SPI on the session's accessibility bus, read
// with Debian's Python bindings (tests/desktop/read_accessible_tree.py), under Xvfb with a window
// manager. The page's controls and amounts are objects with their names, and the reader's own
// presses and keys work the interface.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

import { binary, spawnGroup, until, xdgFolders } from './desktop-driver.mjs';

const helper = resolve(import.meta.dirname, '../desktop/read_accessible_tree.py');
const busLauncher = '/usr/libexec/at-spi-bus-launcher';
// Debian's own Python, which has the AT-SPI bindings; another on PATH may not.
const python = '/usr/bin/python3';

// The helper under a session bus of its own with the accessibility bus on it; one request at a time.
class Reader {
  constructor(dataHome) {
    const session = `openbox >/dev/null 2>&1 & ${busLauncher} --launch-immediately & exec ${python} "$0" "$1"`;
    const env = { ...process.env, ...xdgFolders(dataHome) };
    delete env.NO_AT_BRIDGE; // GTK 3 leaves the accessibility bus alone with it set
    this.process = spawnGroup(
      'xvfb-run',
      ['-a', '-s', '-screen 0 1280x1024x24', 'dbus-run-session', '--', 'sh', '-c', session, helper, binary],
      { stdio: ['pipe', 'pipe', 'pipe'], env },
    );
    this.log = '';
    this.process.stderr.on('data', (chunk) => (this.log += chunk));
    this.lines = createInterface({ input: this.process.stdout })[Symbol.asyncIterator]();
  }

  async request(message) {
    this.process.stdin.write(`${JSON.stringify(message)}\n`);
    // The accessibility registry, started by the bus, says it runs on the same output.
    for (;;) {
      const { value, done } = await this.lines.next();
      if (done) throw new Error(`the reader ended: ${this.log.slice(-2000)}`);
      if (value.startsWith('{')) return JSON.parse(value);
    }
  }

  // The program's objects, flat: role, name and the roles of the objects around it.
  async objects() {
    const { tree } = await this.request({ op: 'tree' });
    const flat = [];
    const walk = (node, within) => {
      flat.push({ role: node.role, name: node.name, within });
      for (const child of node.children) walk(child, [...within, node.role]);
    };
    if (tree) walk(tree, []);
    return flat;
  }

  async press(role, name) {
    const reply = await this.request({ op: 'press', role, name });
    assert.equal(reply.error, undefined, reply.error);
  }

  async stop() {
    this.process.stdin.end();
    if (this.process.exitCode === null) await new Promise((done) => this.process.once('exit', done));
  }
}

// The page's objects: those inside its document.
const inPage = (objects) => objects.filter((o) => o.within.includes('document web'));
// The currency rows: each a button named by its code, its currency's name and its amount.
const rowsOf = (objects) =>
  inPage(objects)
    .filter((o) => o.within.at(-1) === 'list item' && /^[A-Z]{3} /.test(o.name))
    .map((o) => ({ code: o.name.slice(0, 3), amount: /[\d,.]+$/.exec(o.name)?.[0] ?? '' }));

describe('desktop window through AT-SPI', () => {
  let dataHome;
  let reader;

  before(async () => {
    for (const tool of [busLauncher, python, helper, binary]) assert.ok(existsSync(tool), `${tool} is missing`);
    dataHome = mkdtempSync(join(tmpdir(), 'zorpa-accessibility-'));
    reader = new Reader(dataHome);
    await until('the page is read', async () => rowsOf(await reader.objects()).length > 0, 30000);
  });

  after(async () => {
    await reader?.stop();
    if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  test('the header buttons, the keypad keys and the rows with code and amount are named', async () => {
    const objects = await reader.objects();
    const buttons = new Set(inPage(objects).filter((o) => o.role === 'push button').map((o) => o.name));
    const expected = ['Add currency', 'History', 'Settings', 'Clear', 'Brackets', 'Percent', 'Divide', 'Multiply', 'Minus', 'Plus', 'Equals'];
    for (const name of [...expected, ...'0123456789']) assert.ok(buttons.has(name), `no button ${name} in ${[...buttons].join(', ')}`);
    const rows = rowsOf(objects);
    assert.ok(rows.length >= 3, JSON.stringify(rows));
    for (const row of rows) assert.match(row.amount, /^\d[\d,]*(\.\d+)?$/, JSON.stringify(row));
    // The window's own buttons are there besides the page.
    for (const name of ['Minimize', 'Maximize', 'Close']) assert.ok(objects.some((o) => o.role === 'push button' && o.name === name), name);
  });

  test('keys pressed through AT-SPI change the amounts the rows read', async () => {
    const before = rowsOf(await reader.objects());
    for (const key of ['1', '2', 'Plus', '3']) await reader.press('push button', key);
    const after = await until('the first row reads 15', async () => {
      const rows = rowsOf(await reader.objects());
      return rows[0]?.amount === '15.00' ? rows : null;
    });
    assert.deepEqual(after.map((row) => row.code), before.map((row) => row.code));
    assert.notDeepEqual(after.slice(1), before.slice(1), 'the other rows convert the sum');
  });

  test('a header button pressed through AT-SPI opens its sheet as a dialog, and Escape closes it', async () => {
    const dialogs = async () => (await reader.objects()).filter((o) => o.role === 'dialog').map((o) => o.name);
    for (const name of ['Settings', 'History']) {
      await reader.press('push button', name);
      await until(`the ${name} dialog opens`, async () => (await dialogs()).includes(name));
      await reader.request({ op: 'key', keysym: 0xff1b }); // Escape
      await until(`the ${name} dialog closes`, async () => (await dialogs()).length === 0);
    }
  });
});
