#!/bin/bash
# End-to-end runs of varno in a real X server (Xvfb):
#  1. on the bundled example the window opens with an empty title and an
#     811 x 427 client area showing all six series colours (saved as
#     varno-window.png beside this test's build files); SIGTERM ends it with
#     exit code 0, "Outputm.txt" has one line per hour, and standard error
#     is empty (no XDG_RUNTIME_DIR is set, as for root in a container);
#  2. its close button ends it with exit code 0 as well;
#  3. with a read-only "Outputm.txt" a box titled "varno" and owned by the
#     application comes first; once closed the window opens as usual, ends
#     with exit code 0, and the file is unchanged;
#  4. without "Inputm.txt" the box titled "Error", owned by no window, is all
#     that shows; once closed the program ends with exit code 217, writes
#     no "Outputm.txt", and standard error holds the two lines of its report;
#  5. reading the chart with real pointer and key events (xdotool): the
#     read-out's cursor line shows while the pointer is over the plot and
#     goes when it leaves; a click on the legend entry "1 day" greys it and
#     takes the black line away; a right drag opens no menu; a right click
#     opens the menu, whose "Save image..." writes a PNG that is the window
#     as shown; Ctrl+I opens the "Summary" window (saved as
#     varno-summary.png); "." shows the read-out's cursor without the pointer;
#     Ctrl+E exports the whole record as CSV, each hour with its time stamp
#     and the values Outputm.txt holds;
#  6. on a terminal (script, from util-linux), with a climate that comes
#     slowly through a pipe: the progress line shows while it is read, and
#     the terminal is blank when the window opens; with a read-only
#     "Outputm.txt" as well, nothing of the line is left when the box comes
#     (its message on a line of its own) nor when the window opens;
#  7. with a climate that fails in its last line, read while the toolkit
#     starts, the box titled "Error" is all that shows: no window, exit code
#     217, the cause on standard error, "Outputm.txt" unchanged;
#  8. the program without its window's library beside it (copied alone):
#     "varno: cannot load the window: ..." on standard error, exit code 127,
#     no window and no "Outputm.txt";
#  9. under a ulimit -v that refuses the hour tables, the same box, exit
#     code 217, "Out of memory" on standard error, "Outputm.txt" unchanged;
# 10. under a ulimit -v that leaves no room to draw the chart, the box
#     of the creation handler's failure ("Out of memory.") comes first, then
#     the window opens as usual, ends with exit code 0, and "Outputm.txt" is
#     unchanged (9 and 10 skipped when VARNO_E2E_NO_ULIMIT is set: sanitizer
#     builds).
#
#   window_e2e.sh VARNO X_WINDOW INPUTM_TXT OUT_DIR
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
work=$(mktemp -d "$out_dir/e2e.XXXXXX")
xvfb_pid=
varno_pid=
feeder_pid=
trap cleanup EXIT

run_dir=

start_display

