#!/usr/bin/env bash
# End-to-end runs of the built program on a desktop of its own, used as a player uses it: real
# pointer and key events, the game directory checked file by file afterwards.
#
# Usage: run.sh CASE PROGRAM MAKEPACK FORMSDUMP ARTIFACT_DIR
#   CASE       a case of cases.txt beside this script (run.sh with no arguments lists them)
#   PROGRAM    the built quelvara-addons, or quelvara-addons.exe to run under Wine (the file
#              name picks the adapter: program-linux.sh or program-wine.sh)
#   MAKEPACK   the built quelvara-makepack, which writes the 52 pack files
#   FORMSDUMP  the built quelvara-formsdump, which prints where the controls lie
#   ARTIFACTS  where the screenshots of the run go
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# The cases, one a line, a mark after the Linux program's own: CMake reads the same list.
mapfile -t known_cases < <(sed -n 's/^\([a-z0-9-][a-z0-9-]*\).*/\1/p' "$here/cases.txt")
[ $# -eq 5 ] || {
    sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
    echo "Cases: ${known_cases[*]}" >&2
    exit 2
}
case=$1 program=$2 makepack=$3 formsdump=$4
listed=no
for known in "${known_cases[@]}"; do
    [ "$known" != "$case" ] || listed=yes
done
[ $listed = yes ] || {
    echo "run.sh: unknown case $case" >&2
    exit 2
}
# shellcheck source=desktop.sh
source "$here/desktop.sh"

# --- the program's adapter: how the program is started, its windows found, a path typed ---

# Each adapter gives these and nothing of the desktop's or the cases' own: the Linux program
# runs by itself (program-linux.sh), the Windows program under Wine (program-wine.sh).
#   program_system  linux | windows
#   program_file    the program's file name in the pack directory
#   wait_limit      seconds any one thing may take before the run fails
#   home_drive      what is typed in the drive list to pick the player's home directory
#   start_program_services, stop_program_services   what it needs besides itself, for the run
#                                                    (both again when the screen changes)
#   start_program PACK_DIR [NAME=VALUE...]          starts it; its pid into $program_pid
#   start_program_at_scale PACK_DIR SCALE [NAME=VALUE...]   the same, the screen at that scale
#   pixel_at_scale SCALE                             one of its own pixels at that scale, in
#                                                    thousandths of the screen's
#   program_windows [XDOTOOL_OPTION...]              the ids of its X windows
#   window_shown WID                                 called when one of them is first found shown
#   path_text DIR                                    DIR as a player types it into the path field
case $program in
*.exe) adapter=wine ;;
*) adapter=linux ;;
esac
# shellcheck source=program-linux.sh
source "$here/program-$adapter.sh"
for given in program_system program_file wait_limit home_drive; do
    [ -n "${!given:-}" ] || {
        echo "run.sh: program-$adapter.sh gives no $given" >&2
        exit 2
    }
done
for given in start_program_services stop_program_services start_program \
    start_program_at_scale pixel_at_scale program_windows window_shown path_text; do
    declare -F "$given" >/dev/null || {
        echo "run.sh: program-$adapter.sh gives no $given" >&2
        exit 2
    }
done

# --- the two windows, in pixels relative to each window's corner ---

