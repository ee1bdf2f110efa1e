# Sourced by the real-window tests: checks the tools, makes a scratch folder $work, starts an X
# server of its own in it and exports its DISPLAY, and cleans up on exit, the game ($mlyn_pid)
# included.
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup --test"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
mlyn_pid=
cleanup() {
    for pid in $mlyn_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -s "$work/mlyn.log" ]; then cat "$work/mlyn.log"; fi
    exit 1
}

# The server names a free display itself, so that tests running side by side never meet.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb named no display"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
