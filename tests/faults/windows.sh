#!/usr/bin/env bash
# Runs the fault tests against the Windows program's file services: every case through the
# runner under Wine, in a prefix made for this run, whose server stays up for the run (each
# start of the runner is then quick) and is stopped however the run ends.
#
# Usage: bash tests/faults/windows.sh <faults_tests> <winrunner.exe> [doctest options...]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <faults_tests> <winrunner.exe> [options...]" >&2; exit 2; }
tests=$1 runner=$2
shift 2
[ -f "$runner" ] || { echo "no Windows runner: $runner (build the Windows tree)" >&2; exit 1; }
# shellcheck source=../../scripts/wine.sh
source "$(dirname "$0")/../../scripts/wine.sh"
home=$(mktemp -d)
finish() {
    wine_server_stop
    rm -rf "$home"
}
trap finish EXIT
wine_prefix_make "$home/prefix"
wine_server_start
# Wine's own services start with the first program and stay while the server does: started
# here, they hold none of the test's pipes.
env -u DISPLAY "$wine_loader" wineboot </dev/null >/dev/null 2>&1
"$tests" --program=windows --runner="$runner" --wine="$wine_loader" "$@"
