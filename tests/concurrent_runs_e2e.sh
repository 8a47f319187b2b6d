#!/bin/bash
# Runs of the real program that meet in one folder, without a display:
#  1. two started at the same moment, again and again: both end cleanly;
#     each either writes the whole correct "Outputm.txt" (exit code 0) or
#     reports the lock the other holds ("Outputm.txt: I/O error 32.", exit
#     code 1); at least one writes, and the file is always the whole correct
#     result, never a mix;
#  2. one killed (SIGKILL) while it writes "Outputm.txt": the file holds a
#     prefix of the correct result; the next run replaces it whole.
#
#   concurrent_runs_e2e.sh VARNO INPUTM_TXT OUT_DIR [ROUNDS]
set -u

varno=$(realpath "$1")
input=$2
out_dir=$(realpath -m "$3")
rounds=${4:-12}

[ -x "$varno" ] || { echo "FAIL: $varno is not built"; exit 1; }
# In a cross build: the emulator's words (qemu-user), set by the test.
read -r -a emulator <<<"${VARNO_EMULATOR:-}"
mkdir -p "$out_dir"
work=$(mktemp -d "$out_dir/concurrent.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs varno in folder $1 in the background, output in $1/stdout.$2 and
# $1/stderr.$2; sets $started to its pid.
start_varno() {
  (cd "$1" && exec env -i PATH=/usr/bin:/bin HOME="$1" \
     ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     ${UBSAN_OPTIONS+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
     "${emulator[@]}" "$varno") >"$1/stdout.$2" 2>"$1/stderr.$2" &
  started=$!
  pids+=("$started")
}

# A climate long enough that writing its result takes a while: the bundled
# example twenty times over (about 350,000 hours, a result of 56 MB).
for _ in $(seq 20); do cat "$input"; done >"$work/Inputm.txt"

# The correct result, from a run alone.
mkdir "$work/alone"
cp "$work/Inputm.txt" "$work/alone/"
start_varno "$work/alone" 0
wait "$started" || fail "the run alone ended with exit code $?"
reference="$work/alone/Outputm.txt"
size=$(stat -c %s "$reference")
[ "$size" -gt 0 ] || fail "the run alone wrote nothing"

echo "1. two runs at once, $rounds times"
locks=0
for round in $(seq "$rounds"); do
  dir="$work/pair.$round"
  mkdir "$dir"
  cp "$work/Inputm.txt" "$dir/"
  # An earlier, different result that either run replaces.
  printf 'an earlier result\r\n' >"$dir/Outputm.txt"
  start_varno "$dir" a
  a=$started
  start_varno "$dir" b
  b=$started
  writers=0
  for run in a b; do
    pid=$a
    [ "$run" = b ] && pid=$b
    status=0
    wait "$pid" || status=$?
    case "$status" in
      0)
        [ ! -s "$dir/stderr.$run" ] || fail "round $round: run $run said: $(cat "$dir/stderr.$run")"
        writers=$((writers + 1))
        ;;
      1)
        [ "$(cat "$dir/stderr.$run")" = "Outputm.txt: I/O error 32." ] ||
          fail "round $round: run $run ended with 1 and said: $(cat "$dir/stderr.$run")"
        locks=$((locks + 1))
        ;;
      *) fail "round $round: run $run ended with exit code $status: $(cat "$dir/stderr.$run")" ;;
    esac
  done
  [ "$writers" -ge 1 ] || fail "round $round: neither run wrote the result"
  cmp -s "$dir/Outputm.txt" "$reference" ||
    fail "round $round: Outputm.txt is not the correct result ($(stat -c %s "$dir/Outputm.txt") bytes of $size)"
  rm -rf "$dir"
done
echo "   $((2 * rounds - locks)) runs wrote the whole result, $locks reported the lock"

echo "2. a run killed while it writes"
caught=
for attempt in $(seq 10); do
  dir="$work/killed.$attempt"
  mkdir "$dir"
  cp "$work/Inputm.txt" "$dir/"
  printf 'an earlier result\r\n' >"$dir/Outputm.txt"
  start_varno "$dir" k
  pid=$started
  # The file is cut to nothing before the first block goes out: wait for a
  # length between nothing and the whole that begins as the result does
  # (the earlier result may still be there when the length is read, and be
  # cut by the time its first bytes are).
  while kill -0 "$pid" 2>/dev/null; do
    now=$(stat -c %s "$dir/Outputm.txt" 2>/dev/null || echo 0)
    if [ "$now" -gt 0 ] && [ "$now" -lt "$size" ] &&
       [ "$(head -c 3 "$dir/Outputm.txt")" = "$(head -c 3 "$reference")" ]; then
      kill -KILL "$pid"
      break
    fi
    sleep 0.005
  done
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" = 137 ] || continue  # it finished first: try again
  left=$(stat -c %s "$dir/Outputm.txt")
  [ "$left" -lt "$size" ] || continue
  caught=$dir
  break
done
[ -n "$caught" ] || fail "no run was caught in the middle of writing"
[ "$left" -gt 0 ] || fail "the killed run left an empty file"
cmp -s -n "$left" "$caught/Outputm.txt" "$reference" ||
  fail "the killed run left $left bytes that are not a prefix of the correct result"
echo "   killed with $left of $size bytes written: a prefix of the correct result"
start_varno "$caught" again
status=0
wait "$started" || status=$?
[ "$status" = 0 ] || fail "the run after the kill ended with exit code $status"
cmp -s "$caught/Outputm.txt" "$reference" || fail "the run after the kill did not replace the file whole"
echo "   the next run replaced it whole"

echo "PASS: runs at once never mixed their results; a killed run left a prefix"
