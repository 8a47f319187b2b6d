#!/usr/bin/env bash
# The page's tests: builds the core in WebAssembly (the web preset), runs the
# core's unit tests under node, then the browser tests in headless Chromium,
# which hold the page's Outputm.txt to the native program's, byte for byte.
# Exits non-zero when anything fails. VARNO_SCREENSHOT=docs/web-screenshot.png
# renews the README's picture of the page.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs
(cd web && npm ci --no-audit --no-fund --loglevel=error)

echo "== The core in WebAssembly and the page"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
echo "== The core's tests under node"
status=0
ctest --preset web -j"$jobs" || status=1  # the browser tests run all the same

echo "== The native program, for the results to compare with"
cmake --preset core >/dev/null
cmake --build --preset core -j"$jobs" --target varno gen_climate
fixtures=$(mktemp -d "${TMPDIR:-/tmp}/varno-web-fixtures.XXXXXX")
trap 'rm -rf "$fixtures"' EXIT
native() {  # native <climate file> <result file>
  local dir
  dir=$(mktemp -d "$fixtures/run.XXXXXX")
  cp "$1" "$dir/Inputm.txt"
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C \
    "$OLDPWD/build/core/app/varno")
  cp "$dir/Outputm.txt" "$2"
}
cp examples/Inputm.txt "$fixtures/example.txt"
native "$fixtures/example.txt" "$fixtures/example.out"
build/core/examples/gen_climate 5000 7 >"$fixtures/second.txt"
native "$fixtures/second.txt" "$fixtures/second.out"
# A logger's export, the Inputm.txt it imports to, and the result of that.
cp tests/data/import/1_minute_iso.csv tests/data/import/1_minute_iso.csv.expected "$fixtures/"
native "$fixtures/1_minute_iso.csv.expected" "$fixtures/import.out"

echo "== The page in headless Chromium"
VARNO_SITE=build/web/site VARNO_FIXTURES="$fixtures" CHROMIUM=/usr/bin/chromium \
  node --test web/tests/ || status=1
exit "$status"
