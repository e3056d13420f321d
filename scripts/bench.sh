#!/usr/bin/env bash
# Benchmarks: Google Benchmark natively, then evaluateLenient in both builds against big.js.
set -euo pipefail
cd "$(dirname "$0")/.."
iterations=${ZORPA_BENCH_ITERATIONS:-20000}

for b in build/native/bench/*_bench; do
    [ -x "$b" ] && "$b" --benchmark_min_time=0.2
done

exprs=bench/expressions.txt
native=$(build/native/bench/eval_loop "$exprs" "$iterations")
wasm=$(node build/wasm/bench/eval_loop.js "$exprs" "$iterations")
bigjs=$(node bench/bigjs_eval.mjs "$exprs" "$iterations")

echo
printf '%-14s %10s %10s %10s %9s %9s  %s\n' expression 'big.js ns' 'wasm ns' 'native ns' 'x wasm' 'x native' 'same result'
paste <(echo "$bigjs") <(echo "$wasm") <(echo "$native") | awk -F'\t' '{
    same = ($3 == $6 && $3 == $9) ? "yes" : "NO: " $3 " / " $6 " / " $9;
    printf "%-14s %10d %10d %10d %9.1f %9.1f  %s\n", $1, $2, $5, $8, $2 / $5, $2 / $8, same
}'

echo
echo "Bounded JSON reading under WebAssembly (natively it ran above, as json_read_bench):"
node build/wasm/bench/json_read_bench.js

echo
bench/key_press.sh
