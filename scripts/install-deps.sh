#!/usr/bin/env bash
# Installs the Debian packages one kind of work on varno needs, and nothing
# more. Asks apt only for what is missing; uses sudo when not run as root.
#
#   bash scripts/install-deps.sh run       build the program and run it
#   bash scripts/install-deps.sh test      build and run every test, the
#                                          benchmarks and the fuzz targets
#   bash scripts/install-deps.sh package   build the man page and the .deb
#   bash scripts/install-deps.sh format    check the layout of the sources
#   bash scripts/install-deps.sh cross     cross-build for 64-bit ARM and run
#                                          it under qemu-user (x86-64 only)
set -euo pipefail

# Qt Charts' CMake package needs Qt6OpenGL's, which qt6-charts-dev does not
# pull in: libqt6opengl6-dev must be named.
run=(g++ make cmake qt6-base-dev qt6-charts-dev libqt6opengl6-dev
     qt6-svg-dev)                 # the chart saved as SVG
test=("${run[@]}"
  libgtest-dev libbenchmark-dev   # the tests and the benchmarks
  clang libclang-rt-dev           # the fuzz targets (libFuzzer)
  clang-format                    # the format check
  libx11-dev xvfb xdotool         # the window tests in a real X server
  locales                         # localedef for the comma-locale tests
  time)                           # peak memory in the benchmark scripts
package=("${run[@]}"
  scdoc                           # the man page
  dpkg-dev file)                  # dpkg-shlibdeps finds the .deb's dependencies

format=(clang-format)

# Debian's cross compiler, qemu-user, and the target's own libraries from
# the arm64 archive (multiarch), Qt's for the windowed program.
cross=(g++-aarch64-linux-gnu qemu-user-static
  libc6:arm64 libstdc++6:arm64 libgtest-dev:arm64
  qt6-base-dev:arm64 qt6-charts-dev:arm64 libqt6opengl6-dev:arm64 qt6-svg-dev:arm64)

case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${test[@]}") ;;
  package) packages=("${package[@]}") ;;
  format) packages=("${format[@]}") ;;
  cross) packages=("${cross[@]}") ;;
  *) echo "usage: $0 run|test|package|format|cross" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [[ "$1" == cross ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
