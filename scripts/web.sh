#!/usr/bin/env bash
# Builds the page that runs varno in the browser (the core in WebAssembly,
# with Debian's emscripten) into build/web/site and serves it at
# http://127.0.0.1:8000/ (PORT overrides). The page computes in the
# browser; the server only hands out its files.
#
#   bash scripts/web.sh          build, then serve until interrupted
#   bash scripts/web.sh build    build only
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-serve}" in
  build | serve) ;;
  *) echo "usage: $0 [build]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh web
# em++ runs parts of itself under node and looks for Debian's node modules
# (acorn) there.
export NODE_PATH=/usr/share/nodejs
(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target varno_page

if [[ "${1:-serve}" == build ]]; then
  echo "varno: the page is in build/web/site"
  exit 0
fi
exec node web/serve.mjs build/web/site "${PORT:-8000}"
