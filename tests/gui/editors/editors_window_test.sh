#!/usr/bin/env bash
# The editors in a real window on a virtual X display (Xvfb) at scale 2, each view showing the
# golden image's pixels, every logical pixel as a 2 x 2 square:
#  - the playlist (playlist.png);
#  - a click on the label of pattern 1 opens it with its note panel (pattern.png);
#  - a click on the label of track 1 opens its instrument dialog (instrument.png);
#  - SIGTERM closes the window and the program ends with 0.
# Usage: editors_window_test.sh GUI_EDITORS GOLDEN_FOLDER
set -euo pipefail
program=$1
golden=$2
source "$(dirname "$0")/../../support/window_session.sh"
open_session
run_in_session "$program" --scale 2

expect "painted"
find_window "Velotune editors" 480x640
compare_window "$golden/playlist.png" 240 320 playlist-window

# Logical (24, 54): the label of pattern 1 (the playlist is scrolled down one row).
xdotool mousemove --window "$window" 49 109 click 1
expect "view 1"
expect "painted"
compare_window "$golden/pattern.png" 240 320 pattern-window

# Logical (24, 66): the label of track 1.
xdotool mousemove --window "$window" 49 133 click 1
expect "view 2"
expect "painted"
compare_window "$golden/instrument.png" 240 320 instrument-window

end_program
echo "editors window test passed"
