# Sourced by the install checks: installs the build into a fresh prefix of its own.
#   $1 the build directory
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/rummage-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish()
{
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The option column of `rummage --help`: "-t, --type=N", "--totals", one a line.
helpOptions()
{
    "$prefix/bin/rummage" --help | sed -n -E 's/^ +(-.*)$/\1/p' | sed -E 's/  .*//'
}
