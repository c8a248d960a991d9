#!/usr/bin/env bash
# The composer in the Liveact mode in a real window on a virtual X display (Xvfb) at scale 2,
# its sound going to SDL's dummy output: a start with the demo song and "Liveact=1" in the
# settings plays the demo; Space stops it and the window shows the golden image's pixels
# (liveact_screen.png, painted headless by the same steps), every logical pixel as a 2 x 2
# square: the editors 36 pixels shorter and the two tempo faders at the bottom.
# Usage: liveact_window_test.sh VELOTUNE GOLDEN_PNG DEMO_FOLDER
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

stopped_demo_shows "$velotune" "$golden" liveact-window
end_program "settings written"
grep -q '^Liveact=1$' "$HOME/.config/velotune/settings" || fail "Liveact is not kept in the settings"
echo "liveact window test passed"
