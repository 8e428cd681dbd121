#!/usr/bin/env bash
# Warm-cache time of the walk ("*.*", subdirectories on) beside find over the same entries:
# hidden names neither listed nor entered, symbolic links not followed, regular files only.
#
#   bench/walk.sh [BUILD_DIR]          (default: build; walk_count is built there if missing)
#
# Environment: TREES (default "/usr"), RUNS (hyperfine runs per command, default 10), OUT
# (folder for the tables, default a new one in /tmp). Both commands write to a pipe
# (--output=pipe); find prints every path, walk_count only its two counts.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
walk_count=${WALK_COUNT:-$build/bench/walk_count}
trees=${TREES:-/usr}
runs=${RUNS:-10}
out=${OUT:-$(mktemp -d /tmp/rummage-walk-XXXXXX)}

source "$here/common.sh"
require_tools "install hyperfine findutils" hyperfine find awk
build_if_missing "$walk_count" walk_count
mkdir -p "$out"

echo "# Walk benchmark, $(date -u +%Y-%m-%d)"
echo
machine_line
echo "Versions: $(find --version | head -1), $(hyperfine --version), $(c++ --version | head -1)"
echo

status=0
for tree in $trees; do
    walk_counts=$("$walk_count" "$tree")
    walk_dirs=$(awk '/^directories/ {print $2}' <<<"$walk_counts")
    walk_files=$(awk '/^files/ {print $2}' <<<"$walk_counts")
    find_dirs=$(find "$tree" -name '.*' -prune -o -type d -print | wc -l)
    find_files=$(find "$tree" -name '.*' -prune -o -type f -print | wc -l)
    echo "## $tree"
    echo
    echo "Counts: walk_count $walk_dirs directories, $walk_files files;" \
         "find $find_dirs directories, $find_files files."
    if [ "$walk_dirs" != "$find_dirs" ] || [ "$walk_files" != "$find_files" ]; then
        echo "COUNTS DIFFER"
        status=1
    fi
    echo
    name=$(echo "$tree" | tr '/' '_')
    hyperfine --warmup 2 --runs "$runs" --output=pipe --style none \
        --export-markdown "$out/walk$name.md" --export-csv "$out/walk$name.csv" \
        -n walk_count "$walk_count '$tree'" \
        -n find "find '$tree' -name '.*' -prune -o -type f -print" >/dev/null
    cat "$out/walk$name.md"
    echo
    # The target: the walk takes at most 1.2 times find's mean time.
    awk -F, 'NR > 1 {mean[$1] = $2}
        END {ratio = mean["walk_count"] / mean["find"];
             printf "walk_count / find: %.2f (target at most 1.20)\n", ratio;
             exit ratio > 1.2}' "$out/walk$name.csv" || status=1
    echo
done
exit $status
