#!/usr/bin/env bash
# Regular-expression search: rummage -e beside rg -l, with all threads and with one, the file
# lists of both compared (matching and ignoring case), rummage's peak memory, and the
# pathological pattern.
#
#   bench/regex.sh [BUILD_DIR]          (default: build; the program is built there if missing)
#
# Environment: TREES (default "/usr/include /tmp/linux-source-6.1"; the kernel tree comes from
# the linux-source-6.1 package: tar -xf /usr/src/linux-source-6.1.tar.xz -C /tmp), RUNS
# (hyperfine runs per command, default 5), OUT (folder for the tables, default a new one in
# /tmp). Output goes to a pipe (--output=pipe).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
trees=${TREES:-/usr/include /tmp/linux-source-6.1}
runs=${RUNS:-5}
out=${OUT:-$(mktemp -d /tmp/rummage-regex-bench-XXXXXX)}
patterns=(
    'PM_RESUME'
    'spin_lock_irq(save|restore)'
    'struct [a-z_]+_operations'
    '[A-Z]{4,}_DEBUG'
    '0x[0-9a-f]{8}[^0-9a-f]'
    '(?i)copyright .* linux'
    '[a-z]+[0-9]{6}'
)

source "$here/common.sh"
require_tools "install hyperfine ripgrep time" hyperfine rg /usr/bin/time
build_if_missing "$rummage" rummage
mkdir -p "$out"
quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

echo "# Regular-expression benchmark, $(date -u +%Y-%m-%d)"
echo
machine_line
echo "Versions: $("$rummage" --version), $(rg --version | head -1), $(hyperfine --version)"
echo "Load before: $(uptime)"
echo

echo "## File lists against rg -l --no-ignore -a (sorted; hidden names skipped by both)"
echo
echo "| tree | pattern | case | files | same as rg |"
echo "|---|---|---|---:|---|"
for tree in $trees; do
    for pattern in "${patterns[@]}"; do
        for letters in match ignore; do
            if [ "$letters" = match ]; then ours=-c; theirs=-s; else ours=; theirs=-i; fi
            "$rummage" $ours -e "$pattern" "$tree" | sort >"$out/rummage.list" || true
            rg -l -a --no-ignore $theirs -e "$pattern" "$tree" | sort >"$out/rg.list" || true
            if cmp -s "$out/rummage.list" "$out/rg.list"; then same=yes; else
                same="no: $(comm -23 "$out/rummage.list" "$out/rg.list" | wc -l) only ours," \
                     "$(comm -13 "$out/rummage.list" "$out/rg.list" | wc -l) only rg's"
                diff "$out/rummage.list" "$out/rg.list" >"$out/$(basename "$tree")-$letters-$(echo "$pattern" | tr -c 'A-Za-z0-9' _).diff" || true
            fi
            echo "| $tree | \`$pattern\` | $letters | $(wc -l <"$out/rummage.list") | $same |"
        done
    done
done
echo

# One hyperfine run per tree and pattern, matching case: both programs with all threads, then
# both on one.
for tree in $trees; do
    for pattern in "${patterns[@]}"; do
        name="$(basename "$tree")-$(echo "$pattern" | tr -c 'A-Za-z0-9' _)"
        p=$(quoted "$pattern")
        echo "## $tree, \`$pattern\`"
        echo
        hyperfine --warmup 1 --runs "$runs" --output=pipe --ignore-failure --style=none \
            --export-markdown "$out/$name.md" \
            -n rummage "$rummage -c -e $p '$tree'" \
            -n rg "rg -l -a --no-ignore -s -e $p '$tree'" \
            -n "rummage -j1" "$rummage -j1 -c -e $p '$tree'" \
            -n "rg -j1" "rg -j1 -l -a --no-ignore -s -e $p '$tree'" >"$out/$name.log"
        cat "$out/$name.md"
        echo
    done
done

echo "## Peak memory of rummage (maximum resident set), all threads"
echo
echo "| run | peak MB |"
echo "|---|---|"
for tree in $trees; do
    for pattern in "${patterns[@]}"; do
        echo "| \`rummage -c -e '$pattern' $tree\` | $(peak "$rummage" -c -e "$pattern" "$tree") |"
    done
done
echo

# A backtracking engine needs about 2^n steps here; RE2 reads the megabyte once.
work=$(mktemp -d /tmp/rummage-regex-a-XXXXXX)
head -c 1048576 /dev/zero | tr '\0' a >"$work/a.txt"
echo "## \`(a+)+\$\` over 1 MB of \"a\" with no final line feed, and with \"!\" at its end"
echo
hyperfine --warmup 2 --runs 20 --output=pipe --ignore-failure --style=none \
    --export-markdown "$out/pathological.md" \
    -n "rummage, a match" "$rummage -c -e '(a+)+\$' '$work'" \
    -n "rg, a match" "rg -l -a --no-ignore -s -e '(a+)+\$' '$work'" \
    --prepare "true" >"$out/pathological.log"
cat "$out/pathological.md"
echo '!' | tr -d '\n' >>"$work/a.txt"
hyperfine --warmup 2 --runs 20 --output=pipe --ignore-failure --style=none \
    --export-markdown "$out/pathological-none.md" \
    -n "rummage, no match" "$rummage -c -e '(a+)+\$' '$work'" \
    -n "rg, no match" "rg -l -a --no-ignore -s -e '(a+)+\$' '$work'" >"$out/pathological-none.log"
cat "$out/pathological-none.md"
rm -rf "$work"
echo
echo "Load after: $(uptime)"
