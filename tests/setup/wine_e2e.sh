#!/usr/bin/env bash
# setup.exe end to end: the 64-bit build run under Wine in a fresh prefix, on a private Xvfb
# display, driven with xdotool. A fake application manager registered under App Paths records
# how it was started; a probe reads the dialogs' controls; `wine reg query` reads the file type.
#
#   wine_e2e.sh SETUP_EXE HELPERS_DIR SCREENSHOT_DIR
#
# Cases: "I agree", Escape, and "I agree" without the application manager. Each case leaves a
# screenshot and prints its path. Without a display Wine ends such a program with 0 and shows
# nothing, so every case first waits for the dialog to appear and fails if it does not.
set -uo pipefail

setup_exe=$1
helpers=$2
screenshots=$3

licence_caption='Orvanel Music Composer Installation'
message_caption='Velotune Install'
app_paths='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\CEAppMgr.exe'
fake_app_manager='C:\Program Files\Fake Sync\CEAppMgr.exe'

for tool in wine wineserver Xvfb xdotool import convert timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (tools/install-deps.sh installs the packages of tools/debian-packages.txt)"
    exit 1
  fi
done
for file in "$setup_exe" "$helpers/fake_appmgr.exe" "$helpers/dialog_probe.exe"; do
  [[ -f $file ]] || { echo "FAIL: $file is missing (build first)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velotune-setup-wine.XXXXXX")
xvfb_pid=
cleanup() {
  if [[ -d $work/prefix ]]; then
    timeout 60 wineserver -k >/dev/null 2>&1
  fi
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then
    echo "ok   - $description"
    passed=$((passed + 1))
  else
    echo "FAIL - $description"
    failed=$((failed + 1))
    return 1
  fi
}

# --- display and prefix -------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  sleep 0.05
done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$work/home
# No downloads of Mono or Gecko, and no dialog asking for them.
export WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$HOME"
echo "Initialising a Wine prefix on display $DISPLAY (the first one can take minutes)"
if ! timeout 600 wine wineboot --init >"$work/wineboot.log" 2>&1 || ! timeout 300 wineserver -w; then
  echo "FAIL: wineboot did not finish"
  cat "$work/wineboot.log"
  exit 1
fi

drive_c=$WINEPREFIX/drive_c
mkdir -p "$drive_c/Setup" "$drive_c/Program Files/Fake Sync" "$screenshots"
cp "$setup_exe" "$drive_c/Setup/setup.exe"
cp "$helpers/fake_appmgr.exe" "$drive_c/Program Files/Fake Sync/CEAppMgr.exe"
started_record=$drive_c/Program\ Files/Fake\ Sync/started.txt
# An unquoted "C:\Program Files\..." command line starts C:\Program.exe when there is one.
# (Without it Wine would find the program and quote the line itself.)
cp "$helpers/fake_appmgr.exe" "$drive_c/Program.exe"
decoy_record=$drive_c/started.txt

# --- helpers ------------------------------------------------------------------------------
# The default value of a key below HKEY_CLASSES_ROOT; nothing when the key is missing.
class_value() {
  timeout 120 wine reg query "HKCR\\$1" /ve 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *(Default) *REG_SZ *//p'
}

reset_state() {  # reset_state with-app-manager|without-app-manager
  local key
  for key in 'vlfile\DefaultIcon' 'vlfile' '.vl'; do
    timeout 120 wine reg delete "HKCR\\$key" /f >/dev/null 2>&1
  done
  if [[ $1 == with-app-manager ]]; then
    timeout 120 wine reg add "$app_paths" /ve /d "$fake_app_manager" /f >/dev/null
  else
    timeout 120 wine reg delete "$app_paths" /f >/dev/null 2>&1
  fi
  rm -f "$started_record" "$decoy_record"
  timeout 120 wineserver -w
}

start_setup() {
  (cd "$drive_c/Setup" && exec timeout 300 wine setup.exe) >"$work/setup.log" 2>&1 &
  setup_pid=$!
}

