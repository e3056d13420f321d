// The key press a web developer would write: sums on big.js (20 fraction digits, half away from
// zero) and amounts through one cached Intl.NumberFormat per digit count. The baselines of the
// engine's benchmarks.
import Big from 'big.js';
import { readFileSync } from 'node:fs';

Big.DP = 20;
Big.RM = Big.roundHalfUp;

export { Big };

const snapshot = JSON.parse(readFileSync(new URL('../assets/rates-snapshot.json', import.meta.url), 'utf8'));
const never = new Set(['ANG', 'CUC', 'HRK', 'SLL', 'STD', 'SVC', 'ZWL', 'BTC', 'XAG', 'XAU', 'XPD', 'XPT']);
// The shipped snapshot's rates of every offered currency, in its order: [code, units per dollar].
export const offeredRates = Object.entries(snapshot.rates).filter(([code]) => !never.has(code));

function tokenize(text) {
  const tokens = [];
  for (let i = 0; i < text.length; ) {
    const c = text[i];
    if (c === ' ') { i++; continue; }
    if ((c >= '0' && c <= '9') || c === '.') {
      let j = i;
      while (j < text.length && ((text[j] >= '0' && text[j] <= '9') || text[j] === '.')) j++;
      tokens.push({ kind: 'num', text: text.slice(i, j) });
      i = j;
      continue;
    }
    if ('+-*/'.includes(c)) tokens.push({ kind: 'op', text: c });
    else if (c === '%') tokens.push({ kind: 'pct' });
    else if (c === '(') tokens.push({ kind: 'lp' });
    else if (c === ')') tokens.push({ kind: 'rp' });
    else throw new Error(`Unexpected "${c}"`);
    i++;
  }
  return tokens;
}

function evaluate(text) {
  const tokens = tokenize(text);
  if (!tokens.length) return new Big(0);
  let pos = 0;
  const isOp = (ops) => pos < tokens.length && tokens[pos].kind === 'op' && ops.includes(tokens[pos].text);
  function sum() {
    let left = product();
    while (isOp('+-')) {
      const op = tokens[pos++].text;
      const right = product();
      const amount = right.pct ? left.value.times(right.value) : right.value;
      left = { value: op === '+' ? left.value.plus(amount) : left.value.minus(amount), pct: false };
    }
    return left;
  }
  function product() {
    let left = signed();
    while (isOp('*/')) {
      const op = tokens[pos++].text;
      const right = signed();
      if (op === '/') {
        if (right.value.eq(0)) throw new Error('Division by zero');
        left = { value: left.value.div(right.value), pct: false };
      } else left = { value: left.value.times(right.value), pct: false };
    }
    return left;
  }
  function signed() {
    if (isOp('+-')) {
      const op = tokens[pos++].text;
      const inner = signed();
      return { value: op === '-' ? inner.value.neg() : inner.value, pct: inner.pct };
    }
    let operand = primary();
    while (pos < tokens.length && tokens[pos].kind === 'pct') {
      pos++;
      operand = { value: operand.value.div(100), pct: true };
    }
    return operand;
  }
  function primary() {
    const token = tokens[pos++];
    if (token?.kind === 'num') {
      try { return { value: new Big(token.text), pct: false }; }
      catch { throw new Error(`Bad number "${token.text}"`); }
    }
    if (token?.kind === 'lp') {
      const inner = sum();
      if (tokens[pos++]?.kind !== 'rp') throw new Error('Missing )');
      return { value: inner.value, pct: false };
    }
    throw new Error('Unexpected end');
  }
  const result = sum();
  if (pos < tokens.length) throw new Error('Unexpected input');
  return result.value;
}

export function evaluateLenient(text) {
  let t = text;
  while (t.length && '+-*/('.includes(t[t.length - 1])) t = t.slice(0, -1);
  let depth = 0;
  for (const c of t) depth += c === '(' ? 1 : c === ')' ? -1 : 0;
  if (depth > 0) t += ')'.repeat(depth);
  try { return evaluate(t); } catch { return null; }
}

const digitsCache = new Map();
// Currency digits taken from other locale data, "CODE<TAB>digits" lines, so that texts can be
// compared across data versions.
export function useCurrencyDigits(lines) {
  for (const line of lines.split('\n').filter(Boolean)) {
    const [code, digits] = line.split('\t');
    digitsCache.set(code, Number(digits));
  }
}
export function minorDigits(code) {
  let d = digitsCache.get(code);
  if (d === undefined) {
    d = new Intl.NumberFormat('en', { style: 'currency', currency: code }).resolvedOptions().maximumFractionDigits;
    digitsCache.set(code, d);
  }
  return d;
}

// Decimal text rounded half away from zero to exactly m fraction digits.
export function toFixedText(text, m) {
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
export function formatAmount(text, code, locale = 'en-US') {
  const d = minorDigits(code);
  let m = d;
  const a = Math.abs(Number(text));
  if (a > 0 && a < 1) m = Math.min(8, Math.max(d, 3 - Math.floor(Math.log10(a))));
  const key = `${locale} ${d} ${m}`;
  let nf = formatters.get(key);
  if (!nf) {
    nf = new Intl.NumberFormat(locale, { minimumFractionDigits: d, maximumFractionDigits: m });
    formatters.set(key, nf);
  }
  return nf.format(toFixedText(text, m));
}

