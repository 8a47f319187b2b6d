#!/usr/bin/env bash
# The Qt-free parts that run threads, under ThreadSanitizer (the tsan preset):
# the computation with the stages beside the reading, a climate of unknown
# size, two computations at once on two threads, the computation on a thread
# of its own as beside the toolkit's start-up (without the toolkit: Debian's
# Qt is not built for ThreadSanitizer), the table prefaulter and the progress
# line. Exits non-zero on a failed test or a reported race.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh test
echo "== ThreadSanitizer: build (tsan preset)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
echo "== ThreadSanitizer: the threaded tests"
ctest --preset tsan -j"$jobs"
