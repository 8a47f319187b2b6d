#!/bin/bash
# varno-import writing the record to a standard output that is full: it
# exits 1 and says why, as for any file it cannot write.
# Usage: import_output_e2e.sh VARNO_IMPORT FIXTURE
set -u
program=$1
fixture=$2
[ -w /dev/full ] || { echo "no /dev/full here"; exit 77; }
err=$("$program" "$fixture" -o - 2>&1 >/dev/full)
code=$?
if [ "$code" != 1 ]; then
  echo "exit code $code, not 1"
  exit 1
fi
if ! grep -qx "varno-import: standard output: No space left on device" <<<"$err"; then
  echo "no failure told on standard error:"
  echo "$err"
  exit 1
fi