# Every control's place, from the stored layouts: frmintro_size, frmintro_place,
# frmintro_Drive1=(left top width height), frmmain_Check4_11 for a check box by its index ...
# The places used by name below are declared first, so that one the layout lacks stays empty
# and stops the run here; check boxes and buttons are looked up as they go.
frmintro_size=() frmintro_place=() frmintro_Drive1=() frmintro_Dir1=() frmintro_picnextoff=()
frmintro_picnexton=() frmintro_Picture2=() frmintro_txtpath=()
frmmain_size=() frmmain_Picture2=() frmmain_Picture3=()
layout=$("$formsdump") || {
    echo "run.sh: $formsdump failed" >&2
    exit 2
}
eval "$layout"
placed() { # NAME: an array of a place or a size
    local -n place=$1
    [ ${#place[@]} -ge 2 ]
}
for name in $(compgen -A arrayvar frm); do
    placed "$name" || {
        echo "run.sh: $formsdump gives no $name" >&2
        exit 2
    }
done

# Spots of the artwork itself, picked by eye: a point of each background picture that no
# control covers, and a strip of each one's red frame.
intro_background=(20 150)
intro_frame=(3 100 10 100)
main_background=(30 300)
main_frame=(0 200 30 200)

# The groups as these runs name them: each one's check-box array and its two buttons.
declare -A check_array=([banners]=Check2 [sounds]=Check4 [graphics]=Check3 [addons]=Check1)
declare -A button=(
    [banners.install]=cmdinstallbanner [banners.uninstall]=cmduninstallbanner
    [sounds.install]=Command5 [sounds.uninstall]=Command4
    [graphics.install]=Command2 [graphics.uninstall]=Command3
    [addons.install]=cmdinstall [addons.uninstall]=Command1
)

# What the options these runs tick put into the game directory: "target=pack file" in the
# catalogue's order.
declare -A option_files=(
    [banners.0]="quel_q.bmp=banner/quel_q.bmp"
    [banners.1]="Q_Cadet.bmp=banner/Q_Cadet.bmp"
    [banners.3]="Large-Q-top.bmp=banner/Large-Q-top.bmp"
    [sounds.0]="bomb1.wa2=shipaddon/bomb1.wa2 bomb2.wa2=shipaddon/bomb2.wa2
                bomb3.wa2=shipaddon/bomb3.wa2 bomb4.wa2=shipaddon/bomb4.wa2"
    [sounds.2]="Explode0.wa2=shipaddon/Explode0.wa2 Explode1.wa2=shipaddon/Explode1.wa2
                Explode2.wa2=shipaddon/Explode2.wa2"
    [sounds.11]="Thrust.wa2=shipaddon/Thrust.wa2"
    [graphics.0]="JVROLL.bm2=shipaddon/JVROLL.bm2 LVROLL.bm2=shipaddon/LVROLL.bm2
                  NWROLL.bm2=shipaddon/NWROLL.bm2 SHROLL.bm2=shipaddon/SHROLL.bm2
                  SPROLL.bm2=shipaddon/SPROLL.bm2 TEROLL.bm2=shipaddon/TEROLL.bm2
                  WBROLL.bm2=shipaddon/WBROLL.bm2 WEROLL.bm2=shipaddon/WEROLL.bm2
                  ships.bm2=shipaddon/ships.bm2"
    [graphics.3]="Prizes.bm2=shipaddon/Prizes.bm2"
    [addons.0]="disp.bm2=queladdon/Disp.bm2"
    [addons.4]="prizes.bm2=queladdon/prizes.bm2"
    [addons.7]="ssshield.bm2=queladdon/ssshield.bm2"
)

# --- the fixture: a pack directory with the program in it, a game directory ---

pack=""
game=""

make_pack() {
    pack="$work/pack"
    mkdir -p "$pack"
    cp "$program" "$pack/$program_file"
    "$makepack" "$pack" >/dev/null || fail "quelvara-makepack could not write the pack"
}

# make_game DIR: a game directory as a player has it: the game's own files, which no add-on
# names, a stale copy of one add-on file, a subfolder.
make_game() {
    game=$1
    mkdir -p "$game/zones" "$work/fixture"
    printf 'the game itself\n' >"$work/fixture/subspace.exe"
    printf 'the bomb sound the game came with\n' >"$work/fixture/bomb1.wa2"
    cp "$work/fixture/subspace.exe" "$work/fixture/bomb1.wa2" "$game/"
    expected=([subspace.exe]="$work/fixture/subspace.exe" [bomb1.wa2]="$work/fixture/bomb1.wa2"
        [zones]=directory)
}

# --- what the game directory should hold: name -> the file with the same bytes ---

declare -A expected=()
declare -A ticked=()

# The name already in the game directory that a catalogue name matches: letter case does
# not count, so "prizes.bm2" lands on an existing "Prizes.bm2".
name_in_game() {
    local name
    for name in "${!expected[@]}"; do
        if [ "${name,,}" = "${1,,}" ]; then
            echo "$name"
            return
        fi
    done
    echo "$1"
}

ticked_options() { # GROUP: the ticked option indices, ascending
    local key
    for key in "${!ticked[@]}"; do
        if [ "${key%%.*}" = "$1" ]; then echo "${key#*.}"; fi
    done | sort -n
}

expect_operation() { # GROUP install|uninstall
    local index pair name
    for index in $(ticked_options "$1"); do
        [ -n "${option_files[$1.$index]:-}" ] || fail "no file table for $1 option $index"
        for pair in ${option_files[$1.$index]}; do
            name=$(name_in_game "${pair%%=*}")
            if [ "$2" = install ]; then
                expected[$name]="$pack/${pair#*=}"
            else
                unset "expected[$name]"
            fi
        done
    done
}

game_dir_is_expected() {
    local have want name
    have=$(find "$game" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
    want=$(printf '%s\n' "${!expected[@]}" | LC_ALL=C sort)
    [ "$have" = "$want" ] || return 1
    for name in "${!expected[@]}"; do
        if [ "${expected[$name]}" = directory ]; then
            [ -d "$game/$name" ] || return 1
        else
            [ -f "$game/$name" ] && cmp -s "$game/$name" "${expected[$name]}" || return 1
        fi
    done
}

check_game_dir() { # WHAT: what was just done, for the failure message
    within "$wait_limit" game_dir_is_expected && return
    local report="" name
    while IFS= read -r name; do
        [ -n "${expected[$name]+set}" ] || report+=" unexpected: $name;"
    done < <(find "$game" -mindepth 1 -maxdepth 1 -printf '%f\n')
    for name in "${!expected[@]}"; do
        if [ ! -e "$game/$name" ]; then
            report+=" missing: $name;"
        elif [ "${expected[$name]}" != directory ] && ! cmp -s "$game/$name" "${expected[$name]}"; then
            report+=" $name does not hold the bytes of ${expected[$name]#"$work/"};"
        fi
    done
    fail "after $1 the game directory is wrong:$report"
}

# --- the game-directory window ---

intro_x=0
intro_y=0
intro=""

wait_intro() {
    wait_window frmintro "${frmintro_size[@]}"
    intro=$window intro_x=$window_x intro_y=$window_y
    # shellcheck disable=SC2046
    wait_painted frmintro $(at_intro "${intro_frame[0]}" "${intro_frame[1]}") "${intro_frame[@]:2}"
}

# How much larger than its stored pixels each window is drawn, in thousandths: 1000 unless a
# case drives a window at another scale.
intro_scale=1000
main_scale=1000

at_intro() { # X Y relative to the window, in stored pixels -> absolute
    echo $((intro_x + ($1 * intro_scale + 500) / 1000)) $((intro_y + ($2 * intro_scale + 500) / 1000))
}

# wait_painted NAME X Y W H: waits until the window's red frame shows in that strip of the
# screen: before its first paint (or after it was unmapped) a window shows nothing of its own.
painted() {
    [ "$(mean_red "$@")" -gt 60 ]
}
wait_painted() {
    local name=$1
    shift
    within "$wait_limit" painted "$@" || fail "$name does not show its background picture"
}

centre_of() { # X Y W H
    echo $(($1 + $3 / 2)) $(($2 + $4 / 2))
}

# pick_drive TEXT: opens the drive list with a click and picks the drive whose label starts
# with TEXT by typing it.
pick_drive() {
    # shellcheck disable=SC2046
    click $(at_intro $(centre_of "${frmintro_Drive1[@]}"))
    within "$wait_limit" shown_windows_are 2 || fail "the drive list did not open"
    type_text "$1"
    keys Return
    within "$wait_limit" shown_windows_are 1 || fail "the drive list did not close"
}

dir1_rows=()
read_dir1_rows() {
    local x y
    read -r x y <<<"$(at_intro "${frmintro_Dir1[0]}" "${frmintro_Dir1[1]}")"
    # The left part of the list, where the folder icons and names stand; not the scroll bar.
    read -r -a dir1_rows <<<"$(yellow_bands $((x + 2)) $((y + 2)) 150 $((frmintro_Dir1[3] - 4)))"
}

dir1_shows_rows() { # COUNT
    read_dir1_rows
    [ "${#dir1_rows[@]}" -eq "$1" ]
}

wait_dir1_rows() { # COUNT WHAT
    within "$wait_limit" dir1_shows_rows "$1" ||
        fail "the directory list shows ${#dir1_rows[@]} rows, not $1, $2"
}

open_dir1_row() { # ROW: a double-click on the row's name
    local x y
    read -r x y <<<"$(at_intro "${frmintro_Dir1[0]}" "${frmintro_Dir1[1]}")"
    double_click $((x + 60)) $((y + 2 + dir1_rows[$1]))
}

type_path() { # TEXT: replaces whatever the path field holds
    # shellcheck disable=SC2046
    click $(at_intro $(centre_of "${frmintro_txtpath[@]}"))
    # As a player selects the whole text: the standard Windows edit control knows no Ctrl+A.
    keys Home shift+End
    type_text "$1"
}

next_area() { # the lit Next's place on the screen, as the window is drawn
    at_intro "${frmintro_picnexton[0]}" "${frmintro_picnexton[1]}"
    echo $(((frmintro_picnexton[2] * intro_scale + 500) / 1000)) \
        $(((frmintro_picnexton[3] * intro_scale + 500) / 1000))
}

plain_red=0
lit_red=0
next_lit() { # brighter than the plain image was
    # shellcheck disable=SC2046
    lit_red=$(mean_red $(next_area))
    [ "$lit_red" -gt $((plain_red + 20)) ]
}

next_plain() { # no brighter than the plain image was
    # shellcheck disable=SC2046
    lit_red=$(mean_red $(next_area))
    [ "$lit_red" -lt $((plain_red + 10)) ]
}

# next_goes_out_over X Y WHAT: the Next image, lit under the pointer, turns plain again when the
# pointer moves straight on to X,Y, over WHAT.
next_goes_out_over() {
    # shellcheck disable=SC2046
    point $(at_intro "${intro_background[@]}")
    # shellcheck disable=SC2046
    plain_red=$(mean_red $(next_area))
    # shellcheck disable=SC2046
    point $(at_intro $(centre_of "${frmintro_picnextoff[@]}"))
    within "$wait_limit" next_lit || fail "the Next image did not light up under the pointer"
    point "$1" "$2"
    within "$wait_limit" next_plain ||
        fail "the Next image stays lit with the pointer over $3 (red $lit_red, plain $plain_red)"
}

# go_next: the pointer onto the plain Next image lights it up; a click on the lit image leads
# on to the selection window.
go_next() {
    # shellcheck disable=SC2046
    point $(at_intro "${intro_background[@]}")
    # shellcheck disable=SC2046
    plain_red=$(mean_red $(next_area))
    # shellcheck disable=SC2046
    point $(at_intro $(centre_of "${frmintro_picnextoff[@]}"))
    within "$wait_limit" next_lit ||
        fail "the Next image did not light up under the pointer (red $plain_red, then $lit_red)"
    screenshot frmintro
    xdotool click 1
    wait_main
    within "$wait_limit" unmapped "$intro" || fail "frmintro is still shown after Next"
}

# --- the selection window ---

main_x=0
main_y=0
main=""

wait_main() {
    wait_window frmmain "${frmmain_size[@]}"
    main=$window main_x=$window_x main_y=$window_y
    main_painted
}

main_painted() {
    # shellcheck disable=SC2046
    wait_painted frmmain $(at_main "${main_frame[0]}" "${main_frame[1]}") "${main_frame[@]:2}"
}

at_main() {
    echo $((main_x + ($1 * main_scale + 500) / 1000)) $((main_y + ($2 * main_scale + 500) / 1000))
}

box_centre() { # GROUP INDEX: the middle of the check box's square, at the box's left end
    local -n place=frmmain_${check_array[$1]}_$2
    at_main $((place[0] + 7)) $((place[1] + place[3] / 2))
}

# How a check box's square looks: the mean brightness of its middle.
box_look() { # GROUP INDEX
    local x y c
    read -r x y <<<"$(box_centre "$1" "$2")"
    read -r -a c <<<"$(mean_colour $((x - 2)) $((y - 2)) 5 5)"
    echo $(((c[0] + c[1] + c[2]) / 3))
}

unticked_look=""
looks_ticked() { # GROUP INDEX
    local look
    look=$(box_look "$1" "$2")
    [ $((look - unticked_look)) -gt 40 ] || [ $((unticked_look - look)) -gt 40 ]
}

# tick GROUP INDEX...: a click on each box where it stands; each shows its tick.
tick() {
    local group=$1 index
    shift
    for index in "$@"; do
        [ -n "$unticked_look" ] || unticked_look=$(box_look "$group" "$index")
        # shellcheck disable=SC2046
        click $(box_centre "$group" "$index")
        within "$wait_limit" looks_ticked "$group" "$index" ||
            fail "$group box $index does not show a tick after a click on it"
        ticked[$group.$index]=1
    done
}

click_button() { # GROUP install|uninstall
    local -n place=frmmain_${button[$1.$2]}
    # shellcheck disable=SC2046
    click $(at_main $(centre_of "${place[@]}"))
}

# press GROUP install|uninstall: a click on the group's button; the game directory then holds
# what the ticked options of that group make of it.
press() {
    click_button "$1" "$2"
    expect_operation "$1" "$2"
    check_game_dir "$2 of the $1"
}

# --- the cases ---

# The player's home directory.
setup_home() {
    mkdir -p "$work/home"
}

# Picks the home drive and opens NAME, the one folder of the home directory besides those whose
# names begin with a dot: the Windows program lists those too, as Windows does, above NAME; the
# Linux program leaves them out.
open_from_home_top() {
    local name=$1 dots=0
    pick_drive "$home_drive"
    if [ "$program_system" = windows ]; then
        dots=$(find "$work/home" -mindepth 1 -maxdepth 1 -type d -name '.*' | wc -l)
    fi
    wait_dir1_rows $((2 + dots)) "after picking the home drive (its top, $name, $dots dot-folders)"
    open_dir1_row $((1 + dots))
}

# The whole journey with the lists: the home drive picked in the drive list, the game directory
# opened in the directory list with double-clicks, then every group installed and uninstalled.
case_journey_lists() {
    setup_home
    make_pack
    make_game "$work/home/Games/SubSpace"
    start_program "$pack" HOME="$work/home"
    wait_intro

    open_from_home_top "Games"
    wait_dir1_rows 3 "after opening Games"
    open_dir1_row 2
    wait_dir1_rows 4 "after opening SubSpace (above it, itself and its zones)"
    go_next

    tick banners 0 3
    press sounds install # nothing ticked in that group: no file changes
    press banners install
    tick sounds 0 11
    press sounds install # replaces the game's own bomb1.wa2
    tick graphics 0 3
    press graphics install
    # The squad's Prizes lands on the themed graphics' Prizes.bm2 already there: one file, whatever
    # the letter case, now with the squad's bytes.
    tick addons 0 4 7
    press addons install
    screenshot frmmain

    press graphics uninstall # takes Prizes.bm2 with it
    press addons uninstall   # its prizes.bm2 is gone already
    press banners uninstall
    press sounds uninstall
}

# A game directory whose name lies beyond Latin-1, picked in the directory list: the files
# arrive in that directory, under its own name, and leave it again. On the way the pointer
# moves from the lit Next straight on to the directory list, which puts Next out.
case_journey_wide_name() {
    setup_home
    make_pack
    make_game "$work/home/Jeux 游戏"
    start_program "$pack" HOME="$work/home"
    wait_intro

    open_from_home_top "Jeux 游戏"
    wait_dir1_rows 3 "after opening Jeux 游戏 (above it, itself and its zones)"
    # shellcheck disable=SC2046
    next_goes_out_over $(at_intro $(centre_of "${frmintro_Dir1[@]}")) "the directory list"
    go_next

    tick sounds 0
    tick addons 7
    press sounds install # replaces the game's own bomb1.wa2
    press addons install
    screenshot frmmain
    press sounds uninstall
    press addons uninstall
}

# The journey with the game directory typed into the path field.
journey_typed() { # GAME_DIR TEXT [NAME=VALUE...]
    local text=$2
    make_pack
    make_game "$1"
    shift 2
    start_program "$pack" "$@"
    wait_intro
    type_path "$text"
    go_next

    tick sounds 2
    tick addons 7
    tick banners 1
    press sounds install
    press addons install
    press banners install
    screenshot frmmain
    press addons uninstall
    press sounds uninstall
    press banners uninstall
}

# A POSIX path, with a blank in it.
case_journey_typed_path() {
    setup_home
    journey_typed "$work/Program Files/SubSpace" "$(path_text "$work/Program Files/SubSpace")" \
        HOME="$work/home"
}

# A drive letter of the player's Wine prefix, written as the game's own paths are.
case_journey_drive_letter() {
    setup_home
    # The least of a prefix that the Linux program reads; Wine's own is there already.
    if [ ! -e "$work/prefix/dosdevices/c:" ]; then
        mkdir -p "$work/prefix/drive_c" "$work/prefix/dosdevices"
        ln -s ../drive_c "$work/prefix/dosdevices/c:"
    fi
    journey_typed "$work/prefix/drive_c/SubSpace" 'C:\SubSpace' HOME="$work/home" \
        WINEPREFIX="$work/prefix"
}

motif_undecorated() { # WID: the decorations field of _MOTIF_WM_HINTS is set, and empty
    local hints
    hints=$(xprop -id "$1" -notype _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^_MOTIF_WM_HINTS = //p')
    read -r -a hints <<<"${hints//,/ }"
    [ ${#hints[@]} -ge 3 ] && (((hints[0] & 2) != 0)) && ((hints[2] == 0))
}

no_frame_extents() { # WID
    [ "$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null)" = \
        "_NET_FRAME_EXTENTS = 0, 0, 0, 0" ]
}

# frameless NAME WID: as the window manager shows it: no decorations, no frame around it.
frameless() {
    motif_undecorated "$2" || fail "$1 asks for decorations: $(xprop -id "$2" _MOTIF_WM_HINTS)"
    within "$wait_limit" no_frame_extents "$2" ||
        fail "$1 has a frame: $(xprop -id "$2" _NET_FRAME_EXTENTS)"
    # openbox puts every window into a frame window of its own; without decorations that frame
    # is exactly the window's size.
    local frame
    frame=$(xwininfo -tree -id "$2" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    if [ -z "$frame" ] || [ "$(geometry "$frame")" != "$(geometry "$2")" ]; then
        fail "$1 has a frame: $(geometry "$frame") around $(geometry "$2")"
    fi
}

no_taskbar_entry() { # NAME WID
    within "$wait_limit" has_state "$2" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$1 has a taskbar entry: $(xprop -id "$2" _NET_WM_STATE)"
}

# linux_only COMMAND...: runs a check of the Linux program's own; the Windows program's runs
# under Wine pass it over.
linux_only() {
    [ "$program_system" != linux ] || "$@"
}

window_name() { # WID PROPERTY: the window's name in that property, without xprop's quotes
    local name
    name=$(xprop -id "$1" -notype "$2" 2>/dev/null | sed -n "s/^$2 = //p")
    name=${name#\"}
    echo "${name%\"}"
}

# named NAME WID TEXT: the window's name is TEXT, as EWMH and as ICCCM window managers read it.
named_as() {
    [ "$(window_name "$1" _NET_WM_NAME)" = "$2" ] && [ "$(window_name "$1" WM_NAME)" = "$2" ]
}
named() {
    within "$wait_limit" named_as "$2" "$3" ||
        fail "$1 has the name '$(window_name "$2" _NET_WM_NAME)'" \
            "('$(window_name "$2" WM_NAME)'), not '$3'"
}

at_place() { # NAME WID X Y W H
    local g
    g=$(geometry "$2")
    [ "$g" = "$3 $4 $5 $6 viewable" ] || fail "$1 is at $g, not at $3,$4 and $5 x $6"
}

# The 32 x 32 icon of a window, pixel by pixel, as "transparent" or its colour: what the
# desktop shows. (A Windows program without an icon of its own still shows Wine's.)
window_icon() { # WID
    xprop -id "$1" -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON 2>/dev/null |
        sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n' | awk '
            # Entries of width, height, then width x height ARGB values; the 32 x 32 one counts.
            { v[++n] = $1 }
            END {
                for (i = 1; i + 1 <= n; i += 2 + v[i] * v[i + 1]) {
                    if (v[i] != 32 || v[i + 1] != 32) continue
                    for (p = i + 2; p < i + 2 + 1024; p++) {
                        a = int(v[p] / 16777216)
                        if (a < 128) print "transparent"
                        else printf "%d,%d,%d\n", int(v[p] / 65536) % 256, int(v[p] / 256) % 256, v[p] % 256
                    }
                    exit
                }
            }'
}

image_icon() { # FILE: the same of an image file
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '
        { if ($4 < 128) print "transparent"; else printf "%d,%d,%d\n", $1, $2, $3 }'
}

# Both windows as the window system sees them.
case_window_traits() {
    setup_home
    make_pack
    start_program "$pack" HOME="$work/home"
    wait_intro
    at_place frmintro "$intro" "${frmintro_place[@]}" "${frmintro_size[@]}"
    frameless frmintro "$intro"
    no_taskbar_entry frmintro "$intro"
    linux_only named frmintro "$intro" ""
    go_next

    local screen
    read -r -a screen <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print w, h }')"
    at_place frmmain "$main" $(((screen[0] - frmmain_size[0]) / 2)) \
        $(((screen[1] - frmmain_size[1]) / 2)) "${frmmain_size[@]}"
    frameless frmmain "$main"
    no_taskbar_entry frmmain "$main"
    linux_only named frmmain "$main" ""
    [ "$(window_icon "$main")" = "$(image_icon "$here/../../assets/quelvara.png")" ] ||
        fail "frmmain does not show the program's 32 x 32 icon"
    screenshot frmmain
}

minimised() { # WID
    unmapped "$1" && has_state "$1" _NET_WM_STATE_HIDDEN &&
        lacks_state "$1" _NET_WM_STATE_SKIP_TASKBAR
}

restored() { # WID
    ! unmapped "$1" && lacks_state "$1" _NET_WM_STATE_HIDDEN &&
        has_state "$1" _NET_WM_STATE_SKIP_TASKBAR
}

# Minimised with its own image, brought back as a player does from the desktop; every tick
# stays.
case_minimise_restore() {
    setup_home
    make_pack
    make_game "$work/SubSpace"
    start_program "$pack" HOME="$work/home"
    wait_intro
    type_path "$(path_text "$game")"
    go_next
    tick sounds 2
    tick banners 1
    tick addons 4
    local place
    place=$(geometry "$main")

    local way group key
    # A taskbar entry's click activates the window through the window manager; Alt+Tab is
    # openbox's own way.
    for way in "wmctrl -i -a" "xdotool windowactivate" "alt+Tab"; do
        # shellcheck disable=SC2046
        click $(at_main $(centre_of "${frmmain_Picture3[@]}"))
        within "$wait_limit" minimised "$main" ||
            fail "frmmain is not minimised with a taskbar entry: $(geometry "$main");" \
                "$(xprop -id "$main" _NET_WM_STATE)"
        named "frmmain's taskbar entry" "$main" Quelvara
        case $way in
        alt+Tab) keys alt+Tab ;;
        *) $way "$main" ;;
        esac
        within "$wait_limit" restored "$main" ||
            fail "after $way frmmain is not back without a taskbar entry: $(geometry "$main");" \
                "$(xprop -id "$main" _NET_WM_STATE)"
        [ "$(geometry "$main")" = "$place" ] || fail "frmmain came back elsewhere: $(geometry "$main")"
        named "frmmain, restored," "$main" ""
        main_painted
        for key in "${!ticked[@]}"; do
            within "$wait_limit" looks_ticked "${key%%.*}" "${key#*.}" ||
                fail "after $way the tick of ${key%%.*} box ${key#*.} is gone"
        done
        looks_ticked sounds 3 && fail "after $way sounds box 3 shows a tick it never had"
        # The ticks are still what the buttons read.
        for group in sounds banners addons; do
            press "$group" install
            press "$group" uninstall
        done
    done
    screenshot frmmain
}

# A group that fails in part: a directory stands at the name of one of its files. The other
# files are installed all the same, one message tells of the failure, and the program goes on.
case_failing_group() {
    setup_home
    make_pack
    make_game "$work/SubSpace"
    mkdir "$game/bomb2.wa2"
    expected[bomb2.wa2]=directory
    start_program "$pack" HOME="$work/home"
    wait_intro
    type_path "$(path_text "$game")"
    go_next
    tick sounds 0 2

    click_button sounds install
    within "$wait_limit" shown_windows_are 2 || fail "no message after an install that failed"
    screenshot failure-message
    keys Return
    within "$wait_limit" shown_windows_are 1 || fail "the message did not go on Return"
    expect_operation sounds install
    expected[bomb2.wa2]=directory
    check_game_dir "an install of the sounds that failed for bomb2.wa2"
    main_painted

    # The directory is no file of the game's: uninstall leaves it, and takes the rest.
    click_button sounds uninstall
    expect_operation sounds uninstall
    expected[bomb2.wa2]=directory
    check_game_dir "an uninstall of the sounds"
    shown_windows_are 1 || fail "a message after an uninstall that did not fail"
    alive "$program_pid" || fail "the program ended"
}

# end_by WINDOW WAY: starts the program, reaches the window and ends the program from it; no
# process and no window may stay behind.
end_by() {
    local which=$1 way=$2 wid x y
    start_program "$pack" HOME="$work/home"
    wait_intro
    local windows=("$intro")
    wid=$intro
    read -r x y <<<"$(at_intro "${intro_background[@]}")"
    if [ "$which" = frmmain ]; then
        go_next
        windows+=("$main")
        wid=$main
        read -r x y <<<"$(at_main "${main_background[@]}")"
    fi
    case $way in
    close-image)
        if [ "$which" = frmmain ]; then
            # shellcheck disable=SC2046
            click $(at_main $(centre_of "${frmmain_Picture2[@]}"))
        else
            # shellcheck disable=SC2046
            click $(at_intro $(centre_of "${frmintro_Picture2[@]}"))
        fi
        ;;
    wm-close) wmctrl -i -c "$wid" ;;
    alt+F4)
        # The window has the keyboard as soon as it shows: no click first.
        keys alt+F4
        ;;
    click-alt+F4)
        click "$x" "$y" # the background does nothing
        keys alt+F4
        ;;
    esac
    local pid=$program_pid
    wait_program_end
    [ -z "$(program_pid=$pid program_windows)" ] ||
        fail "windows of the program stay after $which $way"
    for wid in "${windows[@]}"; do
        ! managed "$wid" || fail "the window manager still has a window after $which $way"
    done
    echo "ok: $which, $way"
}

case_ending() {
    setup_home
    make_pack
    local which way ways=(close-image wm-close click-alt+F4 alt+F4)
    for which in frmintro frmmain; do
        for way in "${ways[@]}"; do
            end_by "$which" "$way"
        done
    done
}

# shellcheck source=experience.sh
source "$here/experience.sh"

start_desktop "$case" "$5"
start_program_services
"case_${case//-/_}"
echo "ok: $case"
