// The main screen in the desktop window at the size it opens with and at the smallest it allows,
// under Xvfb with a window manager: the whole screen inside the window, the list unscrolled where
// it fits (an overflowing list shows a scrollbar that WebKit fades out frame by frame), and the
// header clear of the room the window controls take.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Driver, X11, until } from './desktop-driver.mjs';
import { inside, measure, overlap, show, span } from '../web/layout.mjs';

describe('desktop window layout', () => {
  let dataHome;
  let driver;
  let session;
  let x11;

  before(async () => {
    dataHome = mkdtempSync(join(tmpdir(), 'zorpa-desktop-'));
    driver = new Driver(dataHome, { windowManager: true });
    await driver.start();
    session = await driver.session();
    await session.open('zorpa://app/index.html');
    x11 = new X11(session, driver.shellPids()[0]);
  });

  after(async () => {
    await session?.end();
    await driver?.stop();
    if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  const layout = () =>
    session.run(`const m = (${measure})();
      const list = document.querySelector('main ul').parentElement;
      const root = getComputedStyle(document.documentElement);
      const reserve = (side) => parseFloat(root.getPropertyValue('--zorpa-controls-' + side)) || 0;
      return { ...m, overflows: list.scrollHeight > list.clientHeight, reserve: { left: reserve('left'), right: reserve('right') } };`);

  // The size asked for, whether all rows and Add currency must show.
  for (const [what, size, everything] of [
    ['the size it opens with', null, true],
    ['the smallest size', [360, 520], false],
  ])
    test(`at ${what} the whole screen is inside the window`, async () => {
      if (size) {
        x11.xdotool('windowsize', x11.window, ...size);
        await until('the page is 360 wide', async () => (await session.run('return innerWidth')) <= 362);
        await sleep(300);
      }
      const m = await layout();
      const at = `${m.width}×${m.height}`;
      const view = { left: 0, top: 0, right: m.width, bottom: m.height };
      const keypad = span([m.hide, ...m.keys]);
      assert.ok(m.scrollHeight <= m.height, `${at}: the page scrolls`);
      assert.ok(inside(m.status, view) && inside(keypad, view), `${at}: status ${show(m.status)} or keypad ${show(keypad)} cut off`);
      assert.ok(!overlap(m.list, m.status) && !overlap(m.status, keypad), `${at}: parts overlap`);
      const shown = everything ? [...m.rows, m.add] : m.rows.slice(0, 2);
      for (const part of shown) assert.ok(inside(part, m.list), `${at}: ${show(part)} lies outside the list's ${show(m.list)}`);
      if (everything) assert.equal(m.overflows, false, `${at}: the list scrolls`);
      for (const part of m.header)
        assert.ok(part.left >= m.reserve.left && part.right <= m.width - m.reserve.right, `${at}: ${show(part)} lies over the controls`);
    });
});