# Starts varno in a new folder $run_dir (filled by the caller's command $1),
# with at most $limit KiB of address space when $limit is set.
limit=
start_varno() {
  run_dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$run_dir" && eval "$1")
  (cd "$run_dir" && { [ -z "$limit" ] || ulimit -v "$limit"; } &&
   exec env -i PATH=/usr/bin:/bin HOME="$run_dir" DISPLAY="$DISPLAY" \
     LANG=C.UTF-8 QT_QPA_PLATFORM=xcb ${limit:+MALLOC_ARENA_MAX=1} \
     ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     ${LSAN_OPTIONS+LSAN_OPTIONS="$LSAN_OPTIONS"} \
     ${UBSAN_OPTIONS+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
     "$varno") >"$run_dir/stdout" 2>"$run_dir/stderr" &
  varno_pid=$!
}


# Waits for the start-up failure box (titled "Error", owned by no window)
# and closes it.
close_startup_failure_box() {
  local box info
  box=$(wait_window "Error") || exit 1
  info=$("$x_window" info "$box")
  grep -qx "owner none" <<<"$info" || fail "the start-up failure box has an owner: $(grep owner <<<"$info")"
  "$x_window" close "$box" || fail "cannot close the box"
}

# After a start-up failure of a run whose folder held "kept" as Outputm.txt:
# the box alone, exit code 217, the runtime error and a line matching $1 on
# standard error, and Outputm.txt as it was.
expect_startup_failure_kept() {
  close_startup_failure_box
  expect_exit 217
  grep -qx "Runtime error 217 at [0-9A-F]\{8\}" "$run_dir/stderr" || fail "no runtime error report"
  grep -q "$1" "$run_dir/stderr" || fail "the cause is not named ($1): $(cat "$run_dir/stderr")"
  [ "$(cat "$run_dir/Outputm.txt")" = $'kept\r' ] || fail "Outputm.txt changed"
}


# Checks window $1 is the main window: 811 x 427 and no title at all.
check_main_window() {
  local info
  info=$("$x_window" info "$1") || fail "window $1 is gone"
  grep -qx "size 811x427" <<<"$info" || fail "main window: $(grep size <<<"$info"), not 811x427"
  grep -qx "title " <<<"$info" || fail "main window title: $(grep title <<<"$info")"
  grep -qx "wm_name " <<<"$info" || fail "main window WM_NAME: $(grep wm_name <<<"$info")"
}

colours=(000000 8000ff 0080ff 00ff00 808000 ff0000)
hours=$(grep -c '' "$input")

echo "1. the bundled example, ended by SIGTERM"
start_varno "cp '$input' Inputm.txt"
window=$(wait_window "") || exit 1
check_main_window "$window"
# The chart is painted once all six series colours are on screen.
shot="$out_dir/varno-window.png"
counts=
for _ in $(seq 100); do
  counts=$("$x_window" grab "$window" "$shot" "${colours[@]}") || fail "cannot grab the window"
  awk '$2 == 0 {missing = 1} END {exit missing}' <<<"$counts" && break
  sleep 0.1
done
awk '$2 == 0 {missing = 1} END {exit missing}' <<<"$counts" ||
  fail "not every series colour is on screen: $(paste -sd" " <<<"$counts")"
echo "   screenshot: $shot"
kill -TERM "$varno_pid"
expect_exit 0
[ -f "$run_dir/Outputm.txt" ] || fail "Outputm.txt was not written"
lines=$(grep -c '' "$run_dir/Outputm.txt")
[ "$lines" = "$hours" ] || fail "Outputm.txt has $lines lines for $hours hours"
# Started without XDG_RUNTIME_DIR, as root in a container is: nothing of
# the toolkit's on standard error, which is for the program's reports.
[ ! -s "$run_dir/stderr" ] || fail "standard error is not empty: $(head -c 300 "$run_dir/stderr")"

echo "2. the close button"
start_varno "cp '$input' Inputm.txt"
window=$(wait_window "") || exit 1
"$x_window" close "$window" || fail "cannot close the window"
expect_exit 0

echo "3. a read-only Outputm.txt"
start_varno "cp '$input' Inputm.txt && printf 'kept\r\n' > Outputm.txt && chmod 444 Outputm.txt"
box=$(wait_window "varno") || exit 1
info=$("$x_window" info "$box")
grep -qx "owner hidden" <<<"$info" || fail "the failure box is not owned by the application's hidden window: $(grep owner <<<"$info")"
[ "$("$x_window" find "$varno_pid" | wc -l)" = 1 ] || fail "the main window showed before the box closed"
"$x_window" grab "$box" "$out_dir/varno-failure-box.png" >/dev/null || fail "cannot grab the box"
"$x_window" close "$box" || fail "cannot close the box"
window=$(wait_window "") || exit 1
check_main_window "$window"
kill -TERM "$varno_pid"
expect_exit 0
[ "$(cat "$run_dir/Outputm.txt")" = $'kept\r' ] || fail "Outputm.txt changed"

echo "4. no Inputm.txt"
start_varno ":"
box=$(wait_window "Error") || exit 1
[ "$("$x_window" find "$varno_pid" | wc -l)" = 1 ] || fail "a window showed beside the box"
close_startup_failure_box
expect_exit 217
[ ! -e "$run_dir/Outputm.txt" ] || fail "Outputm.txt was written"
grep -q "Runtime error 217 at [0-9A-F]\{8\}" "$run_dir/stderr" || fail "no runtime error report"
[ "$(grep -c '' "$run_dir/stderr")" = 2 ] || fail "more than the report on standard error"

echo "5. reading the chart with real input"
start_varno "cp '$input' Inputm.txt"
window=$(wait_window "") || exit 1
for _ in $(seq 100); do
  counts=$("$x_window" grab "$window" "$work/shot.png" "${colours[@]}") || fail "cannot grab the window"
  awk '$2 == 0 {missing = 1} END {exit missing}' <<<"$counts" && break
  sleep 0.1
done
# Counts of one colour in a fresh grab of the window ($1), or in a file.
count_in_window() {
  "$x_window" grab "$window" "$work/shot.png" "$1" | awk '{print $2}'
}
count_in_file() {
  "$x_window" colours "$2" "$1" | awk -v c="$1" '$1 == c {print $2}'
}
cursor=405060  # the read-out's cursor line, a colour nothing else has
[ "$(count_in_window $cursor)" = 0 ] || fail "a read-out shows before the pointer is on the plot"
xdotool mousemove --window "$window" 300 200
wait_until "count_in_window $cursor" "n > 200" "no read-out cursor line under the pointer"
xdotool mousemove --window "$window" 790 420  # the window's corner, off the plot
wait_until "count_in_window $cursor" "n == 0" "the read-out stays after the pointer left the plot"

# The legend's first entry is "1 day", black, right of the plot.
"$x_window" grab "$window" "$work/shot.png" >/dev/null
black_before=$(count_in_file 000000 "$work/shot.png")
entry=$("$x_window" locate "$work/shot.png" 000000 $((811 - 90))) || fail "no legend entry found"
read -r entry_x entry_y <<<"$entry"
xdotool mousemove --window "$window" $((entry_x + 3)) $((entry_y + 3)) click 1
wait_until "count_in_window b0b0b0" "n > 20" "the legend entry of '1 day' is not greyed"
black_after=$(count_in_window 000000)
[ "$black_after" -lt $((black_before - 200)) ] ||
  fail "the '1 day' line is still drawn ($black_before black pixels before, $black_after after)"

# A right drag pans and opens nothing; a right click opens the menu.
xdotool mousemove --window "$window" 300 200 mousedown 3 mousemove_relative 40 0 \
  mousemove_relative 40 10 mouseup 3
sleep 0.5
[ "$("$x_window" find "$varno_pid" | wc -l)" = 1 ] || fail "a right drag opened a window"
xdotool mousemove --window "$window" 300 200 click 3
wait_until "\"$x_window\" find $varno_pid | wc -l" "n == 2" "a right click opened no menu"
# Copy image, Save image...: the second item; then the file dialog.
saved="$run_dir/chart.png"
xdotool key Down Down Return
wait_window "Save image" >/dev/null || exit 1
sleep 0.5
xdotool type --delay 10 "$saved"
xdotool key Return
wait_until "[ -s '$saved' ] && echo 1 || echo 0" "n == 1" "no PNG saved"
wait_until "\"$x_window\" find $varno_pid | wc -l" "n == 1" "the file dialog stays open"
xdotool mousemove --window "$window" 790 420
sleep 0.3
"$x_window" grab "$window" "$work/shot.png" >/dev/null
shown=$("$x_window" colours "$work/shot.png" "${colours[@]}" b0b0b0)
in_file=$("$x_window" colours "$saved" "${colours[@]}" b0b0b0) || fail "the saved PNG cannot be read"
grep -qx "size 811x427" <<<"$in_file" || fail "saved PNG: $(head -1 <<<"$in_file"), not 811x427"
[ "$shown" = "$in_file" ] ||
  fail "the saved PNG differs from the window: $(paste -sd" " <<<"$in_file") against $(paste -sd" " <<<"$shown")"
cp "$saved" "$out_dir/varno-saved.png"

# Ctrl+I, typed on the window, opens the summary beside it.
xdotool windowfocus --sync "$window" key ctrl+i
summary=$(wait_window "Summary") || exit 1
"$x_window" grab "$summary" "$out_dir/varno-summary.png" >/dev/null ||
  fail "cannot grab the summary"
"$x_window" close "$summary" || fail "cannot close the summary"
wait_until "\"$x_window\" find $varno_pid | wc -l" "n == 1" "the summary stays open"

# The keys: "." shows the read-out's cursor with the pointer off the plot;
# Ctrl+E asks which hours (Return: the whole record), then where.
xdotool key period
wait_until "count_in_window $cursor" "n > 200" "no read-out cursor line after '.'"
csv="$run_dir/data.csv"
xdotool key ctrl+e
wait_window "Export data" >/dev/null || exit 1
sleep 0.3
xdotool key Return
wait_window "Export data as CSV" >/dev/null || exit 1
sleep 0.5
xdotool type --delay 10 "$csv"
xdotool key Return
wait_until "[ -s '$csv' ] && echo 1 || echo 0" "n == 1" "no CSV exported"
wait_until "\"$x_window\" find $varno_pid | wc -l" "n == 1" "the export's dialogs stay open"
# A header, then every hour with its time stamp and the six values that
# Outputm.txt gives (there with 15 digits, here the shortest that read back
# as the same float: equal to 7 digits).
[ "$(head -1 "$csv")" = $'hour,time stamp,1 day,1 week,2 weeks,4 weeks,8 weeks,12 weeks\r' ] ||
  fail "CSV header: $(head -1 "$csv")"
[ "$(wc -l <"$csv")" = $(($(wc -l <"$run_dir/Outputm.txt") + 1)) ] ||
  fail "CSV lines: $(wc -l <"$csv"), Outputm.txt lines: $(wc -l <"$run_dir/Outputm.txt")"
tail -n +2 "$csv" | tr -d '\r' | paste -d, - <(tr -d '\r' <"$run_dir/Outputm.txt") |
  paste -d, - <(cut -f1 "$input") |
  awk -F, '{ line = $9; sub(/^ +/, "", line); split(line, out, " +")
             if ($1 != out[1] || $2 != $10) { print "hour " $1 ": " $0; exit 1 }
             for (c = 1; c <= 6; c++) { a = $(c + 2); b = out[c + 1]
               if ((a - b) ^ 2 > (1e-6 * (b < 0 ? -b : b) + 1e-30) ^ 2) {
                 print "hour " $1 " class " c ": " a " against " b; exit 1 } } }' ||
  fail "the CSV's values are not those of Outputm.txt"
