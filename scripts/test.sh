#!/usr/bin/env bash
# Builds everything and runs every test: unit, window and end-to-end tests, then the unit and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer, then
# the tests of the layers without Qt built for Windows and run under Wine, and last the
# end-to-end tests of the Windows program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

# The Linux tree knows where the Windows program will be, for its end-to-end tests (label
# wine), which run once that program is built. (scripts/run.sh builds this tree without tests.)
cmake -S . -B build -DQUELVARA_TESTS=ON \
    -DQUELVARA_WINDOWS_PROGRAM="$PWD/build-windows/quelvara-addons.exe" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" -LE wine

cmake -S . -B build-asan -DQUELVARA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE end-to-end

if [ -f tests/fuzz/CMakeLists.txt ]; then
    CXX=clang++ cmake -S . -B build-fuzz -DQUELVARA_FUZZ=ON -DQUELVARA_TESTS=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs" --target fuzz_paths
    bash tests/fuzz/run.sh build-fuzz
fi

# The Windows build's tests run under Wine in a prefix made for this run alone, whose server is
# stopped however the run ends.
cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake >/dev/null
cmake --build build-windows -j"$jobs"
# shellcheck source=wine.sh
source scripts/wine.sh
wine_home=$(mktemp -d)
stop_wine() {
    wine_server_stop
    rm -rf "$wine_home"
}
trap stop_wine EXIT
wine_use "$wine_home/prefix"
# A volume label for C:, read once when the prefix starts, for the drive list's case.
mkdir -p "$WINEPREFIX/drive_c"
printf 'Quelvara \303\211t\303\251' >"$WINEPREFIX/drive_c/.windows-label"
# Making the prefix also starts Wine's own services, which stay while its server does: started
# here, they hold none of CTest's output pipes.
env -u DISPLAY "$wine_loader" wineboot --init >/dev/null 2>&1
ctest --test-dir build-windows --output-on-failure -j"$jobs"

ctest --test-dir build --output-on-failure -j"$jobs" -L wine
