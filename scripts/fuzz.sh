#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (the library under test instrumented for
# coverage as well), and runs each for a bounded time, FUZZ_SECONDS (60), on
# a copy of its corpus in fuzz/corpus/, as many at once as there are cores.
# Any crash, broken check, sanitizer report, leak or time-out fails.
# docs/verification.md has the long campaign.
# FUZZ_PRESET=fuzz-soft runs them on the software extended format.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
preset=${FUZZ_PRESET:-fuzz}

bash scripts/install-deps.sh test
build=build/$preset
cmake --preset "$preset" >/dev/null
targets=()
for source in fuzz/*_fuzz.cc; do targets+=("$(basename "$source" .cc)"); done
cmake --build --preset "$preset" -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/varno-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# fuzz TARGET: runs it for the time given; its output in $work/TARGET.log,
# its exit code in $work/TARGET.status.
fuzz() {
  local target=$1 corpus=fuzz/corpus/${1%_fuzz} status=0
  mkdir "$work/$target"
  cp -r "$corpus"/. "$work/$target"/ 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=4096 -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" "$work/$target" >"$work/$target.log" 2>&1 ||
    status=$?
  echo "$status" >"$work/$target.status"
}

# Each target has one core to itself for its time; the others wait.
running=0
for target in "${targets[@]}"; do
  if ((running == $(nproc))); then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzzing $target for ${seconds}s"
  fuzz "$target" &
  running=$((running + 1))
done
wait

findings=0
for target in "${targets[@]}"; do
  echo "== $target"
  tail -n 12 "$work/$target.log"
  status=$(cat "$work/$target.status")
  if ((status != 0)); then
    echo "$target: finding (exit $status)" >&2
    findings=$((findings + 1))
  fi
done
((findings == 0)) || exit 1
echo "fuzz: no findings"
