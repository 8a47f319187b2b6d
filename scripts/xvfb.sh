# shellcheck shell=bash
# Sourced by the scripts that need a real X server.
#
# start_xvfb DIR: starts Xvfb (1280x1024x24, no TCP) on a free display,
# waits until it is ready and sets xvfb_pid and xvfb_display (":N"). DIR is
# a scratch folder for the display number. Exits the script when Xvfb is
# missing or does not start; the caller kills $xvfb_pid when it is done.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do grep -q '^[0-9]' "$1/display" 2>/dev/null && break; sleep 0.1; done
  grep -q '^[0-9]' "$1/display" || { echo "Xvfb did not start" >&2; exit 1; }
  # shellcheck disable=SC2034 # read by the scripts that source this file
  xvfb_display=":$(head -1 "$1/display")"
}

# xvfb_workspace NAME: makes a scratch folder under TMPDIR (set as work),
# removes it and stops Xvfb when the script exits, and starts Xvfb there
# (start_xvfb). Replaces any EXIT trap of the caller.
xvfb_workspace() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/varno-$1.XXXXXX")
  xvfb_pid=
  trap '[[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
  start_xvfb "$work"
}
