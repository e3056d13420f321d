// Baseline for the expression benchmark: the same sums with the same rules, evaluated the way a web
// developer would write it, on big.js (20 fraction digits, half away from zero).
import { evaluateLenient } from './bigjs_intl.mjs';
import { readFileSync } from 'node:fs';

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
