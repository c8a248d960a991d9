#!/usr/bin/env bash
# The composer's window on a virtual X display of 1280 x 1024 (Xvfb, no window manager), on a
# first start:
#  - at --scale 4 it would be 960 x 1280, taller than the screen: it opens at scale 3 (720 x
#    960), says so on stderr, and lies wholly on the screen;
#  - it tells the desktop that its smallest size is the whole logical screen (240 x 320) at its
#    scale; made smaller anyway (nothing here refuses it), it keeps that logical size, as the
#    settings written at its end remember;
#  - Ctrl+Q ends it with 0.
# Usage: window_fit_test.sh VELOTUNE
set -euo pipefail
velotune=$1
source "$(dirname "$0")/../support/window_session.sh"
need_tools xprop
open_session
composer_home
settings=$HOME/.config/velotune/settings

run_in_session "$velotune" --scale 4
expect "playing"
find_window "Velotune - zzzDemo" 720x960
grep -qx "velotune: the window does not fit the screen (1280 x 1024) at scale 4; it opens at scale 3" "$work/err" ||
  fail "no note of the smaller scale"
eval "$(xdotool getwindowgeometry --shell "$window")"
((X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024)) ||
  fail "the window is not wholly on the screen: ${WIDTH}x$HEIGHT at $X,$Y"
xprop -id "$window" WM_NORMAL_HINTS | grep -q "program specified minimum size: 720 by 960" ||
  fail "the smallest size is not the logical screen at scale 3: $(xprop -id "$window" WM_NORMAL_HINTS)"

xdotool windowsize --sync "$window" 300 400
xdotool windowfocus --sync "$window" key ctrl+q
expect "settings written"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "exit status $status after Ctrl+Q"
grep -q '^WindowWidth=240$' "$settings" && grep -q '^WindowHeight=320$' "$settings" ||
  fail "the window's logical size went below the screen's: $(cat "$settings")"
grep -q '^WindowScale=3$' "$settings" || fail "the scale is not the one the window had: $(cat "$settings")"
echo "window fit test passed"
