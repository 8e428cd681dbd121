#!/usr/bin/env bash
# Runs every benchmark against the programs built in BUILD_DIR (default: build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
"$here/walk.sh" "$build"
"$here/search.sh" "$build"
"$here/compare_lists.sh" "$build"
"$here/compare_hits.sh" "$build"
"$here/options.sh" "$build"
"$here/window.sh" "$build"
"$here/print.sh" "$build"
"$here/viewer.sh" "$build"
"$here/replace.sh" "$build"
"$here/list.sh" "$build"
"$here/threads.sh" "$build"
"$here/regex.sh" "$build"
"$here/hits.sh" "$build"
