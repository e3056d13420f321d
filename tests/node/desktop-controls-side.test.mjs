// The window controls float over the page's header, which keeps their room clear through
// --zorpa-controls-left and --zorpa-controls-right: by the screen's sides, so that in a
// right-to-left locale, where GTK puts the controls at the left, the room is reserved there.
// Under Xvfb with a window manager; where the controls lie is read from the window's pixels.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Driver, X11, binary, until } from './desktop-driver.mjs';

const pixels = resolve(import.meta.dirname, '../desktop/window_pixels.py');

// Debian ships the locales' sources, not the locales: the right-to-left ones are built into a
// scratch folder that LOCPATH names.
let locales;
before(() => {
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  locales = mkdtempSync(join(tmpdir(), 'zorpa-locales-'));
  for (const name of ['ar_EG', 'he_IL']) {
    const built = spawnSync('localedef', ['-i', name, '-f', 'UTF-8', join(locales, `${name}.UTF-8`)], { encoding: 'utf8' });
    assert.ok(existsSync(join(locales, `${name}.UTF-8`)), `localedef ${name}: ${built.stderr}`);
  }
});
after(() => rmSync(locales, { recursive: true, force: true }));

const cases = [
  { locale: 'C.UTF-8', side: 'right' },
  { locale: 'ar_EG.UTF-8', side: 'left' },
  { locale: 'he_IL.UTF-8', side: 'left' },
];
for (const { locale, side } of cases) {
  describe(`under ${locale}`, () => {
    let dataHome;
    let driver;
    let session;
    let x11;

    before(async () => {
      dataHome = mkdtempSync(join(tmpdir(), 'zorpa-controls-'));
      const env = { LANG: locale, LC_ALL: locale, LANGUAGE: '', LOCPATH: locales };
      driver = new Driver(dataHome, { windowManager: true, env });
      await driver.start();
      session = await driver.session();
      await session.ready();
      x11 = new X11(session, driver.shellPids()[0]);
      await x11.calibrate();
    });
    after(async () => {
      await session?.end();
      await driver?.stop();
      if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    });

    // The page's x of each pixel of the header's row at height `y` that GTK draws over the page:
    // with the header's content hidden, whatever differs from the header's background.
    async function coveredAt(y) {
      await session.runAsync(`const done = arguments[0];
        document.head.append(Object.assign(document.createElement('style'), { textContent: 'header * { visibility: hidden !important }' }));
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100)));`);
      const read = spawnSync('/usr/bin/python3', [pixels, 'row', String(x11.pid), String(y + x11.inset.y)], { env: x11.env, encoding: 'utf8' });
      assert.equal(read.status, 0, read.stderr);
      const row = JSON.parse(read.stdout);
      const count = new Map();
      for (const colour of row) count.set(colour, (count.get(colour) ?? 0) + 1);
      const background = [...count].sort((a, b) => b[1] - a[1])[0][0];
      // GTK 4 frames the window with a border of its own, outside the page.
      const width = await session.run('return innerWidth');
      const covered = row.map((colour, x) => (colour === background ? null : x - x11.inset.x));
      return { covered: covered.filter((x) => x !== null && x >= 0 && x < width), width };
    }

    test(`the controls lie at the ${side}, in the room the header keeps there, clear of the mark`, async () => {
      const layout = await session.run(`const style = getComputedStyle(document.documentElement);
        const inset = (name) => parseFloat(style.getPropertyValue(name));
        const mark = document.querySelector('header img').getBoundingClientRect();
        const header = getComputedStyle(document.querySelector('header'));
        return { left: inset('--zorpa-controls-left'), right: inset('--zorpa-controls-right'),
          padLeft: parseFloat(header.paddingLeft), padRight: parseFloat(header.paddingRight),
          mark: { left: mark.left, right: mark.right, middle: (mark.top + mark.bottom) / 2 } }`);
      // The controls sit 16 px from the top and are 24 px high.
      const { covered, width } = await coveredAt(28);
      const room = side === 'left' ? [0, layout.left] : [width - layout.right, width];
      assert.ok(covered.length > 0, `some control covers the header's row: ${JSON.stringify(layout)}`);
      assert.ok(room[1] - room[0] > 0, `room is kept at the ${side}: ${JSON.stringify(layout)}`);
      assert.deepEqual(covered.filter((x) => x < room[0] || x > room[1]), [], `controls outside [${room}]: ${covered}`);
      // The header's own padding takes the room, so the mark stands clear of it.
      assert.ok(layout.padLeft >= layout.left && layout.padRight >= layout.right, JSON.stringify(layout));
      assert.ok(layout.mark.left >= layout.left && layout.mark.right <= width - layout.right, JSON.stringify(layout));
      // The other side holds no controls here (the layout has none before its colon).
      assert.equal(side === 'left' ? layout.right : layout.left, 0, JSON.stringify(layout));
    });
  });
}
