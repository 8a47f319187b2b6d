#!/usr/bin/env bash
# Time from start to the chart window being shown, against the same run
# without a display, on generated climate files (default 1M and 10M hours),
# in a real X server (Xvfb). Prints medians and the ratio window/headless.
#
#   bash bench/window_start.sh [build-dir]
#     (BENCH_SIZES, BENCH_RUNS override; BENCH_WINDOW_LIMIT, default 120,
#      is how many seconds a run may take to show its window)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
sizes=${BENCH_SIZES:-"1000000 10000000"}
runs=${BENCH_RUNS:-3}
window_limit=${BENCH_WINDOW_LIMIT:-120}
source scripts/xvfb.sh
cmake --build "$build" -j"$(nproc)" --target varno x_window gen_climate >/dev/null
varno=$(realpath "$build/app/varno")
x_window=$(realpath "$build/tests/gui/x_window")

work=$(mktemp -d "${TMPDIR:-/tmp}/varno-window.XXXXXX")
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"
display=$xvfb_display

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

printf "%10s %12s %12s %8s\n" hours headless_s window_s ratio
for hours in $sizes; do
  dir="$work/$hours"
  mkdir -p "$dir"
  "$build/examples/gen_climate" "$hours" 7 > "$dir/Inputm.txt"
  : > "$work/h"; : > "$work/w"
  for ((r = 0; r < runs; ++r)); do
    start=$(now)
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$varno")
    awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }' >> "$work/h"

    start=$(now)
    (cd "$dir" && exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$varno") &
    pid=$!
    # A window that never shows (a failure box first, a hang) fails the run
    # after window_limit seconds instead of waiting for ever.
    deadline=$(awk -v s="$start" -v l="$window_limit" 'BEGIN { printf "%.3f", s + l }')
    until [[ -n "$(DISPLAY="$display" "$x_window" find "$pid" 2>/dev/null)" ]]; do
      if ! kill -0 "$pid" 2>/dev/null; then
        echo "varno ended before its window showed ($hours hours)" >&2
        exit 1
      fi
      if awk -v n="$(now)" -v d="$deadline" 'BEGIN { exit !(n > d) }'; then
        kill -KILL "$pid" 2>/dev/null
        echo "no window within ${window_limit}s ($hours hours)" >&2
        exit 1
      fi
      sleep 0.02
    done
    awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }' >> "$work/w"
    kill -TERM "$pid"
    wait "$pid"
  done
  h=$(median < "$work/h")
  w=$(median < "$work/w")
  awk -v n="$hours" -v h="$h" -v w="$w" 'BEGIN { printf "%10d %12.3f %12.3f %8.2f\n", n, h, w, w / h }'
  rm -f "$dir"/*.txt
done
