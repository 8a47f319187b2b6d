#!/bin/bash
# End-to-end runs of varno in a real X server (Xvfb), driven by real key and
# pointer events (xdotool), for what a desktop user meets beyond the chart:
#  1. arguments: --help and --version print to standard output and exit 0
#     with no window; any other argument exits 2 with no window and nothing
#     written;
#  2. a read-only "Outputm.txt": the box keeps its text, and its "Show
#     Details..." button (Tab, Space) opens the cause with the file's name
#     below it: the box grows (saved as varno-failure-details.png);
#  3. no "Inputm.txt": the "Error" box's details likewise (saved as
#     varno-startup-details.png);
#  4. a climate with input notes: the line under the chart shows (saved as
#     varno-notes-line.png), Tab reaches it and Space opens the summary;
#  5. the summary's dates and periods, on a climate that crosses m = 1 twice
#     (class "1 week")
#     and on the bundled example: Ctrl+I, then Alt+E exports both tables as
#     CSV (saved as varno-periods.png before), checked against Outputm.txt
#     and the stamps of Inputm.txt;
#  6. a refused image name: Ctrl+S, a name ending in .jpg, a box over the
#     save dialog; once closed the dialog is still there and takes a .png;
#  7. a long climate (the example 500 times over, about 8.8 million hours):
#     the progress window titled "Varno" shows (saved as
#     varno-progress.png) and is gone when the chart's window opens.
#
#   window_desktop_e2e.sh VARNO X_WINDOW INPUTM_TXT OUT_DIR
#
# Needs Xvfb and xdotool (packages xvfb, xdotool); exits 77 (skipped) only
# when one is missing.
set -u

varno=$1
x_window=$2
input=$3
out_dir=$4

source "$(dirname "$0")/e2e_common.sh"
check_tools

mkdir -p "$out_dir"
work=$(mktemp -d "$out_dir/desktop-e2e.XXXXXX")
xvfb_pid=
varno_pid=
trap cleanup EXIT

run_dir=

start_display

