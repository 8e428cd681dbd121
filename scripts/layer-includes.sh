#!/usr/bin/env bash
# Fails when a folder of SOURCE (src/) includes a header of a folder it may not include from.
# LAYERS is the file the build writes from its targets' links (cmake/Layers.cmake), one line per
# folder: "folder: the folders it may include from". A folder with code and no line fails too,
# and so do two folders that may include each other: the arrows point one way.
# Usage: layer-includes.sh LAYERS SOURCE
set -euo pipefail
layers=$1 source=$2

declare -A reach
while read -r folder below; do
    reach[${folder%:}]=" $below "
done <"$layers"

status=0
for folder in "${!reach[@]}"; do
    for below in ${reach[$folder]}; do
        if [[ ${reach[$below]-} == *" $folder "* && $folder < $below ]]; then
            echo "$folder and $below may include each other"
            status=1
        fi
    done
done

for directory in "$source"/*/; do
    folder=$(basename "$directory")
    # -quit, not a pipe into head: find killed by the closed pipe would end the check under pipefail.
    code=$(find "$directory" \( -name '*.h' -o -name '*.cpp' \) -print -quit)
    [ -n "$code" ] || continue
    if [ -z "${reach[$folder]+x}" ]; then
        echo "$source/$folder has no layer target"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        [[ $text =~ include[[:space:]]*[\"\<]([^\"/\>]*)/ ]] || continue
        included=${BASH_REMATCH[1]}
        [ "$included" != "$folder" ] || continue
        if [ "$included" = ".." ] || [[ -n ${reach[$included]+x} && ${reach[$folder]} != *" $included "* ]]; then
            echo "$file:$line: $folder may not include from $included: $text"
            status=1
        fi
    done < <(grep -rnE '^\s*#\s*include\s*["<][^">]*/' "$directory" || true)
done
exit $status