kill -TERM "$varno_pid"
expect_exit 0

echo "6. on a terminal, the progress line"
# The lines a terminal shows after the bytes of $1: CR goes back to column 0
# and later text overwrites, blanks at the ends left out.
visible() {
  awk '{ sub(/\r$/, ""); n = split($0, part, "\r"); line = ""
         for (i = 1; i <= n; i++) line = part[i] substr(line, length(part[i]) + 1)
         sub(/ +$/, "", line); print line }' "$1"
}
# Nothing of the line may be left where the terminal shows text.
expect_line_gone() {
  ! visible "$typescript" | grep -q "varno:" ||
    fail "$1: the progress line is still on the terminal: $(visible "$typescript" | grep "varno:")"
}
for _ in 1 2 3 4 5; do cat "$input"; done >"$work/five.txt"
drawn="varno: reading 65536 hours"
# Starts varno on a terminal (script) in a new folder $run_dir, filled by the
# caller's command $1, reading the example five times over through a pipe:
# the first 70000 lines, then the rest once the line shows (or after 20 s,
# when it never does). Sets $varno_pid to varno's, $script_pid to script's.
start_on_terminal() {
  run_dir=$(mktemp -d "$work/run.XXXXXX")
  typescript="$run_dir/typescript"
  : >"$typescript"
  mkfifo "$run_dir/Inputm.txt"
  (cd "$run_dir" && eval "$1")
  (exec 3>"$run_dir/Inputm.txt"
   head -n 70000 "$work/five.txt" >&3
   for _ in $(seq 400); do grep -qF "$drawn" "$typescript" && break; sleep 0.05; done
   tail -n +70001 "$work/five.txt" >&3) >/dev/null 2>&1 &
  feeder_pid=$!
  # A runtime folder of its own: the toolkit then has no warning to print,
  # which would take the line away (see PrintAboveProgress) before the box.
  mkdir -m 700 "$run_dir/runtime"
  (cd "$run_dir" &&
   exec env -i PATH=/usr/bin:/bin HOME="$run_dir" DISPLAY="$DISPLAY" \
     LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$run_dir/runtime" \
     ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     ${LSAN_OPTIONS+LSAN_OPTIONS="$LSAN_OPTIONS"} \
     ${UBSAN_OPTIONS+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
     script -qfec "exec '$varno'" "$typescript") </dev/null >/dev/null 2>&1 &
  script_pid=$!
  varno_pid=
  for _ in $(seq 100); do
    varno_pid=$(tr -d ' ' <"/proc/$script_pid/task/$script_pid/children" 2>/dev/null)
    [ -n "$varno_pid" ] && return
    sleep 0.05
  done
  fail "script did not start varno"
}
# Ends varno on a terminal with SIGTERM; checks it ends with exit code 0.
end_on_terminal() {
  kill -TERM "$varno_pid"
  varno_pid=$script_pid
  expect_exit 0
  wait "$feeder_pid"
  feeder_pid=
}

