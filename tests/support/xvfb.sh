# Sourced by the tests that open a real window: a virtual X display of their own.
#   start_xvfb WORK_FOLDER   starts Xvfb on a free display (Xvfb picks it: -displayfd) and
#                            exports DISPLAY; fails when Xvfb does not start within 60 s
#   stop_xvfb                ends it (call it from the test's EXIT trap)
# Also: need_tools TOOL...   fails with the package to install when a tool is missing.

xvfb_pid=

need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing; tools/install-deps.sh installs it (xvfb, xdotool, imagemagick)" >&2
      return 1
    fi
  done
}

start_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 600); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  if [[ ! -s $work/display ]]; then
    cat "$work/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=:$(head -1 "$work/display")
  export DISPLAY
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
