# shellcheck shell=bash
# shellcheck disable=SC2154,SC2034 # the run's state (work, pack, intro, ticked ...) lives in run.sh
# End-to-end cases of what the player meets beyond the journeys: the whole way with the keyboard
# alone, where the drive list opens, the pointer over the lit Next, the home directory typed as
# "~", the windows as a screen reader reads them, and both windows on the common screens at every
# scale. Sourced by run.sh, whose helpers they use.

# Debian's own interpreter, which has python3-xlib and python3-pyatspi (scripts/setup.sh).
python=/usr/bin/python3

focus_is() { # WID: the keyboard's focus is on that window
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

wait_focus() { # NAME WID
    within "$wait_limit" focus_is "$2" ||
        fail "$1 does not have the keyboard: the focus is on $(xdotool getwindowfocus 2>/dev/null)"
}

# other_window WID: the program's one shown window besides that one.
other_window() {
    local wid
    for wid in $(program_windows --onlyvisible); do
        if [ "$wid" != "$1" ]; then
            echo "$wid"
            return 0
        fi
    done
    return 1
}

# From start to installed files and a failure message, with the keyboard alone: no click, no
# pointer movement. The window takes the keyboard when it shows; Tab walks the stored order and
# lights Next on arrival; Enter presses the lit Next and the focused Install; Space ticks; the
# failure message takes the keyboard and gives it back to the window when it closes.
case_keyboard() {
    setup_home
    make_pack
    make_game "$work/home/Games/SubSpace"
    start_program "$pack" HOME="$work/home"
    wait_intro
    wait_focus frmintro "$intro"

    # The focus starts on the background; then the drive list, the directory list, Next.
    # shellcheck disable=SC2046
    plain_red=$(mean_red $(next_area))
    keys Tab Tab Tab
    within "$wait_limit" next_lit ||
        fail "the Next image did not light up when the keyboard reached it (red $lit_red)"
    keys Tab Tab # the close image, then the path field
    keys Home shift+End # the Windows field knows no Ctrl+A
    type_text "$(path_text "$game")"
    keys shift+Tab shift+Tab # back past the close image to the lit Next
    keys Return
    wait_main
    within "$wait_limit" unmapped "$intro" || fail "frmintro is still shown after Enter on Next"
    wait_focus frmmain "$main"

    # From the background: the close and minimise images, UnInstall, the first squad add-on.
    unticked_look=$(box_look addons 0)
    keys Tab Tab Tab Tab space
    within "$wait_limit" looks_ticked addons 0 || fail "Space did not tick the focused box"
    ticked[addons.0]=1
    keys Tab Return # Install of the squad add-ons
    expect_operation addons install
    check_game_dir "Enter on the squad add-ons' Install"

    # Its pack file gone, the same key brings the failure message, which has the keyboard.
    cp "$pack/queladdon/Disp.bm2" "$work/fixture/disp.bm2"
    expected[disp.bm2]="$work/fixture/disp.bm2"
    rm "$pack/queladdon/Disp.bm2"
    local message way
    for way in Return Escape; do
        keys Return
        within "$wait_limit" shown_windows_are 2 || fail "no failure message after Enter"
        message=$(other_window "$main") || fail "the failure message is not shown"
        wait_focus "the failure message" "$message"
        [ "$way" = Escape ] || screenshot failure-message
        keys "$way"
        within "$wait_limit" shown_windows_are 1 || fail "$way did not close the failure message"
        wait_focus "frmmain, once the failure message closed with $way," "$main"
    done
    check_game_dir "the failed Install"
    keys alt+F4
    wait_program_end
}

# In fresh starts, the drive list opens right under its field, as wide as the field: the window
# knows its own place on the screen from the start.
case_drive_list_place() {
    setup_home
    make_pack
    local run list want_x want_y g
    for run in 1 2 3 4 5 6 7 8 9 10; do
        start_program "$pack" HOME="$work/home"
        wait_intro
        # shellcheck disable=SC2046
        click $(at_intro $(centre_of "${frmintro_Drive1[@]}"))
        within "$wait_limit" shown_windows_are 2 || fail "start $run: the drive list did not open"
        list=$(other_window "$intro") || fail "start $run: the drive list is not shown"
        read -r -a g <<<"$(geometry "$list")"
        want_x=$((intro_x + frmintro_Drive1[0]))
        want_y=$((intro_y + frmintro_Drive1[1] + frmintro_Drive1[3]))
        if [ "${g[0]}" -ne "$want_x" ] || [ $((g[1] - want_y)) -gt 1 ] ||
            [ $((want_y - g[1])) -gt 1 ] || [ "${g[2]}" -ne "${frmintro_Drive1[2]}" ]; then
            screenshot "drive-list-$run"
            fail "start $run: the drive list opened at ${g[0]},${g[1]} (${g[2]} wide)," \
                "not under its field at $want_x,$want_y (${frmintro_Drive1[2]} wide)"
        fi
        keys Escape
        within "$wait_limit" shown_windows_are 1 || fail "start $run: the drive list did not close"
        keys alt+F4
        wait_program_end
    done
}

crosshair() { # the pointer shows the crosshair, whose hot spot lies in its middle
    local shape
    read -r -a shape <<<"$("$python" "$here/pointer.py")"
    [ "${shape[2]}" -gt $((shape[0] / 4)) ] && [ "${shape[3]}" -gt $((shape[1] / 4)) ]
}

# The lit Next shows the crosshair as soon as it appears under the resting pointer.
case_pointer_over_next() {
    setup_home
    make_pack
    local run
    for run in 1 2 3 4 5; do
        start_program "$pack" HOME="$work/home"
        wait_intro
        # shellcheck disable=SC2046
        point $(at_intro "${intro_background[@]}")
        crosshair && fail "start $run: the crosshair over the background"
        # shellcheck disable=SC2046
        plain_red=$(mean_red $(next_area))
        # shellcheck disable=SC2046
        point $(at_intro $(centre_of "${frmintro_picnextoff[@]}"))
        within "$wait_limit" next_lit || fail "start $run: the Next image did not light up"
        within "$wait_limit" crosshair ||
            fail "start $run: the lit Next shows the pointer $("$python" "$here/pointer.py")," \
                "not the crosshair, until the pointer moves again"
        keys alt+F4
        wait_program_end
    done
}

# The game directory typed as "~/...": the home directory, as the drive list's "~ (home)" is.
case_journey_home_path() {
    setup_home
    # shellcheck disable=SC2088 # the program, not the shell, reads the "~"
    journey_typed "$work/home/Games/SubSpace" "~/Games/SubSpace" HOME="$work/home"
}

# tree_has WHAT LINE: the accessibility tree holds the line (a whole line, leading blanks aside).
tree=""
# grep reads to the end: with -q it could stop at the line, and awk, cut off, would fail the
# pipe.
tree_has() {
    awk '{ sub(/^ +/, ""); print }' <<<"$tree" | grep -xF -- "$2" >/dev/null ||
        fail "a screen reader does not read $1: no line '$2' in
$tree"
}

read_tree() {
    tree=$(DBUS_SESSION_BUS_ADDRESS=$session_bus "$python" "$here/accessibility.py" \
        quelvara-addons) || fail "the accessibility tree could not be read: $tree"
    printf '%s\n' "$tree" >>"$artifacts/$case_name-tree.txt"
}

# Both windows as a screen reader reads them over AT-SPI: every control named, the image buttons
# buttons that can be pressed, the buttons telling their groups apart, the prompt the path
# field's label.
case_screen_reader() {
    setup_home
    make_pack
    start_session_bus
    rm -f "$artifacts/$case_name-tree.txt"
    # The accessibility bus and its registry start on the first question.
    DBUS_SESSION_BUS_ADDRESS=$session_bus "$python" -c \
        'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' >/dev/null 2>&1 ||
        fail "the accessibility bus did not start"
    start_program "$pack" HOME="$work/home" DBUS_SESSION_BUS_ADDRESS="$session_bus" \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    wait_intro
    read_tree
    tree_has "the first window" 'frame "Quelvara add-ons: game directory"'
    tree_has "the drive list by its name" \
        'combo box "Drive" - The drive the directory list shows  [ShowMenu, SetFocus]'
    tree_has "the lit Next as a button" 'push button "Next" (not shown) - Goes on to the add-ons, with the game directory in the path field  [Press, SetFocus]'
    tree_has "the close image as a button" \
        'push button "Close" - Ends the program  [Press, SetFocus]'
    tree_has "the path field with its label" \
        'text "Game directory"  [SetFocus]  {labelled-by Where is the directory of Subspace on your cumputer?}'

    go_next
    read_tree
    tree_has "the second window" 'frame "Quelvara add-ons"'
    tree_has "the minimise image as a button" \
        'push button "Minimise" - Minimises the window  [Press, SetFocus]'
    tree_has "which group a button installs" \
        'push button "Install" - Installs the ticked Star Wars sounds  [Press, SetFocus]  {labelled-by Star Wars sounds; controller-for Quelvara add-ons}'
    tree_has "a preview by its banner" \
        'image "Preview of Cadet Banner"  [SetFocus]  {labelled-by QuELvarA banners}'
    tree_has "a check box by its caption" \
        'check box "Walls "  [Toggle, SetFocus]  {labelled-by Star Wars sounds}'
    local buttons
    buttons=$(grep -c '^ *push button "\(Install\|UnInstall\)" - ' <<<"$tree")
    [ "$buttons" -eq 8 ] || fail "a screen reader finds $buttons of the 8 buttons, named"
    [ "$(grep '^ *push button "\(Install\|UnInstall\)" - ' <<<"$tree" | sort -u | wc -l)" -eq 8 ] ||
        fail "a screen reader cannot tell the 8 buttons apart:
$(grep 'push button' <<<"$tree")"
    # The close image, not Alt+F4: right after a screen reader's client has read the tree, a
    # key now and then reaches the window itself instead of the window manager's shortcut, so
    # nothing asks the window to close (the ending and keyboard cases hold Alt+F4).
    # shellcheck disable=SC2046
    click $(at_main $(centre_of "${frmmain_Picture2[@]}"))
    wait_program_end
}

# --- the windows on screens of the common sizes, at every scale ---

# only_window_but WID: the program's one shown window, other than WID (none: any), into
# $window, $window_x, $window_y, $window_w and $window_h.
window_w=0 window_h=0
only_window_but() {
    local wids g
    wids=$(program_windows --onlyvisible)
    [ -n "$wids" ] && [ "$(wc -w <<<"$wids")" -eq 1 ] && [ "$wids" != "$1" ] || return 1
    read -r -a g <<<"$(geometry "$wids")"
    [ "${g[4]:-}" = viewable ] || return 1
    window=$wids window_x=${g[0]} window_y=${g[1]} window_w=${g[2]} window_h=${g[3]}
}

# at_scale DRAWN STORED SCALE: a length of STORED pixels drawn at SCALE thousandths, rounded to
# the nearest pixel as each of the windows' lengths is.
at_scale() {
    local error=$(($1 * 1000 - $2 * $3))
    [ $((2 * error)) -le 1000 ] && [ $((-2 * error)) -le 1000 ]
}

# drawn_fitting NAME STORED_WIDTH STORED_HEIGHT SCREEN_W SCREEN_H SCALE: the window just found
# lies wholly on the screen, drawn at the screen's scale or, where that would not fit, as large
# as the screen holds: at one dot to the inch more, each length 1/96 of its stored pixels
# longer, it would not fit. Its scale against the stored pixels, in thousandths, is printed.
drawn_fitting() {
    local name=$1 width=$2 height=$3 screen_w=$4 screen_h=$5 scale=$6 asked drawn pixel slack
    if [ "$window_x" -lt 0 ] || [ "$window_y" -lt 0 ] ||
        [ $((window_x + window_w)) -gt "$screen_w" ] ||
        [ $((window_y + window_h)) -gt "$screen_h" ]; then
        fail "$name at scale $scale is at $window_x,$window_y, $window_w x $window_h, off the" \
            "$screen_w x $screen_h screen"
    fi
    asked=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 1000 + 0.5 }')
    if at_scale "$window_w" "$width" "$asked" && at_scale "$window_h" "$height" "$asked"; then
        echo "$asked"
        return
    fi
    drawn=$(((window_w * 1000 + width / 2) / width))
    [ $((window_w * 1000)) -lt $((width * asked)) ] ||
        fail "$name is drawn $window_w x $window_h, larger than at $scale"
    # The length drawn and the one at a dot more each round to half a pixel of the program's
    # own; where that is not the screen's pixel, the screen rounds once more. In thousandths.
    pixel=$(pixel_at_scale "$scale")
    slack=$pixel
    [ "$pixel" -eq 1000 ] || slack=$((pixel + 500))
    [ $((96 * (window_w * 1000 + slack) + width * 1000)) -gt $((96 * screen_w * 1000)) ] ||
        [ $((96 * (window_h * 1000 + slack) + height * 1000)) -gt $((96 * screen_h * 1000)) ] ||
        fail "$name is drawn $window_w x $window_h ($drawn/1000), not at $scale, nor as large" \
            "as the $screen_w x $screen_h screen holds"
    echo "$drawn"
}

