#!/usr/bin/env bash
# The viewer on a 50 MB file of 750,000 lines and on a file of one 1 MB line, beside a plain
# QPlainTextEdit and QTextDocument::find on the same 50 MB file, in one run of one program.
#
#   bench/viewer.sh [BUILD_DIR]        (default: build)
#
# Environment: RUNS (default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${RUNS:-5}
driver="$build/bench/viewer_open"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
build_if_missing "$driver" viewer_open
machine_line
echo
echo "| step | mean [ms] | fastest [ms] |"
echo "|:---|---:|---:|"
"$driver" --runs "$runs" 2>/dev/null
