// Drives the desktop program through Debian's WebKitWebDriver under Xvfb: the driver, its sessions
// and the processes they start.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { connect } from 'node:net';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const shotsDir = resolve(import.meta.dirname, '../../build/reports/desktop');

export const binary = resolve(
  process.env.ZORPA_DESKTOP ?? resolve(import.meta.dirname, '../../build/native/shell/desktop/zorpa'),
);

// The program's data, cache and settings folders, all below `dir`.
export const xdgFolders = (dir) => ({
  XDG_DATA_HOME: dir,
  XDG_CACHE_HOME: join(dir, 'cache'),
  XDG_CONFIG_HOME: join(dir, 'config'),
});

// Resolves once something accepts connections at host:port, or rejects after `timeout` ms.
export async function listening(address, timeout = 30000) {
  const [host, port] = address.split(':');
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const open = await new Promise((done) => {
      const socket = connect(Number(port), host);
      socket.once('connect', () => (socket.destroy(), done(true)));
      socket.once('error', () => done(false));
    });
    if (open) return;
    await sleep(100);
  }
  throw new Error(`nothing listens at ${address}`);
}

export const freePort = () =>
  new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

// Every process below `root`, by reading each process's parent from /proc.
export function descendants(root) {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const [child, p] of parent) if (p === pid) found.push(child), walk(child);
  };
  walk(root);
  return found;
}

export const alive = (pid) => {
  try {
    return !/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false; // gone, or going between the look and the read
  }
};

export async function waitGone(pids) {
  for (let i = 0; i < 300 && pids.some(alive); i++) await sleep(50);
}

export const exeOf = (pid) => {
  try {
    return readlinkSync(`/proc/${pid}/exe`);
  } catch {
    return '';
  }
};

