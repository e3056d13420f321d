#!/usr/bin/env bash
# formatAmount for one key press (every offered currency): Google Benchmark natively, then the
# WebAssembly build against plain JavaScript with cached Intl.NumberFormat, both under Node.
# ZORPA_NATIVE_BUILD and ZORPA_WASM_BUILD name the build folders (build/native, build/wasm).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${ZORPA_NATIVE_BUILD:-build/native}
wasm=${ZORPA_WASM_BUILD:-build/wasm}
iterations=${ZORPA_BENCH_ITERATIONS:-5000}
runs=${ZORPA_BENCH_RUNS:-5}

[ -x "$native/bench/format_bench" ] && "$native/bench/format_bench" --benchmark_min_time=0.2

# Alternating runs; the fastest of each side counts, since other load only ever slows a run.
best_wasm= best_js= sum_wasm= sum_js=
for ((i = 0; i < runs; i++)); do
    IFS=$'\t' read -r count ns_wasm sum_wasm < <(node "$wasm/bench/format_loop.js" "$iterations")
    IFS=$'\t' read -r _ ns_js sum_js < <(node bench/format_intl.mjs "$iterations")
    [ -z "$best_wasm" ] || [ "$ns_wasm" -lt "$best_wasm" ] && best_wasm=$ns_wasm
    [ -z "$best_js" ] || [ "$ns_js" -lt "$best_js" ] && best_js=$ns_js
done
echo
printf '%s currencies per key press, best of %s runs of %s passes\n' "$count" "$runs" "$iterations"
printf '  wasm formatAmount   %9d ns\n' "$best_wasm"
printf '  JavaScript + Intl   %9d ns\n' "$best_js"
awk -v w="$best_wasm" -v j="$best_js" 'BEGIN { printf "  ratio wasm / JS     %9.2f\n", w / j }'
if [ "$sum_wasm" != "$sum_js" ]; then
    echo "  texts differ: checksum $sum_wasm (wasm) against $sum_js (JavaScript)" >&2
    exit 1
fi
echo "  same texts (checksum $sum_wasm)"