# Prints the X window of a visible window with exactly this caption, waiting up to a minute.
find_window() {
  timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

probe() {  # probe CAPTION: the controls of that window, one fact a line
  timeout 60 wine "$helpers/dialog_probe.exe" "$1" 2>&1 | tr -d '\r'
}

press() {  # press WINDOW KEY: the key goes to the window that has the focus inside it
  timeout 30 xdotool windowfocus --sync "$1" && xdotool key "$2"
}

# A window that has just appeared may not take keys yet (a busy machine): press the key again
# until the window closes, at most five times.
press_to_close() {  # press_to_close WINDOW KEY
  local attempt
  for attempt in 1 2 3 4 5; do
    press "$1" "$2"
    for _ in $(seq 50); do
      xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  return 1
}

screenshot() {
  local file=$screenshots/$1.png
  import -window root "$file" && echo "screenshot: $file"
}

# The setup ends within a minute with exit code 0, and every Wine process (a program it
# started too) is gone.
setup_ended_with_0() {
  local rc
  for _ in $(seq 600); do
    kill -0 "$setup_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$setup_pid" 2>/dev/null; then
    echo "     still running a minute later"
    kill "$setup_pid"
  fi
  wait "$setup_pid"
  rc=$?
  timeout 120 wineserver -w
  [[ $rc -eq 0 ]] || { echo "     exit code $rc"; cat "$work/setup.log"; return 1; }
}

contains_line() { grep -qxF -- "$2" <<<"$1"; }
equals() { [[ $1 == "$2" ]] || { echo "     got \"$1\", expected \"$2\""; return 1; }; }

# The warning icon of the message box is drawn in orange.
shows_warning_icon() {
  local orange
  orange=$(convert "$1" -format %c histogram:info:- |
    awk -F'[(),]' '$2 > 230 && $3 > 100 && $3 < 190 && $4 < 80 { n += $1 } END { print n + 0 }')
  [[ $orange -ge 50 ]] || { echo "     $orange orange pixels"; return 1; }
}

registered() {  # all three keys of the file type, as the setup at C:\Setup\setup.exe writes them
  equals "$(class_value .vl)" vlfile &&
    equals "$(class_value vlfile)" 'Velotune file' &&
    equals "$(class_value 'vlfile\DefaultIcon')" 'C:\Setup\setup.exe,-101'
}

nothing_started() { [[ ! -e $started_record && ! -e $decoy_record ]]; }

nothing_registered() {
  equals "$(class_value .vl)" '' && equals "$(class_value vlfile)" '' &&
    equals "$(class_value 'vlfile\DefaultIcon')" ''
}

# --- cases --------------------------------------------------------------------------------
case_agree() {
  echo "# I agree, with the application manager registered"
  reset_state with-app-manager
  start_setup
  local window facts
  window=$(find_window "$licence_caption")
  check "the licence dialog appears" test -n "$window" || { kill "$setup_pid"; return; }
  facts=$(probe "$licence_caption")
  screenshot agree
  check "the focus is on \"I agree\"" contains_line "$facts" "focus 1"
  check "the licence is not selected" contains_line "$facts" "selection 1000 0 0"
  check "the licence is shown from its top" contains_line "$facts" "firstvisible 1000 0"
  check "the licence starts with the agreement" \
    grep -q '^text 1000 VELOTUNE END-USER LICENCE AGREEMENT\\n\\nPlease read' <<<"$facts"
  check "the limited warranty follows the grant of licence" \
    grep -q '^text 1000 .*Grant of licence\..*\\n\\nLIMITED WARRANTY\\n' <<<"$facts"
  check "the dialog shows its icon" contains_line "$facts" "icon 65535 1"
  check "the default button reads \"I agree\"" contains_line "$facts" "text 1 I agree"
  check "the other button reads \"I don't agree\"" contains_line "$facts" "text 2 I don't agree"
  # Space presses the focused button: "I agree" only if the focus really is there.
  press_to_close "$window" space
  check "the setup ends with exit code 0" setup_ended_with_0
  check "the application manager was started" test -f "$started_record"
  check "C:\\Program.exe was not started" test ! -e "$decoy_record"
  if [[ -f $started_record ]]; then
    check "its command line is the quoted path and .\\velotune.ini" \
      equals "$(sed -n 1p "$started_record" | tr -d '\r')" "\"$fake_app_manager\" .\\velotune.ini"
    check "it runs in the setup's folder" equals "$(sed -n 2p "$started_record" | tr -d '\r')" 'C:\Setup'
  fi
  check "the .vl file type is registered" registered
}

case_escape() {
  echo "# Escape"
  reset_state with-app-manager
  start_setup
  local window
  window=$(find_window "$licence_caption")
  check "the licence dialog appears" test -n "$window" || { kill "$setup_pid"; return; }
  screenshot escape
  press_to_close "$window" Escape
  check "the setup ends with exit code 0" setup_ended_with_0
  check "nothing was started" nothing_started
  check "nothing was registered" nothing_registered
}

case_missing_app_manager() {
  echo "# I agree, without the application manager"
  reset_state without-app-manager
  start_setup
  local window message facts
  window=$(find_window "$licence_caption")
  check "the licence dialog appears" test -n "$window" || { kill "$setup_pid"; return; }
  press_to_close "$window" space
  message=$(find_window "$message_caption")
  check "a \"$message_caption\" message appears" test -n "$message" || { kill "$setup_pid"; return; }
  facts=$(probe "$message_caption")
  screenshot missing-app-manager
  check "it says \"CEAppMgr.exe not found (Error #2)\"" \
    grep -qx 'text [0-9]* CEAppMgr.exe not found (Error #2)' <<<"$facts"
  check "it shows the warning icon" shows_warning_icon "$screenshots/missing-app-manager.png"
  press_to_close "$message" Return
  check "the setup ends with exit code 0" setup_ended_with_0
  check "nothing was started" nothing_started
  check "the .vl file type is still registered" registered
}

case_escape
case_agree
case_missing_app_manager

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
