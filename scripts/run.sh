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
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    n=77
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo "No display here: running the program on a virtual X display (Xvfb :$n)."
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
fi
./quelvara-addons
