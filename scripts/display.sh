# shellcheck shell=bash
# A virtual X display of its own for a run of the program, an end-to-end test or a benchmark.
# Xvfb picks a free display number itself (-displayfd) and writes it once it takes clients, so
# runs side by side never race for a number. Sourced.

virtual_display_pid=""

# virtual_display_start DIR [SIZE]: starts Xvfb (SIZE pixels, as 1366x768; 1024x768 unless
# given; 24 bits) and exports DISPLAY; DIR keeps the server's log. False, with the log on
# stderr, if the server is not up within 10 seconds.
virtual_display_start() {
    local dir=$1 size=${2:-1024x768} fd _
    : >"$dir/display"
    exec {fd}>"$dir/display"
    # -noreset: the server lives on when its last client goes, as the next one follows at once.
    Xvfb -displayfd "$fd" -screen 0 "${size}x24" -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    virtual_display_pid=$!
    exec {fd}>&-
    for _ in $(seq 200); do
        if grep -q '^[0-9]' "$dir/display"; then
            DISPLAY=":$(head -n 1 "$dir/display")"
            export DISPLAY
            unset XAUTHORITY # this server asks for no cookie
            return 0
        fi
        kill -0 "$virtual_display_pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    virtual_display_stop
    return 1
}

# virtual_display_stop: ends the server started above, and reaps it.
virtual_display_stop() {
    [ -n "$virtual_display_pid" ] || return 0
    kill "$virtual_display_pid" 2>/dev/null || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=""
}
