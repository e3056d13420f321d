// Baseline for the expression benchmark: the same sums with the same rules, evaluated the way a web
// developer would write it, on big.js (20 fraction digits, half away from zero).
import Big from 'big.js';
import { readFileSync } from 'node:fs';

Big.DP = 20;
Big.RM = Big.roundHalfUp;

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

function evaluateLenient(text) {
  let t = text;
  while (t.length && '+-*/('.includes(t[t.length - 1])) t = t.slice(0, -1);
  let depth = 0;
  for (const c of t) depth += c === '(' ? 1 : c === ')' ? -1 : 0;
  if (depth > 0) t += ')'.repeat(depth);
  try { return evaluate(t); } catch { return null; }
}

// Prints "name<TAB>ns per evaluation<TAB>result" for every line of the expressions file.
const [file, iterationsArg] = process.argv.slice(2);
const iterations = Number(iterationsArg ?? 20000);
for (const line of readFileSync(file, 'utf8').split('\n').filter(Boolean)) {
  const [name, expression] = line.split('\t');
  let result = null;
  for (let i = 0; i < iterations / 10; i++) result = evaluateLenient(expression); // warm-up
  const start = process.hrtime.bigint();
  for (let i = 0; i < iterations; i++) result = evaluateLenient(expression);
  const ns = Number(process.hrtime.bigint() - start) / iterations;
  const text = result === null ? 'no result' : result.toFixed().replace(/^-(0(\.0*)?)$/, '$1');
  console.log(`${name}\t${ns.toFixed(0)}\t${text}`);
}
