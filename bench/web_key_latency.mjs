// Key-to-redraw time of the interface in chromium, with 30 and with every offered currency listed
// and a history of 100 calculations stored. Each press is a keydown on the page's body, as a real
// key comes to it, dispatched in a task after a drawn frame; marks: before the event, after it
// returns (the engine call is synchronous inside it), at the next task (every update and DOM write
// done), after a forced style and layout there, and at the next animation frame. The same page measures, in alternating
// blocks, an empty key handler that only changes one text, so that both see the same page: it
// listens on the window while the key travels down to the body and stops it there, before the
// view's own handler on the window could see it as the key bubbles up. (Stopping it at the window
// as its target leaves the view's handler running, since that was registered first.)
// Columns: key = the keydown's dispatch (engine call included); update = the view's update after
// it (engine.update, parsing, DOM writes); marked = key event to the last DOM write of the rows.
// Run after `make web`: node bench/web_key_latency.mjs [presses]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Harness, root } from '../tests/web/harness.mjs';

const presses = Number(process.argv[2] ?? 200);
const block = 20; // presses of one side before the other takes its turn
const snapshot = JSON.parse(readFileSync(join(root, 'assets/rates-snapshot.json'), 'utf8'));
const never = new Set(['ANG', 'CUC', 'HRK', 'SLL', 'STD', 'SVC', 'ZWL', 'BTC', 'XAG', 'XAU', 'XPD', 'XPT']);
const offered = Object.keys(snapshot.rates).filter((code) => !never.has(code));

// Runs in the page: `presses` keys, each after two frames of quiet.
async function measure({ presses, empty }) {
  const keys = ['1', '2', '+', '3', '4', '*', '5', '6', '-', '7', '8', '/', '9', 'Escape'];
  const frame = () => new Promise((done) => requestAnimationFrame(() => done(performance.now())));
  // A task after the frame has been drawn, as a real key event arrives.
  const task = () => new Promise((done) => setTimeout(done, 0));
  const probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;font-size:10px';
  document.body.append(probe);
  let onKey = null;
  if (empty) {
    onKey = (event) => {
      event.stopImmediatePropagation();
      probe.textContent = event.key;
    };
    window.addEventListener('keydown', onKey, { capture: true });
  }
  const engineDone = [];
  const drawn = [];
  const dom = [];
  const work = []; // key event to the view's mark after its last DOM write
  const view = []; // the view's update alone: engine.update, parsing and the DOM writes
  const nextFrame = [];
  for (let i = 0; i < presses; i++) {
    await frame();
    await frame();
    await task();
    // The next task starts once the engine call, the view's update and every DOM write are done.
    const settled = new Promise((done) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        const dom = performance.now();
        void document.body.offsetHeight; // style and layout of the new rows
        done([dom, performance.now()]);
      };
      channel.port2.postMessage(0);
    });
    const start = performance.now();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: keys[i % keys.length], bubbles: true, cancelable: true }));
    engineDone.push(performance.now() - start);
    const frameAt = frame();
    const [domAt, drawnAt] = await settled;
    const update = performance.getEntriesByName('zorpa-update').pop();
    const marked = performance.getEntriesByName('zorpa-drawn').pop();
    if (!empty && update && marked && update.startTime >= start) {
      work.push(marked.startTime - start);
      view.push(marked.startTime - update.startTime);
    }
    performance.clearMarks();
    dom.push(domAt - start);
    drawn.push(drawnAt - start);
    nextFrame.push((await frameAt) - start);
  }
  if (onKey) window.removeEventListener('keydown', onKey, { capture: true });
  probe.remove();
  return { engine: engineDone, work, view, dom, drawn, frame: nextFrame, rows: document.querySelectorAll('main ul li').length };
}

const median = (values) => {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// Both sides in turns of `block` presses in one page; the medians of all their presses.
async function alternate(page) {
  const sides = { full: null, empty: null };
  for (let done = 0; done < presses; done += block) {
    for (const name of ['full', 'empty']) {
      // A pause between turns, so that one side's garbage is not collected in the other's turn.
      await page.waitForTimeout(300);
      const r = await page.evaluate(measure, { presses: Math.min(block, presses - done), empty: name === 'empty' });
      if (!sides[name]) sides[name] = r;
      else for (const key of Object.keys(r)) if (Array.isArray(r[key])) sides[name][key].push(...r[key]);
    }
  }
  for (const side of Object.values(sides)) for (const key of Object.keys(side)) if (Array.isArray(side[key])) side[key] = median(side[key]);
  return sides;
}

// A hundred calculations over every listed currency, as a long-time user's history holds them.
function historyOf(currencies) {
  const day = 86_400_000;
  const start = Date.now() - 100 * day;
  return Array.from({ length: 100 }, (_, i) => ({
    id: `h${i}`,
    at: start + i * day,
    active: currencies[0],
    expr: `${1000 + i}*3+10%`,
    values: Object.fromEntries(currencies.map((code, k) => [code, ((1000 + i) * 3.3 * (k + 1)).toFixed(2)])),
  })).reverse();
}

const harness = new Harness();
await harness.start();
console.log(`median over ${presses} presses, ms    key  update  marked    task  layout  frame`);
for (const count of [30, offered.length]) {
  const currencies = offered.slice(0, count);
  const state = { currencies, active: currencies[0], expr: '', history: historyOf(currencies) };
  const storage = JSON.stringify({ state, version: 1 });
  const page = await harness.open({ storage, height: 900 });
  console.log(`stored record ${(storage.length / 1024).toFixed(0)} KB`);
  const { full, empty } = await alternate(page);
  const row = (name, r) =>
    console.log(
      `${name.padEnd(34)} ${[r.engine, r.view, r.work, r.dom, r.drawn, r.frame].map((v) => (Number.isNaN(v) ? '-' : v.toFixed(1)).padStart(7)).join('')}`,
    );
  row(`${full.rows} currencies, engine and redraw`, full);
  row(`${full.rows} currencies, empty handler`, empty);
  const ratio = (key) => (full[key] / empty[key]).toFixed(2);
  console.log(`${''.padEnd(34)} against the empty handler: task ${ratio('dom')}x, layout ${ratio('drawn')}x, frame ${ratio('frame')}x`);
  await page.context().close();
}
await harness.stop();
