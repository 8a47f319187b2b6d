#!/usr/bin/env bash
# End-to-end timing of varno without a display, on generated climate files
# of 10k, 1M and 10M hours. For each size and each of two cases (a folder
# without Outputm.txt, and a rerun that replaces the previous full-size
# result), several runs, interleaved, of:
#   (a) varno headless;
#   (b) the I/O floor: cat of the input to /dev/null, then writing a file of
#       the output's size;
#   (c) the standard-library baseline (from_chars / to_chars / fwrite);
#   (d) given a second build folder (the `soft` preset), its varno headless:
#       the extended format in software, beside the x87 of (a).
# Prints the fastest and the median wall time of each, the ratios a/b and
# a/c of the fastest runs, and the peak RSS of (a); with (d), a line of its
# own with its ratio to (a), after checking that both wrote the same bytes.
#
#   bash bench/e2e.sh [build-dir] [software-build-dir]
#     BENCH_SIZES, BENCH_RUNS (default 4), BENCH_CASES ("new replace"),
#     BENCH_VERBOSE=1 (every run's time). The files go under TMPDIR: set
#     TMPDIR=/dev/shm to keep the disk's own swings out of the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
sizes=${BENCH_SIZES:-"10000 1000000 10000000"}
runs=${BENCH_RUNS:-4}
cases=${BENCH_CASES:-"new replace"}
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target varno baseline_library gen_climate >/dev/null
soft_build=${2:-}
if [[ -n $soft_build ]]; then
  cmake --build "$soft_build" -j"$(nproc)" --target varno >/dev/null
  soft_varno=$(realpath "$soft_build/app/varno")
fi

varno=$(realpath "$build/app/varno")
baseline=$(realpath "$build/bench/baseline_library")
work=$(mktemp -d "${TMPDIR:-/tmp}/varno-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a command in a folder; appends "seconds maxrss_kb" to a file. Each
# run starts with the previous runs' written data flushed (untimed), so no
# run pays for another's gigabytes of dirty pages. In the case "new" the
# run's result file is removed first (untimed); in "replace" it is there,
# full-size, from the run before.
measure() {
  local dir=$1 case=$2 target=$3 record=$4; shift 4
  if [[ $case == new ]]; then rm -f "$dir/$target"; fi
  sync
  local start end
  start=$(date +%s.%N)
  # Standard error to a file: on a terminal the progress line would draw.
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt") ||
    { cat "$work/stderr.txt" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.4f", a - b }') $(cat "$work/time.txt")" \
    >> "$record"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
fastest() { sort -g | head -1; }

printf "%10s %8s %9s %9s %9s %9s %9s %9s %6s %6s %9s\n" hours case varno_min varno_med \
  floor_min floor_med lib_min lib_med a/b a/c varno_MiB
for hours in $sizes; do
  dir="$work/$hours"
  # The baseline writes an Outputm.txt of its own layout: in a folder of its
  # own, so that each replaces its own previous result.
  lib="$dir/library"
  mkdir -p "$lib"
  "$build/examples/gen_climate" "$hours" 7 > "$dir/Inputm.txt"
  ln "$dir/Inputm.txt" "$lib/Inputm.txt"
  if [[ -n $soft_build ]]; then
    mkdir -p "$dir/soft"
    ln "$dir/Inputm.txt" "$dir/soft/Inputm.txt"
  fi
  for case in $cases; do
    # A replacing run finds full-size results from an untimed run.
    if [[ $case == replace ]]; then
      (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$varno" 2>/dev/null)
      out_size=$(stat -c %s "$dir/Outputm.txt")
      head -c "$out_size" /dev/zero > "$dir/floor.txt"
      (cd "$lib" && "$baseline")
      if [[ -n $soft_build ]]; then
        (cd "$dir/soft" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$soft_varno" 2>/dev/null)
      fi
    fi
    : > "$work/a" ; : > "$work/b" ; : > "$work/c" ; : > "$work/d"
    for ((r = 0; r < runs; ++r)); do
      measure "$dir" "$case" Outputm.txt "$work/a" "$varno"
      out_size=$(stat -c %s "$dir/Outputm.txt")
      measure "$dir" "$case" floor.txt "$work/b" sh -c \
        "cat Inputm.txt > /dev/null && head -c $out_size /dev/zero > floor.txt"
      measure "$lib" "$case" Outputm.txt "$work/c" "$baseline"
      if [[ -n $soft_build ]]; then
        measure "$dir/soft" "$case" Outputm.txt "$work/d" "$soft_varno"
      fi
    done
    if [[ -n "${BENCH_VERBOSE:-}" ]]; then
      echo "$hours $case varno: $(cut -d' ' -f1 "$work/a" | paste -sd' ')"
      echo "$hours $case floor: $(cut -d' ' -f1 "$work/b" | paste -sd' ')"
      echo "$hours $case library: $(cut -d' ' -f1 "$work/c" | paste -sd' ')"
      if [[ -n $soft_build ]]; then echo "$hours $case software: $(cut -d' ' -f1 "$work/d" | paste -sd' ')"; fi
    fi
    a=$(cut -d' ' -f1 "$work/a" | fastest); am=$(cut -d' ' -f1 "$work/a" | median)
    b=$(cut -d' ' -f1 "$work/b" | fastest); bm=$(cut -d' ' -f1 "$work/b" | median)
    c=$(cut -d' ' -f1 "$work/c" | fastest); cm=$(cut -d' ' -f1 "$work/c" | median)
    rss=$(cut -d' ' -f2 "$work/a" | sort -g | tail -1)
    awk -v h="$hours" -v k="$case" -v a="$a" -v am="$am" -v b="$b" -v bm="$bm" -v c="$c" \
      -v cm="$cm" -v m="$rss" 'BEGIN {
      printf "%10d %8s %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %6.2f %6.2f %9.1f\n", h, k, a, am, b,
        bm, c, cm, (b > 0 ? a / b : 0), (c > 0 ? a / c : 0), m / 1024 }'
    if [[ -n $soft_build ]]; then
      cmp "$dir/Outputm.txt" "$dir/soft/Outputm.txt" >&2 || exit 1
      d=$(cut -d' ' -f1 "$work/d" | fastest); dm=$(cut -d' ' -f1 "$work/d" | median)
      srss=$(cut -d' ' -f2 "$work/d" | sort -g | tail -1)
      awk -v h="$hours" -v k="$case" -v a="$a" -v d="$d" -v dm="$dm" -v m="$srss" 'BEGIN {
        printf "%10d %8s software: min %9.4f med %9.4f, min/varno_min %5.2f, %9.1f MiB (same bytes)\n",
          h, k, d, dm, (a > 0 ? d / a : 0), m / 1024 }'
    fi
  done
  rm -rf "$dir"
done
