// The theme chosen in the settings, and the texts that follow the kind of pointer, in Debian's
// chromium against dist/. Builds nothing: run after `make web`.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { Harness, colour, stored, until } from '../web/harness.mjs';

const harness = new Harness();
before(() => harness.start());
after(() => harness.stop());

const background = (page) => page.locator('main').evaluate((e) => getComputedStyle(e).backgroundColor);
const frameColours = (page) =>
  page.locator('meta[name="theme-color"]').evaluateAll((metas) => metas.map((m) => m.content));
const colorScheme = (page) => page.evaluate(() => getComputedStyle(document.documentElement).colorScheme);

async function chooseTheme(page, name) {
  await page.getByRole('button', { name: 'Settings' }).click();
  const group = page.getByRole('radiogroup', { name: 'Theme' });
  await group.getByRole('radio', { name }).click();
  assert.equal(await group.getByRole('radio', { name }).getAttribute('aria-checked'), 'true');
  await page.keyboard.press('Escape');
}

describe('theme', () => {
  test('a chosen theme wins over the system at once and after a reload; System follows it again', async () => {
    for (const [system, chosen] of [
      ['dark', 'light'],
      ['light', 'dark'],
    ]) {
      const page = await harness.open({ colorScheme: system });
      const zinc = { light: await colour(page, 'oklch(96.7% 0.001 286.375)'), dark: await colour(page, 'oklch(14.1% 0.005 285.823)') };
      const frame = { light: '#f4f4f5', dark: '#09090b' };
      assert.equal(await background(page), zinc[system]);
      await chooseTheme(page, chosen === 'light' ? 'Light' : 'Dark');
      assert.equal(await background(page), zinc[chosen], `${chosen} over a ${system} system`);
      assert.equal(await colorScheme(page), chosen);
      assert.deepEqual(await frameColours(page), [frame[chosen], frame[chosen]]);
      assert.equal((await stored(page)).state.theme, chosen);

      await page.reload();
      await page.waitForSelector('main ul li');
      assert.equal(await background(page), zinc[chosen], 'after a reload');
      // Before the engine has loaded, here never: the page is in the chosen theme already.
      await page.route('**/*.wasm', (route) => route.abort());
      await page.reload({ waitUntil: 'load' });
      assert.equal(await page.locator('body').evaluate((e) => getComputedStyle(e).backgroundColor), zinc[chosen]);
      await page.unroute('**/*.wasm');
      await page.reload();
      await page.waitForSelector('main ul li');
      await chooseTheme(page, 'System');
      assert.equal(await background(page), zinc[system]);
      assert.deepEqual(await frameColours(page), ['#f4f4f5', '#09090b']);
      assert.equal((await stored(page)).state.theme, 'system');
      await page.context().close();
    }
  });
});

describe('pointer', () => {
  test('the texts say click with a mouse and tap on a touch screen', async () => {
    for (const [touch, word] of [
      [false, 'Click'],
      [true, 'Tap'],
    ]) {
      const page = await harness.open({ touch });
      await page.getByRole('button', { name: 'Edit list' }).click();
      await until(() => page.locator('main p.text-center').first().textContent(), `Drag to reorder. ${word} a currency to use your own rate or add a fee.`);
      await page.getByRole('button', { name: 'Settings' }).click();
      const paragraph = await page.locator('[role="dialog"] p', { hasText: 'the pencil' }).textContent();
      assert.match(paragraph, new RegExp(`card fee, ${word.toLowerCase()} the pencil and then a currency\\.$`));
      await page.context().close();
    }
  });
});
