#!/usr/bin/env bash
# make lint: the checks of the code's form, each a step that can be run on its own
# (scripts/lint.sh [format] [names] [tidy] [types] [view]; all of them without an argument;
# --steps lists them).
#   format  clang-format over the tracked C++ files, which must already be formatted
#   names   no constant named kName in any C++ file: clang-tidy's lowerCamel takes kName for one
#   tidy    clang-tidy (.clang-tidy) over the programs' sources, ZORPA_LINT_JOBS (all cores) at once
#   types   the TypeScript compiler over the view
#   view    ESLint over the view (eslint.config.js)
# tidy reads build/native/compile_commands.json and the headers the build writes, types the view's
# generated types: `make lint` makes both and nothing more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

format() {
    git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run -Werror
}

names() {
    # A name qualified by another library's namespace (benchmark::kMillisecond) is that library's.
    if git grep -nE '(^|[^:[:alnum:]_])k[A-Z][a-z0-9][[:alnum:]]*\b' -- '*.cpp' '*.hpp' '*.in' >&2; then
        echo "lint: constants are lowerCamel, not kName (HACKING.md)" >&2
        return 1
    fi
}

tidy() {
    local build=build/native
    [ -f $build/compile_commands.json ] || { echo "lint: no $build/compile_commands.json; run make lint" >&2; return 1; }
    # The programs' sources, not the files the build generates. Not the tests: they take twice as
    # long as the rest together, and what the checks flag there is deliberate (copies kept to
    # compare, literals split over lines).
    run-clang-tidy -quiet -p $build -j "${ZORPA_LINT_JOBS:-$(nproc)}" \
        "^$root/(core|state|ui|shell|ports|cli)/" >build/clang-tidy.log 2>&1 || {
        sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log | grep -E -A3 '(error|warning):' >&2 || tail -40 build/clang-tidy.log >&2
        return 1
    }
}

types() {
    npx tsc --noEmit -p ui/web
}

view() {
    npx eslint --max-warnings 0 ui/web/src
}

all=(format names tidy types view)
# --steps lists them, for make test, which runs each as a suite of its own.
if [ "${1:-}" = --steps ]; then
    echo "${all[@]}"
    exit 0
fi
steps=("$@")
((${#steps[@]})) || steps=("${all[@]}")
for step in "${steps[@]}"; do
    case $step in
    format | names | tidy | types | view) echo "lint: $step" && $step ;;
    *) echo "lint: no step $step" >&2 && exit 2 ;;
    esac
done
