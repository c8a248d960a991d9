#!/usr/bin/env bash
# An event sent over a second X connection to the desktop platform's window after it was
# destroyed (as SDL's wakeup of a waiting thread can be, at the end) does not end the program:
# x_send_probe says so and ends with 0, with no X error on stderr.
# Usage: x_errors_test.sh X_SEND_PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
need_tools Xvfb
start_xvfb "$work"
status=0
"$probe" >"$work/out" 2>"$work/err" || status=$?
if [[ $status != 0 ]] || ! grep -qx "an event sent to a window that is gone" "$work/out" || grep -q "X Error" "$work/err"; then
  echo "FAILED: status $status" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi
echo "X errors test passed"
