# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its values are read by run.sh; work is desktop.sh's
# The program adapter for the Windows program, under Wine: the same as tests/e2e/program-linux.sh
# gives for the Linux program.
#
# Each run has a Wine prefix of its own in its work directory, copied from the template that
# QUELVARA_E2E_WINE_TEMPLATE names (made once for all the runs: tests/e2e/CMakeLists.txt), or
# made afresh without it; the prefix's server keeps running for the whole run, so that every
# start of the program is quick, and is stopped at the end.

# shellcheck source=../../scripts/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine.sh"

program_system=windows
program_file=quelvara-addons.exe

# Wine starts more slowly than the program itself, most of all the first time in a prefix.
wait_limit=30

start_program_services() {
    if [ -n "${QUELVARA_E2E_WINE_TEMPLATE:-}" ]; then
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
