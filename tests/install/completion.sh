#!/usr/bin/env bash
# The completion offers the options of --help and exactly the values rummage accepts.
#   completion.sh BUILD_DIRECTORY
source "$(dirname "$0")/common.sh"
rummage=$prefix/bin/rummage
work=$(mktemp -d "${TMPDIR:-/tmp}/rummage-completion-XXXXXX")
trap 'rm -rf "$prefix" "$work"' EXIT
mkdir "$work/src" "$work/docs"

# The words offered for a command line whose last word is being typed, one a line.
complete_words()
{
    (
        cd "$work"
        set +eu
        source "$prefix/share/bash-completion/completions/rummage"
        function=$(complete -p rummage | sed -n -E 's/.* -F ([^ ]+) .*/\1/p')
        COMP_WORDS=(rummage "$@")
        COMP_CWORD=$#
        "$function"
        printf '%s\n' "${COMPREPLY[@]}" | sort
    )
}
words() { printf '%s\n' "$@" | sort; }

offered=$(complete_words -)
listed=$(helpOptions | grep -o -E -- '--?[A-Za-z0-9][A-Za-z0-9-]*' | sort)
[[ $offered == "$listed" ]] || fail "options offered: $(echo $offered); in --help: $(echo $listed)"

# The options of --help with "=" take a value: it is neither the text nor the directory, and
# after an option without one the next word is the text. -e stands for the text (below).
directories=$(words docs src)
while read -r column; do
    for form in $(grep -o -E -- '--?[A-Za-z0-9][A-Za-z0-9-]*' <<<"$column"); do
        [[ $form == -e || $form == --regexp ]] && continue
        if [[ $column == *=* ]]; then
            [[ $(complete_words text "$form" "") != "$directories" ]] || fail "$form: a directory offered for its value"
            [[ $(complete_words "$form" 1 text "") == "$directories" ]] || fail "$form 1 text: no directories offered"
            if [[ $form == --* ]]; then
                [[ $(complete_words "$form" = 1 text "") == "$directories" ]] || fail "$form=1 text: no directories offered"
            fi
        else
            [[ $(complete_words "$form" text "") == "$directories" ]] || fail "$form text: no directories offered"
        fi
    done
done < <(helpOptions)

search_types=$(words any word starts ends regex)
for words_typed in "-s|" "--search-type|" "--search-type|=|"; do
    IFS='|' read -r -a typed <<<"$words_typed"
    offered=$(complete_words "${typed[@]}" "")
    [[ $offered == "$search_types" ]] || fail "${typed[*]}: offered $(echo $offered)"
done
[[ $(complete_words --search-type = st) == starts ]] || fail "--search-type=st does not complete to starts"
[[ $(complete_words -t "") == "$(seq 0 9 | sort)" ]] || fail "-t offers $(echo $(complete_words -t ""))"

# Every offered value is one the program takes.
for value in $(complete_words -s ""); do
    status=0
    "$rummage" -s "$value" text "$work/docs" >/dev/null 2>&1 || status=$?
    ((status != 2)) || fail "rummage rejects the offered search type $value"
done
for value in $(complete_words -t ""); do
    status=0
    "$rummage" -t "$value" text "$work/docs" >/dev/null 2>&1 || status=$?
    ((status != 2)) || fail "rummage rejects the offered file type $value"
done

# The text is free; after it comes a directory.
[[ -z $(complete_words "") ]] || fail "a completion was offered for the text"
[[ $(complete_words -s word text "") == "$(words docs src)" ]] || fail "no directories after the text"
[[ $(complete_words --type = 3 text d) == docs ]] || fail "no directory after --type=3 and the text"
[[ $(complete_words -e "a+" d) == docs ]] || fail "no directory after a pattern given with -e"
finish
