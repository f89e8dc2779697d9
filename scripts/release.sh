#!/usr/bin/env bash
# Makes a squad's release in out/, named for the program's version (the text of the Windows
# program's version record, "0.00.0008"):
#   bash scripts/release.sh --pack PACKDIR
#       quelvara-addons-VERSION-windows-x64.zip and quelvara-addons-VERSION-linux-x86_64.tar.gz,
#       each one folder quelvara-addons-VERSION: the program, the players' note README.txt,
#       LICENSE.txt and the pack's 52 files under the catalogue's names, nothing else; then the
#       squad kit, as below
#   bash scripts/release.sh
#       the squad kit alone: quelvara-addons-VERSION-squad-kit.zip and .tar.gz, both programs and
#       the pack check of the kit's system, with which a squad makes the same release itself
# out/SHA256SUMS holds the archives' sums. Both programs and both pack checks are built twice,
# each build in a tree of its own (build-dist/), and the release stops unless the two give the
# same bytes. The archives are written by the kit's own tool (quelvara-packcheck --release and
# --kit): the kit on Windows writes the same bytes from the same pack. The programs' resources
# and the archives take their times from the commit (SOURCE_DATE_EPOCH).
# JOBS sets the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: bash scripts/release.sh [--pack PACKDIR]" >&2
    exit 2
}
pack=""
if [ $# -eq 2 ] && [ "$1" = --pack ]; then
    pack=$(cd "$2" && pwd) || usage
elif [ $# -ne 0 ]; then
    usage
fi
bash scripts/setup.sh release
jobs=${JOBS:-$(nproc)}

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# Qt's resource compiler stores each file's time; the commit's time stands in for it.
QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "release.sh: the work tree has changes that are not committed; the release holds them"

# build PRESET TREE: one tree of a release preset, built anew (what an earlier build left, such
# as Qt's resources with the time they were compiled with, stays out of the release), its
# program and pack check installed into TREE/kit. The Windows files are stripped as they are
# linked; stripping them again would stamp the time.
build() {
    local preset=$1 tree=$2 strip=--strip
    [[ $preset == *windows* ]] && strip=""
    echo "release.sh: building the program and the pack check in $tree"
    cmake --preset "$preset" -B "$tree" >/dev/null
    cmake --build "$tree" -j"$jobs" --clean-first --target quelvara-addons quelvara-packcheck \
        >/dev/null
    rm -rf "$tree/kit"
    cmake --install "$tree" --prefix "$tree/kit" $strip >/dev/null
    cmake --install "$tree" --prefix "$tree/kit" --component kit $strip >/dev/null
}

trees=build-dist
build release-linux $trees/linux-1
tool=$trees/linux-1/kit/quelvara-packcheck
version=$("$tool" --version)
if [ -n "$pack" ]; then
    echo "release.sh: checking the pack $pack"
    "$tool" "$pack" || {
        echo "release.sh: the pack needs the fixes above; nothing was released" >&2
        exit 1
    }
fi
build release-linux $trees/linux-2
build release-windows $trees/windows-1
build release-windows $trees/windows-2
for system in linux windows; do
    if ! diff -r "$trees/$system-1/kit" "$trees/$system-2/kit"; then
        echo "release.sh: two builds of the $system programs differ (above); nothing was released" >&2
        exit 1
    fi
done
echo "Release: each program and pack check is the same from both builds"

# The kit as a squad unpacks it; its tool writes every archive.
work=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/kit" "$work/out"
cp "$trees"/linux-1/kit/* "$trees"/windows-1/kit/* "$work/kit/"
name=quelvara-addons-$version
archives=()
if [ -n "$pack" ]; then
    "$work/kit/quelvara-packcheck" --release "$pack" "$work/out" >"$work/report.txt" || {
        cat "$work/report.txt" >&2
        exit 1
    }
    archives+=("$name-windows-x64.zip" "$name-linux-x86_64.tar.gz")
fi
"$work/kit/quelvara-packcheck" --kit "$work/out" >/dev/null
archives+=("$name-squad-kit.zip" "$name-squad-kit.tar.gz")

# Each archive holds the programs just built.
inside() { # ARCHIVE FILE: a file of the archive, by its name
    case $1 in
    *.zip) unzip -p "$work/out/$1" "$2" ;;
    *) tar -xzOf "$work/out/$1" "$2" ;;
    esac
}
for archive in "${archives[@]}"; do
    top=${archive%.zip}
    top=${top%.tar.gz}
    top=${top%-windows-x64}
    top=${top%-linux-x86_64}
    case $archive in
    *-windows-x64.zip) programs=(quelvara-addons.exe) ;;
    *-linux-x86_64.tar.gz) programs=(quelvara-addons) ;;
    *.zip) programs=(quelvara-addons.exe quelvara-addons quelvara-packcheck.exe) ;;
    *) programs=(quelvara-addons.exe quelvara-addons quelvara-packcheck) ;;
    esac
    for program in "${programs[@]}"; do
        if ! cmp -s <(inside "$archive" "$top/$program") "$work/kit/$program"; then
            echo "release.sh: $archive does not hold the $program just built" >&2
            exit 1
        fi
    done
done

mkdir -p out
for archive in "${archives[@]}"; do
    mv "$work/out/$archive" out/
    echo "Release: out/$archive ($(du -k "out/$archive" | cut -f1) KiB)"
done
(cd out && sha256sum -- "${archives[@]}" >SHA256SUMS)
echo "Release: out/SHA256SUMS"
cat out/SHA256SUMS
