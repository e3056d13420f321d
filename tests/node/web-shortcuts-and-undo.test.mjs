// Control+comma, Control+F and the undo of a removal, in Debian's chromium against dist/. Builds
// nothing: run after `make web`.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { codes, Harness, rowButton, stored, toast, until } from '../web/harness.mjs';

const harness = new Harness();
before(() => harness.start());
after(() => harness.stop());

const dialog = (page) => page.locator('[role="dialog"]').getAttribute('aria-label');
const focused = (page) => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.tagName);
// Whether the page kept the last key from the browser (its find bar, say).
const lastKeyKept = (page) => page.evaluate(() => window.lastKeyKept);
const watchKeys = (page) =>
  page.evaluate(() => window.addEventListener('keydown', (event) => (window.lastKeyKept = event.defaultPrevented)));

describe('shortcuts', () => {
  test('Control+comma opens the settings and Control+F the search, also from another sheet', async () => {
    const page = await harness.open();
    await watchKeys(page);
    await page.keyboard.press('Control+Comma');
    await until(() => dialog(page), 'Settings');
    assert.equal(await lastKeyKept(page), true);

    await page.keyboard.press('Control+KeyF');
    await until(() => dialog(page), 'Choose currencies');
    assert.equal(await lastKeyKept(page), true, 'the browser does not open its find bar');
    assert.equal(await focused(page), 'Search currency or code');
    await page.keyboard.type('fra');
    // Again in the picker, from one of its rows: back to the search, its text selected.
    await page.locator('[role="dialog"] li:not([hidden]) button').first().focus();
    await page.keyboard.press('Control+KeyF');
    assert.equal(await focused(page), 'Search currency or code');
    await page.keyboard.type('yen');
    await until(() => page.getByLabel('Search currency or code').inputValue(), 'yen');

    await page.keyboard.press('Control+Comma');
    await until(() => dialog(page), 'Settings');
    await page.keyboard.press('Escape');
    await until(() => page.locator('[role="dialog"]').count(), 0);
    assert.equal((await stored(page))?.state.expr ?? '', '', 'no key reached the calculator');
    await page.context().close();
  });
});

describe('undo of a removal', () => {
  test('removed in the picker, Control+Z puts it back in its place', async () => {
    const page = await harness.open();
    await page.getByRole('button', { name: 'Add currency' }).first().click();
    await page.locator('[role="dialog"] button[data-code="GBP"]').first().click();
    await until(() => codes(page), ['USD', 'EUR', 'JPY']);
    await until(() => toast(page).textContent(), 'Removed GBPUndo');
    await page.keyboard.press('Control+KeyZ');
    await until(() => codes(page), ['USD', 'EUR', 'GBP', 'JPY']);
    assert.deepEqual((await stored(page)).state.currencies, ['USD', 'EUR', 'GBP', 'JPY']);
    await until(() => toast(page).textContent(), '');
    await page.keyboard.press('Control+KeyZ');
    assert.deepEqual(await codes(page), ['USD', 'EUR', 'GBP', 'JPY'], 'nothing more to undo');
    await page.context().close();
  });

  test("the toast's Undo button puts a row removed in edit mode back", async () => {
    const page = await harness.open();
    await rowButton(page, 'EUR').click();
    await page.keyboard.type('10');
    await page.getByRole('button', { name: 'Edit list' }).click();
    await page.getByRole('button', { name: 'Remove EUR' }).click();
    await until(() => codes(page), ['USD', 'GBP', 'JPY']);
    const undo = page.getByRole('button', { name: 'Undo' });
    assert.equal(await undo.getAttribute('aria-keyshortcuts'), 'Control+Z');
    assert.equal(await page.locator('[data-toast][role="status"]').getAttribute('aria-live'), 'polite');
    await undo.click();
    await until(() => codes(page), ['USD', 'EUR', 'GBP', 'JPY']);
    const state = (await stored(page)).state;
    assert.equal(state.active, 'EUR', 'the removed active currency is active again');
    assert.equal(state.expr, '10');
    await page.context().close();
  });
});
