# shellcheck shell=bash
# Wine for the Windows program: a prefix of its own (the C: drive and the registry), its server
# kept running so that each start of the program is quick, and that server stopped at the end,
# by its prefix. Sourced; scripts/setup.sh installs Wine (profile windows).

# Debian's wrapper named wine picks a 32-bit Wine first and warns that it is missing; the
# program is 64-bit, so the 64-bit loader is called directly.
wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
wine_server=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# No debug channels, so that a program's own messages stay readable in a log; and no offer to
# download the .NET and HTML engines, which a new prefix would otherwise make.
wine_debug_quiet=-all
wine_dll_overrides="mscoree,mshtml="

# wine_use PREFIX: the prefix that the calls below and every program started afterwards use.
wine_use() {
    WINEPREFIX=$(realpath -m "$1") # Wine takes an absolute path only
    export WINEPREFIX
    export WINEDEBUG=$wine_debug_quiet
    export WINEDLLOVERRIDES=$wine_dll_overrides
}

# wine_prefix_make PREFIX: a new prefix, made unless it exists; its server is gone when this
# returns. Made without a display, so that no window of Wine's set-up comes up.
wine_prefix_make() {
    wine_use "$1"
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    mkdir -p "$WINEPREFIX"
    if ! env -u DISPLAY -u WAYLAND_DISPLAY "$wine_loader" wineboot --init \
        >"$WINEPREFIX.log" 2>&1; then
        cat "$WINEPREFIX.log" >&2
        return 1
    fi
    # The registry is written to disk when the server ends.
    "$wine_server" --wait
    rm -f "$WINEPREFIX.log"
}

# wine_prefix_copy TEMPLATE PREFIX: a prefix of its own, quickly: Wine's hundreds of program
# files are hard links to the template's, which nothing writes to; the registry, which the
# server rewrites in place, is copied.
wine_prefix_copy() {
    cp -al "$1" "$2"
    local file
    for file in "$1"/*.reg; do
        cp --remove-destination "$file" "$2/"
    done
    wine_use "$2"
}

# wine_server_start: the prefix's server, kept running between programs until it is stopped.
# One already running answers with a failure, and serves as well.
wine_server_start() {
    "$wine_server" --persistent </dev/null >/dev/null 2>&1 || true
}

# wine_server_stop: ends the prefix's server and every Wine process of the prefix, and waits
# until they are gone.
wine_server_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
    "$wine_server" --kill 2>/dev/null || true
    "$wine_server" --wait 2>/dev/null || true
}
