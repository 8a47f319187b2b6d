#!/usr/bin/env bash
# Builds the Debian packages of varno (release preset) into build/package/
# and prints their paths: varno, the program, and python3-varno, the Python
# module (VARNO_PYTHON, for Debian's /usr/bin/python3).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package
cmake --preset release -DVARNO_PYTHON=ON -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build --preset release -j"$(nproc)"
cpack --preset release >/dev/null
ls build/package/varno_*.deb build/package/python3-varno_*.deb
