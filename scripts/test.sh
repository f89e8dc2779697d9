#!/usr/bin/env bash
# Builds everything and runs every test: unit, window and end-to-end tests, then the unit and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer, then
# the tests of the layers without Qt built for Windows and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DQUELVARA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE end-to-end

if [ -f tests/fuzz/CMakeLists.txt ]; then
    CXX=clang++ cmake -S . -B build-fuzz -DQUELVARA_FUZZ=ON -DQUELVARA_TESTS=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs" --target fuzz_paths
    bash tests/fuzz/run.sh build-fuzz
fi

# The Windows build runs under Wine in a prefix made for this run alone, whose server is stopped
# however the run ends.
cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake >/dev/null
cmake --build build-windows -j"$jobs"
wine_home=$(mktemp -d)
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$wine_home"
}
trap stop_wine EXIT
# A volume label for C:, read once when the prefix starts, for the drive list's case.
mkdir -p "$WINEPREFIX/drive_c"
printf 'Quelvara \303\211t\303\251' >"$WINEPREFIX/drive_c/.windows-label"
bash tests/windows/wine-run.sh wineboot -i >/dev/null 2>&1
ctest --test-dir build-windows --output-on-failure -j"$jobs"
