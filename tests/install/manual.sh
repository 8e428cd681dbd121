#!/usr/bin/env bash
# The manual pages render without warnings, and rummage.1 lists exactly the options and the file
# types of --help.
#   manual.sh BUILD_DIRECTORY
source "$(dirname "$0")/common.sh"

for page in rummage rummagew; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$page.1: $warnings"
done

# The tags of the OPTIONS section, written on lines of their own at the first indent.
manual_options=$(MANWIDTH=200 man -l "$prefix/share/man/man1/rummage.1.gz" 2>/dev/null | col -b \
    | sed -n '/^OPTIONS$/,/^[A-Z]/p' | sed -n -E 's/^ {7}(-.*)$/\1/p')
help_options=$(helpOptions)
[[ -n $help_options ]] || fail "rummage --help lists no options"
if [[ $manual_options != "$help_options" ]]; then
    fail "rummage.1 and rummage --help list different options:"
    diff <(echo "$help_options") <(echo "$manual_options") >&2 || true
fi

# The FILE TYPES table and the file types of --help, "N description" one a line.
manual_types=$(MANWIDTH=200 man -l "$prefix/share/man/man1/rummage.1.gz" 2>/dev/null | col -b \
    | sed -n '/^FILE TYPES$/,/^[A-Z]/p' | sed -n -E 's/^ +([0-9]+) +(.*)$/\1 \2/p')
help_types=$("$prefix/bin/rummage" --help | sed -n '/^File types/,/^$/p' | sed -n -E 's/^ +([0-9]+) +(.*)$/\1 \2/p')
[[ -n $help_types ]] || fail "rummage --help lists no file types"
if [[ $manual_types != "$help_types" ]]; then
    fail "rummage.1 and rummage --help list different file types:"
    diff <(echo "$help_types") <(echo "$manual_types") >&2 || true
fi
finish
