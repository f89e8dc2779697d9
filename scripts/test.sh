#!/usr/bin/env bash
# Builds everything, warnings as errors, checks the house style (scripts/lint.sh) and runs every
# test: unit, window and end-to-end tests, then the unit and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer, then
# the tests of the layers without Qt built for Windows and run under Wine, and last the
# end-to-end tests of the Windows program under Wine.
# Each stage says what it does; the last line sums every stage's tests up as "N passed, N failed"
# (the lint and the fuzzer count one test each; a build that fails counts as one failed test and
# ends the run). JOBS sets the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=${JOBS:-$(nproc)}

passed=0 failed=0 summed=0 wine_home=""
stage() { echo "=== test.sh: $*"; }
summary() {
    summed=1
    echo "$passed passed, $failed failed"
}
finish() {
    local status=$?
    if [ -n "$wine_home" ]; then
        wine_server_stop
        rm -rf "$wine_home"
    fi
    if [ $summed -eq 0 ]; then
        failed=$((failed + 1)) # the stage that ended the run
        summary
    fi
    exit $status
}
trap finish EXIT
# A step that ends the run says which it was.
trap 'echo "test.sh: this step failed (line $LINENO): $BASH_COMMAND" >&2' ERR

# tests DESCRIPTION CTEST_ARGS...: one CTest run, its tests added to the sums.
tests() {
    local what=$1 log counts
    shift
    stage "$what"
    log=$(mktemp)
    ctest --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$log" || true
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log")
    if [ -n "$counts" ]; then
        failed=$((failed + ${counts% *}))
        passed=$((passed + ${counts#* } - ${counts% *}))
    elif ! grep -q '^No tests were found' "$log"; then
        failed=$((failed + 1)) # CTest itself did not run
    fi
    rm -f "$log"
}
# check DESCRIPTION COMMAND...: a whole command that counts as one test.
check() {
    local what=$1
    shift
    stage "$what"
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# configure TREE ARGS...: every tree is built with Ninja, as the presets build build/ and
# build-windows/. A tree made earlier with another generator is made afresh: it holds nothing
# but what a build wrote.
configure() {
    local tree=$1
    shift
    if [ -f "$tree/CMakeCache.txt" ] &&
        ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$tree/CMakeCache.txt"; then
        echo "test.sh: $tree/ was made with another generator: making it afresh with Ninja"
        rm -rf "$tree"
    fi
    cmake -S . -B "$tree" -G Ninja "$@" >/dev/null
}

# The Linux tree knows where the Windows program will be, for its end-to-end tests (label
# wine), which run once that program is built. (scripts/run.sh builds trees of its own.)
stage "building the Linux tree with its tests (build/)"
configure build -DQUELVARA_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DQUELVARA_WINDOWS_PROGRAM="$PWD/build-windows/quelvara-addons.exe"
cmake --build build -j"$jobs"
check "lint: clang-format, shellcheck, then clang-tidy over every source (about two minutes, quiet until done)" \
    bash scripts/lint.sh build
tests "unit, window and end-to-end tests of the Linux program" --test-dir build -LE wine

stage "building the tree under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
configure build-asan -DQUELVARA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-asan -j"$jobs"
tests "unit and window tests under the sanitizers" --test-dir build-asan -LE end-to-end

if [ -f tests/fuzz/CMakeLists.txt ]; then
    stage "building the path fuzzer with clang (build-fuzz/)"
    CXX=clang++ configure build-fuzz -DQUELVARA_FUZZ=ON -DQUELVARA_TESTS=OFF
    cmake --build build-fuzz -j"$jobs" --target fuzz_paths
    check "path fuzzer: 60000 runs from a fixed seed (about two minutes, quiet until done)" \
        bash tests/fuzz/run.sh build-fuzz
fi

# The Windows build's tests run under Wine in a prefix made for this run alone, whose server is
# stopped however the run ends.
stage "building the Windows tree with its tests (build-windows/)"
configure build-windows --toolchain cmake/mingw-w64.cmake
cmake --build build-windows -j"$jobs"
# shellcheck source=wine.sh
source scripts/wine.sh
wine_home=$(mktemp -d)
# Where no session bus runs, Wine's services would have one started that outlives them.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
# The template is made with its server ended, so its registry is on disk, and nothing runs in
# it: the suites that want a prefix of their own (a display, a density) copy it while the others
# write into theirs, which a copy of the running prefix would catch half way.
stage "making a Wine prefix for the Windows tests"
wine_prefix_make "$wine_home/template"
# A volume label for C:, for the drive list's case: Wine reads it once, as the prefix's server
# starts.
printf 'Quelvara \303\211t\303\251' >"$WINEPREFIX/drive_c/.windows-label"
export QUELVARA_WINE_TEMPLATE=$WINEPREFIX
wine_prefix_copy "$QUELVARA_WINE_TEMPLATE" "$wine_home/prefix"
# Wine's own services start with the first program and stay while its server does: started
# here, they hold none of CTest's output pipes.
env -u DISPLAY "$wine_loader" wineboot >/dev/null 2>&1
tests "the Windows build's tests under Wine" --test-dir build-windows

tests "end-to-end tests of the Windows program under Wine" --test-dir build -L wine
summary
[ $failed -eq 0 ]
