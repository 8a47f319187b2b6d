#!/usr/bin/env bash
# End-to-end timing of varno without a display, on generated climate files
# of 10k, 1M and 10M hours. For each size, interleaved, several runs of:
#   (a) varno headless;
#   (b) the I/O floor: cat of the input to /dev/null, then writing a file of
#       the output's size;
#   (c) the standard-library baseline (from_chars / to_chars / fwrite).
# Prints the median wall time of each, the ratios a/b and a/c, and peak RSS.
#
#   bash bench/e2e.sh [build-dir]      (BENCH_SIZES, BENCH_RUNS override)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
sizes=${BENCH_SIZES:-"10000 1000000 10000000"}
runs=${BENCH_RUNS:-5}
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target varno baseline_library gen_climate >/dev/null

varno=$(realpath "$build/app/varno")
baseline=$(realpath "$build/bench/baseline_library")
work=$(mktemp -d "${TMPDIR:-/tmp}/varno-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a command in a folder; appends "seconds maxrss_kb" to a file. Each
# run starts with the previous runs' written data flushed (untimed), so no
# run pays for another's gigabytes of dirty pages.
measure() {
  local dir=$1 record=$2; shift 2
  sync
  local start end
  start=$(date +%s.%N)
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >/dev/null)
  end=$(date +%s.%N)
  echo "$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.4f", a - b }') $(cat "$work/time.txt")" \
    >> "$record"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

printf "%10s %10s %10s %10s %8s %8s %10s\n" hours varno_s floor_s library_s a/b a/c varno_MB
for hours in $sizes; do
  dir="$work/$hours"
  mkdir -p "$dir"
  "$build/examples/gen_climate" "$hours" 7 > "$dir/Inputm.txt"
  : > "$work/a" ; : > "$work/b" ; : > "$work/c"
  for ((r = 0; r < runs; ++r)); do
    measure "$dir" "$work/a" "$varno"
    out_size=$(stat -c %s "$dir/Outputm.txt")
    measure "$dir" "$work/b" sh -c \
      "cat Inputm.txt > /dev/null && head -c $out_size /dev/zero > floor.txt"
    measure "$dir" "$work/c" "$baseline"
  done
  [[ -n "${BENCH_VERBOSE:-}" ]] && { echo "varno:" $(cut -d' ' -f1 "$work/a"); echo "floor:" $(cut -d' ' -f1 "$work/b"); echo "library:" $(cut -d' ' -f1 "$work/c"); }
  a=$(cut -d' ' -f1 "$work/a" | median)
  b=$(cut -d' ' -f1 "$work/b" | median)
  c=$(cut -d' ' -f1 "$work/c" | median)
  rss=$(cut -d' ' -f2 "$work/a" | sort -g | tail -1)
  awk -v h="$hours" -v a="$a" -v b="$b" -v c="$c" -v m="$rss" 'BEGIN {
    printf "%10d %10.4f %10.4f %10.4f %8.2f %8.2f %10.1f\n", h, a, b, c,
      (b > 0 ? a / b : 0), (c > 0 ? a / c : 0), m / 1024 }'
  rm -f "$dir"/*.txt
done
