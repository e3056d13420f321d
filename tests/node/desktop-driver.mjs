// Drives the desktop program through Debian's WebKitWebDriver under Xvfb: the driver, its sessions
// and the processes they start.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { createServer } from 'node:http';
import { connect } from 'node:net';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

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

export const alive = (pid) => existsSync(`/proc/${pid}`) && !/^\S+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));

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

export class Driver {
  // With a window manager, windows can be moved and maximised as on a desktop.
  constructor(dataHome, { windowManager = false } = {}) {
    this.dataHome = dataHome;
    this.windowManager = windowManager;
  }

  async start() {
    this.port = await freePort();
    const driver = `exec WebKitWebDriver --port=${this.port}`;
    const command = this.windowManager ? `openbox >/dev/null 2>&1 & ${driver}` : driver;
    // A process group of its own, so that the whole Xvfb session ends with it.
    this.process = spawn(
      'xvfb-run',
      ['-a', '-s', '-screen 0 1280x1024x24', 'sh', '-c', command],
      {
        detached: true,
        stdio: ['ignore', 'ignore', 'pipe'],
        env: { ...process.env, ...xdgFolders(this.dataHome) },
      },
    );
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
    const response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method,
      headers: body ? { 'content-type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
      // A driver that never answers fails the test instead of holding up the whole run.
      signal: AbortSignal.timeout(60000),
    });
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
    this.xvfb = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', this.executable, '--automation'], {
      detached: true,
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, ...this.env, WEBKIT_INSPECTOR_SERVER: inspector },
    });
    this.xvfb.stderr.on('data', (chunk) => (this.log += chunk));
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

  session() {
    return this.driver.session();
  }

  // A session with the program as it runs after a restart, through a new driver: the old one
  // may still wait on the connection the restart cut.
  async reattach() {
    await this.driver.stop();
    await listening(this.inspector);
    this.driver = new AttachedDriver(this.inspector);
    await this.driver.start();
    return this.driver.session();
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
    await this.call('POST', '/url', { url });
    for (let i = 0; i < 200; i++) {
      if (await this.run('return document.body.innerText.trim().length > 0')) return;
      await sleep(50);
    }
    throw new Error(`${url} drew nothing`);
  }
  run(script, ...args) {
    return this.call('POST', '/execute/sync', { script, args });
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

export const tools = ['xvfb-run', 'WebKitWebDriver', 'openbox', 'xdotool'];
