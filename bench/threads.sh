#!/usr/bin/env bash
# The search on threads: rummage with its default threads beside rg, ugrep and ag with theirs and
# rg -j1, rummage -j1 beside rg -j1, on the real trees and on the synthetic ones (one huge
# folder, a deep chain, many tiny files, a chain that ugrep walks whole; made by make_trees.sh),
# every file listed, one 1 GB file, the scaling over the thread count, the walk alone, and the
# peak memory, each comparison side by side in one timing run.
#
#   bench/threads.sh [BUILD_DIR]        (default: build; rummage is built there if missing)
#
# Environment: TREES (default /usr/include, the kernel tree when unpacked at KERNEL, and /usr),
# KERNEL (default /tmp/linux-source-6.1), SYNTHETIC (where make_trees.sh makes its trees, default
# /tmp/rummage-bench-trees), RARE, COMMON, PAIR (a two-letter text of frequent letters that the
# 1 GB file does not hold, default eo), BASELINE (another build's rummage, timed beside this one
# as "baseline" and "baseline -j1"), RUNS (default 10). Output goes to a pipe. Without
# hyperfine the runs are timed by sidebyside.py beside this script; rg, ugrep and ag are left
# out, with a note, where they are not installed.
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
pair=${PAIR:-eo}
synthetic=${SYNTHETIC:-/tmp/rummage-bench-trees}
baseline=${BASELINE:-}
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
for tool in rg ugrep ag; do has $tool || echo "Not installed, left out: $tool"; done
echo

# compare TREE TEXT LETTERS (match or ignore): every tool on its default threads, and on one.
# ugrep stops at 100 levels and ag at 25 unless told: ag is told, ugrep cannot be.
compare() {
    local tree=$1 text=$2 ours theirs
    if [ "$3" = match ]; then ours=-c; theirs=-s; else ours=; theirs=-i; fi
    echo "## $tree, \"$text\", $3 case"
    echo
    set -- rummage "$rummage $ours -m '*.*' '$text' '$tree'"
    [ -z "$baseline" ] || set -- "$@" baseline "$baseline $ours -m '*.*' '$text' '$tree'"
    has rg && set -- "$@" rg "rg -a -l -F $theirs --no-ignore '$text' '$tree'"
    has ugrep && set -- "$@" ugrep "ugrep -r -l -F -a ${theirs/-s/} '$text' '$tree'"
    has ag && set -- "$@" ag "ag -l -Q -a -U --search-binary --depth -1 $theirs '$text' '$tree'"
    has rg && set -- "$@" "rg -j1" "rg -j1 -a -l -F $theirs --no-ignore '$text' '$tree'"
    set -- "$@" "rummage -j1" "$rummage -j1 $ours -m '*.*' '$text' '$tree'"
    [ -z "$baseline" ] || set -- "$@" "baseline -j1" "$baseline -j1 $ours -m '*.*' '$text' '$tree'"
    side_by_side "$@"
}

for tree in $trees; do
    for text in "$rare" "$common"; do
        for letters in match ignore; do
            compare "$tree" "$text" "$letters"
        done
    done
done

mapfile -t made < <("$here/make_trees.sh" "$synthetic")
for tree in "${made[@]:0:3}" "${made[4]}"; do
    for text in "$rare" "$common"; do
        compare "$tree" "$text" match
    done
done

echo "## Every file listed (empty text): default threads beside one"
echo
for tree in "${made[@]:0:3}" $trees; do
    echo "### $tree"
    echo
    set -- rummage "$rummage '' '$tree'" "rummage -j1" "$rummage -j1 '' '$tree'"
    [ -z "$baseline" ] || set -- "$@" baseline "$baseline '' '$tree'"
    side_by_side "$@"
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

# What the options cost: five exclude masks that leave out little and --gitignore on the kernel
# tree made a repository (see prepare_git_tree), beside no options.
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

# A gigabyte of text that holds neither the rare text nor the pair, read once so it sits in the
# page cache.
big=${made[3]}
cat "$big/one.txt" >/dev/null
for text in "$rare" "$pair"; do
    for letters in match ignore; do
        if [ "$letters" = match ]; then ours=-c; theirs=-s; else ours=; theirs=-i; fi
        echo "## One file of $(du -h "$big/one.txt" | cut -f1), \"$text\", $letters case"
        echo
        set -- rummage "$rummage $ours '$text' '$big'"
        has rg && set -- "$@" "rg -j1" "rg -j1 -a -l -F $theirs --no-ignore '$text' '$big'"
        set -- "$@" "rummage -j1" "$rummage -j1 $ours '$text' '$big'"
        [ -z "$baseline" ] || set -- "$@" "baseline -j1" "$baseline -j1 $ours '$text' '$big'"
        side_by_side "$@"
    done
done

echo "## Peak memory of rummage with its default threads ($cores), MB"
echo
echo "| run | peak MB |"
echo "|:---|---:|"
peak_memory_rows "" $trees "${made[@]:0:3}"
echo "| \`rummage -c $rare\` on the 1 GB file | $(peak "$rummage" -c "$rare" "$big") |"
