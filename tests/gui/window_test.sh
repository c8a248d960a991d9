#!/usr/bin/env bash
# The test scene in a real window on a virtual X display (Xvfb):
#  - the window shows the golden image, every logical pixel as a 2 x 2 square;
#  - the stylus (left and right button, a drag out of the window while captured), keys,
#    a resize and the timer arrive as the window's messages, in order;
#  - after the resize the new logical size is painted the same way; a window made smaller than
#    the logical screen (240 x 320) at its scale keeps the logical screen's size;
#  - SIGTERM closes the window and the program ends with 0.
# Usage: window_test.sh GUI_SCENE GOLDEN_PNG
set -euo pipefail
scene=$1
golden=$2
source "$(dirname "$0")/../support/window_session.sh"
open_session
run_in_session "$scene" --scale 2

expect "size 240 320"
expect "painted"
find_window "Velotune drawing test" 480x640
compare_window "$golden" 240 320 scene-window-first
# The 10 ms timer fires once, before or after the first paint (a busy machine, or the pointer
# moving into the window, which opens centred on the screen, can hold the paint back).
log_matched=0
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

xdotool windowsize "$window" 600 800
expect "size 300 400"
expect "painted"
compare_window "$golden" 240 320 scene-window-resized
# Smaller than the logical screen at the scale (nothing here refuses it): the logical size
# stays the screen's.
xdotool windowsize "$window" 300 400
expect "size 240 320"
expect "painted"
compare_window "$golden" 150 200 scene-window-small

end_program close destroy
echo "window test passed"
