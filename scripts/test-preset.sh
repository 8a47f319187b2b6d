#!/usr/bin/env bash
# Configures, builds and tests one preset that builds and runs the tests
# natively (dev, core, soft, asan), from its own tree build/PRESET.
#
#   bash scripts/test-preset.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: $0 dev|core|soft|asan}

bash scripts/install-deps.sh test
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$jobs"
ctest --preset "$preset" -j"$jobs"
