#!/usr/bin/env bash
# The shell's parts in a real window on a virtual X display (Xvfb), at scale 2:
#  - each state of the test scene (shell_scene.h) shows the golden image's pixels, every
#    logical pixel a 2 x 2 square: the edit control, the File menu opened by a mouse click, the
#    message box, the dialog with every kind of control and the save dialog, the last three
#    reached with the keyboard (F10, arrows, Return);
#  - the 10 ms timer keeps ticking while the message box is up;
#  - the box's answer, the dialog's result and the save dialog's choice (the typed name with
#    the type's extension added) reach the program;
#  - SIGTERM closes the window and the program ends with 0.
# Usage: shell_window_test.sh SHELL_SCENE GOLDEN_FOLDER
set -euo pipefail
scene=$1
golden=$2
source "$(dirname "$0")/../support/window_session.sh"
open_session
mkdir "$work/base"
run_in_session "$scene" --scale 2 "$work/base"

shows() { shows_golden "$golden/$1.png" 240 320 "shell-window-$1"; }
keys() { xdotool windowfocus --sync "$window" key --delay 20 "$@"; }

expect "size 240 320"
find_window "Velotune shell test" 480x640
shows edit

# File, clicked: logical (10, 307) on the strip.
xdotool mousemove --window "$window" 20 614 click 1
shows menu
keys Escape

# Tools > Message box...: F10 opens File (New highlighted), Right opens New's menu, Right
# moves on to Tools.
keys F10 Right Right Down Down Return
expect "box"
shows box
# The timer ticks on while the box is up.
expect "ticks $(( ( $(awk '/^ticks /{n=$2} END{print n+0}' "$work/log") / 50 + 1) * 50 ))"
keys Return
expect "answer 6"

keys F10 Right Right Down Return
expect "command 1021"
shows dialog
keys Escape
expect "dialog 2 rate 2 stereo 0 latency 200 name Kick"

keys F10 Down Down Return
expect "command 1002"
shows file
xdotool windowfocus --sync "$window" type --delay 20 song
keys Return
expect "chose $work/base/velotune-shell-scene-with-a-long-name/Songs/song.vlu 1"

end_program "close" "destroy"
echo "shell window test passed"
