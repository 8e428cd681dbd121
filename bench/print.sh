#!/usr/bin/env bash
# The print dialog's reports to PDF through the real dialog (offscreen): the list report of
# 10,000 and 100,000 names and the contents report of a 10 MB text file (the first 10 MiB of the
# headers under /usr/include, one after another), and of a file of one 1 MB line (the same text
# with its line ends taken out). Each case runs RUNS times (default 3).
#
#   bench/print.sh [BUILD_DIR]        (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${RUNS:-3}
driver="$build/bench/print_report"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
require_tools "install poppler-utils" pdfinfo
build_if_missing "$driver" print_report
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text="$work/headers.txt"
# head stops reading early: the cat that it cuts short is no failure.
{ find /usr/include -name '*.h' -type f -print0 | sort -z | xargs -0 cat || true; } | head -c 10485760 >"$text"
line="$work/one-line.txt"
{ tr -d '\n' <"$text" || true; } | head -c 1048576 >"$line"

machine_line
echo "Contents file: $(wc -c <"$text") bytes, $(wc -l <"$text") lines"
echo
run_case() {
    local label=$1
    shift
    for _ in $(seq "$runs"); do
        mkdir -p "$work/out"
        echo "$label: $("$driver" "$@" "$work/out" 2>/dev/null | sed 's/, \/.*$//')"
        rm -rf "$work/out"
    done
}
run_case "list of 10,000 names" list 10000
run_case "list of 100,000 names" list 100000
run_case "contents of 10 MB" contents "$text"
run_case "contents of one 1 MB line" contents "$line"
