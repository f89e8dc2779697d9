#!/usr/bin/env bash
# Makes a squad's release in out/, named for the project version.
#   bash scripts/release.sh --pack PACKDIR
#       checks the pack (quelvara-packcheck) and stops on a problem; then writes
#       quelvara-addons-VERSION-windows-x64.zip and quelvara-addons-VERSION-linux-x86_64.tar.gz,
#       each holding one folder quelvara-addons-VERSION: the program beside the pack's three
#       folders and README.txt, the players' note of README.md.
#   bash scripts/release.sh
#       the same two archives holding the program file alone, ready to drop into a pack.
# Each program is built twice, in two build trees, and each archive made from both: the release
# stops unless both give the same bytes. The programs' resources and the archives take their
# times from the commit (SOURCE_DATE_EPOCH). out/SHA256SUMS holds the archives' sums.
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

# build PRESET TREE TARGET...: one build tree of a release preset, built anew: what an earlier
# build left (Qt's resources carry the time they were compiled with) stays out of the release.
build() {
    local preset=$1 tree=$2
    shift 2
    echo "release.sh: building $* in $tree"
    cmake --preset "$preset" -B "$tree" >/dev/null
    cmake --build "$tree" -j"$jobs" --clean-first --target "$@" >/dev/null
}

build release-linux build-release quelvara-packcheck quelvara-addons
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
if [ -n "$pack" ]; then
    echo "release.sh: checking the pack $pack"
    build-release/tools/quelvara-packcheck "$pack" || {
        echo "release.sh: the pack needs the fixes above; nothing was released" >&2
        exit 1
    }
fi
build release-linux build-release-2 quelvara-addons
for tree in build-release-windows build-release-windows-2; do
    build release-windows $tree quelvara-addons
done

# stage TREE DIR crlf|lf: the tree's stripped program, with the pack and the players' note when
# there is a pack, each file and folder with fixed modes and times. The Windows archive's note
# has CRLF line ends, which Windows 7's Notepad needs.
stage() {
    local tree=$1 dir=$2 crlf=$3 top=$2 folder found
    rm -rf "$dir"
    if [ -n "$pack" ]; then
        top=$dir/quelvara-addons-$version
    fi
    mkdir -p "$top"
    # The Windows program is stripped as it is linked; stripping it again would stamp the time.
    if [[ $tree == *windows* ]]; then
        cmake --install "$tree" --prefix "$top" >/dev/null
    else
        cmake --install "$tree" --strip --prefix "$top" >/dev/null
    fi
    if [ -n "$pack" ]; then
        # The pack's folders as the catalogue names them (the check allows another letter case).
        for folder in $(build-release/tools/quelvara-packcheck --tree | sed -n 's|^    \([^ ]*\)/$|\1|p'); do
            found=$(find "$pack" -mindepth 1 -maxdepth 1 -iname "$folder" -print -quit)
            cp -RL "$found" "$top/"
        done
        sed -n '/^<!-- players:begin -->$/,/^<!-- players:end -->$/p' README.md | sed '1d;$d' |
            if [ "$crlf" = crlf ]; then sed 's/$/\r/'; else cat; fi >"$top/README.txt"
        [ -s "$top/README.txt" ] || {
            echo "release.sh: README.md holds no players' note between its players markers" >&2
            exit 1
        }
    fi
    find "$dir" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    find "$dir" -type f -name 'quelvara-addons*' -exec chmod 755 {} +
    find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# archive DIR FILE: DIR's entries in name order, fixed owners, no times but the commit's.
archive() {
    local dir=$1 file=$2
    rm -f "$file"
    case $file in
    *.zip)
        (cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort |
            TZ=UTC zip -X -9 -q -@ "$file")
        ;;
    *.tar.gz)
        (cd "$dir" && find . -mindepth 1 -maxdepth 1 | sed 's|^\./||' | LC_ALL=C sort |
            tar --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
                --numeric-owner -cf - -T - | gzip -9n >"$file")
        ;;
    esac
}

mkdir -p out
work=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=quelvara-addons-$version
archives=()
for kind in windows:$name-windows-x64.zip:crlf linux:$name-linux-x86_64.tar.gz:lf; do
    IFS=: read -r system file ends <<<"$kind"
    tree=build-release
    [ "$system" = windows ] && tree=build-release-windows
    stage "$tree" "$work/a" "$ends"
    stage "$tree-2" "$work/b" "$ends"
    archive "$work/a" "$PWD/out/$file"
    archive "$work/b" "$work/$file"
    if ! cmp -s "out/$file" "$work/$file"; then
        echo "release.sh: two builds of the $system program differ:" >&2
        diff -r "$work/a" "$work/b" >&2 || true
        rm -f "out/$file"
        exit 1
    fi
    archives+=("$file")
    echo "Release: out/$file ($(du -k "out/$file" | cut -f1) KiB), the same from both builds"
done
(cd out && sha256sum -- "${archives[@]}" >SHA256SUMS)
echo "Release: out/SHA256SUMS"
cat out/SHA256SUMS
