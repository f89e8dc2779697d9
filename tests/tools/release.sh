#!/usr/bin/env bash
# The players' release as the squad kit's tool makes it, over a pack of the 52 files with what a
# squad's folders really hold beside them: Thumbs.db, desktop.ini, .DS_Store, a private file, an
# old subfolder, a link to a folder outside the pack that holds a key, a pack file that is a link
# to a file outside, a folder and a file in another letter case. Each archive must hold exactly
# the program, its note, the licence and the 52 files under the catalogue's names, with fixed
# modes and times, the notes' line ends of its system (CRLF in the zip, LF in the tarball), the
# program that lies beside the tool, and a SHA256SUMS that holds.
#
# Usage: release.sh PACKCHECK MAKEPACK PROGRAM TIME
#        release.sh PACKCHECK MAKEPACK PROGRAM TIME --windows PACKCHECK.EXE PROGRAM.EXE UNPACK.EXE
# TIME is the archives' time, as the build gave it to the tool. With --windows the kit is the
# Windows one too: its tool, run under Wine in a prefix of its own, must write the same bytes as
# the Linux tool from the same pack, and print the same report but for the separator; the zip
# is unpacked under Wine (UNPACK.EXE) into the same files as unzip gives.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || [ $# -eq 8 ] || {
    echo "usage: $0 PACKCHECK MAKEPACK PROGRAM TIME [--windows PACKCHECK.EXE PROGRAM.EXE UNPACK.EXE]" >&2
    exit 2
}
packcheck=$(realpath "$1") makepack=$(realpath "$2") program=$(realpath "$3") time=$4
windows=0
if [ $# -eq 8 ]; then
    windows=1 packcheck_exe=$(realpath "$6") program_exe=$(realpath "$7") unpack_exe=$(realpath "$8")
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quelvara-release-test.XXXXXX")
if [ $windows -eq 1 ]; then
    # shellcheck source=../../scripts/wine.sh
    source "$here/../../scripts/wine.sh"
    wine_use "$scratch/prefix"
fi
finish() {
    [ $windows -eq 0 ] || wine_server_stop
    rm -rf "$scratch"
}
trap finish EXIT
cd "$scratch"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

# The kit: the tool and both programs side by side, as the squad unpacks it.
mkdir kit
cp "$packcheck" "$program" kit/
if [ $windows -eq 1 ]; then
    cp "$program_exe" kit/quelvara-addons.exe
else
    printf 'MZ a stand-in for the Windows program\n' >kit/quelvara-addons.exe
fi

# The pack, and what lies beside it.
"$makepack" pack >/dev/null
mkdir secret
echo "-----BEGIN OPENSSH PRIVATE KEY-----" >secret/id_rsa
printf 'RIFF a sound kept outside the pack' >outside.wa2
touch pack/shipaddon/Thumbs.db pack/banner/desktop.ini pack/queladdon/.DS_Store
echo "hunter2" >pack/shipaddon/squad-passwords.txt
mkdir pack/shipaddon/old
cp pack/shipaddon/ships.bm2 pack/shipaddon/old/
ln -s "$scratch/secret" pack/shipaddon/extras
rm pack/shipaddon/bomb1.wa2
ln -s "$scratch/outside.wa2" pack/shipaddon/bomb1.wa2
mv pack/banner pack/Banner
mv pack/shipaddon/gun3.wa2 pack/shipaddon/GUN3.WA2

# Where each catalogue file lies in this pack.
mapfile -t tree < <("$packcheck" --tree)
source_of() {
    local folder=${1%%/*} file=${1#*/}
    [ "$folder" = banner ] && folder=Banner
    [ "$1" = shipaddon/gun3.wa2 ] && file=GUN3.WA2
    echo "pack/$folder/$file"
}

if ! kit/quelvara-packcheck --release pack out >report.txt 2>&1; then
    fail "the release of a pack that needs no fixing: $(cat report.txt)"
fi
for left in banner/desktop.ini queladdon/.DS_Store shipaddon/Thumbs.db shipaddon/extras \
    shipaddon/old shipaddon/squad-passwords.txt; do
    grep -q "^left out       \"$left\": an* [a-z]* no add-on uses$" report.txt ||
        fail "the report does not say that $left is left out"
done
grep -q '; ready to release$' report.txt || fail "the report does not end ready to release"

zip=$(find out -name '*.zip' -printf '%f\n')
tarball=$(find out -name '*.tar.gz' -printf '%f\n')
top=$(unzip -Z1 "out/$zip" | sed -n 1p)
top=${top%/}
version=${top#quelvara-addons-}
[ "$zip" = "quelvara-addons-$version-windows-x64.zip" ] || fail "the zip is named $zip"
[ "$tarball" = "quelvara-addons-$version-linux-x86_64.tar.gz" ] ||
    fail "the tarball is named $tarball"

# expected SYSTEM: the listing archives.py must print for that system's archive.
expected() {
    local system=$1 when dir file exe name ends owner
    when=$(date -u -d "@$time" '+%Y-%m-%d %H:%M:%S')
    if [ "$system" = windows ]; then
        dir=40755 file=100644 exe=100755 name=quelvara-addons.exe ends=crlf owner=utf8
    else
        dir=755 file=644 exe=755 name=quelvara-addons ends=lf owner="0:0 :"
    fi
    {
        echo "$top/ $dir $when $owner -"
        echo "$top/LICENSE.txt $file $when $owner $ends"
        echo "$top/README.txt $file $when $owner $ends"
        echo "$top/$name $exe $when $owner $(sha256sum <"kit/$name" | cut -d' ' -f1)"
        local folder="" line
        for line in "${tree[@]}"; do
            case $line in
            "        "*)
                line=${line#        }
                echo "$top/$folder/$line $file $when $owner $(sha256sum <"$(source_of "$folder/$line")" | cut -d' ' -f1)"
                ;;
            "    "*/)
                folder=${line#    }
                folder=${folder%/}
                echo "$top/$folder/ $dir $when $owner -"
                ;;
            esac
        done
    } | LC_ALL=C sort
}

for kind in windows:$zip linux:$tarball; do
    system=${kind%%:*} file=${kind#*:}
    if ! python3 "$here/archives.py" "out/$file" >"$system.listing" 2>&1; then
        fail "Python does not read $file: $(cat "$system.listing")"
    elif ! diff -u <(expected "$system") "$system.listing"; then
        fail "$file holds other entries than the program, its note, the licence and the 52 files (above)"
    else
        ok "$file holds exactly the program, its note, the licence and the 52 files"
    fi
done
unzip -tq "out/$zip" >/dev/null || fail "unzip -t refuses $zip"
tar --warning=all -tzf "out/$tarball" >/dev/null || fail "tar -t refuses $tarball"
[ "$(cut -d' ' -f3 out/SHA256SUMS | tr '\n' ' ')" = "$zip $tarball " ] ||
    fail "SHA256SUMS names other files: $(cat out/SHA256SUMS)"
(cd out && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"

# Each note speaks of its own archive's program.
unzip -p "out/$zip" "$top/README.txt" | tr -d '\r' >windows-note.txt
tar -xzOf "out/$tarball" "$top/README.txt" >linux-note.txt
grep -q "certutil -hashfile $zip SHA256" windows-note.txt ||
    fail "the zip's note does not say how to check the zip's sum"
grep -q "wine quelvara-addons.exe" windows-note.txt || fail "the zip's note does not say how to run it under Wine"
grep -q "\./quelvara-addons$" linux-note.txt || fail "the tarball's note does not say how to start its program"
if grep -q "quelvara-addons.exe" linux-note.txt; then
    fail "the tarball's note tells of a program it does not hold"
fi
for note in windows-note.txt linux-note.txt; do
    grep -q "version $version$" $note || fail "$note does not name version $version"
    grep -q "LICENSE.txt" $note || fail "$note does not name the licence"
done

# What stops a release writes nothing.
mkdir -p "refused"
cp -r pack pack-to-fix
rm pack-to-fix/queladdon/flag.bm2
if kit/quelvara-packcheck --release pack-to-fix refused/out >refused/report.txt 2>&1; then
    fail "a pack with a file missing was released"
fi
grep -q 'nothing was released' refused/report.txt || fail "a refused release does not say so"
[ ! -e refused/out ] || fail "a refused release left $(ls refused/out)"
mkdir half-kit
cp "$packcheck" half-kit/
cp "$program" half-kit/
if half-kit/quelvara-packcheck --release pack refused/out >refused/kit.txt 2>&1 ||
    [ -e refused/out ]; then
    fail "a kit without the Windows program released"
fi
grep -q 'the kit holds no quelvara-addons.exe' refused/kit.txt || fail "a kit without the Windows program does not say so"

# The squad kit's own archives, from the same tool.
cp kit/quelvara-packcheck kit/quelvara-packcheck.exe
[ $windows -eq 0 ] || cp "$packcheck_exe" kit/quelvara-packcheck.exe
if kit/quelvara-packcheck --kit kit-out >kit.txt 2>&1; then
    for kind in windows:zip linux:tar.gz; do
        system=${kind%%:*} file=kit-out/quelvara-addons-$version-squad-kit.${kind#*:}
        if [ "$system" = windows ]; then tool=quelvara-packcheck.exe; else tool=quelvara-packcheck; fi
        python3 "$here/archives.py" "$file" | cut -d' ' -f1,2,6 >"$system-kit.listing" || true
        want=$(printf '%s\n' "quelvara-addons-$version-squad-kit/" LICENSE.txt README.txt \
            quelvara-addons quelvara-addons.exe $tool)
        got=$(cut -d' ' -f1 "$system-kit.listing" | sed "s|^quelvara-addons-$version-squad-kit/\(.\)|\1|")
        [ "$got" = "$want" ] || fail "$file holds $got"
    done
else
    fail "the kit's archives: $(cat kit.txt)"
fi

if [ $windows -eq 1 ]; then
    wine_prefix_make "$scratch/prefix"
    wine_server_start
    wkit="windows-kit"
    mkdir $wkit
    cp "$packcheck_exe" $wkit/quelvara-packcheck.exe
    cp "$program_exe" $wkit/quelvara-addons.exe
    cp "$program" $wkit/quelvara-addons
    # A fresh prefix, and no console to wait on: standard input is not one.
    if ! "$wine_loader" $wkit/quelvara-packcheck.exe --release pack windows-out </dev/null \
        >windows-report.txt 2>&1; then
        fail "the Windows tool's release: $(cat windows-report.txt)"
    fi
    for file in "$zip" "$tarball" SHA256SUMS; do
        if cmp "out/$file" "windows-out/$file"; then
            ok "the Windows tool writes the same $file as the Linux tool"
        else
            fail "the Windows tool writes another $file than the Linux tool"
        fi
    done
    # The report of a pack that needs fixing, on both systems, from the same folder.
    cp -r pack pack-faults
    rm pack-faults/shipaddon/extras
    mv pack-faults/queladdon/Disp.bm2 "pack-faults/queladdon/Disp.bm2 "
    mv pack-faults/shipaddon/Prizes.bm2 pack-faults/queladdon/
    kit/quelvara-packcheck pack-faults >linux-faults.txt || true
    "$wine_loader" $wkit/quelvara-packcheck.exe pack-faults </dev/null >windows-faults.txt || true
    if diff -u <(sed 's|/|\\|g' linux-faults.txt) windows-faults.txt; then
        ok "the Windows tool reports as the Linux one, with its own separator"
    else
        fail "the Windows tool's report differs (above)"
    fi
    # The zip unpacked by a Windows program, into the same files as unzip writes.
    mkdir unzipped
    unzip -q "out/$zip" -d unzipped
    if "$wine_loader" "$unpack_exe" "out/$zip" unpacked </dev/null >unpack.txt 2>&1 &&
        diff -r unzipped unpacked; then
        ok "the zip unpacks under Wine into the files that unzip gives"
    else
        fail "the zip under Wine: $(cat unpack.txt)"
    fi
fi

if [ $failures -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all passed"
