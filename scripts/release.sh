#!/usr/bin/env bash
# Makes a squad's release in out/, named for the project version: a zip holding
# quelvara-addons.exe, ready to drop into a pack, and a tarball of the Linux program. Each is
# built optimised and packed by CPack (cmake/packaging.cmake); each archive is checked to hold
# the program file alone, at its top.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh release
jobs=$(nproc)
mkdir -p out

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUELVARA_TESTS=OFF >/dev/null
cmake --build build-release -j"$jobs" --target quelvara-addons
# The Windows program is built for size: squads hand it out inside their packs.
cmake -S . -B build-release-windows --toolchain cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DQUELVARA_TESTS=OFF >/dev/null
cmake --build build-release-windows -j"$jobs" --target quelvara-addons

# pack TREE PROGRAM_FILE: the tree's archive into out/; prints its path.
pack() {
    local listing archive
    listing=$(cpack --config "$1/CPackConfig.cmake" -B "$PWD/out/cpack" 2>&1) || {
        echo "$listing" >&2
        return 1
    }
    archive=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$listing")
    [ -f "$archive" ] || {
        echo "$listing" >&2
        echo "release.sh: CPack named no archive for $1" >&2
        return 1
    }
    mv "$archive" out/
    echo "out/${archive##*/}"
}

contents() { # ARCHIVE: the names it holds, one a line
    cmake -E tar tf "$1" | sed 's|^\./||' | grep -v '^$'
}

status=0
for tree in build-release-windows:quelvara-addons.exe build-release:quelvara-addons; do
    archive=$(pack "${tree%%:*}")
    held=$(contents "$archive")
    if [ "$held" != "${tree#*:}" ]; then
        echo "release.sh: $archive holds $(tr '\n' ' ' <<<"$held")rather than ${tree#*:} alone" >&2
        status=1
    fi
    echo "Release: $archive ($(du -k "$archive" | cut -f1) KiB)"
done
rm -rf out/cpack
exit $status
