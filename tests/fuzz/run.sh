#!/usr/bin/env bash
# Runs the path fuzzer on a copy of the seed corpus, so that the repository stays as it is.
# Exits non-zero on a crash, a broken rule or a sanitizer report; the input that did it is kept
# in <build-dir>/fuzz-findings.
#
# Usage: bash tests/fuzz/run.sh <build-dir>                  the check: fixed seed, fixed runs
#        bash tests/fuzz/run.sh <build-dir> --explore [secs]  new ground: random seed, 600 s
#
# The check tries the same inputs on every machine, so that it passes or fails alike
# everywhere; a slow machine may stop it early, after a prefix of the same inputs. Exploring
# finds new faults: add what it finds to the corpus, so that the check tries it from then on.
set -euo pipefail
usage="usage: $0 <build-dir> [--explore [seconds]]"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
build=$(cd "$1" && pwd)
if [ "${2:-}" = --explore ]; then
    seconds=${3:-600}
    limits=(-max_total_time="$seconds")
    what="${seconds}s from a random seed"
elif [ $# -eq 1 ]; then
    seconds=300
    limits=(-seed=1 -runs=60000 -max_total_time="$seconds")
    what="the fixed 60000 runs"
else
    echo "$usage" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
fuzzer="$build/tests/fuzz/fuzz_paths"
[ -x "$fuzzer" ] || { echo "no fuzzer at $fuzzer: build the fuzz_paths target first" >&2; exit 2; }

# The fuzzer's tree, its corpus and what it finds all live here and go when it ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus" "$work/corpus"
mkdir "$work/findings"

status=0
TMPDIR="$work" \
ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$fuzzer" "${limits[@]}" -rss_limit_mb=2048 -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" \
    >"$build/fuzz.log" 2>&1 || status=$?

# The fuzzer's running commentary goes to its log; only a failure brings it to the screen.
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/findings")" ]; then
    tail -n 60 "$build/fuzz.log" >&2
    mkdir -p "$build/fuzz-findings"
    cp -r "$work/findings/." "$build/fuzz-findings/"
    echo "fuzz_paths failed (status $status); inputs kept in $build/fuzz-findings" >&2
    exit 1
fi
echo "fuzz_paths: no broken rule in ${what} ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz.log" | grep -o '[0-9]*$') runs; log in $build/fuzz.log)"
