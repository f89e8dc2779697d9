#!/usr/bin/env bash
# Builds everything and runs every test: unit, window and end-to-end tests, then the unit and
# window tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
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
