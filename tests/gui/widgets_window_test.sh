#!/usr/bin/env bash
# The widget screen in a real window on a virtual X display (Xvfb) at scale 2:
#  - the window shows the golden image widgets.png, every logical pixel as a 2 x 2 square;
#  - a click on the piano's F reaches the piano through SDL, the scale and the element tree;
#  - a drag from the volume slider out of the window to the left sets the volume to 0 (the
#    coordinates left of the window are negative);
#  - SIGTERM closes the window and the program ends with 0.
# Usage: widgets_window_test.sh GUI_WIDGETS GOLDEN_PNG
set -euo pipefail
program=$1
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
  echo "--- what the screen said:" >&2
  cat "$work/log" >&2 || true
  echo "--- stderr:" >&2
  cat "$work/err" >&2 || true
  exit 1
}
expect() { expect_line "$work/log" "$pid" "$1" || fail "$expect_error"; }

start_xvfb "$work"
xdotool mousemove 0 0

"$program" --scale 2 >"$work/log" 2>"$work/err" &
pid=$!

expect "painted"
window=$(xdotool search --sync --name '^Velotune widgets$' | head -1)
[[ $(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }') == 480x640 ]] ||
  fail "the window is not 480x640 at scale 2"
import -window "$window" "$work/shown.png"
convert "$golden" -scale 200% "$work/expected.png"
compare_with_golden "$work/expected.png" "$work/shown.png" widgets-window ||
  fail "the window differs from the golden image"

# Logical (110, 65) is in the piano's sixth strip: F.
xdotool mousemove --window "$window" 221 131 click 1
expect "piano select 5.000000"

# From the middle of the volume slider to ten pixels left of the window, then let go.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 241 191 mousedown 1 mousemove $((X - 10)) $((Y + 191)) mouseup 1
expect "volume committed 0.000000"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after SIGTERM"
echo "widgets window test passed"