# Starts varno with the arguments after $1 in a new folder $run_dir, filled
# by the caller's command $1.
start_varno() {
  local fill=$1
  shift
  run_dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$run_dir" && eval "$fill")
  (cd "$run_dir" &&
   exec env -i PATH=/usr/bin:/bin HOME="$run_dir" DISPLAY="$DISPLAY" \
     LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
     ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     ${LSAN_OPTIONS+LSAN_OPTIONS="$LSAN_OPTIONS"} \
     ${UBSAN_OPTIONS+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
     "$varno" "$@") >"$run_dir/stdout" 2>"$run_dir/stderr" &
  varno_pid=$!
}

windows() { "$x_window" find "$varno_pid" | wc -l; }

height_of() { "$x_window" info "$1" | awk '/^size / {split($2, s, "x"); print s[2]}'; }

# Opens the details of box $1 with the keyboard (Tab from OK to "Show
# Details...", Space) and checks the box grew; saves it as $2.
open_details() {
  local before
  before=$(height_of "$1")
  xdotool windowfocus --sync "$1" key Tab space
  wait_until "height_of $1" "n > $before + 40" "the box's details did not open"
  sleep 0.3
  "$x_window" grab "$1" "$out_dir/$2" >/dev/null || fail "cannot grab the box"
  echo "   screenshot: $out_dir/$2"
}

echo "1. arguments"
for arg in --help --version; do
  start_varno "cp '$input' Inputm.txt" $arg
  expect_exit 0
  [ -s "$run_dir/stdout" ] || fail "$arg printed nothing"
  [ ! -s "$run_dir/stderr" ] || fail "$arg wrote to standard error: $(cat "$run_dir/stderr")"
  [ ! -e "$run_dir/Outputm.txt" ] || fail "$arg wrote Outputm.txt"
done
start_varno "mkdir other && cp '$input' other/Inputm.txt && cp '$input' Inputm.txt" other/Inputm.txt
expect_exit 2
[ ! -s "$run_dir/stdout" ] || fail "a refused argument wrote to standard output"
grep -q "reads Inputm.txt in the working folder.*varno-import" "$run_dir/stderr" ||
  fail "the refusal does not say what varno reads: $(cat "$run_dir/stderr")"
[ ! -e "$run_dir/Outputm.txt" ] || fail "a refused argument wrote Outputm.txt"

echo "2. a read-only Outputm.txt: the box's details"
start_varno "cp '$input' Inputm.txt && printf 'kept\r\n' > Outputm.txt && chmod 444 Outputm.txt"
box=$(wait_window "varno") || exit 1
open_details "$box" varno-failure-details.png
"$x_window" close "$box" || fail "cannot close the box"
window=$(wait_window "") || exit 1
kill -TERM "$varno_pid"
expect_exit 0
[ "$(cat "$run_dir/Outputm.txt")" = $'kept\r' ] || fail "Outputm.txt changed"

echo "3. no Inputm.txt: the start-up box's details"
start_varno ":"
box=$(wait_window "Error") || exit 1
open_details "$box" varno-startup-details.png
"$x_window" close "$box" || fail "cannot close the box"
expect_exit 217

echo "4. the notes line"
# Humidity in percent in one line, a temperature below -100 in another.
start_varno "cp '$input' Inputm.txt &&
  printf '2002-01-01 00:00\t20\t85\t\r\n2002-01-01 01:00\t-150\t0.5\t\r\n' >> Inputm.txt"
window=$(wait_window "") || exit 1
sleep 1
"$x_window" grab "$window" "$out_dir/varno-notes-line.png" >/dev/null || fail "cannot grab"
echo "   screenshot: $out_dir/varno-notes-line.png"
xdotool windowfocus --sync "$window" key Tab space
summary=$(wait_window "Summary") || exit 1
"$x_window" close "$summary" || fail "cannot close the summary"
kill -TERM "$varno_pid"
expect_exit 0

# The periods with m >= 1 of each class, and each class's peak hour and
# first hour m >= 1, from Outputm.txt ($1), dated by field 1 of Inputm.txt
# ($2): lines "period <class> <start stamp>|<start>|<end stamp>|<end>|<hours>|<open>"
# and "summary <class> <peak hour>|<peak stamp>|<first>|<first stamp>".
expected_tables() {
  tr -d '\r' <"$1" | paste - <(cut -f1 "$2" | tr -d '\r') | awk -F'\t' '
    { nf = split($1, f, " +"); n = 0; for (k = 1; k <= nf; k++) if (f[k] != "") v[++n] = f[k]
      hour = v[1] + 0; stamp[hour] = $2
      for (c = 1; c <= 6; c++) { m = v[c + 1] + 0
        if (hour == 1 || m > peak[c]) { peak[c] = m; peak_hour[c] = hour }
        if (m >= 1) { if (!first[c]) first[c] = hour
                      if (!(c in start)) start[c] = hour }
        else if (c in start) { print "period", c, stamp[start[c]] "|" start[c] "|" stamp[hour - 1] "|" hour - 1 "|" hour - start[c] "|no"; delete start[c] } }
      last = hour }
    END { for (c = 1; c <= 6; c++) {
            if (c in start) print "period", c, stamp[start[c]] "|" start[c] "|" stamp[last] "|" last "|" last - start[c] + 1 "|yes"
            print "summary", c, peak_hour[c] "|" stamp[peak_hour[c]] "|" (first[c] ? first[c] "|" stamp[first[c]] : "–|–") } }' |
    sort
}
# The same from the exported CSV ($1): titles to class numbers.
exported_tables() {
  tr -d '\r' <"$1" | awk -F, '
    BEGIN { split("1 day,1 week,2 weeks,4 weeks,8 weeks,12 weeks", t, ","); for (k in t) c[t[k]] = k }
    $0 == "" { part = 2; next }
    $1 == "Class" { next }
    part != 2 { print "summary", c[$1], $3 "|" $4 "|" $5 "|" $6 }
    part == 2 && $3 != "–" { print "period", c[$1], $2 "|" $3 "|" $4 "|" $5 "|" $6 "|" $8 }' |
    sort
}

# Opens the summary of the running varno, saves it as $1 (a screenshot),
# exports its CSV and checks it against Outputm.txt and Inputm.txt.
check_summary() {
  local window summary csv
  window=$(wait_window "") || exit 1
  xdotool windowfocus --sync "$window" key ctrl+i
  summary=$(wait_window "Summary") || exit 1
  sleep 0.5
  [ -n "$1" ] && { "$x_window" grab "$summary" "$out_dir/$1" >/dev/null || fail "cannot grab"; }
  csv="$run_dir/summary.csv"
  xdotool windowfocus --sync "$summary" key alt+e
  wait_window "Export summary as CSV" >/dev/null || exit 1
  sleep 0.5
  xdotool type --delay 10 "$csv"
  xdotool key Return
  wait_until "[ -s '$csv' ] && echo 1 || echo 0" "n == 1" "no summary CSV exported"
  kill -TERM "$varno_pid"
  expect_exit 0
  expected_tables "$run_dir/Outputm.txt" "$run_dir/Inputm.txt" >"$run_dir/expected"
  exported_tables "$csv" >"$run_dir/exported"
  diff "$run_dir/expected" "$run_dir/exported" >"$run_dir/diff" ||
    fail "the summary's dates and periods differ from Outputm.txt: $(head -20 "$run_dir/diff")"
}

echo "5. dates and periods in the summary"
# Saturated (20 degrees, humidity 1) for 250 hours, dry (0.3) for 600,
# saturated for 250 again, then dry for 200: class "1 week" reaches 1 twice
# and falls back each time.
awk 'BEGIN { h = 0
  for (k = 0; k < 1300; k++) { rh = (k < 250 || (k >= 850 && k < 1100)) ? "1" : "0.3"
    printf "day %d hour %d\t20\t%s\t\r\n", int(h / 24) + 1, h % 24, rh; h++ } }' >"$work/twice.txt"