start_on_terminal ":"
window=$(wait_window "") || exit 1
grep -qF "$drawn" "$typescript" || fail "the progress line was not drawn while the climate came"
expect_line_gone "at the window"
[ -z "$(visible "$typescript" | grep -v "^Script started" | tr -d '\n')" ] ||
  fail "the terminal shows more than nothing: $(visible "$typescript")"
end_on_terminal

start_on_terminal "printf 'kept\r\n' >Outputm.txt && chmod 444 Outputm.txt"
box=$(wait_window "varno") || exit 1
grep -qF "$drawn" "$typescript" || fail "the progress line was not drawn while the climate came"
expect_line_gone "at the box"
visible "$typescript" | grep -qx "File access denied." ||
  fail "the report is not on a line of its own: $(visible "$typescript")"
"$x_window" close "$box" || fail "cannot close the box"
window=$(wait_window "") || exit 1
expect_line_gone "at the window"
end_on_terminal
[ "$(cat "$run_dir/Outputm.txt")" = $'kept\r' ] || fail "Outputm.txt changed"

echo "7. a climate that fails in its last line"
# Long enough that the toolkit has started, and the form been built, before
# the failing line is read.
for _ in $(seq 60); do cat "$input"; done >"$work/failing.txt"
printf '2001-01-01 00:00\tabc\t0.5\t\r\n' >>"$work/failing.txt"
failing_line=$((hours * 60 + 1))
start_varno "ln -s '$work/failing.txt' Inputm.txt && printf 'kept\r\n' > Outputm.txt"
box=$(wait_window "Error") || exit 1
[ "$("$x_window" find "$varno_pid" | wc -l)" = 1 ] || fail "a window showed beside the box"
expect_startup_failure_kept "^Inputm.txt:$failing_line: "

