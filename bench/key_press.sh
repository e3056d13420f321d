#!/usr/bin/env bash
# One key press on each side: evaluateLenient, convert into every listed currency, formatAmount in
# en-US, natively, in WebAssembly under Node and in plain JavaScript (big.js and a cached
# Intl.NumberFormat per digit count), for 4, 30 and 162 currencies. The three sides run in turn,
# round after round, and the fastest round of each counts, since other load only ever slows a run.
# ZORPA_NATIVE_BUILD and ZORPA_WASM_BUILD name the build folders (build/native, build/wasm).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${ZORPA_NATIVE_BUILD:-build/native}
wasm=${ZORPA_WASM_BUILD:-build/wasm}
iterations=${ZORPA_BENCH_ITERATIONS:-400}
rounds=${ZORPA_BENCH_RUNS:-7}
exprs=bench/key_press_expressions.txt
digits=$(mktemp)
trap 'rm -f "$digits"' EXIT

printf '%-10s %12s %12s %12s %9s %9s  %s\n' currencies 'JS ns' 'wasm ns' 'native ns' 'x wasm' 'x native' 'same texts'
status=0
for count in 4 30 162; do
    best_native= best_wasm= best_js=
    for ((i = 0; i < rounds; i++)); do
        IFS=$'\t' read -r _ ns sum_native < <("$native/bench/key_press_loop" "$exprs" "$count" "$iterations")
        [ -z "$best_native" ] || [ "$ns" -lt "$best_native" ] && best_native=$ns
        IFS=$'\t' read -r _ ns sum_wasm < <(node "$wasm/bench/key_press_loop.js" "$exprs" "$count" "$iterations")
        [ -z "$best_wasm" ] || [ "$ns" -lt "$best_wasm" ] && best_wasm=$ns
        IFS=$'\t' read -r _ ns sum_js < <(node bench/key_press_bigjs.mjs "$count" "$iterations")
        [ -z "$best_js" ] || [ "$ns" -lt "$best_js" ] && best_js=$ns
    done
    # Natively the locale data is the system's ICU, whose currency digits may differ from Node's:
    # the texts are compared with a JavaScript run given the native digits.
    "$native/bench/key_press_loop" "$exprs" "$count" 1 --digits >"$digits"
    IFS=$'\t' read -r _ _ sum_js_native < <(ZORPA_CURRENCY_DIGITS=$digits node bench/key_press_bigjs.mjs "$count" 1)
    same=yes
    if [ "$sum_wasm" != "$sum_js" ] || [ "$sum_native" != "$sum_js_native" ]; then
        same="NO: wasm $sum_wasm / JS $sum_js, native $sum_native / JS $sum_js_native"
        status=1
    fi
    awk -v c="$count" -v j="$best_js" -v w="$best_wasm" -v n="$best_native" -v s="$same" \
        'BEGIN { printf "%-10s %12d %12d %12d %9.1f %9.1f  %s\n", c, j, w, n, j / w, j / n, s }'
done
exit $status
