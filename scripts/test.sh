#!/usr/bin/env bash
# Builds varno and runs every test: the layout check, the dev preset, the
# core without the window (core preset: Qt never looked for), the core on
# the software extended format (soft preset) with its result on the example
# held byte for byte to the x87 build's, the core cross-built for 64-bit ARM
# and tested under qemu-user (scripts/test-arm64.sh), the core in
# WebAssembly under node and the page in headless Chromium
# (scripts/test-web.sh), the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer (asan preset), then the fuzz
# targets for a bounded time (fuzz preset), and again on the software
# extended format (fuzz-soft preset). The project's warnings
# are errors throughout.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
jobs=$(nproc)

echo "== format (${SECONDS}s in)"
bash scripts/check-format.sh

echo "== build and test (${SECONDS}s in)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

echo "== build and test the core without the window or Qt (${SECONDS}s in)"
cmake --preset core >/dev/null
cmake --build --preset core -j"$jobs"
ctest --preset core -j"$jobs"

echo "== the core on the software extended format (${SECONDS}s in)"
cmake --preset soft >/dev/null
cmake --build --preset soft -j"$jobs"
ctest --preset soft -j"$jobs"
root=$(pwd)
work=$(mktemp -d)
for preset in dev soft; do
  mkdir "$work/$preset"
  cp examples/Inputm.txt "$work/$preset/"
  (cd "$work/$preset" && env -u DISPLAY -u WAYLAND_DISPLAY "$root/build/$preset/app/varno" >/dev/null)
done
cmp "$work/dev/Outputm.txt" "$work/soft/Outputm.txt"
rm -rf "$work"

echo "== 64-bit ARM: cross-built, tested under qemu-user (${SECONDS}s in)"
bash scripts/test-arm64.sh

echo "== the core in WebAssembly under node, the page in headless Chromium (${SECONDS}s in)"
bash scripts/test-web.sh

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer (${SECONDS}s in)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== fuzz (${SECONDS}s in)"
bash scripts/fuzz.sh

echo "== fuzz on the software extended format (${SECONDS}s in)"
FUZZ_PRESET=fuzz-soft FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh
