// The main screen's layout at the window sizes people use, in Chromium and in Firefox ESR, checked
// by geometry: what must show lies inside the window, nothing overlaps, the page itself never
// scrolls, wide windows put the list beside the keypad, and the header keeps clear of the room the
// desktop window's controls take, in either text direction. Builds nothing: run after `make web`.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { BrowserHarness, engines } from '../web/browsers.mjs';
import { inside, measure, overlap, show, span } from '../web/layout.mjs';

// Width, height, whether every row and Add currency show without scrolling, whether the panes
// stand side by side.
const sizes = [
  [420, 780, true, false],
  [360, 520, false, false],
  [900, 640, true, true],
  [1280, 1000, true, true],
  [1920, 1080, true, true],
];

for (const engine of engines)
  describe(`layout in ${engine}`, () => {
    const harness = new BrowserHarness(engine);
    before(() => harness.start());
    after(() => harness.stop());

    test('each window size shows the whole screen it must, nothing overlapping, the page unscrolled', async () => {
      for (const [width, height, everything, panes] of sizes) {
        const page = await harness.open({ width, height });
        const at = `${width}×${height}`;
        const m = await page.evaluate(measure);
        const view = { left: 0, top: 0, right: m.width, bottom: m.height };
        assert.ok(m.scrollHeight <= m.height && m.scrollWidth <= m.width, `${at}: the page scrolls (${m.scrollWidth}×${m.scrollHeight})`);
        const keypad = span([m.hide, ...m.keys]);
        for (const [name, part] of [['the status line', m.status], ['the keypad', keypad], ['the list', m.list]])
          assert.ok(inside(part, view), `${at}: ${name} at ${show(part)} is cut off`);
        for (const key of m.keys) assert.ok(key.bottom - key.top >= 24 && key.right - key.left >= 24, `${at}: a key of ${show(key)}`);
        assert.ok(m.hide.bottom - m.hide.top >= 24, `${at}: the keypad's handle is ${m.hide.bottom - m.hide.top} px high`);
        assert.ok(!overlap(m.list, m.status) && !overlap(m.list, keypad) && !overlap(m.status, keypad), `${at}: parts overlap`);
        assert.ok(m.rows.length === 4 && m.header.every((part) => part.bottom <= m.list.top + 0.5), `${at}: header or rows`);
        // The list scrolls inside its own area; what it shows of a row shows whole.
        const shown = everything ? [...m.rows, m.add] : m.rows.slice(0, 2);
        for (const part of shown) assert.ok(inside(part, m.list), `${at}: ${show(part)} lies outside the list's ${show(m.list)}`);
        if (panes) {
          assert.ok(keypad.left >= m.list.right && keypad.top < m.list.bottom, `${at}: the keypad ${show(keypad)} is not beside the list ${show(m.list)}`);
          // Filling the window, without rows stretched across all of it.
          assert.ok(keypad.right - m.list.left >= Math.min(m.width, 1100) * 0.75, `${at}: the panes span ${show(span([m.list, keypad]))}`);
          assert.ok(m.rows[0].right - m.rows[0].left <= 768, `${at}: rows ${m.rows[0].right - m.rows[0].left} px wide`);
        } else assert.ok(keypad.top >= m.status.bottom, `${at}: the keypad is not under the status line`);
        await page.closeAll();
      }
    });

    test('header and panes mirror in right-to-left text, the keys do not, and the header keeps clear of the controls', async () => {
      for (const [dir, width] of [
        ['ltr', 360],
        ['rtl', 360],
        ['ltr', 1280],
        ['rtl', 1280],
      ]) {
        const page = await harness.open({ width, height: 700 });
        const reserve = { left: 96, right: 64 };
        await page.evaluate(
          ([dir, { left, right }]) => {
            document.documentElement.dir = dir;
            document.documentElement.style.setProperty('--zorpa-controls-left', `${left}px`);
            document.documentElement.style.setProperty('--zorpa-controls-right', `${right}px`);
          },
          [dir, reserve],
        );
        const m = await page.evaluate(measure);
        const at = `${dir} at ${width}`;
        for (const part of m.header)
          assert.ok(part.left >= reserve.left && part.right <= m.width - reserve.right, `${at}: ${show(part)} lies over the controls`);
        for (let i = 1; i < m.header.length; i++) assert.ok(!overlap(m.header[i - 1], m.header[i]), `${at}: header parts overlap`);
        // The mark comes first in reading order: at the left in ltr, at the right in rtl.
        const [mark, ...rest] = m.header;
        const first = dir === 'ltr' ? rest.every((part) => part.left >= mark.right) : rest.every((part) => part.right <= mark.left);
        assert.ok(first, `${at}: the mark at ${show(mark)} is not first`);
        // The panes mirror; the keys keep a calculator's order, C at the left of ÷.
        const keypad = span(m.keys);
        if (width > 720) assert.ok(dir === 'ltr' ? keypad.left >= m.list.right : keypad.right <= m.list.left, `${at}: panes in ${dir} order`);
        assert.ok(m.keys[0].right <= m.keys[3].left, `${at}: the keys are mirrored`);
        await page.closeAll();
      }
    });
  });
