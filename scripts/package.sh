#!/usr/bin/env bash
# Builds the Debian package of varno (release preset) into build/package/
# and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
cpack --preset release >/dev/null
ls build/package/varno_*.deb
