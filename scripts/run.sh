#!/usr/bin/env bash
# Builds the program (in build-run/, a tree of its own), lays out a demo pack beside it and
# starts it in the scratch game directory, which the program takes as its first game directory:
#   demo/                     the pack directory: the program and its three pack folders
#   demo/SubSpace/            an empty scratch game directory to install into
# Without a display (no DISPLAY nor WAYLAND_DISPLAY), it starts a virtual one, says which and
# how to stop it, and stops it when the program ends.
# With --windows, builds the Windows program instead (in build-run-windows/) and runs it under
# Wine from the same pack:
#   demo/quelvara-addons.exe  the Windows program
#   demo/wine-prefix/         a scratch Wine prefix; the scratch game directory is its
#                             C:\SubSpace (demo/wine-prefix/drive_c/SubSpace)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
case ${1:-} in
"") ;;
--windows) windows=1 ;;
*)
    echo "usage: bash scripts/run.sh [--windows]" >&2
    exit 2
    ;;
esac
jobs=${JOBS:-$(nproc)} # parallel build jobs

if [ $windows -eq 0 ]; then
    bash scripts/setup.sh run
else
    bash scripts/setup.sh windows
fi

# The Linux tree also makes the demo pack's files. The trees are the run's own: the test
# command's trees keep their tests.
cmake -S . -B build-run -DQUELVARA_TESTS=OFF >/dev/null
cmake --build build-run -j"$jobs" --target quelvara-addons quelvara-makepack
cmake --install build-run --prefix demo >/dev/null
build-run/tools/quelvara-makepack demo
if [ $windows -eq 1 ]; then
    cmake -S . -B build-run-windows --toolchain cmake/mingw-w64.cmake -DQUELVARA_TESTS=OFF \
        >/dev/null
    cmake --build build-run-windows -j"$jobs" --target quelvara-addons
    cp build-run-windows/quelvara-addons.exe demo/
fi

# shellcheck source=display.sh
source scripts/display.sh
# shellcheck source=wine.sh
source scripts/wine.sh
scratch="" wm="" wine_running=0
finish() {
    [ $wine_running -eq 0 ] || wine_server_stop
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    virtual_display_stop
    [ -z "$scratch" ] || rm -rf "$scratch"
}
trap finish EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-run.XXXXXX")
    # Xvfb takes a display number that no other server holds (scripts/display.sh).
    virtual_display_start "$scratch"
    echo "No display here: the program runs on a virtual X display of its own, $DISPLAY (Xvfb),"
    echo "which no screen shows. To see it: x11vnc -display $DISPLAY and a VNC viewer; a picture"
    echo "of it: import -display $DISPLAY -window root shot.png. To stop the program and the"
    echo "display: press Ctrl+C here (or click the program's close image)."
    openbox >/dev/null 2>&1 &
    wm=$!
fi

# The program finds its pack beside itself, wherever it starts.
cd demo
pack=$PWD
if [ $windows -eq 0 ]; then
    mkdir -p SubSpace
    echo "Pack directory: $pack   scratch game directory: $pack/SubSpace"
    cd SubSpace
    "$pack/quelvara-addons"
else
    wine_running=1
    wine_prefix_make "$pack/wine-prefix"
    mkdir -p wine-prefix/drive_c/SubSpace
    echo "Pack directory: $pack   scratch game directory: C:\\SubSpace" \
        "($pack/wine-prefix/drive_c/SubSpace)"
    # Where no session bus runs, Wine's services would have one started that outlives them.
    export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
    # Wine gives the program the prefix's C: path of a directory on its drive_c.
    cd wine-prefix/drive_c/SubSpace
    "$wine_loader" "$pack/quelvara-addons.exe"
fi
