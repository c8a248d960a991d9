#!/usr/bin/env bash
# The test scene in a real window on a virtual X display (Xvfb):
#  - the window shows the golden image, every logical pixel as a 2 x 2 square;
#  - the stylus (left and right button, a drag out of the window while captured), keys,
#    a resize and the timer arrive as the window's messages, in order;
#  - after the resize the new logical size is painted the same way;
#  - SIGTERM closes the window and the program ends with 0.
# Usage: window_test.sh GUI_SCENE GOLDEN_PNG
set -euo pipefail
scene=$1
golden=$2
support=$(dirname "$0")/../support
source "$support/xvfb.sh"
source "$support/golden.sh"
source "$support/expect_line.sh"
need_tools Xvfb xdotool import convert compare

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- what the window received:" >&2
  cat "$work/log" >&2 || true
  echo "--- stderr:" >&2
  cat "$work/err" >&2 || true
  exit 1
}

start_xvfb "$work"
# The pointer away from where the window will open, so that no move arrives by itself.
xdotool mousemove 0 0

"$scene" --scale 2 >"$work/log" 2>"$work/err" &
pid=$!

expect() { expect_line "$work/log" "$pid" "$1" || fail "$expect_error"; }

# Compares the window's client area with the golden image cut to w x h logical pixels.
compare_window() {
  local w=$1 h=$2 name=$3
  import -window "$window" "$work/$name.png"
  convert "$golden" -crop "${w}x${h}+0+0" +repage -scale 200% "$work/expected-$name.png"
  convert "$work/$name.png" -crop "$((w * 2))x$((h * 2))+0+0" +repage "$work/shown-$name.png"
  compare_with_golden "$work/expected-$name.png" "$work/shown-$name.png" "scene-window-$name" ||
    fail "$name: the window differs from the golden image"
}

expect "size 240 320"
expect "painted"
window=$(xdotool search --sync --name '^Velotune drawing test$' | head -1)
[[ $(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }') == 480x640 ]] ||
  fail "the window is not 480x640 at scale 2"
compare_window 240 320 first
expect "timer"

eval "$(xdotool getwindowgeometry --shell "$window")"
# A drag that leaves the window to the left and above: the window holds the capture, so the
# move and the release still come, as 16-bit unsigned coordinates.
xdotool mousemove --window "$window" 21 31 mousedown 1 mousemove --window "$window" 41 61 \
  mousemove $((X - 10)) $((Y - 4)) mouseup 1
expect "down 0 10 15"
expect "move 20 30"
expect "move 65531 65534"
expect "up 0 65531 65534"
# Without the capture a click outside the window does not reach it; the right button does.
xdotool click 1 mousemove --window "$window" 101 51 click 3
expect "down 1 50 25"
expect "up 1 50 25"
if grep -q '^down 0 65531' "$work/log"; then fail "a click outside the window reached it"; fi

xdotool windowfocus --sync "$window" key Left Escape a
expect "key 37"
expect "key 27"
expect "key 65"

xdotool windowsize "$window" 600 400
expect "size 300 200"
expect "painted"
compare_window 240 200 resized

kill -TERM "$pid"
expect "close"
expect "destroy"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
echo "window test passed"
