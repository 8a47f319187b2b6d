#!/usr/bin/env bash
# Builds varno and runs every test: the layout check, the dev preset, the
# core without the window (core preset: Qt never looked for), the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer (asan preset), then
# the fuzz targets for a bounded time (fuzz preset). The project's warnings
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

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer (${SECONDS}s in)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== fuzz (${SECONDS}s in)"
bash scripts/fuzz.sh