// Process groups started here that may still run.
const groups = new Set();
process.once('exit', () => {
  for (const pid of groups) {
    try {
      process.kill(-pid, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
});

// Starts `command` in a process group of its own (an Xvfb session and all it starts), which
// ends with this process however that ends, even by SIGKILL, and with its own first process:
// a watcher in the group kills the group once either is gone.
export function spawnGroup(command, args, options) {
  const script =
    'parent=$1; shift; leader=$$; ' +
    '(while kill -0 "$parent" 2>/dev/null && kill -0 "$leader" 2>/dev/null; do sleep 0.5; done; kill -KILL 0) & ' +
    'exec "$@"';
  const child = spawn('sh', ['-c', script, 'sh', String(process.pid), command, ...args], { ...options, detached: true });
  groups.add(child.pid);
  child.once('exit', () => groups.delete(child.pid));
  return child;
}

// An Xvfb display of `screen` with openbox, as on a desktop, for programs started on their own;
// answers the environment that reaches it and stop().
export async function desktopDisplay(screen = '1280x1024x24') {
  const display = spawnGroup('xvfb-run', ['-a', '-s', `-screen 0 ${screen}`, 'sh', '-c',
    'echo "$DISPLAY|$XAUTHORITY"; exec openbox >/dev/null 2>&1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let out = '';
  display.stdout.on('data', (chunk) => (out += chunk));
  await until('Xvfb starts', () => out.includes('\n'), 30000);
  const [DISPLAY, XAUTHORITY] = out.split('\n')[0].split('|');
  return { env: { DISPLAY, XAUTHORITY }, stop: () => process.kill(-display.pid, 'SIGKILL') };
}

// A start of the program (or `program`, another build of it) on its own, with `env` over this
// process's: `log` gathers its standard error, `exited` answers its exit status once it ends; one
// that runs on for 30 s answers "still running" and its log, which fails a test instead of
// holding it up.
export function startProgram(env, args = [], program = binary) {
  const child = spawnGroup(program, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  child.log = '';
  child.stderr.on('data', (chunk) => (child.log += chunk));
  const ended = new Promise((done) => child.once('exit', (code, signal) => done(code ?? signal)));
  child.exited = Promise.race([ended, sleep(30000).then(() => `still running: ${child.log}`)]);
  return child;
}

// The shown windows of the program on the display of `env`, of one process if `pid` is given.
export function programWindows(env, pid) {
  const which = pid ? ['--pid', String(pid)] : ['--classname', 'com.brenlow.zorpa'];
  const found = spawnSync('xdotool', ['search', '--onlyvisible', ...which], { env: { ...process.env, ...env }, encoding: 'utf8' });
  return found.stdout.trim().split('\n').filter(Boolean);
}

// The state the interface stored in the data folder below `dataHome`, or null before it has.
export function storedState(dataHome) {
  const file = join(dataHome, 'com.brenlow.zorpa', 'storage.json');
  return existsSync(file) ? JSON.parse(JSON.parse(readFileSync(file, 'utf8')).zorpa).state : null;
}

export class Driver {
  // With a window manager, windows can be moved and maximised as on a desktop; `env` goes to
  // the driver and the programs it starts.
  constructor(dataHome, { windowManager = false, env = {}, screen = '1280x1024x24' } = {}) {
    this.dataHome = dataHome;
    this.windowManager = windowManager;
    this.env = env;
    this.screen = screen;
  }

  async start() {
    this.port = await freePort();
    const driver = `exec WebKitWebDriver --port=${this.port}`;
    const command = this.windowManager ? `openbox >/dev/null 2>&1 & ${driver}` : driver;
    // A process group of its own, so that the whole Xvfb session ends with it.
    this.process = spawnGroup('xvfb-run', ['-a', '-s', `-screen 0 ${this.screen}`, 'sh', '-c', command], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, ...xdgFolders(this.dataHome), ...this.env },
    });
    await this.waitReady();
  }

  async waitReady() {
    this.log = '';
    this.process.stderr.on('data', (chunk) => (this.log += chunk));
    for (let i = 0; i < 100; i++) {
      try {
        const status = await this.request('GET', '/status');
        if (status.ready) return;
      } catch {
        // not listening yet
      }
      await sleep(100);
    }
    throw new Error(`WebKitWebDriver did not start: ${this.log}`);
  }

  // Ending the driver lets xvfb-run stop its Xvfb and exit, so that every process is reaped.
  async stop() {
    if (!this.process || this.process.exitCode !== null) return;
    const exited = new Promise((done) => this.process.once('exit', done));
    const all = descendants(this.process.pid);
    for (const pid of all)
      if (exeOf(pid) === '/usr/bin/WebKitWebDriver') process.kill(pid, 'SIGTERM');
    const timeout = sleep(10000).then(() => 'timeout');
    if ((await Promise.race([exited, timeout])) === 'timeout') process.kill(-this.process.pid, 'SIGKILL');
    await waitGone(all);
  }

  async request(method, path, body) {
    let response;
    try {
      response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
        method,
        headers: body ? { 'content-type': 'application/json' } : {},
        body: body ? JSON.stringify(body) : undefined,
        // A driver that never answers fails the test instead of holding up the whole run.
        signal: AbortSignal.timeout(60000),
      });
    } catch (error) {
      // Which call went unanswered is what tells a hung program from a hung driver.
      if (error.name === 'TimeoutError') throw new Error(`${method} ${path} got no answer in 60 s; the log ends: ${(this.log ?? '').slice(-2000)}`);
      throw error;
    }
    const json = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
    return json.value;
  }

  // `args` go to the program after --automation.
  async session(args = []) {
    const value = await this.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } } },
    });
    return new Session(this, value.sessionId);
  }

  // The program's process started for the newest session.
  shellPids() {
    return descendants(this.process.pid).filter((pid) => exeOf(pid) === binary);
  }
}

// A driver for a program that already runs with automation allowed (started with --automation
// and WEBKIT_INSPECTOR_SERVER=`target`); its sessions take over that program's window.
export class AttachedDriver extends Driver {
  constructor(target) {
    super(null);
    this.target = target;
  }

  async start() {
    this.port = await freePort();
    this.process = spawn('WebKitWebDriver', [`--port=${this.port}`, `--target=${this.target}`], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    await this.waitReady();
  }

  async stop() {
    if (!this.process || this.process.exitCode !== null) return;
    const exited = new Promise((done) => this.process.once('exit', done));
    this.process.kill('SIGTERM');
    if ((await Promise.race([exited, sleep(5000).then(() => 'timeout')])) === 'timeout') {
      this.process.kill('SIGKILL');
      await exited;
    }
  }

  // The target answers the first session request once it listens; until then the driver fails it.
  async session() {
    for (let i = 0; ; i++) {
      try {
        const value = await this.request('POST', '/session', { capabilities: {} });
        return new Session(this, value.sessionId);
      } catch (error) {
        if (i >= 100) throw error;
        await sleep(100);
      }
    }
  }

  shellPids() {
    return [];
  }
}

// A program started under an Xvfb of its own with automation allowed, so that it can restart in
// place: sessions attach to it through an AttachedDriver, and a new one can attach after a restart.
export class AttachedProgram {
  constructor(executable, env = {}) {
    this.executable = executable;
    this.env = env;
    this.log = '';
  }

