# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its values are read by run.sh; work is desktop.sh's
# The program adapter for the Windows program, under Wine: the same as tests/e2e/program-linux.sh
# gives for the Linux program.
#
# Each run has a Wine prefix of its own in its work directory, copied from the template that
# QUELVARA_E2E_WINE_TEMPLATE names (made once for all the runs: tests/e2e/CMakeLists.txt), or
# made afresh without it; the prefix's server keeps running, so that every start of the program
# is quick, and is stopped at the end, and whenever the X display changes: its services hold the
# display they started on.

# shellcheck source=../../scripts/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine.sh"

program_system=windows
program_file=quelvara-addons.exe

# Wine starts more slowly than the program itself, most of all the first time in a prefix.
wait_limit=30

# The run's prefix is made once; its server starts again after each stop, on the display of
# the time.
start_program_services() {
    if [ -d "$work/prefix" ]; then
        wine_use "$work/prefix"
    elif [ -n "${QUELVARA_E2E_WINE_TEMPLATE:-}" ]; then
        wine_prefix_copy "$QUELVARA_E2E_WINE_TEMPLATE" "$work/prefix" ||
            fail "cannot copy the Wine prefix $QUELVARA_E2E_WINE_TEMPLATE"
    else
        wine_prefix_make "$work/prefix" || fail "cannot make a Wine prefix"
    fi
    # The player's home directory is drive D: of the prefix, as a player would map it; Wine
    # reads the drives when its server starts.
    mkdir -p "$work/home"
    ln -sfn "$work/home" "$WINEPREFIX/dosdevices/d:"
    wine_server_start || fail "the Wine server of $WINEPREFIX did not start"
}

stop_program_services() {
    wine_server_stop
}

# start_program PACK_DIR [NAME=VALUE...]: in the run's prefix; Wine wants a home directory.
start_program() {
    local dir=$1
    shift
    launch "$dir" HOME="$work/home" WINEPREFIX="$WINEPREFIX" WINEDEBUG="$WINEDEBUG" \
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES" "$@" "$wine_loader" "./$program_file"
}

# The screen's density in the prefix, in dots to the inch: Wine's own until one is set.
prefix_dpi=96

# start_program_at_scale PACK_DIR SCALE [NAME=VALUE...]: with the prefix's screen density at
# that scale (1, 1.25, 1.5, 2 are 96, 120, 144, 192 dpi), as a player sets it in Wine's
# settings. A running server and its services keep the density they started with, so they
# start again for a new one; the prefix keeps it for the starts after.
start_program_at_scale() {
    local dir=$1 dpi
    dpi=$(awk -v s="$2" 'BEGIN { printf "%d", s * 96 + 0.5 }')
    shift 2
    if [ "$dpi" -ne "$prefix_dpi" ]; then
        # Into a file, not a pipe: the services Wine starts with it hold its output open.
        "$wine_loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
            /d "$dpi" /f >"$work/registry.log" 2>&1 ||
            fail "Wine's registry did not take the density $dpi: $(cat "$work/registry.log")"
        stop_program_services
        start_program_services
        prefix_dpi=$dpi
    fi
    start_program "$dir" "$@"
}

# pixel_at_scale SCALE: the program places its windows in the screen's own pixels, at every
# density.
pixel_at_scale() {
    echo 1000
}

# Wine names its windows' class after the program file, and its X windows' process is not
# always the one started: they are found by class.
program_windows() {
    xdotool search "$@" --class "^$program_file\$" 2>/dev/null
}

# A first click right after a Wine window is mapped can be lost: the pointer moves onto the
# window first, to a corner where it does nothing.
window_shown() {
    local g
    read -r -a g <<<"$(geometry "$1")"
    xdotool mousemove $((g[0] + 4)) $((g[1] + g[3] - 4))
    sleep 0.1
}

# The drive that leads to the player's home directory (see start_program_services).
home_drive=d

# A directory outside the prefix's drives is typed by way of Z:, which Wine maps to /.
path_text() {
    printf 'Z:%s\n' "${1//\//\\}"
}
