#!/usr/bin/env bash
# Runs a Windows program under Wine: CTest's emulator in the Windows build. The prefix is the
# one in WINEPREFIX (scripts/test.sh makes a fresh one for each run); Wine's own messages and
# dialogs stay off unless the caller asks for them.
set -euo pipefail
# shellcheck source=../../scripts/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine.sh"
if [ ! -x "$wine_loader" ]; then
    echo "no 64-bit Wine loader ($wine_loader): install wine64 (scripts/setup.sh windows)" >&2
    exit 1
fi
export WINEDEBUG=${WINEDEBUG-$wine_debug_quiet}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES-$wine_dll_overrides}
exec "$wine_loader" "$@"
