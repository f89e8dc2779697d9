#!/usr/bin/env bash
# The Windows program's benchmarks under Wine, run by bench/run.sh: start-up and peak memory
# against the least window with the program's kinds of control (and, for comparison, the least
# window of its kind, a pop-up with one picture), the install of all 52 files against Wine's own
# `cmd /c copy` of the same files into the same directory (an empty one, and one of 20000 other
# files), and the size of the program file.
# Each in a prefix of its own whose server runs throughout, as on a player's desktop once one
# Windows program has started; the two sides of each figure take turns.
#
# Usage: wine.sh BUILD_WINDOWS STARTUP_TOOL MAKEPACK PACK SCRATCH ROWS CONTEXT
#   BUILD_WINDOWS  the Windows tree with the program and bench/ built
#   STARTUP_TOOL   bench/startup.cpp built for Linux; DISPLAY names an X server without a
#                  window manager
#   MAKEPACK       the Linux quelvara-makepack, for the pack beside the program at start-up
#   PACK           the pack of the install benchmark (bench/files.cpp lays it out)
#   SCRATCH        an empty directory of this run
#   ROWS, CONTEXT  where the rows with goals, and the rows for comparison, are added
#   QUELVARA_BENCH_RUNS       start-up runs of each program (default 20)
#   QUELVARA_BENCH_WINE_RUNS  install runs of each way (default 10)
set -euo pipefail
[ $# -eq 7 ] || {
    sed -n '8,17s/^# \{0,1\}//p' "$0" >&2
    exit 2
}
# Every place as an absolute path: the start-up runs from a directory of its own.
tree=$(realpath "$1") startup=$(realpath "$2") makepack=$(realpath "$3") pack=$(realpath "$4")
scratch=$(realpath "$5") rows=$(realpath "$6") context=$(realpath "$7")
runs=${QUELVARA_BENCH_RUNS:-20}
install_runs=${QUELVARA_BENCH_WINE_RUNS:-10}
rounds=10 # installs in one process, so that starting the process weighs less
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/wine.sh
source "$here/../scripts/wine.sh"

trap wine_server_stop EXIT
wine_prefix_make "$scratch/prefix"
wine_server_start

windows_path() { # a directory as a Windows program names it: by way of Z:, which is /
    printf 'Z:%s' "${1//\//\\}"
}

median() { # the median of the numbers on standard input
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

fixed() { # NUMBER DIGITS
    awk -v n="$1" -v d="$2" 'BEGIN { printf "%.*f", d, n }'
}

echo "== Start-up under Wine"
mkdir -p "$scratch/startup"
cp "$tree/quelvara-addons.exe" "$tree/bench/quelvara-bench-minimal.exe" \
    "$tree/bench/quelvara-bench-minimal-controls.exe" "$scratch/startup/"
"$makepack" "$scratch/startup" >/dev/null
setting="Wine 8 with its server running, Xvfb, no window manager"
(
    cd "$scratch/startup"
    # The goal is judged against the floor a window with these controls has; the pop-up with
    # one picture stays beside it, for what the controls and their text cost.
    "$startup" --runs "$runs" --rows "$scratch/startup-rows" --goal 1.1 --setting "$setting" \
        --baseline-name "minimal Win32 window with one control of each kind" \
        --baseline "$wine_loader" ./quelvara-bench-minimal-controls.exe -- \
        "$wine_loader" ./quelvara-addons.exe
    "$startup" --runs "$runs" --rows "$scratch/startup-context" --context --setting "$setting" \
        --baseline-name "minimal Win32 window, one picture" \
        --baseline "$wine_loader" ./quelvara-bench-minimal.exe -- "$wine_loader" ./quelvara-addons.exe
)
windows_rows() { # the start-up rows, named for the Windows program
    sed 's/^| start-up: /| Windows program, start-up: /; s/^| peak resident memory of that/| Windows program, peak resident memory of that/' "$1"
}
windows_rows "$scratch/startup-rows" >>"$rows"
windows_rows "$scratch/startup-context" >>"$context"

installer=$tree/bench/quelvara-bench-install.exe
declare -A ms

# run WAY GAME ROUNDS: the wall-clock microseconds of one process of that way, with everything
# on disk; an empty game directory emptied first.
run() {
    local way=$1 game=$2 n=$3 status=0
    [ "$game" != "$scratch/game" ] || find "$game" -mindepth 1 -delete
    sync -f "$game"
    local start=${EPOCHREALTIME/./}
    if [ "$way" = install ]; then
        "$wine_loader" "$installer" "$(windows_path "$pack")" "$(windows_path "$game")" "$n" \
            >"$scratch/out" 2>&1 || status=$?
    else
        "$wine_loader" cmd /c "$(windows_path "$game.copy-$n.bat")" >"$scratch/out" 2>&1 ||
            status=$?
    fi
    local end=${EPOCHREALTIME/./}
    if [ $status -ne 0 ] || { [ "$n" -gt 0 ] && [ "$(find "$game" -type f | wc -l)" -lt 49 ]; }; then
        echo "wine.sh: $way of $n rounds failed: $(cat "$scratch/out")" >&2
        exit 1
    fi
    echo $((end - start))
}

# measure NAME GAME ROUNDS: the install of all four groups, ROUNDS times in one process, and
# cmd's copies of the same files into the same game directory, taking turns (two runs of each
# to warm up, then QUELVARA_BENCH_WINE_RUNS); the medians in ms[NAME.WAY.ROUNDS], and one
# install, less the same process doing nothing, in ms[NAME.WAY].
measure() {
    local name=$1 game=$2 n=$3 i way k
    for k in 0 "$n"; do
        "$wine_loader" "$installer" "$(windows_path "$pack")" "$(windows_path "$game")" "$k" \
            "$(windows_path "$game.copy-$k.bat")"
        for way in install cmd; do : >"$scratch/times-$way-$k"; done
    done
    for ((i = 0; i < install_runs + 2; i++)); do
        local ways=(install cmd)
        ((i % 2 == 0)) || ways=(cmd install)
        for way in "${ways[@]}"; do
            for k in "$n" 0; do
                t=$(run "$way" "$game" "$k")
                ((i < 2)) || echo "$t" >>"$scratch/times-$way-$k"
            done
        done
    done
    for way in install cmd; do
        for k in 0 "$n"; do
            ms[$name.$way.$k]=$(awk '{ print $1 / 1000 }' "$scratch/times-$way-$k" | median)
        done
        ms[$name.$way]=$(awk -v a="${ms[$name.$way.$n]}" -v b="${ms[$name.$way.0]}" -v r="$n" \
            'BEGIN { print (a - b) / r }')
    done
}

# row NAME WORDS...: the goal row of one measure (at most 1.00 x), WORDS saying what it is.
row() {
    local name=$1 ratio met
    shift
    ratio=$(awk -v a="${ms[$name.install]}" -v b="${ms[$name.cmd]}" 'BEGIN { print a / b }')
    met=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.0) ? "yes" : "**no**" }')
    echo "| $* | install $(fixed "${ms[$name.install]}" 2) ms |" \
        "\`cmd /c copy\` of the same files there $(fixed "${ms[$name.cmd]}" 2) ms |" \
        "$(fixed "$ratio" 2) x | at most 1.00 x | $met |" >>"$rows"
}

