#!/usr/bin/env bash
# Runs a Windows program under Wine: CTest's emulator in the Windows build. The prefix is the
# one in WINEPREFIX (scripts/test.sh makes a fresh one for each run); Wine's own messages and
# dialogs stay off unless the caller asks for them.
set -euo pipefail
wine=
for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null; then
        wine=$(command -v "$candidate")
        break
    fi
done
if [ -z "$wine" ]; then
    echo "no Wine: install wine and wine64 (scripts/setup.sh does)" >&2
    exit 1
fi
export WINEDEBUG=${WINEDEBUG--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=}
exec "$wine" "$@"
