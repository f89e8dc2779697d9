#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, for the Windows program's window tests:
# Wine makes no window without a display. Usage: on-display.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/display.sh
source "$here/../../scripts/display.sh"
dir=$(mktemp -d)
finish() {
    virtual_display_stop
    rm -rf "$dir"
}
trap finish EXIT
virtual_display_start "$dir"
"$@"
