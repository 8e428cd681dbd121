#!/usr/bin/env bash
# Formats the C++ sources that git tracks under src/, tests/ and bench/ in place, by .clang-format
# and with the clang-format of Debian 12, the one CI checks with: another version breaks some lines
# otherwise. With --check nothing is written: each line that would change is shown, and the exit
# status is not 0.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "$formatter is missing: install it with 'make setup'." >&2; exit 1; }
case "${1:-}" in
    "") mode=(-i) ;;
    --check) mode=(--dry-run -Werror) ;;
    *) echo "Usage: $0 [--check]" >&2; exit 2 ;;
esac
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    | xargs -0 "$formatter" "${mode[@]}"
