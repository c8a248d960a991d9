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
source "$(dirname "$0")/../support/window_session.sh"
open_session
run_in_session "$program" --scale 2

expect "painted"
find_window "Velotune widgets" 480x640
compare_window "$golden" 240 320 widgets-window

# Logical (110, 65) is in the piano's sixth strip: F.
xdotool mousemove --window "$window" 221 131 click 1
expect "piano select 5.000000"

# From the middle of the volume slider to ten pixels left of the window, then let go.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 241 191 mousedown 1 mousemove $((X - 10)) $((Y + 191)) mouseup 1
expect "volume committed 0.000000"

end_program
echo "widgets window test passed"
