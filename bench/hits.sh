#!/usr/bin/env bash
# rummage --hits beside rg and grep, side by side in one hyperfine run per case, each writing
# every matching line with its path and number to a pipe: a rare and a common text, both case
# rules, default threads. Then the Hits window (hits_window) on every file of the kernel tree
# that holds "mutex_lock", and rummage --hits and the window on one 200 MB file with a hit on
# every line (time and peak memory).
#
#   bench/hits.sh [BUILD_DIR]   environment: TREES (default "/tmp/linux-source-6.1 /usr/include"),
#                               RARE (default EINTR), COMMON (default the), RUNS (default 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
trees=${TREES:-/tmp/linux-source-6.1 /usr/include}
rare=${RARE:-EINTR}
common=${COMMON:-the}
runs=${RUNS:-5}
rummage="$build/src/rummage"
window="$build/bench/hits_window"
kernel=${KERNEL:-/tmp/linux-source-6.1}
source "$here/common.sh"
require_tools "install hyperfine and ripgrep" hyperfine rg grep
build_if_missing "$rummage" rummage
build_if_missing "$window" hits_window
work=$(mktemp -d /tmp/rummage-hitsbench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

machine_line
echo "Load before: $(uptime | sed 's/.*load average/load average/')"
echo
echo "| tree | text | case | rummage --hits [ms] | rg [ms] | grep -rHn [ms] | rummage / rg | lines |"
echo "|:---|:---|:---|---:|---:|---:|---:|---:|"
for tree in $trees; do
    for text in "$rare" "$common"; do
        for rule in ignore match; do
            ours=""; rgCase="-s"; grepCase=""
            [ "$rule" = match ] && ours="-c" || { rgCase="-i"; grepCase="-i"; }
            lines=$("$rummage" --hits $ours -- "$text" "$tree" 2>/dev/null | wc -l)
            hyperfine -i -N --warmup 1 --runs "$runs" --output=pipe --export-csv "$work/t.csv" \
                -n rummage "$rummage --hits $ours -- $text $tree" \
                -n rg "rg -n -H --no-heading -F -a --no-ignore $rgCase -- $text $tree" \
                -n grep "grep -rHn -F -a $grepCase --exclude=.* --exclude-dir=.* -- $text $tree" >/dev/null 2>&1
            read -r r g p < <(awk -F, 'NR > 1 { printf "%.1f ", $2 * 1000 } END { print "" }' "$work/t.csv")
            echo "| $tree | $text | $rule | $r | $g | $p | $(awk -v a="$r" -v b="$g" 'BEGIN { printf "%.2f", a / b }') | $lines |"
        done
    done
done
echo "Load after: $(uptime | sed 's/.*load average/load average/')"

echo
echo "Peak memory, $common ignoring case on $kernel (/usr/bin/time):"
echo "rummage --hits: $( { /usr/bin/time -f '%e s, peak %M KB' "$rummage" --hits -- "$common" "$kernel" | cat >/dev/null; } 2>&1 )"
echo "rg:             $( { /usr/bin/time -f '%e s, peak %M KB' rg -n -H --no-heading -F -a --no-ignore -i -- "$common" "$kernel" | cat >/dev/null; } 2>&1 )"

echo
echo "Hits window, every file of $kernel holding \"mutex_lock\" (ignoring case):"
"$rummage" mutex_lock "$kernel" >"$work/list"
QT_QPA_PLATFORM=offscreen "$window" mutex_lock <"$work/list"

echo
echo "One 200 MB file with a hit on every line:"
big="$work/big.txt"
awk 'BEGIN { for (i = 0; i < 4000000; i++) printf "line %08d holds a needle here, and then some text\n", i }' >"$big"
# Written out first, so that the timing is the search's and not the write-back's.
sync "$big"
ls -l "$big" | awk '{ printf "size %d bytes, ", $5 }'
echo "$(wc -l <"$big") lines"
echo "rummage --hits: $( { /usr/bin/time -f '%e s, peak %M KB' "$rummage" --hits needle "$work" | cat >/dev/null; } 2>&1 )"
echo "rg:             $( { /usr/bin/time -f '%e s, peak %M KB' rg -n -H --no-heading -F -a --no-ignore -i needle "$work" | cat >/dev/null; } 2>&1 )"
echo "$big" | QT_QPA_PLATFORM=offscreen "$window" needle
echo "Load at the end: $(uptime | sed 's/.*load average/load average/')"
