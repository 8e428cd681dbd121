#!/usr/bin/env bash
# Checks that rummage --hits writes the same lines as GNU grep -rHn (C locale) for the four
# search types and both case rules, with and without context, compared as sorted lists of
# lines (the order of files differs: rummage writes the list's order, grep the walk's). The
# rules of compare_lists.sh hold: no hidden names, no links followed, every file as bytes (-a).
# The word rule is spelled as an extended regex: a word character is an ASCII letter or digit.
#
#   bench/compare_hits.sh [BUILD_DIR]   environment: TREE (default /usr/include), TEXTS
set -euo pipefail
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
tree=${TREE:-/usr/include}
read -r -a texts <<<"${TEXTS:-EINTR size_t}"
work=$(mktemp -d /tmp/rummage-hits-XXXXXX)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

pattern() {
    case "$1" in
        any) echo "$2" ;;
        word) echo "(^|[^A-Za-z0-9])$2(\$|[^A-Za-z0-9])" ;;
        starts) echo "(^|[^A-Za-z0-9])$2" ;;
        ends) echo "$2(\$|[^A-Za-z0-9])" ;;
    esac
}

status=0
for text in "${texts[@]}"; do
    for type in any word starts ends; do
        for letterCase in folded stored; do
            for context in "" "-C2"; do
                ours=(); theirs=()
                [ "$letterCase" = stored ] && ours+=(-c) || theirs+=(-i)
                [ -n "$context" ] && ours+=("$context") && theirs+=("$context")
                "$rummage" --hits -m '*.*' -s "$type" "${ours[@]}" -- "$text" "$tree" 2>/dev/null \
                    | sort >"$work/rummage" || true
                grep -r -H -n -a -E "${theirs[@]}" --exclude='.*' --exclude-dir='.*' \
                    -- "$(pattern "$type" "$text")" "$tree" 2>/dev/null | sort >"$work/grep" || true
                lines=$(wc -l <"$work/rummage")
                different=$(comm -3 "$work/rummage" "$work/grep" | wc -l)
                verdict="same"
                if [ "$different" -ne 0 ]; then
                    verdict="$different lines differ"
                    status=1
                    comm -3 "$work/rummage" "$work/grep" | head -5 | cut -c1-200
                fi
                echo "\"$text\" $type $letterCase ${context:-no context}: $lines lines, $verdict"
            done
        done
    done
done
exit $status
