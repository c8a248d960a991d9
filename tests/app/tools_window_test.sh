#!/usr/bin/env bash
# The composer's Tools screens in a real window on a virtual X display (Xvfb) at scale 2, its
# sound going to SDL's dummy output, each compared with its golden image (painted headless by
# tools_session_test), every logical pixel as a 2 x 2 square:
#  - a start with the demo song and "Liveact=1" in the settings plays the demo; Space stops it:
#    the editors 36 pixels shorter and the two tempo faders at the bottom (liveact_screen.png);
#  - Tools > Settings, chosen with the mouse on the menu bar (settings_dialog.png); Escape
#    closes it;
#  - Tools > Song Properties (song_properties.png); Escape closes it, and SIGTERM ends the
#    composer, which keeps Liveact in its settings.
# Usage: tools_window_test.sh VELOTUNE GOLDEN_FOLDER DEMO_FOLDER
set -euo pipefail
velotune=$1
golden=$2
demo=$3
source "$(dirname "$0")/../support/window_session.sh"
open_session

composer_home
songs=$HOME/Documents/Velotune
mkdir -p "$songs" "$HOME/.config/velotune"
cp "$demo"/* "$songs/"
song=$songs/zzzDemo.vlu
printf 'LastSong=%s\nLiveact=1\n' "$song" >"$HOME/.config/velotune/settings"

stopped_demo_shows "$velotune" "$golden/liveact_screen.png" liveact-window

# Tools on the menu bar at logical (97, 307); its items Settings at (113, 266) and Song
# Properties at (113, 284).
choose_tool() {
  xdotool mousemove --window "$window" 194 614 click 1
  xdotool mousemove --window "$window" 226 "$1" click 1
}
choose_tool 532
shows_golden "$golden/settings_dialog.png" 240 320 settings-window
xdotool windowfocus --sync "$window" key Escape
expect "sound settings: 44100 Hz, mono, 200 ms, share on, smooth off"
choose_tool 568
shows_golden "$golden/song_properties.png" 240 320 song-properties-window
xdotool windowfocus --sync "$window" key Escape

end_program "settings written"
grep -q '^Liveact=1$' "$HOME/.config/velotune/settings" || fail "Liveact is not kept in the settings"
echo "tools window test passed"
