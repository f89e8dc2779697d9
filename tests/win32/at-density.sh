#!/usr/bin/env bash
# at-density.sh DPI SIZE COMMAND...: runs COMMAND on a screen of its own of SIZE pixels (as
# 1366x768, a laptop's, the smallest common one) in a copy of the run's template prefix
# (QUELVARA_WINE_TEMPLATE, or the one WINEPREFIX names), whose screen density is DPI, with
# QUELVARA_DPI telling the test which density to expect. The screen, the copy and its server
# are gone when this ends, however it ends.
set -euo pipefail
dpi=$1 size=$2
shift 2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/wine.sh
source "$here/../../scripts/wine.sh"
: "${WINEPREFIX:?set WINEPREFIX to the prefix the tests run in}"
# The run's untouched template where it has one: the prefix itself may be written meanwhile.
template=${QUELVARA_WINE_TEMPLATE:-$WINEPREFIX}
home=$(mktemp -d)
screen=
finish() {
    wine_server_stop
    [ -z "$screen" ] || kill "$screen" 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT

# Xvfb picks a free display number itself and writes it once it takes clients.
exec {fd}>"$home/display"
Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp >"$home/xvfb.log" 2>&1 &
screen=$!
exec {fd}>&-
for _ in $(seq 200); do
    grep -q '^[0-9]' "$home/display" && break
    kill -0 "$screen" 2>/dev/null || break
    sleep 0.05
done
grep -q '^[0-9]' "$home/display" || {
    echo "Xvfb did not start: $(cat "$home/xvfb.log")" >&2
    exit 1
}
DISPLAY=":$(head -n 1 "$home/display")"
export DISPLAY
unset XAUTHORITY
wine_prefix_copy "$template" "$home/prefix"
"$wine_loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1
# The density is read when the prefix's server starts; it starts anew with the setting on disk.
"$wine_server" --wait
QUELVARA_DPI=$dpi "$@"
