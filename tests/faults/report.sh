#!/usr/bin/env bash
# Runs the fault tests in the given build directory and rewrites the README's "## Reliability"
# section from the figures the test program counted. Exits with the tests' own status; the
# section is rewritten either way, so a failed run shows there as well.
#
# Usage: bash tests/faults/report.sh <build-dir>
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build directory: $1" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
readme="$repo/README.md"

cmake --build "$build" --target faults_tests >/dev/null || exit 1
summary="$build/tests/faults/reliability.md"
rm -f "$summary"
ASAN_OPTIONS=detect_leaks=0 "$build/tests/faults/faults_tests"
status=$?
[ -s "$summary" ] || { echo "the fault tests wrote no summary" >&2; exit 1; }

section=$(mktemp)
trap 'rm -f "$section" "$section.readme"' EXIT
{
    echo "## Reliability"
    echo
    cat "$summary"
    echo
    echo "The path texts themselves are fuzzed as well: \`tests/fuzz/run.sh <build-dir>\` feeds"
    echo "base texts and catalogue literals to the path mapping and the file services, under"
    echo "AddressSanitizer and UndefinedBehaviorSanitizer: 60,000 runs from a fixed seed as part of"
    echo "the tests, or \`--explore [seconds]\` from a random seed to look for new faults."
    echo
    echo "This section is written by \`bash tests/faults/report.sh <build-dir>\` from the figures"
    echo "the fault tests count as they run; it is not edited by hand."
} >"$section"

# Everything before the section, the new section, then whatever section came after it.
awk -v section="$section" '
    /^## Reliability[[:space:]]*$/ { skipping = 1; done = 1; while ((getline l < section) > 0) print l; next }
    skipping && /^## / { skipping = 0; print "" }
    !skipping { print }
    END { if (!done) { print ""; while ((getline l < section) > 0) print l } }
' "$readme" >"$section.readme" && cat "$section.readme" >"$readme"
exit $status
