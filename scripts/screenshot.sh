#!/usr/bin/env bash
# Takes docs/screenshot.png: the chart window on the bundled example in
# Xvfb, with the read-out showing where the pointer rests: the hours of the
# pixel column there, their time stamps and the six values.
#
#   bash scripts/screenshot.sh [BUILD_DIR]     (default: build)
#
# Needs a built varno and x_window (cmake --build build --target varno
# x_window), Xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
varno=$PWD/$build/app/varno
x_window=$PWD/$build/tests/gui/x_window

work=$(mktemp -d)
xvfb_pid=
varno_pid=
cleanup() {
  [ -n "$varno_pid" ] && kill -TERM "$varno_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  grep -q '^[0-9]' "$work/display" 2>/dev/null && break
  sleep 0.1
done
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY

cp examples/Inputm.txt "$work/"
(cd "$work" && exec env LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$varno") >/dev/null 2>&1 &
varno_pid=$!
window=
for _ in $(seq 300); do
  window=$("$x_window" find "$varno_pid" | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; exit 1; }
sleep 1
# On the rise of the second spring, where every class has a value.
xdotool mousemove --window "$window" "${SHOT_X:-540}" "${SHOT_Y:-120}"
sleep 1
"$x_window" grab "$window" docs/screenshot.png >/dev/null
echo "docs/screenshot.png"
