#!/usr/bin/env bash
# Time from start to the chart window being shown (not the progress window
# before it), and the peak memory of
# that run, against the same run without a display, on generated climate
# files (default 1M and 10M hours), in a real X server (Xvfb). For each size
# and each case (a folder without Outputm.txt, or a rerun replacing the
# previous result), the two runs alternate. Prints the fastest and the
# median time of each, the ratio window/headless of the fastest, and the
# peak RSS of each with the difference.
#
#   bash bench/window_start.sh [build-dir]
#     BENCH_SIZES, BENCH_RUNS (default 3), BENCH_CASES ("new replace");
#     BENCH_WINDOW_LIMIT (default 120) is how many seconds a run may take to
#     show its window. The files go under TMPDIR (TMPDIR=/dev/shm: in memory).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
sizes=${BENCH_SIZES:-"1000000 10000000"}
runs=${BENCH_RUNS:-3}
cases=${BENCH_CASES:-"new replace"}
window_limit=${BENCH_WINDOW_LIMIT:-120}
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
source scripts/xvfb.sh
cmake --build "$build" -j"$(nproc)" --target varno x_window gen_climate >/dev/null
varno=$(realpath "$build/app/varno")
x_window=$(realpath "$build/tests/gui/x_window")

xvfb_workspace window
mkdir -m 700 "$work/xdg"  # the toolkit's runtime folder, so that it does not warn
display=$xvfb_display

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
fastest() { sort -g | head -1; }

# Whether the chart's window of process $1 is mapped: the one without a
# title (a long computation's progress window, titled "Varno", comes first).
chart_shown() {
  local id
  for id in $(DISPLAY="$display" "$x_window" find "$1" 2>/dev/null); do
    DISPLAY="$display" "$x_window" info "$id" 2>/dev/null | grep -qx "title " && return 0
  done
  return 1
}

# Before a run: in the case "new" no Outputm.txt; written data flushed.
prepare() {
  [[ $2 == new ]] && rm -f "$1/Outputm.txt"
  sync
}

printf "%10s %8s %10s %10s %10s %10s %7s %11s %11s %9s\n" hours case headless_min headless_med \
  window_min window_med ratio headless_MiB window_MiB extra_MiB
for hours in $sizes; do
  dir="$work/$hours"
  mkdir -p "$dir"
  "$build/examples/gen_climate" "$hours" 7 > "$dir/Inputm.txt"
  for case in $cases; do
    [[ $case == replace ]] && (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$varno" 2>/dev/null)
    : > "$work/h"; : > "$work/w"; : > "$work/hm"; : > "$work/wm"
    for ((r = 0; r < runs; ++r)); do
      prepare "$dir" "$case"
      start=$(now)
      # Standard error to files: on a terminal the progress line would draw.
      (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
         /usr/bin/time -f "%M" -o "$work/time.txt" "$varno" 2>"$work/stderr.txt")
      awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }' >> "$work/h"
      cat "$work/time.txt" >> "$work/hm"

      prepare "$dir" "$case"
      start=$(now)
      (cd "$dir" && exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/xdg" "$varno" 2>"$work/stderr.txt") &
      pid=$!
      # A window that never shows (a failure box first, a hang) fails the run
      # after window_limit seconds instead of waiting for ever.
      deadline=$(awk -v s="$start" -v l="$window_limit" 'BEGIN { printf "%.3f", s + l }')
      until chart_shown "$pid"; do
        if ! kill -0 "$pid" 2>/dev/null; then
          cat "$work/stderr.txt" >&2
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
      # The peak once the first frame is painted, which follows the mapping.
      sleep 0.5
      awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" >> "$work/wm"
      kill -TERM "$pid"
      wait "$pid" || true
    done
    h=$(fastest < "$work/h"); hm=$(median < "$work/h")
    w=$(fastest < "$work/w"); wm=$(median < "$work/w")
    hr=$(sort -g "$work/hm" | tail -1)
    wr=$(sort -g "$work/wm" | tail -1)
    awk -v n="$hours" -v k="$case" -v h="$h" -v hm="$hm" -v w="$w" -v wm="$wm" -v hr="$hr" \
      -v wr="$wr" 'BEGIN { printf "%10d %8s %10.3f %10.3f %10.3f %10.3f %7.2f %11.1f %11.1f %9.1f\n",
        n, k, h, hm, w, wm, w / h, hr / 1024, wr / 1024, (wr - hr) / 1024 }'
  done
  rm -f "$dir"/*.txt
done