# fits_at SIZE SCALE: both windows on the screen at that scale; Next, a tick and the Install
# and UnInstall of the squad add-ons, whose frame is the lowest, and the close image all lie
# where the player reaches them, at the places the window is drawn at.
fits_at() {
    local width=${1%x*} height=${1#*x} scale=$2
    start_program_at_scale "$pack" "$scale" HOME="$work/home"
    within "$wait_limit" only_window_but "" || fail "frmintro was not shown at scale $scale"
    intro=$window intro_x=$window_x intro_y=$window_y
    intro_scale=$(drawn_fitting frmintro "${frmintro_size[@]}" "$width" "$height" "$scale")
    echo "frmintro at scale $scale on $1: $window_w x $window_h at $window_x,$window_y"
    window_shown "$intro"
    # shellcheck disable=SC2046
    wait_painted frmintro $(at_intro "${intro_frame[0]}" "${intro_frame[1]}") "${intro_frame[@]:2}"
    screenshot "$1-at-$scale-frmintro"
    type_path "$(path_text "$game")"
    # shellcheck disable=SC2046
    point $(at_intro "${intro_background[@]}")
    # shellcheck disable=SC2046
    plain_red=$(mean_red $(next_area))
    # shellcheck disable=SC2046
    point $(at_intro $(centre_of "${frmintro_picnextoff[@]}"))
    within "$wait_limit" next_lit || fail "the Next image did not light up at scale $scale"
    xdotool click 1
    within "$wait_limit" only_window_but "$intro" || fail "frmmain was not shown at scale $scale"
    main=$window main_x=$window_x main_y=$window_y
    main_scale=$(drawn_fitting frmmain "${frmmain_size[@]}" "$width" "$height" "$scale")
    echo "frmmain at scale $scale on $1: $window_w x $window_h at $window_x,$window_y"
    window_shown "$main"
    main_painted
    screenshot "$1-at-$scale-frmmain"
    unticked_look=""
    tick addons 7
    press addons install
    press addons uninstall
    unset "ticked[addons.7]"
    # shellcheck disable=SC2046
    click $(at_main $(centre_of "${frmmain_Picture2[@]}"))
    wait_program_end
    echo "ok: $1 at $scale: frmintro drawn at $intro_scale/1000, frmmain at $main_scale/1000"
}

case_fits_the_screen() {
    setup_home
    make_pack
    make_game "$work/SubSpace"
    local size scale
    for size in 1366x768 1920x1080; do
        change_screen "$size"
        for scale in 1 1.25 1.5 2; do
            fits_at "$size" "$scale"
        done
    done
}
