#!/usr/bin/env bash
# The house style, checked rather than left to habit: clang-format over every C++ file,
# clang-tidy (.clang-tidy) over every source of the Linux build, shellcheck over every script.
# Usage: lint.sh BUILD_DIR   (a configured build tree with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: lint.sh BUILD_DIR}
status=0

mapfile -t cxx < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cxx[@]}"; then
    echo "lint: clang-format would change the files above (clang-format -i FILE)" >&2
    status=1
fi

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
if ! shellcheck -x --source-path=SCRIPTDIR "${scripts[@]}"; then
    echo "lint: shellcheck found the problems above" >&2
    status=1
fi

# Every source of the repository that this build compiles: the other system's files, the fuzz
# target and the benchmarks have builds of their own.
top=$PWD
mapfile -t sources < <(git ls-files '*.cpp' | while read -r f; do
    grep -q -F "\"file\": \"$top/$f\"" "$build/compile_commands.json" && echo "$f"
done)
if ! printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null; then
    echo "lint: clang-tidy found the problems above" >&2
    status=1
fi
[ $status -eq 0 ] && echo "lint: clean"
exit $status
