#!/usr/bin/env bash
# The program on 64-bit ARM, from an x86-64 machine: cross-builds the core
# with Debian's cross compiler and runs its tests under qemu-user (aarch64
# preset), runs the program there on the bundled example and compares its
# Outputm.txt byte for byte with this machine's native build (the release
# preset's program, built here), and cross-builds the windowed program
# against Debian's arm64 Qt to make sure it links (aarch64-window preset),
# and packs it as an arm64 .deb whose dependencies are the target's run-time
# libraries.
#
# On a machine that is itself arm64 there is nothing to cross: the README's
# commands build and test the program natively there.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(uname -m) != x86_64 ]]; then
  echo "arm64: this machine is $(uname -m); the native build and tests cover it"
  exit 0
fi

bash scripts/install-deps.sh cross
# scdoc and dpkg-shlibdeps for the .deb, there before the window's build is
# configured, so that it makes the man page; and the native program the
# ARM one's result is held to.
bash scripts/install-deps.sh package
jobs=$(nproc)

echo "== arm64: build the core and run its tests under qemu-user (${SECONDS}s in)"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j"$jobs"
ctest --preset aarch64 -j"$jobs"

echo "== arm64: the bundled example, byte for byte as on x86-64 (${SECONDS}s in)"
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target varno
native=build/release/app/varno
work=$(mktemp -d "${TMPDIR:-/tmp}/varno-arm64.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/arm64" "$work/native"
cp examples/Inputm.txt "$work/arm64/"
cp examples/Inputm.txt "$work/native/"
(cd "$work/native" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$OLDPWD/$native")
(cd "$work/arm64" && qemu-aarch64-static "$OLDPWD/build/aarch64/app/varno")
cmp "$work/native/Outputm.txt" "$work/arm64/Outputm.txt"
echo "arm64: Outputm.txt identical to x86-64's ($(wc -c < "$work/arm64/Outputm.txt") bytes)"

echo "== arm64: the windowed program links against arm64 Qt (${SECONDS}s in)"
cmake --preset aarch64-window >/dev/null
# The program, and with it its window's library.
cmake --build --preset aarch64-window -j"$jobs" --target varno
file build/aarch64-window/app/varno build/aarch64-window/lib/varno/window.so

echo "== arm64: the .deb, with the target's run-time libraries (${SECONDS}s in)"
cmake --build --preset aarch64-window -j"$jobs" --target man_page
rm -f build/aarch64-window/varno_*.deb
(cd build/aarch64-window && cpack -G DEB >/dev/null)
deb=$(ls build/aarch64-window/varno_*_arm64.deb)
dpkg-deb -f "$deb" Architecture Depends
dpkg-deb -x "$deb" "$work/deb"
file "$work/deb/usr/bin/varno" | grep -q 'ARM aarch64'
# The window's library, which the program loads when a display is there.
window_library=$(find "$work/deb/usr/lib" -path '*/varno/window.so')
file "$window_library" | grep -q 'ARM aarch64'
echo "arm64: $deb"
