#!/usr/bin/env bash
# The size check on small source trees: files and functions up to the limits pass; a file with a
# line of code too many, and a function with one too many (its brace on its own line or ending
# its signature, at column 0 or indented in a class), fail, each named in the report. Blank and
# comment lines count nowhere, nor do the braces' scopes inside a function.
#   $1 the check
set -euo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/rummage-size-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# statements N: N lines of code, each a statement.
statements() { for ((i = 0; i < $1; ++i)); do echo "    call($i);"; done; }

# expect STATUS REPORTED: the check of $work/src, with limits of 20 lines a file and 5 a function,
# ends with STATUS and reports REPORTED.
expect()
{
    local status=$1 reported=$2 got=0 output
    output=$(bash "$check" "$work/src" 20 5) || got=$?
    if [ "$got" -ne "$status" ] || [[ $output != *"$reported"* ]]; then
        echo "FAIL: $(ls "$work/src"), expected $status and \"$reported\", got $got: $output" >&2
        failures=$((failures + 1))
    fi
    rm -rf "$work/src" && mkdir "$work/src"
}

mkdir "$work/src"
{ echo 'void f()'; echo '{'; statements 5; echo '    {'; echo '    }'; echo '}'; } >"$work/src/A.cpp"
expect 1 "A.cpp:1: a function of 7 lines of code (at most 5): void f()"
{ echo 'void f()'; echo '{'; echo; echo '    // why'; echo '    /* and'; echo '       more */'; statements 5; echo '}'; } >"$work/src/A.cpp"
expect 0 ""
{ echo 'int g(int a,'; echo '    int b) {'; statements 6; echo '}'; } >"$work/src/B.cpp"
expect 1 "B.cpp:1: a function of 6 lines of code (at most 5): int g(int a,"
{ echo 'class C {'; echo 'public:'; echo '    void m()'; echo '    {'; statements 6; echo '    }'; echo '};'; } >"$work/src/C.h"
expect 1 "C.h:3: a function of 6 lines of code (at most 5): void m()"
{ echo 'namespace {'; echo 'struct S {'; statements 4; echo '};'; echo '} // namespace'; } >"$work/src/D.h"
expect 0 ""
{ for ((n = 0; n < 4; ++n)); do echo "void f$n()"; echo '{'; statements 2; echo '}'; echo; done; } >"$work/src/E.cpp"
expect 0 ""
{ for ((n = 0; n < 4; ++n)); do echo "void f$n()"; echo '{'; statements 2; echo '}'; echo "// $n"; done; echo 'int x;'; } >"$work/src/E.cpp"
expect 1 "E.cpp: 21 lines of code (at most 20)"
{ echo 'void f()'; echo '{'; statements 2; } >"$work/src/F.cpp"
expect 1 "F.cpp:1: the function opened here does not close: void f()"

((failures == 0)) || exit 1
echo "all checks passed"
