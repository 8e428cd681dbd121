#!/usr/bin/env bash
# Checks that rummage lists the same files as rg and grep (and ugrep) for a case-sensitive
# any-occurrence search, under one set of rules:
#   - hidden names (a leading ".") are neither listed nor entered: rummage's rule, rg's default,
#     ugrep's default, and grep with --exclude='.*' --exclude-dir='.*';
#   - symbolic links are neither listed nor entered: rummage's rule, and the default of rg and
#     grep -r for links met inside the tree; ugrep -r (3.11) reads links to files met in the
#     tree, so it is told -p (--no-dereference);
#   - only regular files are read: rummage and rg skip devices, FIFOs and sockets, grep -r
#     skips devices (-D skip is its default when recursing), ugrep is told -D skip;
#   - every file is searched as bytes (-a), no ignore files (rg --no-ignore; ugrep reads none
#     unless told); rg is told -E none so that it does not transcode files that begin with a
#     UTF-16 byte-order mark. ugrep has no such switch: files that begin with a UTF-16 or UTF-32
#     byte-order mark are left out of its comparison and counted.
#
# It also checks that rummage on its default threads lists the files and counts the totals that
# rummage -j1 does, for both letter-case rules and with the empty text.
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

# True when the file begins with a UTF-16 or UTF-32 byte-order mark.
hasWideBom() {
    case "$(head -c 4 -- "$1" | od -An -tx1 | tr -d ' \n')" in
        fffe* | feff* | 0000feff) return 0 ;;
        *) return 1 ;;
    esac
}

# The names of $2 that are not in $1 or the other way round, one a line.
differences() {
    comm -z -3 "$1" "$2" | tr -d '\t' | tr '\0' '\n'
}

status=0
for tree in $trees; do
    for text in "${texts[@]}"; do
        for letters in -c ""; do
            for threads in "" -j1; do
                "$rummage" $threads $letters --totals -0 -m '*.*' "$text" "$tree" 2>"$work/totals$threads" \
                    | sort -z >"$work/list$threads" || true
            done
            if ! cmp -s "$work/list" "$work/list-j1" || ! cmp -s "$work/totals" "$work/totals-j1"; then
                echo "$tree \"$text\" ${letters:-ignoring case}: default threads and -j1 DIFFER" >&2
                status=1
            fi
        done
        "$rummage" -c -0 -m '*.*' "$text" "$tree" 2>/dev/null | sort -z >"$work/rummage" || true
        rg -j1 -E none -a -l -F -s --no-ignore -0 -- "$text" "$tree" 2>/dev/null | sort -z >"$work/rg" || true
        grep -r -l -F -a -Z --exclude='.*' --exclude-dir='.*' -- "$text" "$tree" 2>/dev/null \
            | sort -z >"$work/grep" || true
        ugrep -r -p -l -F -a -J1 -D skip -0 -- "$text" "$tree" 2>/dev/null | sort -z >"$work/ugrep" || true
        count=$(tr -cd '\0' <"$work/rummage" | wc -c)
        line="$tree \"$text\": rummage $count files"
        for tool in rg grep ugrep; do
            unexplained=()
            widened=0
            while IFS= read -r name; do
                if [ "$tool" = ugrep ] && hasWideBom "$name"; then
                    widened=$((widened + 1))
                else
                    unexplained+=("$name")
                fi
            done < <(differences "$work/rummage" "$work/$tool")
            if [ ${#unexplained[@]} -eq 0 ]; then
                line+=", $tool same"
            else
                line+=", $tool DIFFERS in ${#unexplained[@]}"
                status=1
                printf '    rummage vs %s: %s\n' "$tool" "${unexplained[@]:0:10}" >&2
            fi
            [ $widened -eq 0 ] || line+=" (and $widened UTF-16/32 files only ugrep reads as text)"
        done
        echo "$line"
    done
    for threads in "" -j1; do
        "$rummage" $threads --totals -0 '' "$tree" 2>"$work/totals$threads" | sort -z >"$work/list$threads" || true
    done
    if cmp -s "$work/list" "$work/list-j1" && cmp -s "$work/totals" "$work/totals-j1"; then
        echo "$tree, every file listed: default threads and -j1 the same"
    else
        echo "$tree, every file listed: default threads and -j1 DIFFER" >&2
        status=1
    fi
done
exit $status
