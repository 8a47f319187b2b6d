#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format
# says (clang-format 14, Debian's clang-format package; installed when
# missing). Prints the places that differ and fails; fix them with
#   find . \( -path ./build -o -path ./web/node_modules \) -prune -o \
#     \( -name '*.cc' -o -name '*.h' \) -exec clang-format -i {} +
# Works on any copy of the sources, with or without git.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh format
find . \( -path ./build -o -path ./web/node_modules -o -path ./.git \) -prune -o \
  \( -name '*.cc' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
echo "format: every file as .clang-format says"