  async start() {
    const inspector = (this.inspector = `127.0.0.1:${await freePort()}`);
    // A process group of its own, so that Xvfb and WebKit's helpers end with it.
    this.xvfb = spawnGroup('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', this.executable, '--automation'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, ...this.env, WEBKIT_INSPECTOR_SERVER: inspector },
    });
    // The page's console goes to stdout under automation: what a page that never drew said.
    for (const stream of [this.xvfb.stdout, this.xvfb.stderr]) stream.on('data', (chunk) => (this.log += chunk));
    for (let i = 0; i < 300 && !this.pid; i++) {
      this.pid = descendants(this.xvfb.pid).find((pid) => exeOf(pid) === this.executable);
      if (!this.pid) await sleep(100);
    }
    if (!this.pid) throw new Error(`${this.executable} did not start: ${this.log}`);
    // The driver asks for a session once, so the program's automation server must be up first.
    await listening(inspector);
    this.driver = new AttachedDriver(inspector);
    await this.driver.start();
  }

  async session() {
    const session = await this.driver.session();
    session.programLog = () => this.log;
    return session;
  }

  // A session with the program as it runs after a restart, through a new driver: the old one
  // may still wait on the connection the restart cut.
  async reattach() {
    await this.driver.stop();
    await listening(this.inspector);
    this.driver = new AttachedDriver(this.inspector);
    await this.driver.start();
    return this.session();
  }

  async stop() {
    await this.driver?.stop();
    if (!this.xvfb) return;
    const all = [this.xvfb.pid, ...descendants(this.xvfb.pid)];
    try {
      process.kill(-this.xvfb.pid, 'SIGTERM');
    } catch {
      // gone already
    }
    await waitGone(all);
  }
}

// The page shows text, and it is the interface's own, not the main screen the start page carries
// from the last run until the interface has drawn its own.
const drawnByInterface =
  '(document.body?.innerText ?? "").trim().length > 0 && !document.querySelector("[data-first-screen]")';

export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.id = id;
  }
  call(method, path, body) {
    return this.driver.request(method, `/session/${this.id}${path}`, body);
  }
  // Opens the page and waits until the interface has drawn something.
  async open(url) {
    // A navigation while the program's own load of its start page is on its way can leave
    // WebKit's driver without an answer for ever, so that load ends first.
    await this.ready();
    await this.call('POST', '/url', { url });
    for (let i = 0; i < 200; i++) {
      if (await this.run(`return ${drawnByInterface}`)) return;
      await sleep(50);
    }
    throw new Error(`${url} drew nothing`);
  }
  // Waits until the page the program loaded by itself has drawn something.
  async ready() {
    let page;
    for (let i = 0; i < 600; i++) {
      page = await this.run(
        `return { state: document.readyState, drawn: ${drawnByInterface}, url: location.href,
                  text: (document.body?.innerText ?? '').slice(0, 200),
                  firstScreen: !!document.querySelector('[data-first-screen]') }`,
      );
      if (page.state === 'complete' && page.drawn) return;
      await sleep(50);
    }
    // What the page and the program showed is what tells a slow start from a stuck one.
    const log = this.programLog?.().slice(-3000) ?? '';
    throw new Error(`the start page drew nothing: ${JSON.stringify(page)}; the program's log ends: ${log}`);
  }
  run(script, ...args) {
    return this.call('POST', '/execute/sync', { script, args });
  }
  // The page as last painted, into build/reports/desktop/NAME.png. WebKit's driver captures after
  // the page's next rendering update, which a settled page with a sheet open never has: a dot
  // that fades keeps frames coming until the capture is in.
  async screenshot(name) {
    await this.runAsync(`const done = arguments[0];
      const dot = Object.assign(document.createElement('div'), { id: 'zorpa-test-frames' });
      dot.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;opacity:0';
      document.body.append(dot);
      dot.animate([{ opacity: 0 }, { opacity: 0.01 }], { duration: 100, iterations: Infinity });
      requestAnimationFrame(() => requestAnimationFrame(() => done()));`);
    await sleep(300);
    try {
      const png = Buffer.from(await this.call('GET', '/screenshot'), 'base64');
      mkdirSync(shotsDir, { recursive: true });
      writeFileSync(join(shotsDir, `${name}.png`), png);
    } finally {
      await this.run("document.getElementById('zorpa-test-frames')?.remove()");
    }
  }
  // The script's last argument is the callback that ends it.
  runAsync(script, ...args) {
    return this.call('POST', '/execute/async', { script, args });
  }
  // WebKitGTK 6.0 answers WebDriver's input actions with "unsupported operation" (GTK 4 cannot
  // synthesize input events), so the keys are dispatched to the page as keyboard events.
  type(text) {
    return this.run(
      `for (const key of arguments[0]) {
         const target = document.activeElement ?? document.body;
         for (const type of ['keydown', 'keyup'])
           target.dispatchEvent(new KeyboardEvent(type, { key, bubbles: true, cancelable: true }));
       }`,
      text,
    );
  }
  // Ends the session and waits until the program and WebKit's helper processes have gone.
  async end() {
    const pids = this.driver.shellPids().flatMap((pid) => [pid, ...descendants(pid)]);
    try {
      await this.call('DELETE', '');
    } catch {
      // the program is gone already
    }
    await waitGone(pids);
  }
}

