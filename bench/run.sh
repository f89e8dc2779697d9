#!/usr/bin/env bash
# Builds the benchmarks (Release; the Windows program as it is released, built for size), runs
# them all and writes the table of results into bench/RESULTS.md and the "Benchmarks" section of
# README.md, each between its marker comments. Every figure is a ratio against a baseline
# measured in the same run. The Windows program's figures come from bench/wine.sh.
#   QUELVARA_BENCH_RUNS       start-up runs of each program (default 20)
#   QUELVARA_BENCH_BIG        size in bytes of each of the 8 large pack files (default 256 MiB)
#   QUELVARA_BENCH_WINE_RUNS  install runs of each way under Wine (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
build_windows=$root/build-bench-windows
runs=${QUELVARA_BENCH_RUNS:-20}
big=${QUELVARA_BENCH_BIG:-$((256 << 20))}

bash scripts/setup.sh bench
# shellcheck source=../scripts/display.sh
source scripts/display.sh

cmake -S . -B "$build" -DQUELVARA_BENCH=ON -DQUELVARA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target quelvara-addons quelvara-makepack \
    quelvara-bench-files quelvara-bench-minimal quelvara-bench-minimal-text \
    quelvara-bench-minimal-controls quelvara-bench-startup
cmake -S . -B "$build_windows" --toolchain cmake/mingw-w64.cmake -DQUELVARA_BENCH=ON \
    -DQUELVARA_TESTS=OFF -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build_windows" -j"$(nproc)" --target quelvara-addons quelvara-bench-minimal \
    quelvara-bench-minimal-controls quelvara-bench-install

# The scratch directory lies in the temporary directory: the large files and their copies on
# the one file system, as a player's pack and game directory usually are.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-bench.XXXXXX")
cleanup() {
    virtual_display_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
load=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

echo "== Install, uninstall and large copies (bench/files.cpp)"
mkdir "$scratch/files"
"$build/bench/quelvara-bench-files" --scratch "$scratch/files" --big-size "$big" \
    --rows "$scratch/rows" --context "$scratch/context" --benchmark_display_aggregates_only=true
filesystem=$(findmnt -n -o FSTYPE -T "$scratch" 2>/dev/null || stat -f -c %T "$scratch")
# The same pack serves the install under Wine.
mv "$scratch/files/pack" "$scratch/install-pack"
rm -rf "$scratch/files"

echo "== Start-up (bench/startup.cpp) on a private virtual X server"
# The program lies beside a pack of its own, as a player finds it, and starts there.
mkdir -p "$scratch/pack" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$build/quelvara-addons" "$scratch/pack/"
"$build/tools/quelvara-makepack" "$scratch/pack" >/dev/null
virtual_display_start "$scratch"
export XDG_RUNTIME_DIR=$scratch/runtime
(
    cd "$scratch/pack"
    # The goal is judged against the true floor: a window with one control of each kind the
    # installer shows, which loads the code of those controls and the fonts as the installer
    # must. The window with one line of text and the one without text stay beside it, for what
    # the controls and the fonts cost.
    "$build/bench/quelvara-bench-startup" --runs "$runs" --rows "$scratch/rows-startup" \
        --goal 1.05 --baseline-name "minimal window with one control of each kind" \
        --baseline "$build/bench/quelvara-bench-minimal-controls" -- "$scratch/pack/quelvara-addons"
    "$build/bench/quelvara-bench-startup" --runs "$runs" --rows "$scratch/context-startup" \
        --context --baseline-name "minimal window with one line of text" \
        --baseline "$build/bench/quelvara-bench-minimal-text" -- "$scratch/pack/quelvara-addons"
    "$build/bench/quelvara-bench-startup" --runs "$runs" --rows "$scratch/context-startup-plain" \
        --context --baseline-name "minimal window without text, so without fonts" \
        --baseline "$build/bench/quelvara-bench-minimal" -- "$scratch/pack/quelvara-addons"
)

echo "== The Windows program under Wine (bench/wine.sh), on the same X server"
mkdir "$scratch/wine"
: >"$scratch/rows-wine"
: >"$scratch/context-wine"
bash bench/wine.sh "$build_windows" "$build/bench/quelvara-bench-startup" \
    "$build/tools/quelvara-makepack" "$scratch/install-pack" "$scratch/wine" \
    "$scratch/rows-wine" "$scratch/context-wine"

{
    echo "Run of $started: $(nproc) CPUs, Linux $(uname -r | cut -d- -f1), $filesystem file" \
        "system, load average $load at the start. Each ratio compares medians measured in this run."
    echo
    echo "| what | measured | baseline, same run | ratio | goal | met |"
    echo "|---|---|---|---|---|---|"
    cat "$scratch/rows" "$scratch/rows-startup" "$scratch/rows-wine"
} >"$scratch/goals"
{
    cat "$scratch/goals"
    echo
    echo "For comparison (no goals):"
    echo
    echo "| what | measured | compared with | ratio |"
    echo "|---|---|---|---|"
    cat "$scratch/context" "$scratch/context-startup" "$scratch/context-startup-plain" \
        "$scratch/context-wine"
} >"$scratch/table"

# Replaces what lies between the marker comments of $2 in file $1 with the text of file $3.
place() {
    local file=$1 name=$2 table=$3
    if ! grep -q "<!-- $name:begin -->" "$file" || ! grep -q "<!-- $name:end -->" "$file"; then
        echo "$file has no <!-- $name:begin/end --> markers; not updated" >&2
        return
    fi
    awk -v begin="<!-- $name:begin -->" -v end="<!-- $name:end -->" -v table="$table" '
        $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
        $0 == end { skip = 0 }
        !skip { print }' "$file" >"$scratch/placed"
    cat "$scratch/placed" >"$file"
}
place bench/RESULTS.md results "$scratch/table"
place README.md bench-results "$scratch/goals"

echo
cat "$scratch/table"
echo
echo "Written to bench/RESULTS.md and README.md."
