// Baseline for the formatAmount benchmark: the same amounts and rules in plain JavaScript, with one
// cached Intl.NumberFormat per locale and digits, the way a web developer would write it. Prints
// "currencies<TAB>ns per key press<TAB>checksum", the same line as format_loop.
import Big from 'big.js';
import { readFileSync } from 'node:fs';

const [iterationsArg, locale = 'en-US', listArg] = process.argv.slice(2);
const iterations = Number(iterationsArg ?? 2000);

const snapshot = JSON.parse(readFileSync(new URL('../assets/rates-snapshot.json', import.meta.url), 'utf8'));
const never = new Set(['ANG', 'CUC', 'HRK', 'SLL', 'STD', 'SVC', 'ZWL', 'BTC', 'XAG', 'XAU', 'XPD', 'XPT']);
// Exact amounts, worked out once outside the timing: 1234.56 dollars in each offered currency.
const amounts = Object.entries(snapshot.rates)
  .filter(([code]) => !never.has(code))
  .map(([code, rate]) => [code, new Big('1234.56').times(String(rate)).toFixed()]);

const digitsCache = new Map();
function minorDigits(code) {
  let d = digitsCache.get(code);
  if (d === undefined) {
    d = new Intl.NumberFormat('en', { style: 'currency', currency: code }).resolvedOptions().maximumFractionDigits;
    digitsCache.set(code, d);
  }
  return d;
}

// Decimal text rounded half away from zero to exactly m fraction digits.
function toFixedText(text, m) {
  const negative = text[0] === '-';
  const body = negative ? text.slice(1) : text;
  const point = body.indexOf('.');
  const int = point < 0 ? body : body.slice(0, point);
  const frac = point < 0 ? '' : body.slice(point + 1);
  let digits = int + (frac + '0'.repeat(m)).slice(0, m);
  if (frac.length > m && frac.charCodeAt(m) >= 53) {
    const chars = digits.split('');
    let i = chars.length - 1;
    while (i >= 0 && chars[i] === '9') chars[i--] = '0';
    if (i < 0) chars.unshift('1');
    else chars[i] = String.fromCharCode(chars[i].charCodeAt(0) + 1);
    digits = chars.join('');
  }
  const cut = digits.length - m;
  const out = m ? `${digits.slice(0, cut)}.${digits.slice(cut)}` : digits;
  return negative ? `-${out}` : out;
}

const formatters = new Map();
function formatAmount(text, code) {
  const d = minorDigits(code);
  let m = d;
  const a = Math.abs(Number(text));
  if (a > 0 && a < 1) m = Math.min(8, Math.max(d, 3 - Math.floor(Math.log10(a))));
  const key = d * 16 + m;
  let nf = formatters.get(key);
  if (!nf) {
    nf = new Intl.NumberFormat(locale, { minimumFractionDigits: d, maximumFractionDigits: m });
    formatters.set(key, nf);
  }
  return nf.format(toFixedText(text, m));
}

let checksum = 2166136261;
for (const [code, text] of amounts) {
  const shown = formatAmount(text, code);
  if (listArg === '--list') console.log(`${code}\t${text}\t${shown}`);
  for (const byte of Buffer.from(shown + '\n')) checksum = Math.imul(checksum ^ byte, 16777619) >>> 0;
}
if (listArg !== '--list') {
  let sink = 0;
  for (let i = 0; i < iterations / 10; i++) for (const [code, text] of amounts) sink += formatAmount(text, code).length;
  const start = process.hrtime.bigint();
  for (let i = 0; i < iterations; i++) for (const [code, text] of amounts) sink += formatAmount(text, code).length;
  const ns = Number(process.hrtime.bigint() - start) / iterations;
  if (sink === 0) process.exitCode = 1;
  console.log(`${amounts.length}\t${ns.toFixed(0)}\t${checksum.toString(16).padStart(8, '0')}`);
}