start_varno "cp '$work/twice.txt' Inputm.txt"
check_summary varno-periods.png
echo "   screenshot: $out_dir/varno-periods.png"
periods=$(grep -c '^period' "$run_dir/expected")
twice=$(grep -c '^period 2 ' "$run_dir/expected")
[ "$twice" -ge 2 ] || fail "the climate that crosses twice gives $twice periods of class '1 week'"
start_varno "cp '$input' Inputm.txt"
check_summary ""
periods=$((periods + $(grep -c '^period' "$run_dir/expected")))

echo "6. a refused image name keeps the save dialog"
start_varno "cp '$input' Inputm.txt"
window=$(wait_window "") || exit 1
xdotool windowfocus --sync "$window" key ctrl+s
dialog=$(wait_window "Save image") || exit 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 10 "$run_dir/chart.jpg"
xdotool key Return
box=$(wait_window "varno") || exit 1
"$x_window" close "$box" || fail "cannot close the box"
sleep 0.3
dialog=$(wait_window "Save image") || exit 1
[ ! -e "$run_dir/chart.jpg" ] || fail "a refused name was written"
xdotool windowfocus --sync "$dialog" key ctrl+a
xdotool type --delay 10 "$run_dir/chart.png"
xdotool key Return
wait_until "[ -s '$run_dir/chart.png' ] && echo 1 || echo 0" "n == 1" "no PNG saved after the refusal"
kill -TERM "$varno_pid"
expect_exit 0

echo "7. the progress window of a long computation"
# The climate comes through a pipe, a copy of the example every 20 ms, until
# the progress window has been seen: the computation lasts as long as the
# writer, however fast the machine.
start_varno "mkfifo Inputm.txt"
(for _ in $(seq 500); do
   [ ! -e "$work/seen" ] || break
   cat "$input"
   sleep 0.02
 done >"$run_dir/Inputm.txt") &
writer=$!
wait_window "Varno" >"$work/progress-id" || { cat "$work/progress-id"; exit 1; }
progress=$(cat "$work/progress-id")
# Once painted: its bar's frame is drawn.
for _ in $(seq 40); do
  sleep 0.05
  "$x_window" grab "$progress" "$out_dir/varno-progress.png" >/dev/null ||
    fail "cannot grab the progress window"
  [ "$("$x_window" colours "$out_dir/varno-progress.png" 000000 | awk '$1 == "000000" {print $2}')" -gt 20 ] && break
done
echo "   screenshot: $out_dir/varno-progress.png"
touch "$work/seen"
wait "$writer"
window=$(wait_window "") || exit 1
[ "$(windows)" = 1 ] || fail "the progress window stays beside the chart's"
kill -TERM "$varno_pid"
expect_exit 0

echo "PASS: arguments, the boxes' details, the notes line, $periods periods checked against Outputm.txt, the save dialog kept after a refused name, the progress window"
