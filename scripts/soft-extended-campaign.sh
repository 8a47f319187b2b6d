#!/usr/bin/env bash
# The long differential campaign of the software extended type against the
# x87 unit: one process per core, each with its own seed, every operation
# `cases` times per process. Prints each process's lines and the totals per
# operation; exits 1 on any mismatch.
#
#   bash scripts/soft-extended-campaign.sh [build-dir] [cases per process] [processes] [first seed]
#     defaults: build/dev, 500000000, nproc, 1000; SOFT_EXTENDED_OPERATIONS
#     ("add divide ...") limits the run to those operations.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
cases=${2:-500000000}
processes=${3:-$(nproc)}
seed=${4:-1000}
cmake --build "$build" -j"$(nproc)" --target soft_extended_campaign >/dev/null
campaign=$(realpath "$build/tests/soft_extended/soft_extended_campaign")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
for ((i = 0; i < processes; ++i)); do
  # shellcheck disable=SC2086 # one word per operation
  "$campaign" "$cases" $((seed + i)) ${SOFT_EXTENDED_OPERATIONS:-} >"$work/$i.txt" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for ((i = 0; i < processes; ++i)); do
  echo "seed $((seed + i)):"
  cat "$work/$i.txt"
done
echo "totals (operation cases mismatches):"
cat "$work"/*.txt | awk '!/^ / { c[$1] += $2; m[$1] += $3; if (!($1 in o)) { o[$1] = n++ } }
  END { for (k in o) order[o[k]] = k; for (i = 0; i < n; ++i) { k = order[i]; printf "%-12s %14d %d\n", k, c[k], m[k] } }'
exit $status
