// The desktop program driven through Debian's WebKitWebDriver under Xvfb: the embedded files and
// their content policy, the bridge's permission checks, and stored items surviving SIGKILL.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Driver, X11, binary, descendants, invoke, tools, waitGone } from './desktop-driver.mjs';

test('the desktop program and the tools that drive it are there', () => {
  assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
  for (const tool of tools)
    assert.equal(spawnSync('sh', ['-c', `command -v ${tool}`]).status, 0, `${tool} is missing`);
});

describe('desktop shell under WebDriver', () => {
  let dataHome;
  let driver;
  let session;

  before(async () => {
    assert.ok(existsSync(binary), `the desktop program is missing: ${binary}`);
    for (const tool of tools)
      assert.equal(spawnSync('sh', ['-c', `command -v ${tool}`]).status, 0, `${tool} is missing`);
    dataHome = mkdtempSync(join(tmpdir(), 'zorpa-desktop-'));
    driver = new Driver(dataHome);
    await driver.start();
    session = await driver.session();
    await session.open('zorpa://app/index.html');
  });

  after(async () => {
    await session?.end();
    await driver?.stop();
    // WebKit's helper processes may still be writing their caches for a moment.
    if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  test('the page runs inside the shell with the bridge installed before its scripts', async () => {
    const seen = await session.run(
      'return [location.href, typeof window.zorpaHost, typeof window.zorpaHost.invoke, typeof window.zorpaHost.storage.getItem]',
    );
    assert.deepEqual(seen, ['zorpa://app/index.html', 'object', 'function', 'function']);
    assert.deepEqual(await invoke(session, 'app', 'version'), { value: '0.2.0' });
  });

  test('files come from the table with their types, the start page for any other path', async () => {
    const result = await session.runAsync(`
      const done = arguments[0];
      (async () => {
        const get = async (path) => {
          try {
            const r = await fetch(path);
            return { status: r.status, type: r.headers.get('content-type'), text: await r.text(),
                     policy: r.headers.get('content-security-policy') };
          } catch (error) {
            return { failed: String(error) };
          }
        };
        const start = await get('/');
        const paths = ['/index.html', '/no/such/page', '/missing.js', '/%2e%2e/%2e%2e/etc/passwd',
                       '/assets/../../etc/passwd', '/..%2f..%2fetc%2fpasswd', '/index.html%00.js'];
        const out = { start };
        for (const path of paths) out[path] = await get(path);
        const script = document.querySelector('script[src]')?.getAttribute('src');
        out.script = script ? await get(script) : null;
        return out;
      })().then(done, (error) => done({ error: String(error) }));`);
    assert.equal(result.start.status, 200);
    assert.match(result.start.type, /^text\/html/);
    assert.match(result.start.text, /<html/i);
    assert.match(result.start.policy, /connect-src 'self' https:\/\/\S+/);
    assert.match(result.start.policy, /script-src 'self' 'wasm-unsafe-eval'( 'sha256-[A-Za-z0-9+/]{43}=')+;/);
    for (const path of ['/index.html', '/no/such/page', '/missing.js']) {
      assert.equal(result[path].text, result.start.text, path);
    }
    for (const path of ['/%2e%2e/%2e%2e/etc/passwd', '/assets/../../etc/passwd', '/..%2f..%2fetc%2fpasswd', '/index.html%00.js']) {
      const answer = result[path];
      assert.ok(answer.failed || !answer.text.includes('root:'), `${path} served ${JSON.stringify(answer)}`);
    }
    assert.ok(result.script, 'the start page loads a script file');
    assert.match(result.script.type, /^text\/javascript/);
    assert.equal(result.script.policy, null, 'only pages carry the policy');
  });

  test('a request to an origin outside connect-src fails in the page and never leaves it', async () => {
    let requests = 0;
    const server = createServer((_, response) => {
      requests++;
      response.writeHead(200, { 'access-control-allow-origin': '*' }).end('{}');
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const { port } = server.address();
    try {
      const result = await session.runAsync(
        `const [url, done] = arguments;
         (async () => {
           const out = {};
           try { await fetch(url); out.fetch = 'answered'; } catch (error) { out.fetch = error.name; }
           out.image = await new Promise((settle) => {
             const image = new Image();
             image.onload = () => settle('loaded');
             image.onerror = () => settle('refused');
             image.src = url + 'image.png';
           });
           return out;
         })().then(done);`,
        `http://127.0.0.1:${port}/`,
      );
      assert.deepEqual(result, { fetch: 'TypeError', image: 'refused' });
      assert.equal(requests, 0);
    } finally {
      server.close();
    }
  });

  test('a page-side call outside the permission set is refused', async () => {
    const cases = [
      [['process', 'exit'], 'process.exit is not allowed'],
      [['window', 'setTitle', { title: 'x' }], 'window.setTitle is not allowed'],
      [['fs', 'readFile', { path: '/etc/passwd' }], 'fs.readFile is not allowed'],
      [['opener', 'openUrl', { url: 'file:///etc/passwd' }], 'opener.openUrl is not allowed for this address'],
      [['opener', 'openUrl', { url: 'javascript:alert(1)' }], 'opener.openUrl is not allowed for this address'],
      [['opener', 'openUrl', { url: 'data:text/html,x' }], 'opener.openUrl is not allowed for this address'],
      [['updater', 'install', { update: 1, bytes: 2 }], 'updater.install names no package downloaded for that update'],
    ];
    for (const [call, error] of cases) assert.deepEqual(await invoke(session, ...call), { error }, call.join('.'));
    const raw = await session.runAsync(`
      const done = arguments[0];
      window.webkit.messageHandlers.zorpaBridge.postMessage('process.exit')
        .then((value) => done({ value }), (error) => done({ error: String(error.message ?? error) }));`);
    assert.deepEqual(raw, { error: 'a host call names a facility and a command' });
  });

  test('a sum typed before SIGKILL is there after the next start', async () => {
    await session.run('window.zorpaHost.storage.removeItem("zorpa")');
    await session.open('zorpa://app/index.html');
    await session.type('12+3');
    // The kill comes once the change has reached the file: a write still on its way from the page
    // to the host is all an abrupt end may lose.
    const file = join(dataHome, 'com.brenlow.zorpa', 'storage.json');
    for (let i = 0; i < 100 && !(existsSync(file) && readFileSync(file, 'utf8').includes('12+3')); i++) await sleep(50);
    const [pid, ...others] = driver.shellPids();
    assert.ok(pid, 'the desktop program runs');
    assert.deepEqual(others, [], 'one desktop program runs');
    const helpers = descendants(pid);
    process.kill(pid, 'SIGKILL');
    // WebKit's helper processes end once the program is gone; they must not outlive the test.
    await waitGone([pid, ...helpers]);
    // A new driver starts the program again: the old one may still wait on the killed program.
    await driver.stop();
    driver = new Driver(dataHome);
    await driver.start();
    session = await driver.session();
    await session.open('zorpa://app/index.html');
    const stored = await session.run('return window.zorpaHost.storage.getItem("zorpa")');
    const { state } = JSON.parse(stored);
    assert.equal(state.expr, '12+3');
    assert.ok(Array.isArray(state.currencies) && state.currencies.length > 0, 'the list is stored');
    // Rows skip their layout until the first frame has placed them, so their text comes a moment later.
    let shown = '';
    for (let i = 0; i < 100 && !shown.includes('12+3'); i++) {
      if (i) await sleep(50);
      shown = await session.run('return document.body.innerText.replace(/\\s+/g, "")');
    }
    assert.ok(shown.includes('12+3'), `the page shows the restored sum: ${shown}`);
    // The first row is the sum's own currency; every other row holds a converted amount, not a dash.
    const amounts = await session.run(`
      return [...document.querySelectorAll('main ul li[data-code]')].map((row) => [row.dataset.code,
        row.querySelector('[style*="font-size"]')?.textContent ?? ''])`);
    assert.ok(amounts.length >= 2, JSON.stringify(amounts));
    assert.equal(amounts[0][1], '15.00', JSON.stringify(amounts));
    for (const [code, amount] of amounts.slice(1)) assert.match(amount, /^\d[\d,]*(\.\d+)?$/, code);
  });

  test('the next start page carries the main screen last drawn, and the interface draws over it', async () => {
    await session.run('window.zorpaHost.storage.removeItem("zorpa")');
    await session.open('zorpa://app/index.html');
    await session.type('7*6');
    const file = join(dataHome, 'cache', 'com.brenlow.zorpa', 'first-screen.html');
    const keptText = () => (existsSync(file) ? readFileSync(file, 'utf8') : '');
    for (let i = 0; i < 100 && !keptText().includes('42.00'); i++) await sleep(50);
    assert.match(keptText(), /^<!-- zorpa first screen [0-9a-f]{16} -->\n<div [^>]*data-first-screen=""/);
    assert.ok(keptText().includes('42.00'), 'the kept screen shows the sum');
    // What the start page holds, and that the interface replaced it, in this run and the next.
    const startPage = async () =>
      session.runAsync(`const done = arguments[arguments.length - 1];
        fetch('/index.html').then((r) => r.text()).then((page) => done([page.includes('data-first-screen'),
          page.includes('42.00'), performance.getEntriesByName('zorpa-kept-screen-replaced').length,
          document.querySelectorAll('[data-first-screen]').length, document.body.innerText.includes('42.00')]));`);
    await session.open('zorpa://app/index.html');
    assert.deepEqual(await startPage(), [true, true, 1, 0, true], 'after a reload');
    await session.end();
    await driver.stop();
    driver = new Driver(dataHome);
    await driver.start();
    session = await driver.session();
    await session.open('zorpa://app/index.html');
    assert.deepEqual(await startPage(), [true, true, 1, 0, true], 'after the next start');
  });
});

// Real pointer input from xdotool, so that the presses are the system's own and the window manager
// moves and maximises the window.
describe('drag regions under a window manager', () => {
  let dataHome;
  let driver;
  let session;
  let x11;

  const xdotool = (...args) => x11.xdotool(...args);
  const geometry = () => x11.geometry();
  const screen = (point) => x11.screen(point);
  // Presses the primary button at a page point and releases it after moving by (dx, dy). The
  // move starts once the page has seen the press, which a loaded machine may delay.
  const drag = async (point, dx, dy) => {
    const [sx, sy] = screen(point);
    const at = { x: sx - point.x, y: sy - point.y };
    await session.run(`window.__pressed = false;
      addEventListener('mousedown', () => (window.__pressed = true), { once: true });`);
    xdotool('mousemove', at.x + point.x, at.y + point.y, 'mousedown', 1);
    for (let i = 0; i < 100 && !(await session.run('return window.__pressed')); i++) await sleep(50);
    await sleep(200);
    xdotool('mousemove', at.x + point.x + dx / 2, at.y + point.y + dy / 2);
    await sleep(200);
    xdotool('mousemove', at.x + point.x + dx, at.y + point.y + dy, 'mouseup', 1);
    await sleep(500);
  };
  // The window's size once it has reached `width` and the page has laid out at it; a loaded machine
  // takes its time over a maximise.
  const settledSize = async (width) => {
    for (let i = 0; i < 100 && geometry().width !== width; i++) await sleep(50);
    const at = geometry();
    for (let i = 0; i < 100 && (await session.run('return innerWidth')) !== at.width - 2 * x11.inset.x; i++) await sleep(50);
    return at;
  };
  const doubleClick = async (point) => {
    xdotool('mousemove', ...screen(point), 'click', '--repeat', 2, '--delay', 80, 1);
    await sleep(1000);
  };

  // The system's handler for the opener's schemes, in this test a script that notes each address.
  let opened;
  const installOpener = () => {
    opened = join(dataHome, 'opened.txt');
    const applications = join(dataHome, 'applications');
    mkdirSync(applications, { recursive: true });
    mkdirSync(join(dataHome, 'config'), { recursive: true });
    const schemes = ['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}`);
    writeFileSync(
      join(applications, 'zorpa-test-opener.desktop'),
      `[Desktop Entry]\nType=Application\nName=Opener\nExec=sh -c 'echo "$1" >> ${opened}' sh %u\n` +
        `MimeType=${schemes.join(';')};\n`,
    );
    writeFileSync(
      join(dataHome, 'config', 'mimeapps.list'),
      `[Default Applications]\n${schemes.map((s) => `${s}=zorpa-test-opener.desktop`).join('\n')}\n`,
    );
  };
  const openedUrls = async (count) => {
    for (let i = 0; i < 100 && (!existsSync(opened) || readFileSync(opened, 'utf8').split('\n').length <= count); i++)
      await sleep(50);
    return existsSync(opened) ? readFileSync(opened, 'utf8').trim().split('\n') : [];
  };

  before(async () => {
    dataHome = mkdtempSync(join(tmpdir(), 'zorpa-desktop-'));
    installOpener();
    driver = new Driver(dataHome, { windowManager: true });
    await driver.start();
    session = await driver.session();
    await session.open('zorpa://app/index.html');
    const [pid] = driver.shellPids();
    x11 = new X11(session, pid);
    await x11.calibrate();
  });

  after(async () => {
    await session?.end();
    await driver?.stop();
    if (dataHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  // A point on the first drag region's own background and the middle of a button inside it.
  const points = () =>
    session.run(`
      const region = document.querySelector('[data-drag-region]');
      const box = region.getBoundingClientRect();
      // Scanned from the middle of its height, clear of the window's resize edges.
      let background = null;
      const y = Math.round(box.top + box.height / 2);
      for (let x = box.left + 16; x < box.right - 16 && !background; x += 4)
        if (document.elementFromPoint(x, y) === region) background = { x: Math.round(x), y };
      const button = region.querySelector('button').getBoundingClientRect();
      return { background, button: { x: Math.round(button.left + button.width / 2), y: Math.round(button.top + button.height / 2) } };`);

  test('a press on the region background moves the window, one on a button does not', async () => {
    const { background, button } = await points();
    assert.ok(background, 'the drag region shows some of its own background');
    const start = geometry();
    await drag(background, 100, 80);
    const moved = geometry();
    assert.deepEqual([moved.x - start.x, moved.y - start.y], [100, 80]);
    await drag(button, 100, 80);
    assert.deepEqual(geometry(), moved);
    assert.equal(await session.run('return location.href'), 'zorpa://app/index.html');
  });

  test('a double click on the region background toggles maximise', async () => {
    const { background } = await points();
    const start = geometry();
    await doubleClick(background);
    const maximised = await settledSize(1280);
    assert.deepEqual([maximised.width, maximised.height], [1280, 1024]);
    await doubleClick((await points()).background);
    const restored = await settledSize(start.width);
    assert.deepEqual([restored.width, restored.height], [start.width, start.height]);
  });

  test('the window cannot be made smaller than 360 × 520', async () => {
    xdotool('windowsize', x11.window, 200, 200);
    await sleep(500);
    const small = geometry();
    assert.deepEqual([small.width, small.height], [360, 520]);
    xdotool('windowsize', x11.window, 420, 780);
    await sleep(500);
  });

  test('the opener hands allowed addresses and new-window links to the system, nothing else', async () => {
    for (const url of ['https://brenlow.com/contact', 'mailto:help@brenlow.com', 'file:///etc/passwd'])
      await invoke(session, 'opener', 'openUrl', { url });
    assert.deepEqual(await openedUrls(2), ['https://brenlow.com/contact', 'mailto:help@brenlow.com']);

    // A real click on a link meant for a new window goes to the system, the page stays.
    const link = await session.run(`
      const a = document.createElement('a');
      a.href = 'https://example.com/new-window';
      a.target = '_blank';
      a.textContent = 'new window link';
      a.style.cssText = 'position:fixed;left:100px;top:300px;padding:10px;background:#ff0;z-index:9';
      document.body.append(a);
      const box = a.getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`);
    xdotool('mousemove', ...screen(link), 'click', 1);
    assert.deepEqual(await openedUrls(3), [
      'https://brenlow.com/contact',
      'mailto:help@brenlow.com',
      'https://example.com/new-window',
    ]);
    assert.equal(await session.run('return location.href'), 'zorpa://app/index.html');
    await session.run('document.querySelector("a[target=_blank]").remove()');
  });
});

