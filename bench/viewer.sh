#!/usr/bin/env bash
# The viewer on a 50 MB file of 750,000 lines, on a 50 MB UTF-16 file and on a file of one 1 MB
# line, beside a plain QPlainTextEdit and QTextDocument::find on the same 50 MB file, in one run
# of one program; then the viewer alone on a file of MEGABYTES: open, load, the window's longest
# stall, peak memory, the first key after the load; and on a file of mixed line ends of three
# fifths of that size: load, the first key, the memory left after a close.
#
#   bench/viewer.sh [BUILD_DIR]        (default: build)
#
# Environment: RUNS (default 5), MEGABYTES (default 500; 0 leaves the large file out).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${RUNS:-5}
megabytes=${MEGABYTES:-500}
driver="$build/bench/viewer_open"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
build_if_missing "$driver" viewer_open
machine_line
echo
echo "| step | mean [ms] | fastest [ms] |"
echo "|:---|---:|---:|"
"$driver" --runs "$runs" 2>/dev/null
if [ "$megabytes" -gt 0 ]; then
    echo
    echo "| step | mean [ms, MB] | fastest [ms, MB] |"
    echo "|:---|---:|---:|"
    "$driver" --runs "$runs" --megabytes "$megabytes" 2>/dev/null
fi
