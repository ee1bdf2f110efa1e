#!/usr/bin/env bash
# Plays against the computer in the real program on an X server of its own: a real click, the
# computer's reply, the program killed, the game found again at the next start, take back and
# redo by their real keys, a stone placed from the keyboard, a saved game opened from the
# command line, the analysis pane shown and hidden and a game reviewed by their shortcuts.
#
#   realcomputer.sh MLYN XPROBE DATA_DIR
set -euo pipefail

mlyn=$(realpath "$1")
xprobe=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/xserver.sh"

cp -r "$data" "$work/data"
mkdir -m 700 "$work/runtime"
# The desktop's folders of its own, where the unfinished game is kept and the level remembered.
export XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config"
# The game kept most recently: every game has a file of its own.
kept() { ls -t "$XDG_DATA_HOME"/mlyn/unfinished*.mlyn 2>/dev/null | grep -v /unfinished-damaged- | head -n 1; }

# The shipped board's points by their names in the federations' notation.
declare -A number
names=(a7 d7 g7 b6 d6 f6 c5 d5 e5 a4 b4 c4 e4 f4 g4 c3 d3 e3 b2 d2 f2 a1 d1 g1)
for i in "${!names[@]}"; do number[${names[i]}]=$((i + 1)); done

window=
start() {
    (cd "$work" && XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb exec "$mlyn" "$@") \
        >"$work/mlyn.log" 2>&1 &
    mlyn_pid=$!
    window=$("$xprobe" find Mlyn 20000) || fail "no window named Mlyn"
    read -r wx wy width height < <("$xprobe" geometry "$window")
    # The move list makes the window 200 pixels wider than the two-player game's.
    [ "$width" -eq 1000 ] || fail "the window is $width pixels wide"
    cy=$((wy + height - 580))
    mapfile -t board < "$work/data/data.txt"
    px=() py=()
    for i in $(seq 24); do
        px[i]=$((wx + 120 + ${board[5 * (i - 1)]//[!0-9]/}))
        py[i]=$((cy + ${board[5 * (i - 1) + 1]//[!0-9]/}))
    done
}
stop() {
    kill -9 "$mlyn_pid"
    wait "$mlyn_pid" 2>/dev/null || true
    mlyn_pid=
}

blue=0000ff red=ff0000 white=ffffff
point() { echo "${px[$1]},${py[$1]}=$2 $((${px[$1]} - 19)),${py[$1]}=$2"; }
expect() {
    local what=$1
    shift
    "$xprobe" pixels 10000 "$@" || fail "$what"
}
key() { xdotool windowfocus --sync "$window" key "$1"; }

# A person's click on a7, then the computer's reply, which the kept game names.
start --computer red --level easy
xdotool mousemove --sync "${px[1]}" "${py[1]}" click 1
expect "the blue stone on a7" $(point 1 $blue)
for _ in $(seq 100); do
    grep -q '^1\. a7 [a-g][1-7] \*$' "$(kept)" 2>/dev/null && break
    sleep 0.1
done
reply=$(sed -n 's/^1\. a7 \([a-g][1-7]\) \*$/\1/p' "$(kept)")
[ -n "$reply" ] || fail "no reply kept: $(cat "$(kept)" 2>/dev/null)"
grep -qx '\[Level "easy"\]' "$(kept)" || fail "the kept game has no level"
r=${number[$reply]}
expect "the computer's stone on $reply" $(point "$r" $red)

# Killed, nothing is lost: the next start shows the same board, whatever it is asked.
stop
start --computer blue --level hard
expect "the game taken up again" $(point 1 $blue) $(point "$r" $red)
key ctrl+z
expect "take back empties the board" $(point 1 $white) $(point "$r" $white)
key ctrl+y
expect "redo plays both turns again" $(point 1 $blue) $(point "$r" $red)
key ctrl+z
key ctrl+shift+z
expect "redo by its other key" $(point 1 $blue) $(point "$r" $red)

# The keyboard: the board has the focus, a name typed moves the cursor, its corners show, and
# Return places a stone there.
target=g7
[ "$reply" = g7 ] && target=a4
t=${number[$target]}
xdotool windowfocus --sync "$window" type "$target"
expect "the cursor's corner at $target" "$((${px[$t]} - 34)),$((${py[$t]} - 34))=000000"
key Return
expect "a stone placed on $target by the keyboard" $(point "$t" $blue)

# A saved game, opened from the command line, replaces it on the board and leaves it kept.
stop
replaced=$(kept)
printf '[Computer "red"]\n\n1. d6 b4 2. f4\n' >"$work/saved game.mlyn"
start --open "$work/saved game.mlyn"
expect "the saved game" $(point 5 $blue) $(point 11 $red) $(point 14 $blue)
grep -q "^1\. a7 $reply" "$replaced" || fail "the game replaced by --open is no longer kept"

# Its shortcut shows the analysis pane under the move list, whose frames then meet where the
# list was blank, and hides it again; the settings keep the last of them.
column=$((wx + 900))
expect "the move list blank down the column" "$column,$((cy + 219))=$white"
key ctrl+shift+a
expect "the analysis pane under the move list" "$column,$((cy + 219))!$white"
grep -qx 'analysis=shown' "$XDG_CONFIG_HOME/mlyn/mlyn.ini" || fail "the pane shown is not kept"
key ctrl+shift+a
expect "the pane hidden again" "$column,$((cy + 219))=$white"
grep -qx 'analysis=hidden' "$XDG_CONFIG_HOME/mlyn/mlyn.ini" || fail "the pane hidden is not kept"

# Its shortcut reviews a game of three stones against three: blue's f4-e4 let a win go, red's
# d5-c5 walked into a loss, and the kept game writes both marks once the review is done.
stop
printf '[Computer "red"]\n[Position "a7 d7 f4 / c5 a1 g1 / 0 0 / blue"]\n\n%s\n' \
    '1. f4-e4 c5-d5 2. e4-f4 d5-c5' >"$work/study.mlyn"
start --open "$work/study.mlyn"
expect "the study" $(point 14 $blue) $(point 7 $red)
key ctrl+shift+r
for _ in $(seq 300); do
    grep -q 'f4-e4? {better f4-g4}.*d5-c5?? {better g1-g4}' "$(kept)" && break
    sleep 0.1
done
grep -q 'f4-e4? {better f4-g4}.*d5-c5?? {better g1-g4}' "$(kept)" ||
    fail "the review's marks are not kept: $(cat "$(kept)")"
kill -0 "$mlyn_pid" || fail "the program ended"
echo "PASS: a game against the computer killed and taken up again, take back and redo by keys," \
    "a stone placed from the keyboard, a saved game opened, the analysis pane shown and hidden" \
    "and a game reviewed by their shortcuts, on a real X server"