echo "8. without the window's library"
mkdir "$work/alone"
cp "$varno" "$work/alone/varno"
varno_installed=$varno
varno=$work/alone/varno
start_varno "cp '$input' Inputm.txt"
expect_exit 127
grep -q "^varno: cannot load the window: .*window\.so" "$run_dir/stderr" ||
  fail "no report of the missing library: $(cat "$run_dir/stderr")"
[ ! -e "$run_dir/Outputm.txt" ] || fail "Outputm.txt was written"
# A climate that fails is still reported, before the missing library.
start_varno "printf '1\\t20\\t0.5\\t\\r\\n2\\tabc\\t0.5\\t\\r\\n' > Inputm.txt"
expect_exit 127
varno=$varno_installed
grep -q "^Inputm.txt:2: field 2: 'abc' is not a valid floating point value" "$run_dir/stderr" ||
  fail "the failing climate is not reported: $(cat "$run_dir/stderr")"
[ "$(tail -1 "$run_dir/stderr" | cut -c1-30)" = "varno: cannot load the window:" ] ||
  fail "the missing library is not reported last: $(cat "$run_dir/stderr")"

if [ -n "${VARNO_E2E_NO_ULIMIT:-}" ]; then
  echo "9, 10: skipped (ulimit -v and the sanitizers do not mix)"
  echo "PASS: window 811x427 without title, exit codes 0, 0, 0, 217, 0, 217 and 127, $lines result lines; read-out, legend, menu and saved PNG; the progress line on a terminal"
  exit 0
