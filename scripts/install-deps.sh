#!/usr/bin/env bash
# Installs the Debian packages one kind of work on varno needs, and nothing
# more. Asks apt only for what is missing; uses sudo when not run as root.
#
#   bash scripts/install-deps.sh run       build the program and run it
#   bash scripts/install-deps.sh test      build and run every test, the
#                                          benchmarks and the fuzz targets
#   bash scripts/install-deps.sh package   build the man page and the .deb
#   bash scripts/install-deps.sh format    check the layout of the sources
#   bash scripts/install-deps.sh lint      lint the shell scripts and the
#                                          page's JavaScript (node and npm
#                                          too, when there are none yet)
#   bash scripts/install-deps.sh cross     cross-build for 64-bit ARM and run
#                                          it under qemu-user (x86-64 only)
#   bash scripts/install-deps.sh web       build the page in the browser and
#                                          run its tests (node and npm too,
#                                          when there are none yet)
#   bash scripts/install-deps.sh python    build the Python module, run its
#                                          tests, examples and benchmark
set -euo pipefail

# Qt Charts' CMake package needs Qt6OpenGL's, which qt6-charts-dev does not
# pull in: libqt6opengl6-dev must be named.
run=(g++ make cmake qt6-base-dev qt6-charts-dev libqt6opengl6-dev
     qt6-svg-dev                  # the chart saved as SVG
     libfmt-dev)                  # Dragonbox's shortest digits for the CSV export
test=("${run[@]}"
  libgtest-dev libbenchmark-dev   # the tests and the benchmarks
  clang libclang-rt-dev           # the fuzz targets (libFuzzer)
  clang-format                    # the format check
  libx11-dev xvfb xdotool         # the window tests in a real X server
  locales                         # localedef for the comma-locale tests
  time)                           # peak memory in the benchmark scripts
package=("${run[@]}"
  scdoc                           # the man page
  dpkg-dev file                   # dpkg-shlibdeps finds the .deb's dependencies
  python3-dev pybind11-dev)       # the Python module's package

format=(clang-format)

lint=(shellcheck)                 # eslint comes from npm (web/package.json)

# Debian's cross compiler, qemu-user, and the target's own libraries from
# the arm64 archive (multiarch), Qt's for the windowed program.
cross=(g++-aarch64-linux-gnu qemu-user-static file
  libc6:arm64 libstdc++6:arm64 libgtest-dev:arm64
  qt6-base-dev:arm64 qt6-charts-dev:arm64 libqt6opengl6-dev:arm64 qt6-svg-dev:arm64
  libfmt-dev:arm64)

# The page: Debian's emscripten, GoogleTest's sources for the core's tests
# under node, Chromium for the browser tests, and the native program (a
# compiler) that their results are compared with.
web=(g++ make cmake emscripten googletest libgtest-dev chromium
  libbenchmark-dev                 # the native core the page's results are held to
  libfmt-dev libfast-float-dev)    # the import's numbers, where emscripten's C++
                                   # library has no floating-point charconv

# The Python module: pybind11 and NumPy to build it, pytest to test it,
# pandas for the frames, Dask's distributed scheduler for the many-records
# example, matplotlib for the plotting one; all Debian's, for Debian's
# python3. The native program and its benchmark library, which the module's
# results and speed are held to.
python=(g++ make cmake python3 python3-dev pybind11-dev python3-numpy
  python3-pytest python3-pandas python3-dask python3-distributed
  python3-matplotlib libbenchmark-dev libgtest-dev
  libfmt-dev)                      # the shortest decimals of the CSV export

case "${1:-}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${test[@]}") ;;
  package) packages=("${package[@]}") ;;
  format) packages=("${format[@]}") ;;
  lint) packages=("${lint[@]}") ;;
  cross) packages=("${cross[@]}") ;;
  web) packages=("${web[@]}") ;;
  python) packages=("${python[@]}") ;;
  *) echo "usage: $0 run|test|package|format|lint|cross|web|python" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# node and npm from Debian only where there are none: a machine may have
# them from elsewhere (nodesource's node conflicts with Debian's npm).
if [[ "$1" == web || "$1" == lint ]] && ! { command -v node && command -v npm; } >/dev/null; then
  missing+=(nodejs npm)
fi
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The package lists are fetched when there are none yet or an architecture
# was added, and again when an install fails on lists that are out of date;
# not for every group, as a new system installs several in a row.
update=0
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then update=1; fi
if [[ "$1" == cross ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
  update=1
fi
if ((update)); then "${sudo[@]}" apt-get update -qq; fi
install=("${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}")
if ! "${install[@]}" >/dev/null; then
  ((update == 0)) || exit 1
  echo "Installing again with fresh package lists"
  "${sudo[@]}" apt-get update -qq
  "${install[@]}" >/dev/null
fi
