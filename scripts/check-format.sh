#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says
# (clang-format 14, Debian's clang-format package; installed when missing).
# Prints the places that differ and fails; fix them with
#   git ls-files '*.cc' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  echo "Installing: clang-format"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang-format >/dev/null
fi

git ls-files -z '*.cc' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every file as .clang-format says"
