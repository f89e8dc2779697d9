#!/usr/bin/env bash
# Builds the program, lays out a demo pack beside it and starts it there.
#   demo/                     the pack directory: the program and its three pack folders
#   demo/SubSpace/            an empty scratch game directory to install into
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run

cmake -S . -B build -DQUELVARA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
cmake --install build --prefix demo >/dev/null
build/tools/quelvara-makepack demo
mkdir -p demo/SubSpace

echo "Pack directory: $PWD/demo   scratch game directory: $PWD/demo/SubSpace"
cd demo
# shellcheck source=display.sh
source ../scripts/display.sh
wm=""
finish() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    virtual_display_stop
    rm -rf "$scratch"
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-run.XXXXXX")
    trap finish EXIT
    virtual_display_start "$scratch"
    echo "No display here: running the program on a virtual X display (Xvfb $DISPLAY)."
    openbox >/dev/null 2>&1 &
    wm=$!
fi
./quelvara-addons
