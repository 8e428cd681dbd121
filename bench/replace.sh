#!/usr/bin/env bash
# Replace All in the viewer window: 750,000 occurrences in a 30 MB file, its lines ending alike
# (grouped) and mixed (a block per line): the time, the window's longest stall meanwhile, and the
# Undo that takes it back.
#
#   bench/replace.sh [BUILD_DIR]        (default: build)
#
# Environment: RUNS (default 3), LINES (default 750000: one occurrence a line).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
driver="$build/bench/replace_all"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
build_if_missing "$driver" replace_all
machine_line
echo
echo "| step | mean [ms] | fastest [ms] |"
echo "|:---|---:|---:|"
"$driver" --runs "${RUNS:-3}" --lines "${LINES:-750000}" 2>/dev/null
