#!/usr/bin/env bash
# on-screen.sh COMMAND...: runs COMMAND on a virtual X display of its own, for tests whose
# windows must exist (Wine makes none without a display). The display is gone when this ends.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/display.sh
source "$here/../../scripts/display.sh"
home=$(mktemp -d)
finish() {
    virtual_display_stop
    rm -rf "$home"
}
trap finish EXIT
virtual_display_start "$home"
"$@"
