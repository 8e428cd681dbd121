#!/usr/bin/env bash
# Checks that rummage lists the same files as rg and grep (and ugrep) for a case-sensitive
# any-occurrence search, under one set of rules:
#   - hidden names (a leading ".") are neither listed nor entered: rummage's rule, rg's default,
#     ugrep's default, and grep with --exclude='.*' --exclude-dir='.*';
#   - symbolic links are neither listed nor entered: rummage's rule, and the default of rg,
#     grep -r and ugrep -r for links met inside the tree;
#   - only regular files are read: rummage and rg skip devices, FIFOs and sockets, grep -r
#     skips devices (-D skip is its default when recursing), ugrep is told -D skip;
#   - every file is searched as bytes (-a), no ignore files (rg --no-ignore; ugrep reads none
#     unless told).
#
#   bench/compare_lists.sh [BUILD_DIR]   environment: TREES, RARE, COMMON as for search.sh
set -euo pipefail
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
trees=${TREES:-/usr/include /usr}
texts=("${RARE:-qZx7Rummage}" "${COMMON:-the}" "${EXTRA:-#include}")
work=$(mktemp -d /tmp/rummage-lists-XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

status=0
for tree in $trees; do
    for text in "${texts[@]}"; do
        "$rummage" -c -0 -m '*.*' "$text" "$tree" 2>/dev/null | sort -z >"$work/rummage" || true
        rg -j1 -a -l -F -s --no-ignore -0 -- "$text" "$tree" 2>/dev/null | sort -z >"$work/rg" || true
        grep -r -l -F -a -Z --exclude='.*' --exclude-dir='.*' -- "$text" "$tree" 2>/dev/null \
            | sort -z >"$work/grep" || true
        ugrep -r -l -F -a -J1 -D skip -0 -- "$text" "$tree" 2>/dev/null | sort -z >"$work/ugrep" || true
        count=$(tr -cd '\0' <"$work/rummage" | wc -c)
        line="$tree \"$text\": rummage $count files"
        for tool in rg grep ugrep; do
            if cmp -s "$work/rummage" "$work/$tool"; then
                line+=", $tool same"
            else
                line+=", $tool DIFFERS"
                status=1
                diff <(tr '\0' '\n' <"$work/rummage") <(tr '\0' '\n' <"$work/$tool") \
                    | head -10 | sed "s/^/    rummage vs $tool: /" >&2 || true
            fi
        done
        echo "$line"
    done
done
exit $status
