#!/usr/bin/env bash
# A long fuzzing campaign: every target at once, each for CAMPAIGN_SECONDS
# (default 3600), at the lowest priority, on a corpus that lasts between
# campaigns (build/fuzz/campaign/<target>, seeded from fuzz/corpus/). Prints
# each target's figures (executions, coverage, corpus) and keeps its log in
# build/fuzz/campaign/<target>.log. With --merge it then minimises each
# campaign corpus into fuzz/corpus/<target>: the smallest set of inputs that
# reaches everything the campaign reached, ready to commit.
#
#   bash scripts/fuzz-campaign.sh [--merge]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${CAMPAIGN_SECONDS:-3600}
merge=${1:-}

build=build/fuzz
cmake --preset fuzz >/dev/null
targets=()
for source in fuzz/*_fuzz.cc; do targets+=("$(basename "$source" .cc)"); done
cmake --build --preset fuzz -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$build/campaign"
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus="$build/campaign/$name"
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    nice -n 19 "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=4096 -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$build/campaign/$name-" "$corpus" >"$build/campaign/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  name=${targets[$k]%_fuzz}
  if ! wait "${pids[$k]}"; then
    echo "$name: finding, see $build/campaign/$name.log" >&2
    status=1
  fi
  echo "== $name"
  grep -E '^#[0-9]+ +DONE' "$build/campaign/$name.log" | tail -1
  grep '^stat::' "$build/campaign/$name.log"
done
((status == 0)) || exit 1

if [[ "$merge" == "--merge" ]]; then
  for target in "${targets[@]}"; do
    name=${target%_fuzz}
    minimal=$(mktemp -d)
    "$build/fuzz/$target" -merge=1 -max_len=4096 -use_value_profile=1 "$minimal" \
      "$build/campaign/$name" fuzz/corpus/"$name" 2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || true
    rm -rf fuzz/corpus/"$name"
    mv "$minimal" fuzz/corpus/"$name"
    echo "$name: $(find fuzz/corpus/"$name" -type f | wc -l) inputs in fuzz/corpus/$name"
  done
fi
