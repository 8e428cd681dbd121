#!/usr/bin/env bash
# Fails, naming each, when a file of SOURCE (src/) has over FILE_LINES lines of code or a function
# a body of over FUNCTION_LINES lines of code. A line of code is one that is neither blank nor only
# a comment (a // line, or a line of a /* */ block).
# A function is found as clang-format writes it in this style, outside any function already open:
# its body opens with a line that is only "{" (the function's brace on its own line, at column 0
# or indented in a class), or with a signature line ending in "{" that holds a ")" and starts
# with no class, struct, union, enum or namespace; it closes at the next line that starts with
# "}" at the indentation of the brace on its own, or else of the signature's first line. The lines of code between the two braces are its length.
# Usage: size-check.sh SOURCE [FILE_LINES [FUNCTION_LINES]]
set -euo pipefail
source=$1 file_lines=${2:-450} function_lines=${3:-60}

status=0
while IFS= read -r -d '' file; do
    awk -v most="$file_lines" -v longest="$function_lines" '
        function indentation(text) { match(text, /^[ \t]*/); return substr(text, 1, RLENGTH) }
        {
            line = $0
            sub(/^[ \t]+/, "", line)
            comment = inBlock || line ~ /^\/\//
            if (!inBlock && line ~ /^\/\*/)
                comment = inBlock = 1
            if (inBlock && $0 ~ /\*\//)
                inBlock = 0
            code = line != "" && !comment

            if (inFunction && index($0, open "}") == 1) {
                if (body > longest) {
                    printf "%s:%d: a function of %d lines of code (at most %d): %s\n", \
                        FILENAME, start, body, longest, signature
                    failed = 1
                }
                inFunction = 0
            } else if (inFunction) {
                body += code
            } else if (line == "{" || (line ~ /\)[^(]*\{$/ && line !~ /^(class|struct|union|enum|namespace)[ \t]/ \
                && line !~ /}/)) {
                inFunction = 1
                signature = first != "" ? first : line
                start = first != "" ? firstNumber : FNR
                open = line == "{" || first == "" ? indentation($0) : firstIndentation
                body = 0
            }
            # The signature is the first of the lines of code since the last statement ended.
            if (!code || line ~ /^#/ || line ~ /[;{}:]$/) {
                first = ""
            } else if (first == "") {
                first = line
                firstNumber = FNR
                firstIndentation = indentation($0)
            }
            lines += code
        }
        END {
            if (inFunction) {
                printf "%s:%d: the function opened here does not close: %s\n", FILENAME, start, signature
                failed = 1
            }
            if (lines > most) {
                printf "%s: %d lines of code (at most %d)\n", FILENAME, lines, most
                failed = 1
            }
            exit failed
        }' "$file" || status=1
done < <(find "$source" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