export const invoke = (session, facility, command, args = {}) =>
  session.runAsync(
    `const [facility, command, args, done] = arguments;
     window.zorpaHost.invoke(facility, command, args).then(
       (value) => done({ value }), (error) => done({ error: String(error.message ?? error) }));`,
    facility,
    command,
    args,
  );

export const tools = ['xvfb-run', 'WebKitWebDriver', 'openbox', 'xdotool', 'xclip'];

// Real input from xdotool and the X clipboard through xclip, on the display of a session's
// program: the presses are the system's own, as under a user's hand.
export class X11 {
  constructor(session, pid) {
    this.session = session;
    const environ = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
    this.env = {
      ...process.env,
      ...Object.fromEntries(environ.filter((e) => /^(DISPLAY|XAUTHORITY)=/.test(e)).map((e) => e.split(/=(.*)/s).slice(0, 2))),
    };
    this.inset = { x: 0, y: 0 };
    this.pid = pid;
    this.window = this.xdotool('search', '--sync', '--onlyvisible', '--pid', pid).trim().split('\n')[0];
  }

  run(command, args, input) {
    const done = spawnSync(command, args.map(String), { env: this.env, encoding: 'utf8', input, timeout: 10000 });
    if (done.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${done.stderr}`);
    return done.stdout;
  }

  xdotool(...args) {
    return this.run('xdotool', args);
  }

  geometry(window = this.window) {
    const out = this.xdotool('getwindowgeometry', '--shell', window);
    const value = (name) => Number(new RegExp(`^${name}=(\\d+)`, 'm').exec(out)[1]);
    return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
  }

  // The program's shown windows besides its main one, with their geometry: GTK puts a tooltip or
  // a popover in a window of its own.
  popups() {
    let found;
    try {
      found = this.xdotool('search', '--onlyvisible', '--pid', this.pid);
    } catch {
      return []; // xdotool fails when nothing matches
    }
    return found
      .trim()
      .split('\n')
      .filter((id) => id && id !== this.window)
      .map((id) => ({ id, ...this.geometry(id) }));
  }

  // Where the page's (0, 0) lies on the screen, measured once with a pointer move.
  async calibrate() {
    // The page takes keys in turn and may see them after a later click, so each typing waits
    // until the page has seen its last key.
    await this.session.run(`window.__keysSeen = {};
      addEventListener('keydown', (e) => (window.__keysSeen[e.key] = (window.__keysSeen[e.key] ?? 0) + 1), true);`);
    await this.session.run(`window.__lastMove = null;
      addEventListener('mousemove', (e) => (window.__lastMove = [e.clientX, e.clientY]), { once: true });`);
    // Moved again now and then: a loaded machine may map the window after the first move.
    let seen = null;
    for (let i = 0; i < 100 && !seen; i++) {
      if (i % 20 === 0) {
        const at = this.geometry();
        this.xdotool('mousemove', at.x + 200 + i / 20, at.y + 300);
        this.at = { x: at.x + 200 + i / 20, y: at.y + 300, window: at };
      }
      await sleep(50);
      seen = await this.session.run('return window.__lastMove');
    }
    if (!seen) throw new Error('the page saw no pointer move over its window');
    this.inset = { x: this.at.x - this.at.window.x - seen[0], y: this.at.y - this.at.window.y - seen[1] };
  }

  screen(point) {
    const at = this.geometry();
    return [at.x + this.inset.x + Math.round(point.x), at.y + this.inset.y + Math.round(point.y)];
  }

  // The middle of the first element `selector` finds, in page coordinates.
  async centre(selector) {
    const point = await this.session.run(
      `const box = document.querySelector(arguments[0])?.getBoundingClientRect();
       return box ? { x: box.left + box.width / 2, y: box.top + box.height / 2 } : null;`,
      selector,
    );
    if (!point) throw new Error(`nothing matches ${selector}`);
    return point;
  }

  // A hand aims at a target that stands still: sheets and toasts finish moving in first.
  async still() {
    await until('the page stops moving', () =>
      this.session.run(`return document.getAnimations().every((a) =>
        a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity)`),
    );
  }

  async click(selector, button = 1) {
    await this.still();
    this.xdotool('mousemove', ...this.screen(await this.centre(selector)), 'click', button);
  }

  async seen(key, act) {
    const count = () => this.session.run('return window.__keysSeen[arguments[0]] ?? 0', key);
    const before = await count();
    act();
    await until(`the page sees ${key}`, async () => (await count()) > before);
  }

  // Presses keys (xdotool's names) and waits until the page has seen the last one.
  key(...keys) {
    const last = keys.at(-1);
    const name = { Escape: 'Escape', Return: 'Enter', Down: 'ArrowDown', Up: 'ArrowUp' }[last] ?? last.replace(/^.*\+/, '');
    return this.seen(name, () => this.xdotool('key', ...keys));
  }

  type(text) {
    return this.seen(text.at(-1), () => this.xdotool('type', '--delay', 20, text));
  }

  clipboard() {
    return this.run('xclip', ['-o', '-selection', 'clipboard']);
  }

  setClipboard(text) {
    // xclip stays to serve the selection until another program takes it.
    const owner = spawn('xclip', ['-i', '-selection', 'clipboard', '-loops', '1'], { env: this.env, stdio: ['pipe', 'ignore', 'ignore'] });
    owner.stdin.end(text);
    return owner;
  }
}

// Waits until `check` answers something truthy and returns it; fails with `what` after `ms`.
export async function until(what, check, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting until ${what}`);
    await sleep(50);
  }
}

