// The key press on big.js and Intl: each expression evaluated leniently, converted from US dollars
// into the first COUNT offered currencies at the snapshot's rates and formatted in en-US. Prints
// "currencies<TAB>ns per key press<TAB>checksum of the texts", the same line as key_press_loop.
import { Big, evaluateLenient, formatAmount, offeredRates, useCurrencyDigits } from './bigjs_intl.mjs';
import { readFileSync } from 'node:fs';

const [countArg, iterationsArg, listArg] = process.argv.slice(2);
const count = Number(countArg ?? 162);
const iterations = Number(iterationsArg ?? 500);
const expressions = readFileSync(new URL('key_press_expressions.txt', import.meta.url), 'utf8').split('\n').filter(Boolean);
// ZORPA_CURRENCY_DIGITS names a file of other locale data's currency digits.
if (process.env.ZORPA_CURRENCY_DIGITS) useCurrencyDigits(readFileSync(process.env.ZORPA_CURRENCY_DIGITS, 'utf8'));
const rates = offeredRates.slice(0, count).map(([code, rate]) => [code, new Big(String(rate))]);
const from = rates[0][1]; // the active currency, US dollars

function keyPress(expression) {
  const value = evaluateLenient(expression);
  const texts = [];
  for (const [code, rate] of rates) {
    if (value === null) texts.push('\u2014');
    else texts.push(formatAmount((code === 'USD' ? value : value.div(from).times(rate)).toFixed(), code));
  }
  return texts;
}

let checksum = 2166136261;
for (const expression of expressions) {
  const texts = keyPress(expression);
  if (listArg === '--list') texts.forEach((text, i) => console.log(`${expression}\t${rates[i][0]}\t${text}`));
  for (const byte of Buffer.from(texts.join('\n') + '\n')) checksum = Math.imul(checksum ^ byte, 16777619) >>> 0;
}
if (listArg !== '--list') {
  let sink = 0;
  for (let i = 0; i < iterations / 10; i++) for (const e of expressions) sink += keyPress(e).length;
  const start = process.hrtime.bigint();
  for (let i = 0; i < iterations; i++) for (const e of expressions) sink += keyPress(e).length;
  const ns = Number(process.hrtime.bigint() - start) / (iterations * expressions.length);
  if (sink === 0) process.exitCode = 1;
  console.log(`${rates.length}\t${ns.toFixed(0)}\t${checksum.toString(16).padStart(8, '0')}`);
}
