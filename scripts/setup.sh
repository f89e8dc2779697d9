#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools a Debian machine lacks.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core
    xvfb xauth openbox xdotool wmctrl x11-utils imagemagick
    python3-xlib dbus-daemon at-spi2-core python3-pyatspi
    binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix wine wine64
    libturbojpeg0-dev
    clang libclang-rt-dev doctest-dev
    libbenchmark-dev hyperfine time
)
[ "${QUELVARA_SETUP_MINIMAL:-}" = 1 ] && packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev fonts-liberation xvfb xauth openbox)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
