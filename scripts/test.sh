#!/usr/bin/env bash
# Builds varno and runs every test: the layout check, the normal build, the
# core without the window (Qt never looked for), the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the fuzz targets for a
# bounded time. The project's warnings are errors throughout.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

echo "== format"
bash scripts/check-format.sh

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== build and test the core without the window or Qt"
cmake -S . -B build-core -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_WERROR=ON -DVARNO_GUI=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build build-core -j"$jobs"
ctest --test-dir build-core --output-on-failure -j"$jobs"

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVARNO_SANITIZE=ON -DVARNO_BENCH=OFF \
  -DVARNO_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [[ -x scripts/fuzz.sh ]]; then
  echo "== fuzz"
  bash scripts/fuzz.sh
fi
