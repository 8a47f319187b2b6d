#!/usr/bin/env bash
# Builds varno (the release preset: no tests, no benchmarks) and runs it on
# the bundled example climate, in a copy of examples/ so that the repository
# stays clean. Opens the chart window when a display is available;
# otherwise computes and writes Outputm.txt only.
#
# VARNO_PROGRAM, when set, names a varno already built, which is run
# instead of building one (the tests run this script so).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${VARNO_PROGRAM:-} ]]; then
  bash scripts/install-deps.sh run
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)" --target varno
  VARNO_PROGRAM=$PWD/build/release/app/varno
fi
program=$(realpath "$VARNO_PROGRAM")

work=$(mktemp -d "${TMPDIR:-/tmp}/varno-example.XXXXXX")
cp examples/Inputm.txt "$work/"
cd "$work"
echo "Running varno in $work"
# varno reads numbers with the decimal separator of the user's locale, and
# the example is written with full stops: its numbers are read under the C
# locale's, whatever the user's is. Everything else keeps the user's
# settings; LC_ALL, which would override LC_NUMERIC, stands in for LANG.
lang=${LC_ALL:-${LANG:-}}
status=0
env -u LC_ALL ${lang:+LANG="$lang"} LC_NUMERIC=C "$program" || status=$?
if ((status == 0)); then
  echo "Outputm.txt: $(wc -l < Outputm.txt) hours written to $work/Outputm.txt"
  head -3 Outputm.txt
fi
exit "$status"