fi

# A long climate: the example 229 times over, about 4 million hours. A
# first run, unlimited, measures the address
# space a windowed run of it takes at its peak; the limits below take away
# a part of that. One malloc arena, so that the measure does not depend on
# how many per-thread arenas happen to be made.
copies=229
for _ in $(seq $copies); do cat "$input"; done >"$work/long.txt"
room_kib=65536
limit=$((1 << 30))
start_varno "ln -s '$work/long.txt' Inputm.txt"
window=$(wait_window "") || exit 1
peak=$(awk '/^VmPeak:/ {print $2}' "/proc/$varno_pid/status")
kill -TERM "$varno_pid"
expect_exit 0
[ -n "$peak" ] || fail "no VmPeak for the long climate"

# The address space a windowed run of the example takes at its peak. Little
# of it comes after the hour tables' reservation, far less than the tables
# themselves (234,620 KiB), unlike the long climate's points. (Under a
# limit, for its one malloc arena.)
limit=$((1 << 30))
start_varno "cp '$input' Inputm.txt"
window=$(wait_window "") || exit 1
short_peak=$(awk '/^VmPeak:/ {print $2}' "/proc/$varno_pid/status")
kill -TERM "$varno_pid"
expect_exit 0
[ -n "$short_peak" ] || fail "no VmPeak for the example"

echo "9. ulimit -v refuses the hour tables (234,620 KiB)"
# All the example's run took but the tables' size: they cannot be had, the
# box can.
limit=$((short_peak - 234620))
start_varno "ln -s '$work/long.txt' Inputm.txt && printf 'kept\r\n' > Outputm.txt"
expect_startup_failure_kept "^Out of memory$"

echo "10. ulimit -v leaves no room to draw the chart"
# Three quarters of the room the creation handler makes sure of for drawing
# (64 MiB; the series read the model's rows, they take none) taken away:
# it fails before it writes Outputm.txt.
limit=$((peak - room_kib * 3 / 4))
start_varno "ln -s '$work/long.txt' Inputm.txt && printf 'kept\r\n' > Outputm.txt"
box=$(wait_window "varno") || exit 1
info=$("$x_window" info "$box")
grep -qx "owner hidden" <<<"$info" || fail "the failure box is not owned by the application's hidden window"
[ "$("$x_window" find "$varno_pid" | wc -l)" = 1 ] || fail "the main window showed before the box closed"
"$x_window" close "$box" || fail "cannot close the box"
window=$(wait_window "") || exit 1
check_main_window "$window"
grep -qx "Out of memory." "$run_dir/stderr" || fail "no \"Out of memory.\" on standard error"
kill -TERM "$varno_pid"
expect_exit 0
[ "$(cat "$run_dir/Outputm.txt")" = $'kept\r' ] || fail "Outputm.txt changed"
limit=

echo "PASS: window 811x427 without title, exit codes 0, 0, 0, 217, 0, 217, 127, 0, 217 and 0, $lines result lines; read-out, legend, menu and saved PNG; the progress line on a terminal"
