#!/bin/bash
# The real program under a limit on its address space (ulimit -v), without a
# display: when the system refuses the hour tables (MouldIndex's 240 MB and
# the block tables) the program still reports it as a start-up failure,
# "Runtime error 217 at ..." and "Out of memory" on standard error with exit
# code 217, and leaves
# "Outputm.txt" as it was (or absent). The same run under a limit that holds
# the tables computes and writes as usual, so it is the tables the first
# limit refuses. (The windowed cases are in gui/window_e2e.sh.)
#
#   memory_limit_e2e.sh VARNO INPUTM_TXT OUT_DIR
set -u

varno=$(realpath "$1")
input=$2
out_dir=$(realpath -m "$3")

[ -x "$varno" ] || { echo "FAIL: $varno is not built"; exit 1; }
mkdir -p "$out_dir"
work=$(mktemp -d "$out_dir/memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs varno in folder $1 with at most $2 KiB of address space; sets $status.
run_limited() {
  status=0
  (ulimit -v "$2" && cd "$1" && exec env -i PATH=/usr/bin:/bin HOME="$1" "$varno") \
    >"$1/stdout" 2>"$1/stderr" || status=$?
}

# 200,000 KiB: the program and its libraries fit (they take about half of
# it), the tables (about 234,600 KiB) not.
refused=200000
# 2.5 GiB: the tables and all the rest.
enough=2621440

echo "1. the tables refused, with an earlier Outputm.txt"
dir="$work/kept"
mkdir "$dir"
cp "$input" "$dir/Inputm.txt"
printf 'an earlier result\r\n' >"$dir/Outputm.txt"
run_limited "$dir" "$refused"
[ "$status" = 217 ] || fail "exit code $status, not 217: $(cat "$dir/stderr")"
sed -n 1p "$dir/stderr" | grep -qx "Runtime error 217 at [0-9A-F]\{8\}" ||
  fail "no runtime error report: $(cat "$dir/stderr")"
[ "$(sed -n 2p "$dir/stderr")" = "Out of memory" ] || fail "the cause is not named: $(cat "$dir/stderr")"
[ "$(wc -l <"$dir/stderr")" = 2 ] || fail "more than the report: $(cat "$dir/stderr")"
[ "$(cat "$dir/Outputm.txt")" = $'an earlier result\r' ] || fail "Outputm.txt changed"
cmp -s "$dir/Inputm.txt" "$input" || fail "Inputm.txt changed"

echo "2. the tables refused, no Outputm.txt"
dir="$work/none"
mkdir "$dir"
cp "$input" "$dir/Inputm.txt"
run_limited "$dir" "$refused"
[ "$status" = 217 ] || fail "exit code $status, not 217"
[ ! -e "$dir/Outputm.txt" ] || fail "Outputm.txt was created"

echo "3. room for the tables"
run_limited "$dir" "$enough"
[ "$status" = 0 ] || fail "exit code $status with room for the tables: $(cat "$dir/stderr")"
[ "$(grep -c '' "$dir/Outputm.txt")" = "$(grep -c '' "$input")" ] ||
  fail "Outputm.txt does not have one line per hour"

echo "PASS: a refused reservation is reported (exit code 217, Outputm.txt untouched)"
