#!/usr/bin/env bash
# Compiles the add-on, form and platform layers with the Windows cross compiler, warnings as
# errors, so that the Windows side of the platform seam does not rot unseen.
set -euo pipefail
root=$1
cxx=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -z "$cxx" ]; then
    echo "no Windows cross compiler: install g++-mingw-w64-x86-64-posix (scripts/setup.sh does)" >&2
    exit 1
fi
status=0
for source in "$root"/addons/*.cpp "$root"/forms/*.cpp "$root"/platform/*.cpp; do
    case $source in */desktop.cpp | */posix*.cpp) continue ;; esac # Qt, or the other system
    if ! "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$root" "$source"; then
        echo "does not build for Windows: ${source#"$root"/}" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "addons, forms and platform build for Windows"
exit $status
