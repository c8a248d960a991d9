# Sourced by the window tests: waiting for what a program writes, line by line.
#   expect_line LOG PID LINE   waits (60 s at most) until LINE appears in the file LOG after the
#                              lines matched before; fails, with the reason in expect_error,
#                              when the program PID ends first or the time runs out
# The tests poll for the line, so a slow machine only makes them wait longer; the limit only
# ends a test whose program hangs (a busy CI machine may take many seconds to start a window).

wait_rounds=600 # of 0.1 s
log_matched=0
expect_error=

expect_line() {
  local log=$1 pid=$2 line=$3 at _
  for _ in $(seq "$wait_rounds"); do
    at=$(awk -v from="$log_matched" -v want="$line" 'NR > from && $0 == want { print NR; exit }' "$log")
    if [[ -n $at ]]; then
      log_matched=$at
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      expect_error="the program ended before \"$line\""
      return 1
    fi
    sleep 0.1
  done
  expect_error="no \"$line\" after line $log_matched"
  return 1
}