// A user's round of the interface, again and again for `seconds`: the picker opened and scrolled
// with the wheel, History or Settings opened, a sum typed and cleared. Answers the rounds made.
export async function tour(x11, seconds) {
  const { session } = x11;
  const open = () => session.run('return document.querySelector("[role=dialog]")?.getAttribute("aria-label") ?? null');
  const header = (label) => `header nav button[aria-label="${label}"]`;
  const closeSheet = async () => {
    await x11.key('Escape');
    await until('the sheet closes', async () => (await open()) === null);
  };
  const end = Date.now() + seconds * 1000;
  let rounds = 0;
  while (Date.now() < end) {
    await x11.click(header('Add currency'));
    await until(`the picker opens (round ${rounds})`, async () => (await open()) === 'Choose currencies');
    const list = await until(`the picker's list is laid out (round ${rounds})`, () =>
      session.run(`const box = document.querySelector('[role=dialog] .overflow-y-auto')?.getBoundingClientRect();
        return box && box.height > 0 ? { x: box.left + box.width / 2, y: box.top + box.height / 2 } : null;`),
    );
    x11.xdotool('mousemove', ...x11.screen(list));
    for (let i = 0; i < 6; i++) x11.xdotool('click', '--repeat', 5, '--delay', 15, i % 2 ? 4 : 5);
    await closeSheet();
    await x11.click(header(rounds % 2 ? 'Settings' : 'History'));
    await until(`the sheet opens (round ${rounds})`, async () => (await open()) !== null);
    await closeSheet();
    await x11.type(`${rounds % 90}+7*3`);
    await x11.key('Escape');
    rounds++;
  }
  return rounds;
}

// RSS, PSS and USS (the pages no other process maps: what ending the processes frees) in MiB,
// summed over the processes. Only RSS is the same whatever else runs: PSS and USS fall as other
// programs map the same libraries.
export function memory(pids) {
  let rss = 0;
  let pss = 0;
  let uss = 0;
  const field = (rollup, name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      rss += field(rollup, 'Rss');
      pss += field(rollup, 'Pss');
      uss += field(rollup, 'Private_Clean') + field(rollup, 'Private_Dirty');
    } catch {
      // ended or not readable
    }
  }
  return { rss: rss / 1024, pss: pss / 1024, uss: uss / 1024 };
}
