# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its values are read by run.sh; program_pid is desktop.sh's
# The program adapter for the Linux program: how run.sh starts it, finds its windows and names
# the game directory to it. tests/e2e/program-wine.sh is the same for the Windows program; run.sh
# sources exactly one of them and checks that it gives everything listed there.

program_system=linux
program_file=quelvara-addons

# Seconds any one thing may take before the run fails.
wait_limit=10

# What the program needs on the desktop besides itself: nothing.
start_program_services() { :; }
stop_program_services() { :; }

# start_program PACK_DIR [NAME=VALUE...]
start_program() {
    local dir=$1
    shift
    # The sanitizers' own settings reach a sanitized build; the program reads none of them.
    local pass=()
    [ -z "${ASAN_OPTIONS:-}" ] || pass+=("ASAN_OPTIONS=$ASAN_OPTIONS")
    [ -z "${UBSAN_OPTIONS:-}" ] || pass+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
    launch "$dir" "${pass[@]}" "$@" "./$program_file"
}

# start_program_at_scale PACK_DIR SCALE [NAME=VALUE...]: with its screen at that scale (1, 1.25,
# 1.5, 2), as the toolkit takes it.
start_program_at_scale() {
    local dir=$1 scale=$2
    shift 2
    start_program "$dir" QT_SCALE_FACTOR="$scale" "$@"
}

# pixel_at_scale SCALE: one of the pixels the program places its windows in, in thousandths of
# the screen's: the toolkit scales the program's own pixels.
pixel_at_scale() {
    awk -v s="$1" 'BEGIN { printf "%d", s * 1000 + 0.5 }'
}

# program_windows [XDOTOOL_OPTION...]: a Qt program names its process in each of its windows.
program_windows() {
    xdotool search "$@" --pid "$program_pid" 2>/dev/null
}

# window_shown WID: nothing to do once a window is found shown.
window_shown() { :; }

# The drive list's entry that leads to the player's home directory.
home_drive="~"

# path_text DIR: DIR as a player types it into the path field.
path_text() {
    printf '%s\n' "$1"
}
