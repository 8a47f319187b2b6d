#!/usr/bin/env bash
# Runs the windowed program in Xvfb on a long climate (the example 229 times
# over, about 4 million hours) under a series of address-space limits
# (ulimit -v), from what an unlimited run takes at its peak down to well
# below the hour tables, closes every box that comes up, then closes the
# window. Prints for each limit what showed, the exit code and the report on
# standard error; a run that must be killed, or that ends by a signal, is
# marked FAIL. Takes a few minutes; not part of the test suite
# (tests/gui/window_e2e.sh holds two of these limits).
#
#   bash scripts/memory-sweep.sh [build dir, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
source scripts/xvfb.sh
cmake --build "$build" -j"$(nproc)" --target varno x_window >/dev/null
varno=$(realpath "$build/app/varno")
x_window=$(realpath "$build/tests/gui/x_window")

xvfb_workspace sweep
export DISPLAY=$xvfb_display

for _ in $(seq 229); do cat examples/Inputm.txt; done >"$work/Inputm.txt"

# Runs varno with at most $1 KiB (none when empty) in a fresh folder; sets
# $pid and $dir.
start() {
  dir=$(mktemp -d "$work/run.XXXXXX")
  ln -s "$work/Inputm.txt" "$dir/Inputm.txt"
  printf 'kept\r\n' >"$dir/Outputm.txt"
  (cd "$dir" && { [[ -z "$1" ]] || ulimit -v "$1"; } &&
   exec env -i PATH=/usr/bin:/bin HOME="$dir" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
     MALLOC_ARENA_MAX=1 "$varno") >"$dir/stdout" 2>"$dir/stderr" &
  pid=$!
}

start ""
until [[ -n "$("$x_window" find "$pid" 2>/dev/null)" ]]; do sleep 0.1; done
sleep 1
peak=$(awk '/^VmPeak:/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
echo "peak of an unlimited run: $peak KiB"
printf "%9s  %-28s %5s  %-8s %s\n" below_KiB shown exit Outputm report

failures=0
for below in 0 5000 10000 20000 40000 80000 160000 320000 480000 520000 560000 640000 800000; do
  start $((peak - below))
  shown=
  for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    for id in $("$x_window" find "$pid" 2>/dev/null); do
      title=$("$x_window" info "$id" 2>/dev/null | sed -n 's/^title //p') || continue
      case "$title" in
        varno | Error)
          shown+="box:$title "
          "$x_window" close "$id" || true
          ;;
        "")
          [[ "$shown" == *window* ]] || shown+="window "
          ;;
      esac
    done
    [[ "$shown" == *window* ]] && break
    sleep 0.25
  done
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  verdict=
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    verdict="FAIL: had to be killed"
  fi
  status=0
  wait "$pid" 2>/dev/null || status=$?
  if [[ -z "$verdict" && "$status" -gt 128 && "$status" -le 192 && "$status" != 143 ]]; then verdict="FAIL: signal $((status - 128))"; fi
  # 143: the TERM that closes an open start-up failure box.
  if [[ "$(cat "$dir/Outputm.txt")" == $'kept\r' ]]; then out=kept; else out=written; fi
  report=$(grep -v -e XDG_RUNTIME -e '^qt\.' -e QWidget -e QPainter "$dir/stderr" | tr '\n' ' ' || true)
  printf "%9d  %-28s %5d  %-8s %s %s\n" "$below" "${shown:-nothing}" "$status" "$out" "$report" "$verdict"
  [[ -z "$verdict" ]] || failures=$((failures + 1))
done
((failures == 0)) || { echo "$failures runs failed"; exit 1; }
echo "every run ended with a report or a window, and none by a crash"
