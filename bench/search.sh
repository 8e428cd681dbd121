#!/usr/bin/env bash
# Warm-cache search times of rummage -j1 beside rg -j1, GNU grep and ugrep -J1, and its peak memory.
#
#   bench/search.sh [BUILD_DIR]          (default: build; the program is built there if missing)
#
# Environment: TREES (default "/usr/include /usr"), RARE and COMMON (the two texts), RUNS
# (hyperfine runs per command, default 10), OUT (folder for the tables, default a new one in /tmp).
# Output goes to a pipe (--output=pipe): grep and ugrep stop at the first match when their
# output is /dev/null, which would measure something else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
trees=${TREES:-/usr/include /usr}
rare=${RARE:-qZx7Rummage}
common=${COMMON:-the}
runs=${RUNS:-10}
out=${OUT:-$(mktemp -d /tmp/rummage-bench-XXXXXX)}

source "$here/common.sh"
require_tools "install hyperfine ripgrep ugrep grep time" hyperfine rg grep ugrep /usr/bin/time
build_if_missing "$rummage" rummage
mkdir -p "$out"

echo "# Search benchmark, $(date -u +%Y-%m-%d)"
echo
machine_line
echo "Versions: $("$rummage" --version), $(rg --version | head -1), $(grep --version | head -1)," \
     "$(ugrep --version | head -1 | cut -d' ' -f1-2), $(hyperfine --version)"
echo

# One hyperfine run per tree, text and letter-case rule, the four tools side by side.
for tree in $trees; do
    for text in "$rare" "$common"; do
        for letters in match ignore; do
            if [ "$letters" = match ]; then rummageCase=-c; otherCase=; else rummageCase=; otherCase=-i; fi
            name="$(basename "$tree")-$text-$letters"
            echo "## $tree, text \"$text\", $letters case"
            echo
            hyperfine --warmup 2 --runs "$runs" --output=pipe --ignore-failure --style=none \
                --export-markdown "$out/$name.md" \
                -n "rummage -j1" "$rummage -j1 $rummageCase -m '*.*' '$text' '$tree'" \
                -n rg "rg -j1 -a -l -F -s $otherCase --no-ignore '$text' '$tree'" \
                -n grep "grep -r -l -F -a $otherCase --exclude='.*' --exclude-dir='.*' '$text' '$tree'" \
                -n ugrep "ugrep -r -l -F -a -J1 $otherCase '$text' '$tree'" >"$out/$name.log"
            cat "$out/$name.md"
            echo
        done
    done
done

echo "## Peak memory of rummage (maximum resident set)"
echo
echo "| run | peak MB |"
echo "|---|---|"
peak_memory_rows -j1 $trees
big=$(mktemp -d /tmp/rummage-bigfile-XXXXXX)
fallocate -l 2G "$big/big.bin" 2>/dev/null || truncate -s 2G "$big/big.bin"
echo "x $rare" >"$big/small.txt"
echo "| \`rummage -j1 -c $rare\` on a 2 GB file and a small one | $(peak "$rummage" -j1 -c "$rare" "$big") |"
rm -rf "$big"
echo
echo "Tables and hyperfine logs: $out"
