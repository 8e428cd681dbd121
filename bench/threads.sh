#!/usr/bin/env bash
# The search on threads: rummage with its default threads beside rg and ugrep with theirs and
# rg -j1, rummage -j1 beside rg -j1, one 1 GB file, the scaling over the thread count, the walk
# alone, and the peak memory, each comparison side by side in one timing run.
#
#   bench/threads.sh [BUILD_DIR]        (default: build; rummage is built there if missing)
#
# Environment: TREES (default /usr/include, the kernel tree when unpacked at KERNEL, and /usr),
# KERNEL (default /tmp/linux-source-6.1), RARE, COMMON, RUNS (default 10). Output goes to a pipe.
# Without hyperfine the runs are timed by sidebyside.py beside this script; rg and ugrep are
# left out, with a note, where they are not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
walk_count=$build/bench/walk_count
kernel=${KERNEL:-/tmp/linux-source-6.1}
default_trees="/usr/include $(if [ -d "$kernel" ]; then echo "$kernel"; fi) /usr"
trees=${TREES:-$default_trees}
rare=${RARE:-qZx7Rummage}
common=${COMMON:-the}
runs=${RUNS:-10}
cores=$(nproc)

source "$here/common.sh"
require_tools "install time" /usr/bin/time awk
build_if_missing "$rummage" rummage
build_if_missing "$walk_count" walk_count
has() { command -v "$1" >/dev/null; }

# side_by_side NAME COMMAND [NAME COMMAND]...: one timing run, a Markdown table.
side_by_side() {
    if has hyperfine; then
        local args=() table
        table=$(mktemp)
        while [ $# -gt 0 ]; do args+=(-n "$1" "$2"); shift 2; done
        hyperfine --warmup 2 --runs "$runs" --output=pipe --ignore-failure --style=none \
            --export-markdown "$table" "${args[@]}" >/dev/null
        cat "$table"
        rm -f "$table"
    else
        local args=()
        while [ $# -gt 0 ]; do args+=(--name "$1" "$2"); shift 2; done
        "$here/sidebyside.py" --runs "$runs" --warmup 2 "${args[@]}"
    fi
    echo
}

echo "# Search on threads, $(date -u +%Y-%m-%d)"
echo
machine_line
echo "Timer: $(has hyperfine && hyperfine --version || echo "bench/sidebyside.py (hyperfine is not installed)")"
echo "Versions: $("$rummage" --version)$(has rg && echo ", $(rg --version | head -1)")$(has ugrep && echo ", $(ugrep --version | head -1 | cut -d' ' -f1-2)")"
for tool in rg ugrep; do has $tool || echo "Not installed, left out: $tool"; done
echo

for tree in $trees; do
    for text in "$rare" "$common"; do
        for letters in match ignore; do
            if [ "$letters" = match ]; then ours=-c; theirs=; else ours=; theirs=-i; fi
            echo "## $tree, \"$text\", $letters case"
            echo
            set -- rummage "$rummage $ours -m '*.*' '$text' '$tree'"
            has rg && set -- "$@" rg "rg -a -l -F -s $theirs --no-ignore '$text' '$tree'"
            has ugrep && set -- "$@" ugrep "ugrep -r -l -F -a $theirs '$text' '$tree'"
            has rg && set -- "$@" "rg -j1" "rg -j1 -a -l -F -s $theirs --no-ignore '$text' '$tree'"
            set -- "$@" "rummage -j1" "$rummage -j1 $ours -m '*.*' '$text' '$tree'"
            side_by_side "$@"
        done
    done
done

echo "## Scaling over the thread count, \"$rare\", match case; the walk alone beside it"
echo
for tree in $trees; do
    echo "### $tree"
    echo
    set --
    for threads in 1 2 4 8 "$cores"; do
        set -- "$@" "rummage -j$threads" "$rummage -j$threads -c -m '*.*' '$rare' '$tree'"
    done
    side_by_side "$@" "walk alone" "$walk_count '$tree'"
done

# The options cost nothing measurable: five exclude masks that leave out little and --gitignore
# on the kernel tree made a repository (see prepare_git_tree), beside no options.
if [ -d "$kernel" ]; then
    options_tree=$(mktemp -d /tmp/rummage-options-XXXXXX)
    prepare_git_tree "$kernel" "$options_tree/tree"
    excludes="--exclude-dir='node_modules;__pycache__;.svn' --exclude='*.min.js;*.pyc'"
    for text in "$rare" "$common"; do
        echo "## $kernel as a git repository, \"$text\", match case: five exclude masks and --gitignore beside none"
        echo
        side_by_side "no options" "$rummage -c -m '*.*' '$text' '$options_tree/tree'" \
            "five masks, --gitignore" "$rummage -c -m '*.*' $excludes --gitignore '$text' '$options_tree/tree'" \
            "no options -j1" "$rummage -j1 -c -m '*.*' '$text' '$options_tree/tree'" \
            "five masks, --gitignore -j1" "$rummage -j1 -c -m '*.*' $excludes --gitignore '$text' '$options_tree/tree'"
    done
    rm -rf "$options_tree"
fi

big=$(mktemp -d /tmp/rummage-onefile-XXXXXX)
trap 'rm -rf "$big"' EXIT
# A gigabyte of text that does not hold the rare text, read once so it sits in the page cache.
awk 'BEGIN { line = "the quick brown fox jumps over the lazy dog 0123456789 lorem ipsum dolor sit"
             for (i = 0; i < 13981013; ++i) print line }' >"$big/one.txt"
cat "$big/one.txt" >/dev/null
echo "## One file of $(du -h "$big/one.txt" | cut -f1), \"$rare\", match case"
echo
set -- rummage "$rummage -c '$rare' '$big'"
has rg && set -- "$@" "rg -j1" "rg -j1 -a -l -F -s --no-ignore '$rare' '$big'"
set -- "$@" "rummage -j1" "$rummage -j1 -c '$rare' '$big'"
side_by_side "$@"

echo "## Peak memory of rummage with its default threads ($cores), MB"
echo
echo "| run | peak MB |"
echo "|:---|---:|"
peak_memory_rows "" $trees
echo "| \`rummage -c $rare\` on the 1 GB file | $(peak "$rummage" -c "$rare" "$big") |"
