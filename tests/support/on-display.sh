#!/usr/bin/env bash
# on-display.sh COMMAND...: runs COMMAND on a virtual X display of its own, for tests whose
# windows must exist (Wine makes none without a display), in a copy of the run's template prefix
# (QUELVARA_WINE_TEMPLATE, or the one WINEPREFIX names) with a server of its own: a prefix's
# desktop takes the display of the first program that starts it, and the other tests run
# without one. The display, the copy and its server are gone when this ends, however it ends.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/display.sh
source "$here/../../scripts/display.sh"
# shellcheck source=../../scripts/wine.sh
source "$here/../../scripts/wine.sh"
: "${WINEPREFIX:?set WINEPREFIX to the prefix the tests run in}"
# The run's untouched template where it has one: the prefix itself may be written meanwhile.
template=${QUELVARA_WINE_TEMPLATE:-$WINEPREFIX}
home=$(mktemp -d)
finish() {
    wine_server_stop
    virtual_display_stop
    rm -rf "$home"
}
trap finish EXIT
virtual_display_start "$home"
wine_prefix_copy "$template" "$home/prefix"
"$@"
