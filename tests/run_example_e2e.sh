#!/bin/bash
# scripts/run-example.sh on a built program, without a display, under a
# locale whose decimal separator is a comma (built with localedef) and under
# the C locale: the bundled example, written with full stops, is read and
# its result written in both.
#
#   run_example_e2e.sh VARNO SOURCE_DIR OUT_DIR
set -u

varno=$(realpath "$1")
source_dir=$2
out_dir=$(realpath -m "$3")

mkdir -p "$out_dir"
work=$(mktemp -d "$out_dir/run-example.XXXXXX")
trap 'rm -rf "$work"' EXIT

locales="$work/locales"
mkdir -p "$locales"
if ! localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 &&
   [ ! -e "$locales/de_DE.UTF-8/LC_NUMERIC" ]; then
  echo "SKIP: localedef cannot build a comma locale here"
  exit 77
fi
hours=$(wc -l < "$source_dir/examples/Inputm.txt")

status=0
for locale in de_DE.UTF-8 C; do
  mkdir -p "$work/tmp.$locale"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LOCPATH="$locales" \
          LC_ALL="$locale" TMPDIR="$work/tmp.$locale" VARNO_PROGRAM="$varno" \
          bash "$source_dir/scripts/run-example.sh" 2>"$work/stderr")
  code=$?
  if [ "$code" -ne 0 ] || [ -s "$work/stderr" ]; then
    echo "FAIL: LC_ALL=$locale: exit $code, stderr: $(head -c 300 "$work/stderr")"
    status=1
    continue
  fi
  if ! grep -q "^Outputm.txt: $hours hours written" <<<"$out"; then
    echo "FAIL: LC_ALL=$locale: $out"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
