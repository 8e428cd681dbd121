#!/usr/bin/env bash
# The window's search beside the command line's over the same trees, the time a Cancel click
# takes to bring the window back to idle in the middle of a large file, and the time to list
# every file of a tree (an empty text finds them all).
#
#   bench/window.sh [BUILD_DIR]        (default: build)
#
# Environment: TREES (default "/usr/include /usr"), RARE, COMMON, RUNS (default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
trees=${TREES:-/usr/include /usr}
rare=${RARE:-qZx7Rummage}
common=${COMMON:-the}
runs=${RUNS:-5}
window="$build/bench/window_search"
rummage="$build/src/rummage"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
require_tools "install hyperfine" hyperfine awk
build_if_missing "$window" window_search
build_if_missing "$rummage" rummage
csv=$(mktemp)
trap 'rm -f "$csv"; rm -rf "${big:-}"' EXIT

# rummage exits 1 when it finds nothing, which is no failure here (-i).
cli_mean_ms() {
    hyperfine -i --warmup 1 --runs "$runs" --output=pipe --export-csv "$csv" "$@" >/dev/null
    awk -F, 'NR == 2 { printf "%.1f", $2 * 1000 }' "$csv"
}
window_mean_ms() {
    "$window" --runs "$runs" "$@" 2>/dev/null | sed -E 's/^mean ([0-9.]+) ms.*/\1/'
}

echo "| tree | text | case | window [ms] | command line [ms] | window / command line |"
echo "|:---|:---|:---|---:|---:|---:|"
for tree in $trees; do
    for text in "$rare" "$common"; do
        for rule in ignore match; do
            if [ "$rule" = match ]; then
                w=$(window_mean_ms --match-case "$text" "$tree")
                c=$(cli_mean_ms "$rummage -c -m '*.*' '$text' '$tree'")
            else
                w=$(window_mean_ms "$text" "$tree")
                c=$(cli_mean_ms "$rummage -m '*.*' '$text' '$tree'")
            fi
            echo "| $tree | $text | $rule | $w | $c | $(awk -v w="$w" -v c="$c" 'BEGIN { printf "%.2f", w / c }') |"
        done
    done
done

echo
big=$(mktemp -d)
# Text in the page cache: the workers share the file and read it whole in about a tenth of a
# second, so the Cancel comes early ("Total Files 0" shows that it fell inside the search). A
# sparse file would measure the kernel instead: many threads reading holes of one file now and
# then wait over 10 ms for one read.
{ yes "the quick brown fox jumps over the lazy dog 0123456789 lorem ipsum dolor sit" || true; } | head -c 4G >"$big/big.txt"
cat "$big/big.txt" >/dev/null
echo "Cancel 10 ms into a 4 GB file, click to idle: $("$window" --runs "$runs" --cancel-after 10 needle "$big" 2>/dev/null)"
for tree in $trees; do
    echo "Every file of $tree listed (empty text): $("$window" --runs "$runs" "" "$tree" 2>/dev/null)"
done
