// The desktop program started as the desktop's search launches it: `zorpa --sum TEXT` shows the
// search's sum typed in its currency before the first draw, and keeps it once stored; a sum it
// cannot read is left out, with a word on standard error.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Driver, binary } from './desktop-driver.mjs';

let dataHome;
let driver;
before(async () => {
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  dataHome = mkdtempSync(join(tmpdir(), 'zorpa-start-sum-'));
  driver = new Driver(dataHome);
  await driver.start();
});
after(async () => {
  await driver?.stop();
  if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

// The rows as the page shows them: code and amount text, in the list's order.
const rows = (session) =>
  session.run(`
    return [...document.querySelectorAll('main ul li[data-code]')].map((row) => [row.dataset.code,
      row.querySelector('[style*="font-size"]')?.textContent ?? ''])`);

test('the search is typed in its currency, which joins the list, and is stored once', async () => {
  const session = await driver.session(['--sum', '12.5 * 20 chf to jpy']);
  try {
    // The start page as the program opens it with the sum, not loaded once more.
    await session.ready();
    let shown = [];
    const amountOf = (code) => shown.find((row) => row[0] === code)?.[1];
    for (let i = 0; i < 100 && amountOf('CHF') !== '250.00'; i++) {
      if (i) await sleep(50);
      shown = await rows(session);
    }
    assert.equal(amountOf('CHF'), '250.00', JSON.stringify(shown));
    assert.equal(shown.at(-1)[0], 'CHF', 'CHF joins the list at its end');
    assert.ok(shown.length >= 5, 'the list keeps its currencies');
    // The active row is in view, not under the keypad, though it is the list's last.
    const seen = await session.run(`
      const row = document.querySelector('main ul li[data-code="CHF"]');
      const box = row.getBoundingClientRect();
      return row.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));`);
    assert.equal(seen, true, 'the CHF row can be seen');
    assert.ok(shown.some(([code, amount]) => code === 'JPY' && /^\d[\d,]*$/.test(amount)), JSON.stringify(shown));
    // Rows skip their layout until the first frame has placed them, so their text comes a moment later.
    let text = '';
    for (let i = 0; i < 100 && !text.includes('12.5×20'); i++) {
      if (i) await sleep(50);
      text = await session.run('return document.body.innerText.replace(/\\s+/g, "")');
    }
    assert.ok(text.includes('12.5×20'), `the sum is shown as typed: ${text}`);
    const file = join(dataHome, 'com.brenlow.zorpa', 'storage.json');
    let stored = '';
    for (let i = 0; i < 100 && !stored.includes('CHF'); i++) {
      if (i) await sleep(50);
      stored = existsSync(file) ? readFileSync(file, 'utf8') : '';
    }
    const { state } = JSON.parse(JSON.parse(stored).zorpa);
    assert.equal(state.active, 'CHF');
    assert.equal(state.expr, '12.5*20');

    // Typed on and loaded again, the page shows what was stored, not the search once more.
    await session.type('5');
    for (let i = 0; i < 100 && !stored.includes('12.5*205'); i++) {
      if (i) await sleep(50);
      stored = readFileSync(file, 'utf8');
    }
    await session.open('zorpa://app/index.html');
    const again = await session.run('return JSON.parse(window.zorpaHost.storage.getItem("zorpa")).state.expr');
    assert.equal(again, '12.5*205');
    assert.equal(await session.run('return window.zorpaHost.startSum'), null);
  } finally {
    await session.end();
  }
});

test('a sum the engine cannot read opens the window with none and says why', async () => {
  const session = await driver.session(['--sum', 'hello world']);
  try {
    await session.ready();
    assert.equal(await session.run('return window.zorpaHost.startSum'), null);
    assert.match(driver.log, /^zorpa: starting with an empty sum: cannot read "hello world": .+$/m);
  } finally {
    await session.end();
  }
});
