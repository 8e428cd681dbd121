#!/usr/bin/env bash
# The manual pages render without warnings, and rummage.1 lists exactly the options of --help.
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
finish
