// The main screen the desktop program keeps for its next start page, through the real program:
// what the view hands over comes back as it was drawn, and a kept file that holds more than a
// main screen (anyone with the user's rights may write it) never reaches the page, which is
// parsed before any of its scripts run.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Driver, binary } from './desktop-driver.mjs';

let dataHome;
let driver;
let file;
// A server the page must never reach.
let server;
let elsewhere;
let connections = 0;
before(async () => {
  server = createServer((_, response) => response.end());
  server.on('connection', () => connections++);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  elsewhere = `http://127.0.0.1:${server.address().port}`;
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  dataHome = mkdtempSync(join(tmpdir(), 'zorpa-first-screen-'));
  file = join(dataHome, 'cache', 'com.brenlow.zorpa', 'first-screen.html');
  driver = new Driver(dataHome);
  await driver.start();
});
after(async () => {
  server?.close();
  await driver?.stop();
  if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

const keptText = () => (existsSync(file) ? readFileSync(file, 'utf8') : '');

async function until(check, what) {
  for (let i = 0; i < 100; i++) {
    if (await check()) return;
    await sleep(50);
  }
  assert.fail(what);
}

async function withSession(body) {
  const session = await driver.session();
  try {
    await session.ready();
    await body(session);
  } finally {
    await session.end();
  }
}

// The elements and attribute names under the main element, of the kept file and the live screen;
// ids, which the program drops, aside.
const namesOfKeptAndLive = (session) =>
  session.run(
    `const names = (root) => [...new Set([...root.querySelectorAll('*')].flatMap((e) =>
       [e.localName, ...e.getAttributeNames().filter((n) => n !== 'id').map((n) => '@' + n)]))].sort();
     const kept = new DOMParser().parseFromString(arguments[0], 'text/html');
     return [names(kept.querySelector('[data-first-screen] > main')), names(document.querySelector('#root main'))];`,
    keptText(),
  );

test('the program keeps every element and attribute the main screen draws', async () => {
  await withSession(async (session) => {
    await session.type('7*6');
    await until(() => keptText().includes('42.00'), 'the screen is kept');
    let names = [];
    await until(async () => {
      names = await namesOfKeptAndLive(session);
      return JSON.stringify(names[0]) === JSON.stringify(names[1]);
    }, 'the kept screen holds what the live one does');
    assert.deepEqual(names[0], names[1]);
    assert.ok(names[0].includes('svg') && names[0].includes('@data-key'), names[0].join(' '));
  });
});

// Each showed a blank or dead window at every start, connected elsewhere, or stayed over the
// interface and took its keys; the file was never replaced.
const fixtures = [
  ['<meta http-equiv="refresh"', () => '<meta http-equiv="refresh" content="0;url=data:text/html,gone">'],
  ['<base', () => `<base href="${elsewhere}/">`],
  ['<iframe', () => '<iframe src="/index.html"></iframe>'],
  ['rel="preconnect"', () => `<link rel="preconnect" href="${elsewhere}">`],
  ['<textarea', () => '</main></div></div><textarea autofocus style="position:fixed;opacity:0"></textarea><div><div><main>'],
];
for (const [mark, fixture] of fixtures)
  test(`a kept file holding ${mark} shows no kept screen, and the next start replaces it`, async () => {
    const header = keptText().slice(0, keptText().indexOf('\n') + 1);
    assert.match(header, /^<!-- zorpa first screen [0-9a-f]{16} -->\n$/);
    writeFileSync(file, `${header}<div data-first-screen=""><main>${fixture()}<p>kept</p></main></div>`);
    connections = 0;
    await withSession(async (session) => {
      const served = await session.runAsync('fetch("/index.html").then((r) => r.text()).then(arguments[0]);');
      assert.ok(!served.includes(mark), 'it is not in the start page');
      await session.type('12+3');
      const [text, active] = await session.run(
        'return [document.body.innerText.replace(/\\s+/g, ""), document.querySelectorAll("textarea, iframe").length]',
      );
      assert.ok(text.includes('12+3'), `the keys reach the interface: ${text}`);
      assert.equal(active, 0);
      await until(() => /12\s*\+\s*3/.test(keptText()) && !keptText().includes(mark), 'the file is replaced');
    });
    assert.equal(connections, 0, 'nothing connected elsewhere');
  });
