#!/usr/bin/env bash
# Checks the result file's real field for every one of the 2^32 float bit
# patterns on all cores (tests/exhaustive/real_field_walk.cc says what is
# checked) and prints the figures. It takes about a quarter of an hour of two
# cores, so it runs at the lowest priority and is not part of scripts/test.sh,
# whose test suite checks a sample of the patterns instead.
#
#   bash scripts/real-field-walk.sh [build dir, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
[[ -f "$build/CMakeCache.txt" ]] || cmake --preset dev >/dev/null
cmake --build "$build" -j"$(nproc)" --target real_field_walk
exec nice -n 19 "$build/tests/exhaustive/real_field_walk"
