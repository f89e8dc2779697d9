# shellcheck shell=bash
# shellcheck disable=SC2154 # wait_limit and the program's own functions are its adapter's (run.sh)
# A desktop of its own for one end-to-end run: an X server (Xvfb) on a free display, openbox as
# the window manager, and the means to use the program as a player does: the pointer, the
# keyboard and the screen. Sourced by run.sh; every wait is bounded and polls.

# shellcheck source=../../scripts/display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/display.sh"

# How the run went; the trap tidies up after a failure as after a success.
work=""
xvfb_pid=""
wm_pid=""
program_pid=""
bus_pid=""
artifacts=""
case_name=""

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$artifacts" ] && [ -n "$xvfb_pid" ]; then
        import -window root "$artifacts/$case_name-failure.png" 2>/dev/null &&
            echo "The screen at the failure: $artifacts/$case_name-failure.png" >&2
    fi
    if [ -n "$work" ] && [ -s "$work/program.log" ]; then
        echo "--- what the program wrote:" >&2
        tail -n 40 "$work/program.log" >&2
    fi
    exit 1
}

# The tools a run needs; scripts/setup.sh installs them. Missing ones fail the run: an
# end-to-end test that is skipped checks nothing.
require_tools() {
    local missing=() tool
    for tool in Xvfb openbox xdotool wmctrl xprop xwininfo import convert dbus-daemon; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    /usr/bin/python3 -c 'import Xlib.ext.xfixes, pyatspi' >/dev/null 2>&1 ||
        missing+=("python3-xlib or python3-pyatspi")
    [ ${#missing[@]} -eq 0 ] ||
        fail "missing ${missing[*]}: the end-to-end tests need Xvfb, openbox, xdotool, wmctrl," \
            "x11-utils, imagemagick, dbus-daemon, at-spi2-core, python3-xlib and" \
            "python3-pyatspi (scripts/setup.sh installs them)"
}

now_us() {
    echo "${EPOCHREALTIME/./}"
}

# within SECONDS COMMAND...: runs the command every 20 ms until it succeeds; false when the
# time is up.
within() {
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    until "$@"; do
        (($(now_us) < deadline)) || return 1
        sleep 0.02
    done
}

alive() { # PID: running, not merely waiting to be reaped
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

gone() { # PID
    ! alive "$1"
}

stop() { # PID...: ends processes this run started, and reaps them
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        within 5 gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

tidy_up() {
    stop "$program_pid"
    stop_program_services
    stop "$wm_pid" "$bus_pid" "$xvfb_pid"
    [ -z "$work" ] || rm -rf "$work"
}

wm_ready() {
    local check
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    check=${check##*# }
    [[ $check == 0x* ]] || return 1
    xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}

# start_display [SIZE]: an X server on the first free display (1024 x 768 unless given, as
# 1366x768), with openbox.
start_display() {
    virtual_display_start "$work" "${1:-1024x768}" || fail "no virtual display"
    xvfb_pid=$virtual_display_pid

    # The first key xdotool sends comes from the server's test keyboard, not its own, and the
    # server then gives every client that keyboard's map (MappingNotify); openbox takes its keys
    # again on that, and an Alt+F4 sent meanwhile reaches the program's window instead of
    # openbox, which closes nothing. One key before openbox starts settles the map.
    xdotool key shift || fail "xdotool cannot send keys to $DISPLAY"

    # The window manager keeps its settings and cache away from the real home directory.
    mkdir -p "$work/wm"
    HOME="$work/wm" XDG_CONFIG_HOME="$work/wm" XDG_CACHE_HOME="$work/wm" \
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    within "$wait_limit" wm_ready || fail "openbox did not take over $DISPLAY"
}

# start_desktop CASE ARTIFACT_DIR: a screen of 1024 x 768 on the first free display, with openbox.
start_desktop() {
    case_name=$1
    artifacts=$2
    require_tools
    mkdir -p "$artifacts"
    rm -f "$artifacts/$case_name"-*.png
    work=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-e2e.XXXXXX")
    trap tidy_up EXIT
    start_display
    mkdir -m 700 "$work/runtime"
}

# change_screen SIZE: the desktop again on a screen of SIZE pixels (as 1366x768); the program,
# what it needs besides itself, the window manager and the X server of the one before end
# first, and what the program needs starts again on the new one.
change_screen() {
    stop "$program_pid"
    program_pid=""
    stop_program_services
    stop "$wm_pid" "$xvfb_pid"
    wm_pid="" xvfb_pid=""
    start_display "$1"
    start_program_services
}

# start_session_bus: a D-Bus session bus of this run's own, where the accessibility bus starts
# on demand; its address goes into $session_bus.
# shellcheck disable=SC2034 # read by the cases
session_bus=""
start_session_bus() {
    local fd
    exec {fd}>"$work/bus"
    dbus-daemon --session --nofork --print-address="$fd" >"$work/bus.log" 2>&1 &
    bus_pid=$!
    exec {fd}>&-
    within "$wait_limit" grep -q '^unix:' "$work/bus" || fail "dbus-daemon did not start"
    # shellcheck disable=SC2034
    session_bus=$(head -n 1 "$work/bus")
}

# launch DIR [NAME=VALUE...] COMMAND...: starts the command in DIR, as a player starts the
# program from its pack directory, with nothing in its environment but what a desktop sets and
# the names given; its process id goes into $program_pid.
launch() {
    local dir=$1
    shift
    (cd "$dir" && exec env -i PATH="$PATH" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" "$@") >>"$work/program.log" 2>&1 &
    program_pid=$!
}

# wait_program_end: the program is gone within the time; its exit status must be 0.
wait_program_end() {
    within "$wait_limit" gone "$program_pid" || fail "the program is still running"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# --- windows ---

# geometry WID: "x y width height viewable|unmapped", as the X server has it.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        /Map State:/ { m = ($NF == "IsViewable") ? "viewable" : "unmapped" }
        END { if (w != "") print x, y, w, h, m }'
}

# shown_window_of WIDTH HEIGHT: prints the id of the program's shown window of that size.
shown_window_of() {
    local wid g
    for wid in $(program_windows --onlyvisible); do
        read -r -a g <<<"$(geometry "$wid")"
        if [ "${g[2]:-}" = "$1" ] && [ "${g[3]:-}" = "$2" ] && [ "${g[4]:-}" = viewable ]; then
            echo "$wid"
            return 0
        fi
    done
    return 1
}

# wait_window NAME WIDTH HEIGHT: waits for the program's window of that size to be shown; its id
# goes into $window, its place on the screen into $window_x and $window_y.
window=""
# shellcheck disable=SC2034 # read by run.sh
window_x=0 window_y=0
found_window() { # WIDTH HEIGHT
    window=$(shown_window_of "$1" "$2")
}
wait_window() {
    within "$wait_limit" found_window "$2" "$3" || fail "$1 ($2 x $3) was not shown"
    local g
    read -r -a g <<<"$(geometry "$window")"
    # shellcheck disable=SC2034
    window_x=${g[0]} window_y=${g[1]}
    window_shown "$window"
}

shown_windows_count() {
    program_windows --onlyvisible | wc -l
}

shown_windows_are() { # COUNT
    [ "$(shown_windows_count)" -eq "$1" ]
}

unmapped() { # WID: no longer shown (hidden or minimised)
    [ "$(geometry "$1" | cut -d' ' -f5)" = unmapped ]
}

wm_state() { # WID: the atoms of _NET_WM_STATE, one a line
    xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE = //p' |
        tr -d ' ' | tr ',' '\n'
}

has_state() { # WID ATOM
    wm_state "$1" | grep -qx "$2"
}

lacks_state() { # WID ATOM
    ! has_state "$1" "$2"
}

managed() { # WID: in the window manager's client list
    xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | grep -qi "$(printf '0x%x\\b' "$1")"
}

# --- the pointer and the keyboard ---

pointer_at() { # X Y
    [ "$(xdotool getmouselocation 2>/dev/null | sed 's/ screen.*//')" = "x:$1 y:$2" ]
}

# point X Y: moves the pointer there and waits until it is. (--sync would hang when the pointer
# is already there.)
point() {
    xdotool mousemove "$1" "$2"
    within "$wait_limit" pointer_at "$1" "$2" || fail "the pointer did not reach $1,$2"
}

click() { # X Y
    point "$1" "$2"
    xdotool click 1
}

double_click() { # X Y: two clicks well inside the toolkit's double-click time
    point "$1" "$2"
    xdotool click --repeat 2 --delay 60 1
}

keys() { # KEY...
    xdotool key --clearmodifiers "$@"
}

type_text() { # TEXT
    xdotool type --delay 8 -- "$1"
}

# --- the screen ---

screenshot() { # NAME: the whole screen, kept beside the test as an artefact
    import -window root "$artifacts/$case_name-$1.png"
}

# mean_colour X Y W H: the mean red, green and blue (0-255) of a rectangle of the screen.
mean_colour() {
    import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null | awk -F'[(),]' '
        NR > 1 { r += $3; g += $4; b += $5; n++ }
        END { if (n) printf "%d %d %d\n", r / n, g / n, b / n }'
}

mean_red() { # X Y W H
    local c
    read -r -a c <<<"$(mean_colour "$@")"
    echo "${c[0]:-0}"
}

# yellow_bands X Y W H: the rows of text and folder icons in a directory list, drawn in the
# list's dark yellow; prints the centre of each band of yellow pixel rows, top to bottom,
# relative to Y. Bands under 3 pixel rows are lines, not rows: the dotted focus frame of the
# Windows list box is one.
yellow_bands() {
    import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null | awk -F'[(),:]' '
        NR > 1 && $4 > 90 && $5 > 90 && $6 < 80 { yellow[$2 + 0] = 1 }
        END {
            for (y = 0; y <= '"$4"'; y++) {
                if (y in yellow) { if (!inside) start = y; inside = 1 }
                else if (inside) {
                    if (y - start >= 3) printf "%d ", (start + y - 1) / 2
                    inside = 0
                }
            }
            print ""
        }'
}
