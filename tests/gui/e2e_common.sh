# shellcheck shell=bash
# Sourced by the end-to-end runs of the window in Xvfb. They set varno,
# x_window, work (a scratch folder), run_dir and varno_pid, and call
# `trap cleanup EXIT` once work is made.
#
# check_tools: skips the run (exit 77) without Xvfb or xdotool, and fails
# when varno or x_window is not built.
check_tools() {
  local tool program
  for tool in Xvfb xdotool; do
    if ! command -v $tool >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (apt-get install xvfb xdotool)"
      exit 77
    fi
  done
  # shellcheck disable=SC2154 # varno and x_window are the caller's, as said above
  for program in "$varno" "$x_window"; do
    [ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
  done
}

# cleanup: ends varno, any process named in $feeder_pid and Xvfb, and
# removes the scratch folder, whatever modes a run left on it.
cleanup() {
  [ -n "${varno_pid:-}" ] && kill -KILL "$varno_pid" 2>/dev/null
  [ -n "${feeder_pid:-}" ] && kill -KILL "$feeder_pid" 2>/dev/null
  if [ -n "${xvfb_pid:-}" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  # shellcheck disable=SC2154 # work is the caller's, as said above
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}

# fail MESSAGE: says so, with the end of the last run's standard error and
# of Xvfb's log, and ends the run.
fail() {
  echo "FAIL: $*"
  # shellcheck disable=SC2154 # run_dir is the caller's, as said above
  for log in "$run_dir/stderr" "$work/xvfb.log"; do
    [ -s "$log" ] && { echo "--- $log"; tail -20 "$log"; }
  done
  exit 1
}

# start_display: starts Xvfb (1280x1024x24, 96 dpi, no TCP) on a free
# display, sets xvfb_pid and exports DISPLAY.
start_display() {
  # shellcheck disable=SC2154 # work is the caller's, as said above
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    grep -q '^[0-9]' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  grep -q '^[0-9]' "$work/display" || fail "Xvfb gave no display number"
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
}

# wait_window TITLE: waits for the one viewable window of varno whose title
# is TITLE; prints its id.
wait_window() {
  local id
  for _ in $(seq 600); do
    kill -0 "$varno_pid" 2>/dev/null || fail "varno ended before a window titled '$1' showed"
    # shellcheck disable=SC2154 # x_window is the caller's, as said above
    for id in $("$x_window" find "$varno_pid"); do
      if "$x_window" info "$id" | grep -qx "title $1"; then
        echo "$id"
        return
      fi
    done
    sleep 0.1
  done
  fail "no window titled '$1' appeared"
}

# expect_exit CODE: waits for varno to end; checks its exit code.
expect_exit() {
  local status=0
  wait "$varno_pid" || status=$?
  varno_pid=
  [ "$status" = "$1" ] || fail "exit code $status, not $1"
}

# wait_until COMMAND CONDITION MESSAGE: waits until COMMAND prints a number
# for which CONDITION (an awk condition on n) holds; fails with MESSAGE
# otherwise.
wait_until() {
  local n
  for _ in $(seq 100); do
    n=$(eval "$1")
    awk -v n="$n" "BEGIN {exit !($2)}" && return
    sleep 0.1
  done
  fail "$3 (last: $n)"
}
