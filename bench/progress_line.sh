#!/usr/bin/env bash
# What the progress line costs: varno without a display on a generated
# climate (10M hours by default) in a tmpfs folder, every run under
# script(1) so that each has the same harness, interleaved:
#   (t)  this build, standard error the terminal: the line is drawn;
#   (n)  this build, standard error a file: no line, no thread;
#   (bt) a baseline build (say, one without the line), standard error the
#        terminal;
#   (bn) the baseline, standard error a file.
# Prints the median wall time and processor time (user + system; less
# swayed by other work on a shared machine) of varno itself, and the ratios
# t/n, n/bn and t/bt of each.
#
#   bash bench/progress_line.sh [build-dir [baseline-varno]]
#                                      (BENCH_HOURS, BENCH_RUNS override)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
baseline=${2:-}
hours=${BENCH_HOURS:-10000000}
runs=${BENCH_RUNS:-7}
command -v script >/dev/null || { echo "needs script (util-linux)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
cmake --build "$build" -j2 --target varno gen_climate >/dev/null

varno=$(realpath "$build/app/varno")
[[ -n "$baseline" ]] && baseline=$(realpath "$baseline")
shm=/dev/shm
[[ -d "$shm" && -w "$shm" ]] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/varno-progress-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/examples/gen_climate" "$hours" 7 >"$work/Inputm.txt"

# Runs $1 on a terminal, its standard error redirected by $2 (empty: left
# on the terminal); appends the wall time of the program alone, in
# seconds, to the file $3, and its processor time (user + system) to $3.cpu.
measure() {
  local program=$1 redirect=$2 record=$3
  sync
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     script -qec "s=\$(date +%s%N); /usr/bin/time -f '%U %S' -o '$work/cpu' '$program' $redirect;
                  e=\$(date +%s%N); echo \$(((e - s) / 1000000)) > '$work/ms'" \
       /dev/null >/dev/null)
  awk '{ printf "%.3f\n", $1 / 1000 }' "$work/ms" >>"$record"
  awk '{ printf "%.2f\n", $1 + $2 }' "$work/cpu" >>"$record.cpu"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

configs="t n"
[[ -n "$baseline" ]] && configs="t n bt bn"
for c in $configs; do : >"$work/$c"; : >"$work/$c.cpu"; done
for ((r = 0; r < runs; ++r)); do
  measure "$varno" "" "$work/t"
  measure "$varno" "2>'$work/stderr'" "$work/n"
  [[ -s "$work/stderr" ]] && { echo "standard error was written off a terminal" >&2; exit 1; }
  if [[ -n "$baseline" ]]; then
    measure "$baseline" "" "$work/bt"
    measure "$baseline" "2>'$work/stderr'" "$work/bn"
  fi
done
for kind in "" .cpu; do
  [[ -z "$kind" ]] && echo "wall time" || echo "processor time (user + system)"
  for c in $configs; do
    echo "  $c: $(tr '\n' ' ' <"$work/$c$kind")  median $(median <"$work/$c$kind") s"
  done
  t=$(median <"$work/t$kind")
  n=$(median <"$work/n$kind")
  awk -v t="$t" -v n="$n" 'BEGIN { printf "  t/n  %.3f\n", t / n }'
  if [[ -n "$baseline" ]]; then
    bt=$(median <"$work/bt$kind")
    bn=$(median <"$work/bn$kind")
    awk -v n="$n" -v bn="$bn" -v t="$t" -v bt="$bt" \
      'BEGIN { printf "  n/bn %.3f\n  t/bt %.3f\n", n / bn, t / bt }'
  fi
done