echo "== Install of the 52 files under Wine, against cmd /c copy"
mkdir -p "$scratch/game"
measure empty "$scratch/game" "$rounds"
bytes=$(find "$pack" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }')
row empty "Windows program, install under Wine: all four groups, every option ticked, the 52" \
    "files ($bytes MB) into an empty game directory, then $((rounds - 1)) times over them, in" \
    "one process; per install, less the same process doing nothing (medians of" \
    "$install_runs runs, taking turns)"

# Under Wine every lookup of a name not spelt there as written reads the whole directory, for
# any program: a game directory as large as bench/files.cpp lays out, all 52 targets spelt in
# capitals (copies of the pack files; 49 files, as three pairs share one) beside 20000 others.
echo "== The same into a game directory of 20000 other files, the targets in capitals"
large=$scratch/game-large
mkdir -p "$large"
(cd "$large" && seq -f 'zone%05g.lvz' 0 19999 | xargs touch)
"$wine_loader" "$installer" "$(windows_path "$pack")" "$(windows_path "$large")" 1 \
    "$(windows_path "$scratch/targets.bat")"
# Each line: copy /y "Z:\...\pack\folder\Name" "Z:\...\game-large\name" >nul
tr -d '\r' <"$scratch/targets.bat" | sed -n 's/^copy \/y "Z:\([^"]*\)" "Z:[^"]*\\\([^"\\]*\)" >nul$/\1 \2/p' |
    while read -r from to; do
        cp "${from//\\//}" "$large/${to^^}"
    done
large_rounds=3 # each install there takes some hundred milliseconds
measure large "$large" "$large_rounds"
row large "Windows program, the same into a game directory holding all 52 targets spelt in" \
    "capitals and 20000 other files, $large_rounds installs in one process (medians of" \
    "$install_runs runs, taking turns)"

size=$(stat -c %s "$tree/quelvara-addons.exe")
size_ratio=$(awk -v s="$size" 'BEGIN { print s / 1048576 }')
echo "| size of quelvara-addons.exe: static, built for size, stripped | $((size / 1024)) KiB |" \
    "1 MiB | $(fixed "$size_ratio" 2) x | under 1.00 x |" \
    "$(awk -v r="$size_ratio" 'BEGIN { print (r < 1.0) ? "yes" : "**no**" }') |" >>"$rows"

{
    echo "| Windows program, one process of $rounds installs, starting included | install" \
        "$(fixed "${ms[empty.install.$rounds]}" 1) ms | \`cmd /c\` with $((rounds * 52)) copies" \
        "$(fixed "${ms[empty.cmd.$rounds]}" 1) ms | $(fixed "$(awk -v a="${ms[empty.install.$rounds]}" \
            -v b="${ms[empty.cmd.$rounds]}" 'BEGIN { print a / b }')" 2) x |"
    echo "| Windows program, starting a process that copies nothing | install program" \
        "$(fixed "${ms[empty.install.0]}" 1) ms | \`cmd /c\` of an empty batch file" \
        "$(fixed "${ms[empty.cmd.0]}" 1) ms | $(fixed "$(awk -v a="${ms[empty.install.0]}" \
            -v b="${ms[empty.cmd.0]}" 'BEGIN { print a / b }')" 2) x |"
    echo "| Windows program, install into the large game directory, against the install into the" \
        "empty one | install $(fixed "${ms[large.install]}" 1) ms | empty-directory install" \
        "$(fixed "${ms[empty.install]}" 1) ms | $(fixed "$(awk -v a="${ms[large.install]}" \
            -v b="${ms[empty.install]}" 'BEGIN { print a / b }')" 2) x |"
} >>"$context"
