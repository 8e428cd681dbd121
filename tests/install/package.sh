#!/usr/bin/env bash
# The Debian package `make deb` builds draws no error and no warning from lintian.
#   package.sh BUILD_DIRECTORY
# Skipped (77) where lintian is not installed.
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null || ! command -v dpkg-deb >/dev/null; then
    echo "lintian is not installed: the package is not checked"
    exit 77
fi
output=$(mktemp -d "${TMPDIR:-/tmp}/rummage-package-XXXXXX")
trap 'rm -rf "$output"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$output" >/dev/null
package=$(echo "$output"/rummage_*.deb)
[[ -f $package ]] || { echo "FAIL: cpack made no package" >&2; exit 1; }

# --allow-root: CI runs as root, and lintian would say so on every run.
said=$(lintian --allow-root "$package" 2>&1) || true
if [[ -n $said ]]; then
    echo "FAIL: lintian says:" >&2
    echo "$said" >&2
    exit 1
fi
echo "lintian has nothing to say about $(basename "$package")"
