#!/usr/bin/env bash
# Builds varno and runs every test: the jobs of CI's test root, here, in
# CI's order (the table in .ci/run; `bash .ci/run --list` prints it):
# the format check, the linters, the dev preset (the whole program), the
# core without Qt, the software extended format, 64-bit ARM under
# qemu-user, the page (WebAssembly under node, headless Chromium), the
# Python module, ThreadSanitizer, AddressSanitizer + UndefinedBehavior-
# Sanitizer, and the fuzz targets for a bounded time. Each job installs
# what it needs (scripts/install-deps.sh) and builds its own trees. The
# project's warnings are errors throughout.
#
#   bash scripts/test.sh            every job
#   bash scripts/test.sh JOB...     only these (e.g. dev asan)
#
# Ends with each job's time; a failed job does not stop the others, and is
# named at the end with its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash .ci/run --here "$@"
