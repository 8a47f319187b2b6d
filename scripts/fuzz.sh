#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (the library under test instrumented for
# coverage as well), and runs each for a bounded time, FUZZ_SECONDS (60), on
# a copy of its corpus in fuzz/corpus/. Any crash, broken check, sanitizer
# report, leak or time-out fails. docs/verification.md has the long campaign.
# FUZZ_PRESET=fuzz-soft runs them on the software extended format.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
preset=${FUZZ_PRESET:-fuzz}

build=build/$preset
cmake --preset "$preset" >/dev/null
targets=()
for source in fuzz/*_fuzz.cc; do targets+=("$(basename "$source" .cc)"); done
cmake --build --preset "$preset" -j"$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus=fuzz/corpus/${target%_fuzz}
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=4096 -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" "$work" 2>&1 | tail -n 12
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  if ((status != 0)); then
    echo "$target: finding (exit $status)" >&2
    exit 1
  fi
done
echo "fuzz: no findings"
