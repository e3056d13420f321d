// The keyboard and the focus, case by case in Chromium and in Firefox ESR: what one engine does
// differently shows here. Builds nothing: run after `make web`.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { BrowserHarness, engines } from '../web/browsers.mjs';
import { until } from '../web/harness.mjs';

// In-page finders, by what a user sees rather than by markup.
const finders = {
  header: (name) => document.querySelector(`header button[aria-label="${name}"]`),
  listAdd: () => [...document.querySelectorAll('main button')].find((b) => b.textContent.trim() === 'Add currency'),
  rowMain: (code) => document.querySelector(`main li[data-code="${code}"] [data-row-main]`),
  keypad: (name) => [...document.querySelectorAll('main button')].find((b) => b.getAttribute('aria-label') === name),
  dialogButton: (name) => document.querySelector(`[role="dialog"] button[aria-label="${name}"]`),
};

async function click(page, finder, arg) {
  const box = await page.evaluate(
    async ([source, value]) => {
      // A sheet slides in: its button is where it will rest only once that ends.
      const ending = document.getAnimations().filter((a) => a.effect?.getComputedTiming().endTime !== Infinity);
      await Promise.all(ending.map((a) => a.finished.catch(() => {})));
      const element = new Function(`return (${source})`)()(value);
      const r = element.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    },
    [finders[finder].toString(), arg],
  );
  await page.mouse.click(box.x, box.y);
}

const dialogs = (page) => page.evaluate(() => document.querySelectorAll('[role="dialog"]').length);
const firstAmount = (page) => page.evaluate(() => document.querySelector('main li [data-live="amount"]').textContent);
const firstCode = (page) => page.evaluate(() => document.querySelector('main li').dataset.code);
const focusedName = (page) =>
  page.evaluate(() => {
    const e = document.activeElement;
    const row = e?.matches('[data-row-main]') ? e.closest('li').dataset.code : undefined;
    return e?.getAttribute('aria-label') ?? e?.dataset.code ?? row ?? e?.tagName ?? '';
  });

// Tab until the focus is on the control of that name, as a keyboard user gets there.
async function tabTo(page, name) {
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press('Tab');
    if ((await focusedName(page)) === name) return;
  }
  assert.fail(`Tab never reached ${name}`);
}

// The ring the focused control shows (on it, or on the card of a row it is the main button of):
// its style, and whether a box around it cuts it off.
const focusRing = (page) =>
  page.evaluate(() => {
    const focused = document.activeElement;
    const candidates = [focused, focused?.closest('li')].filter(Boolean);
    const ringed = candidates.find((e) => getComputedStyle(e).outlineStyle !== 'none');
    if (!ringed) return { style: 'none', clipped: false };
    const s = getComputedStyle(ringed);
    const reach = parseFloat(s.outlineWidth) + parseFloat(s.outlineOffset);
    const r = ringed.getBoundingClientRect();
    let clipped = false;
    for (let box = ringed.parentElement; box; box = box.parentElement) {
      const b = getComputedStyle(box);
      const clips = b.overflowX !== 'visible' || b.overflowY !== 'visible' || b.contentVisibility === 'auto' || /paint|strict|content/.test(b.contain);
      if (!clips) continue;
      const c = box.getBoundingClientRect();
      if (r.left - reach < c.left - 0.5 || r.top - reach < c.top - 0.5 || r.right + reach > c.right + 0.5 || r.bottom + reach > c.bottom + 0.5)
        clipped = true;
    }
    return { style: `${s.outlineStyle} ${s.outlineWidth}`, clipped };
  });

