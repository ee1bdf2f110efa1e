#!/usr/bin/env bash
# Plays a short game in the real program on an X server of its own, with real mouse clicks, and
# checks the exact colours on the screen, the caption after a change of language, and the end
# message box.
#
#   realwindow.sh MLYN XPROBE DATA_DIR
set -euo pipefail

mlyn=$(realpath "$1")
xprobe=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/xserver.sh"

# The program reads data/ from its working directory.
cp -r "$data" "$work/data"
mkdir -m 700 "$work/runtime"
(cd "$work" && XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb exec "$mlyn") \
    >"$work/mlyn.log" 2>&1 &
mlyn_pid=$!

window=$("$xprobe" find Mlyn 20000) || { cat "$work/mlyn.log"; fail "no window named Mlyn"; }
read -r wx wy width height < <("$xprobe" geometry "$window")
[ "$width" -eq 800 ] || fail "the window is $width pixels wide"
# The menu bar takes what the window has above the 800 x 580 client area.
menu=$((height - 580))
[ "$menu" -gt 0 ] || fail "the window is $height pixels high"
cx=$wx
cy=$((wy + menu))

# Screen positions of the points, from the board file.
mapfile -t board < "$work/data/data.txt"
px=() py=()
for i in $(seq 24); do
    px[i]=$((cx + 120 + ${board[5 * (i - 1)]//[!0-9]/}))
    py[i]=$((cy + ${board[5 * (i - 1) + 1]//[!0-9]/}))
done

blue=0000ff red=ff0000 selectedBlue=0080ff selectedRed=ff8000 white=ffffff black=000000

# The checks that say a point shows colour: its disk of radius 20 inside the black ring.
point() {
    local colour=$2 x=${px[$1]} y=${py[$1]}
    echo "$x,$y=$colour $((x - 19)),$y=$colour $((x + 19)),$y=$colour $x,$((y - 19))=$colour" \
        "$x,$((y + 19))=$colour $((x + 21)),$y=$black $x,$((y - 21))=$black"
}
# The checks for reserve slot n of a player: its stone, or white once placed.
slot() {
    local x=$((cx + ($1 == 1 ? 60 : 740))) y=$((cy + 50 * $2)) colour=$3
    echo "$x,$y=$colour $((x - 19)),$y=$colour $x,$((y + 19))=$colour"
}
expect() {
    local what=$1
    shift
    "$xprobe" pixels 5000 "$@" || fail "$what"
}
click() {
    xdotool mousemove --sync "$1" "$2" click 1
}

checks=""
for i in $(seq 24); do checks+=" $(point "$i" $white)"; done
for n in $(seq 9); do checks+=" $(slot 1 "$n" $blue) $(slot 2 "$n" $red)"; done
expect "a new game shows an empty board and full reserves" $checks

# Language: the settings command is the second on the menu bar. Its place depends on the font,
# so click along the bar until the settings panel covers the board; the first command, New game,
# does no harm on an empty board.
panel="$((cx + 440)),$((cy + 300))"
found=
for x in $(seq 6 10 400); do
    click $((wx + x)) $((wy + menu / 2))
    if "$xprobe" pixels 300 "$panel!$white" 2>/dev/null; then
        found=$x
        break
    fi
done
[ -n "$found" ] || fail "no command on the menu bar opened the settings"
click $((cx + 380)) $((cy + 276)) # "English"
click $((cx + 400)) $((cy + 332)) # "Change Language"
for _ in $(seq 50); do
    [ "$("$xprobe" name "$window")" = Mill ] && break
    sleep 0.1
done
caption=$("$xprobe" name "$window")
[ "$caption" = Mill ] || fail "the caption is \"$caption\" after switching to English"
expect "the settings panel closes" "$panel=$white"

# Eighteen placements, blue first, without a mill; red's ninth leaves every red stone blocked,
# and blue wins.
placements=(2 1 5 3 11 4 12 6 13 10 14 15 20 19 22 21 24 23)
for k in "${!placements[@]}"; do
    p=${placements[k]}
    player=$((k % 2 + 1))
    n=$((k / 2 + 1))
    colour=$([ "$player" -eq 1 ] && echo $blue || echo $red)
    click "${px[p]}" "${py[p]}"
    expect "placement $((k + 1)) on point $p" $(point "$p" "$colour") $(slot "$player" "$n" $white)
done

box=$("$xprobe" find mlyn 10000) || fail "no end message box named mlyn"
# The box stands over the middle of the board; the rest of the picture is checked once it has gone.
xdotool windowfocus --sync "$box" key Return
"$xprobe" gone "$box" 5000 || fail "the end message box did not close on Return"
checks=""
for n in $(seq 9); do checks+=" $(slot 1 "$n" $white) $(slot 2 "$n" $white)"; done
for k in "${!placements[@]}"; do
    checks+=" $(point "${placements[k]}" "$([ $((k % 2)) -eq 0 ] && echo $blue || echo $red)")"
done
for p in 7 8 9 16 17 18; do checks+=" $(point "$p" $white)"; done
expect "the board at the end of placing" $checks


# Play goes on. While red stays blocked every click announces blue's win again, the one that
# selects a blue stone too; blue's move from 5 to 8 frees red, which moves from 4 to 5. Each stone
# shows selected until it moves.
click "${px[5]}" "${py[5]}"
box=$("$xprobe" find mlyn 10000) || fail "no second end message while red stays blocked"
xdotool windowfocus --sync "$box" key Return
"$xprobe" gone "$box" 5000 || fail "the second end message box did not close on Return"
expect "point 5 shows selected" $(point 5 $selectedBlue)
click "${px[8]}" "${py[8]}"
expect "the blue stone moved from 5 to 8" $(point 8 $blue) $(point 5 $white)
click "${px[4]}" "${py[4]}"
expect "point 4 shows selected" $(point 4 $selectedRed)
click "${px[5]}" "${py[5]}"
expect "the red stone moved from 4 to 5" $(point 5 $red) $(point 4 $white)
"$xprobe" find mlyn 1000 >/dev/null 2>&1 && fail "an end message after red was freed"
kill -0 "$mlyn_pid" || fail "the program ended"
echo "PASS: placing, moving, the end message and the English caption on a real X server"
