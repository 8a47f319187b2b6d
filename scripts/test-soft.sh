#!/usr/bin/env bash
# The core on the software extended format (soft preset): its tests, then
# its result on the bundled example held byte for byte to the x87 build's
# (the core preset's program, built here).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/test-preset.sh soft
echo "== the example on the software format and on the x87 (${SECONDS}s in)"
cmake --preset core >/dev/null
cmake --build --preset core -j"$(nproc)" --target varno
work=$(mktemp -d "${TMPDIR:-/tmp}/varno-soft.XXXXXX")
trap 'rm -rf "$work"' EXIT
for preset in core soft; do
  mkdir "$work/$preset"
  cp examples/Inputm.txt "$work/$preset/"
  (cd "$work/$preset" && env -u DISPLAY -u WAYLAND_DISPLAY "$OLDPWD/build/$preset/app/varno" >/dev/null)
done
cmp "$work/core/Outputm.txt" "$work/soft/Outputm.txt"
echo "soft: Outputm.txt identical to the x87 build's ($(wc -l <"$work/soft/Outputm.txt") hours)"