// Presses Escape in the very task in which a sheet's panel appears, and tells whether the focus
// was in the panel by then.
const escapeAsSoonAsShown = (page) =>
  page.evaluate(() => {
    window.zorpaShown = null;
    const watch = new MutationObserver(() => {
      const panel = document.querySelector('[role="dialog"]');
      if (!panel) return;
      watch.disconnect();
      window.zorpaShown = { focusInside: panel.contains(document.activeElement) };
      (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    });
    watch.observe(document.body, { childList: true, subtree: true });
  });

const openers = {
  'Add currency': (page) => click(page, 'header', 'Add currency'),
  History: (page) => click(page, 'header', 'History'),
  Settings: (page) => click(page, 'header', 'Settings'),
  'the list\'s Add currency': (page) => click(page, 'listAdd'),
  'a rate sheet': async (page) => click(page, 'rowMain', await firstCode(page)),
};
const closers = {
  button: (page) => click(page, 'dialogButton', 'Close'),
  backdrop: (page) => page.mouse.click(10, 10),
  escape: (page) => page.keyboard.press('Escape'),
};

for (const engine of engines) {
  describe(`keyboard and focus in ${engine}`, () => {
    const harness = new BrowserHarness(engine);
    before(() => harness.start());
    after(() => harness.stop());

    test('a sheet opened again takes the focus and Escape in the task it shows, by every way in and out', async () => {
      const page = await harness.open();
      await page.keyboard.type('12+3');
      const shown = await firstAmount(page);
      for (const [opener, open] of Object.entries(openers)) {
        if (opener === 'a rate sheet') await click(page, 'header', 'Edit list');
        for (const [closer, close] of Object.entries(closers)) {
          const how = `${opener}, closed by ${closer}`;
          await open(page);
          await until(() => dialogs(page), 1);
          await close(page);
          await until(() => dialogs(page), 0);
          await escapeAsSoonAsShown(page);
          await open(page);
          await until(() => page.evaluate(() => window.zorpaShown), { focusInside: true });
          await until(() => dialogs(page), 0).catch(() => assert.fail(`${how}: the Escape at once left it open`));
          if (opener !== 'a rate sheet') assert.equal(await firstAmount(page), shown, `${how}: the sum stays`);
        }
        if (opener === 'a rate sheet') {
          await page.keyboard.press('Escape');
          await until(() => page.evaluate(() => !!document.querySelector('header button[aria-label="Edit list"]')), true);
          assert.equal(await firstAmount(page), shown, 'the sum stays through edit mode');
        }
      }
      assert.deepEqual(page.errors, []);
      await page.closeAll();
    });

    test('Tab goes round inside an open sheet both ways, and the focus goes back to its opener', async () => {
      const page = await harness.open();
      await tabTo(page, 'Settings');
      await page.keyboard.press('Enter');
      await until(() => dialogs(page), 1);
      const inside = () => page.evaluate(() => !!document.activeElement?.closest('[role="dialog"]'));
      for (let i = 0; i < 12; i++) {
        const back = i % 3 === 0;
        if (back) await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        if (back) await page.keyboard.up('Shift');
        assert.ok(await inside(), `after ${i + 1} presses`);
      }
      await page.keyboard.press('Escape');
      await until(() => dialogs(page), 0);
      await until(() => focusedName(page), 'Settings');
      await page.closeAll();
    });

    test('Enter and Space press the focused control; Enter is equals where no control has the keyboard\'s focus', async () => {
      const page = await harness.open();
      await page.keyboard.type('12+3');
      // Forward only: Firefox hands the focus to its own bar past the page's last control.
      await tabTo(page, 'History');
      await page.keyboard.press(' ');
      await until(() => dialogs(page), 1);
      await tabTo(page, 'Close');
      await page.keyboard.press('Enter');
      await until(() => dialogs(page), 0);
      assert.equal(await firstAmount(page), '15.00', 'no key reached the sum');
      await tabTo(page, 'Edit list');
      await page.keyboard.press('Enter');
      await until(() => focusedName(page), 'Done editing');
      // Escape leaves edit mode and keeps the sum.
      await page.keyboard.press('Escape');
      await until(() => page.evaluate(() => !!document.querySelector('header button[aria-label="Edit list"]')), true);
      assert.equal(await firstAmount(page), '15.00');
      // A click on a key and then typing: Enter is equals, not a second press of that key.
      await click(page, 'keypad', 'Clear');
      await click(page, 'keypad', '7');
      await page.keyboard.type('+1');
      await page.keyboard.press('Enter');
      await until(() => firstAmount(page), '8.00');
      await page.closeAll();
    });

    test('the keyboard\'s focus shows a whole ring on rows, picker rows and controls; a click and typing show none', async () => {
      const page = await harness.open();
      const code = await firstCode(page);
      await tabTo(page, 'Add currency');
      await page.keyboard.press('Enter');
      await until(() => dialogs(page), 1);
      await page.keyboard.press('ArrowDown');
      assert.deepEqual(await focusRing(page), { style: 'solid 2px', clipped: false }, 'a picker row');
      await page.keyboard.press('Escape');
      await until(() => dialogs(page), 0);
      await tabTo(page, code);
      assert.deepEqual(await focusRing(page), { style: 'solid 2px', clipped: false }, 'a currency row');
      await tabTo(page, 'Refresh rates');
      assert.deepEqual(await focusRing(page), { style: 'solid 2px', clipped: false }, 'the refresh button');
      await click(page, 'rowMain', code);
      await page.keyboard.type('5');
      assert.deepEqual(await focusRing(page), { style: 'none', clipped: false }, 'after a click and a digit');
      const target = await page.evaluate(() => {
        const r = document.querySelector('main button[aria-label="Refresh rates"]').getBoundingClientRect();
        return [r.width, r.height];
      });
      assert.ok(target[0] >= 24 && target[1] >= 24, `the refresh button is ${target.join(' × ')} px`);
      await page.closeAll();
    });

    test('in the picker Enter adds the first result and the arrows go from the search into the results', async () => {
      const page = await harness.open();
      await click(page, 'header', 'Add currency');
      await until(() => focusedName(page), 'Search currency or code');
      await page.keyboard.type('swiss');
      await page.keyboard.press('ArrowDown');
      await until(() => focusedName(page), 'CHF');
      await page.keyboard.press('ArrowUp');
      await until(() => focusedName(page), 'Search currency or code');
      await page.keyboard.press('Enter');
      await until(() => page.evaluate(() => document.querySelector('[role="dialog"] button[data-code="CHF"]').getAttribute('aria-pressed')), 'true');
      assert.equal(await dialogs(page), 1, 'the picker stays open');
      await page.keyboard.press('Escape');
      await until(() => page.evaluate(() => [...document.querySelectorAll('main li')].map((li) => li.dataset.code).includes('CHF')), true);
      await page.closeAll();
    });

    test('rows read as code, name and amount, and the result is said once typing pauses', async () => {
      const page = await harness.open();
      const code = await firstCode(page);
      const row = await page.evaluate((c) => document.querySelector(`main li[data-code="${c}"] [data-row-main]`).textContent, code);
      assert.match(row, new RegExp(`^${code}\\S.*\\d`), 'code, name, then the amount');
      await page.keyboard.type('12+3');
      const announcement = () => page.evaluate(() => document.querySelector('[data-announcement]').textContent);
      assert.equal(await announcement(), '');
      await until(() => announcement(), `12 + 3 = 15.00 ${code}`, 4000);
      assert.equal(await page.evaluate(() => document.querySelector('[data-announcement]').getAttribute('aria-live')), 'polite');
      await page.closeAll();
    });

    test('axe finds no serious violations on the main screen nor in a sheet', async () => {
      const axe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
      const page = await harness.open();
      await page.keyboard.type('12+3');
      for (const sheet of [null, 'Add currency', 'Settings']) {
        if (sheet) {
          await click(page, 'header', sheet);
          await until(() => dialogs(page), 1);
          // Past the panel's fade-in, whose opacity would count against the contrast.
          await new Promise((done) => setTimeout(done, 400));
        }
        await page.addScriptTag({ content: axe });
        const result = await page.evaluate(() => globalThis.axe.run(document, { resultTypes: ['violations'] }));
        const serious = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(
          serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
          [],
          sheet ?? 'the main screen',
        );
        if (sheet) await page.keyboard.press('Escape');
      }
      await page.closeAll();
    });
  });
}
