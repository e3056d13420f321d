#!/usr/bin/env bash
# A short tour of the engine from the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/native/cli/zorpa-cli

show() {
    printf '$ zorpa-cli %s\n' "$*"
    "$cli" "$@" || true
    echo
}

show eval -- '100+10%-5%'
show eval -- '2/3'
show eval --strict -- '5/(2-2)'
show keys -- 1 2 + 3 '()' 4 '*' 2 ')' %
