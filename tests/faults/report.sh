#!/usr/bin/env bash
# Runs the fault tests in the given build directory, for the Linux program and, where that
# build knows the Windows runner (faults_tests_windows), for the Windows program under Wine,
# and rewrites the README's "## Reliability" section from the figures each run counted. Exits
# with the tests' own status; the section is rewritten either way, so a failed run shows there
# as well.
#
# Usage: bash tests/faults/report.sh <build-dir>
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build directory: $1" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
readme="$repo/README.md"

cmake --build "$build" --target faults_tests >/dev/null || exit 1
summaries="$build/tests/faults"
rm -f "$summaries"/reliability-*.md
ASAN_OPTIONS=detect_leaks=0 "$build/tests/faults/faults_tests"
status=$?
[ -s "$summaries/reliability-linux.md" ] || { echo "the fault tests wrote no summary" >&2; exit 1; }
ASAN_OPTIONS=detect_leaks=0 "$build/tests/faults/faults_tests" --temporary=named || status=1
windows=no
if ctest --test-dir "$build" -N -R '^faults_tests_windows$' | grep -q faults_tests_windows; then
    windows=yes
    ctest --test-dir "$build" -R '^faults_tests_windows$' --output-on-failure || status=1
fi

section=$(mktemp)
trap 'rm -f "$section" "$section.readme"' EXIT
{
    echo "## Reliability"
    echo
    echo "The fault tests (\`tests/faults/\`) run install and uninstall over whole add-on"
    echo "groups on real directories, with the real file services of both programs (the"
    echo "Linux program's in the test, the Windows program's through a small Windows program"
    echo "under Wine), while something goes wrong: a pack file, a pack folder or the whole pack"
    echo "missing; a pack file whose size reads 0, readable or not; the pack in a folder whose"
    echo "name holds a backslash or a private character, beside a decoy; a game directory that"
    echo "is missing, is a file, is read-only, append-only, is"
    echo "the pack folder, is named with a trailing dot or vanishes midway; read-only and"
    echo "immutable game files, and directories, links (into the pack, into a directory that"
    echo "differs from the game directory only in letter case, to another game file), hard"
    echo "links, pipes and devices at a game file's name; two spellings of one name, one of"
    echo "them read-only; the player's files and another user's named as the program's"
    echo "temporary files; files Wine keeps as hidden or system; a full disk, or one without"
    echo "free inodes; game files with ACLs and"
    echo "extended attributes, or beside look-alikes of their names (KELVIN SIGN, LONG S);"
    echo "another program renaming a game file between presses, swapping the game directory"
    echo "for a link, deleting a file during its copy, or installing beside a held copy; a copy"
    echo "killed part-way; game directories on exFAT, FAT and NTFS volumes mounted for the"
    echo "case; and game-directory texts as a player may type them. Each case checks that the"
    echo "operation goes on with the other files, that it names every file it could not handle"
    echo "with the system's reason, that no game file that was there before is changed or left"
    echo "half written by a failed step, and that a replaced file keeps its mode and"
    echo "attributes, with no temporary file left behind. A fault counts as survived when all"
    echo "of that held. A known fault is one a program still meets, marked so in the table"
    echo "until its fix lands; the run fails once a marked case passes. The figures count"
    echo "every case tried, known faults included."
    echo
    cat "$summaries/reliability-linux.md"
    echo
    if [ -s "$summaries/reliability-linux-named.md" ]; then
        cat "$summaries/reliability-linux-named.md"
        echo
    fi
    if [ -s "$summaries/reliability-windows.md" ]; then
        cat "$summaries/reliability-windows.md"
    elif [ $windows = yes ]; then
        echo "### The Windows program"
        echo
        echo "**Its run wrote no figures**; the test's output says why."
    else
        echo "### The Windows program"
        echo
        echo "Not run: this build does not know the Windows runner (configure it with"
        echo "\`-DQUELVARA_WINDOWS_PROGRAM=\` or \`-DQUELVARA_WINDOWS_FAULTS_RUNNER=\`)."
    fi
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
