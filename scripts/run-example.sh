#!/usr/bin/env bash
# Builds varno (the release preset: no tests, no benchmarks) and runs it on
# the bundled example climate, in a copy of examples/ so that the repository
# stays clean. Opens the chart window when a display is available;
# otherwise computes and writes Outputm.txt only.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target varno

work=$(mktemp -d "${TMPDIR:-/tmp}/varno-example.XXXXXX")
cp examples/Inputm.txt "$work/"
cd "$work"
echo "Running varno in $work"
status=0
"$OLDPWD/build/release/app/varno" || status=$?
if ((status == 0)); then
  echo "Outputm.txt: $(wc -l < Outputm.txt) hours written to $work/Outputm.txt"
  head -3 Outputm.txt
fi
exit "$status"
