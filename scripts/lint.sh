#!/usr/bin/env bash
# The linters of the languages besides C++ (whose layout
# scripts/check-format.sh checks): shellcheck (Debian's) on every shell
# script, eslint (npm, web/eslint.config.js) on the page's modules, its
# worker, its tests, its benchmark and its file server. Installs what is
# missing. Any finding fails; an exclusion is written at its line with the
# reason. Works on any copy of the sources, with or without git.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh lint

echo "== shellcheck"
scripts=()
while IFS= read -r -d '' file; do scripts+=("$file"); done < <(
  find . \( -path ./build -o -path ./web/node_modules -o -path ./.git \) -prune -o \
    -type f \( -name '*.sh' -o -path ./.ci/run \) -print0 | sort -z)
shellcheck --version | sed -n 2p
# -x: a script's sourced files are read with it, found beside it
# (tests/gui/e2e_common.sh) or from the top of the sources (scripts/xvfb.sh).
shellcheck -x -P SCRIPTDIR "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, no findings"

echo "== eslint"
(cd web && npm ci --no-audit --no-fund --loglevel=error && node_modules/.bin/eslint --max-warnings 0 .)
echo "eslint: the page's JavaScript, no findings"
