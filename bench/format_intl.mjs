// Baseline for the formatAmount benchmark: the same amounts and rules in plain JavaScript, with one
// cached Intl.NumberFormat per locale and digits, the way a web developer would write it. Prints
// "currencies<TAB>ns per key press<TAB>checksum", the same line as format_loop.
import { Big, formatAmount as formatIn, offeredRates } from './bigjs_intl.mjs';

const [iterationsArg, locale = 'en-US', listArg] = process.argv.slice(2);
const iterations = Number(iterationsArg ?? 2000);

// Exact amounts, worked out once outside the timing: 1234.56 dollars in each offered currency.
const amounts = offeredRates.map(([code, rate]) => [code, new Big('1234.56').times(String(rate)).toFixed()]);

const formatAmount = (text, code) => formatIn(text, code, locale);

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
