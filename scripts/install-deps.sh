#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages varno needs to build, run and test.
# Asks apt only for what is missing; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake g++ pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev libx11-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  locales xvfb xdotool time
)
if [[ "${1:-}" == "--runtime-only" ]]; then
  packages=(build-essential cmake g++ qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev
            libx11-dev libgtest-dev libbenchmark-dev)
fi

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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
