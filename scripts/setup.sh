#!/usr/bin/env bash
# Installs, with apt-get, whatever a Debian machine lacks for the work at hand.
# Usage: setup.sh [PROFILE...]   (no profile: test, which holds everything)
#   run       build the Linux program and run it, on a virtual display where there is none
#   windows   build the Windows program and run it under Wine
#   test      everything the test command builds and runs, lint included
#   bench     the benchmarks, the Windows ones under Wine included
#   release   build both programs for a release
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
    libxcb1-dev zlib1g-dev fonts-liberation)
display=(xvfb xauth openbox)
mingw=(binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libstb-dev) # libstb-dev: the image decoder's header
windows=("${mingw[@]}" wine wine64)

packages=()
[ $# -gt 0 ] || set -- test
for profile in "$@"; do
    case $profile in
    run) packages+=("${build[@]}" "${display[@]}") ;;
    windows) packages+=("${build[@]}" "${display[@]}" "${windows[@]}") ;;
    release) packages+=("${build[@]}" "${mingw[@]}") ;;
    test)
        packages+=("${build[@]}" "${display[@]}" "${windows[@]}"
            fonts-dejavu-core xdotool wmctrl x11-utils imagemagick
            python3-xlib dbus-daemon at-spi2-core python3-pyatspi
            libturbojpeg0-dev clang libclang-rt-dev doctest-dev
            clang-format clang-tidy shellcheck unzip
            fuse3 exfat-fuse exfatprogs ntfs-3g fusefat dosfstools)
        ;;
    bench)
        packages+=("${build[@]}" "${display[@]}" "${windows[@]}"
            fonts-dejavu-core libbenchmark-dev)
        ;;
    *)
        echo "setup.sh: unknown profile $profile (run, windows, test, bench, release)" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
