#!/usr/bin/env bash
# The include check on small source trees against the build's own layers: a right-way include
# passes; a wrong-way include, a path around the layers, a folder without a target and two
# layers that may include each other fail, each named in the report.
#   $1 the check, $2 the layers file the build wrote
set -euo pipefail
check=$1 layers=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/rummage-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS REPORTED LAYERS FILE:INCLUDE...: a fresh tree of the given files, each holding
# its one include, checked against LAYERS; the check ends with STATUS and reports REPORTED.
expect()
{
    local status=$1 reported=$2 against=$3 got=0 output
    shift 3
    rm -rf "$work/src" && mkdir "$work/src"
    for entry in "$@"; do
        mkdir -p "$work/src/$(dirname "${entry%%:*}")"
        printf '#include %s\n' "${entry#*:}" >"$work/src/${entry%%:*}"
    done
    output=$(bash "$check" "$against" "$work/src") || got=$?
    if [ "$got" -ne "$status" ] || [[ $output != *"$reported"* ]]; then
        echo "FAIL: $* gave $got, not $status, saying: $output" >&2
        failures=$((failures + 1))
    fi
}

printf 'base: walk\nwalk: base\n' >"$work/cycle.txt"

expect 0 "" "$layers" 'walk/A.cpp:"match/MaskMatcher.h"' 'run/B.h:"walk/TRunDirs.h"' 'base/C.cpp:<sys/stat.h>'
expect 1 "base/A.cpp:1: base may not include from walk" "$layers" 'base/A.cpp:"walk/TRunDirs.h"'
expect 1 "report may not include from run" "$layers" 'report/A.h:<run/SearchRun.h>'
expect 1 "widgets may not include from search" "$layers" 'widgets/A.cpp:"search/TfrmRummageW.h"'
# A folder whose names fill more than a pipe's buffer is read whole, wherever the tree lies.
many=()
for i in $(seq 300); do many+=("base/a_file_with_a_long_name_so_that_the_list_is_long_$i.h:<cstdio>"); done
expect 0 "" "$layers" "${many[@]}"
expect 1 "base may not include from .." "$layers" 'base/A.cpp:"../walk/TRunDirs.h"'
expect 1 "src/elsewhere has no layer target" "$layers" 'elsewhere/A.cpp:"base/Ascii.h"'
expect 1 "base and walk may include each other" "$work/cycle.txt" 'base/A.cpp:"base/Ascii.h"'

((failures == 0)) || exit 1
echo "all checks passed"
