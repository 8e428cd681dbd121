#!/usr/bin/env bash
# The result list's commands on a large list in the real window (offscreen): Remove from list
# of every other name, a Shift+click selecting half the list and Remove from list of that block,
# Ctrl+A, Remove from list of every name, and Delete with All of real files.
#
#   bench/list.sh [BUILD_DIR]        (default: build)
#
# Environment: NAMES (default 100000), FILES (default 100000), RUNS (default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
driver="$build/bench/list_commands"
export QT_QPA_PLATFORM=offscreen
source "$here/common.sh"
build_if_missing "$driver" list_commands
machine_line
"$driver" --runs "${RUNS:-5}" --names "${NAMES:-100000}" --files "${FILES:-100000}" 2>/dev/null
