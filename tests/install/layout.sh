#!/usr/bin/env bash
# Every installed file is where a desktop looks for it, and nothing else is installed.
#   layout.sh BUILD_DIRECTORY SOURCE_DIRECTORY VERSION
source "$(dirname "$0")/common.sh"
source_directory=$2
version=$3

icon_sizes=(16 22 24 32 48 64 128 256)
expected=(
    bin/rummage
    bin/rummagew
    share/applications/rummagew.desktop
    share/bash-completion/completions/rummage
    share/doc/rummage/changelog.gz
    share/doc/rummage/copyright
    share/icons/hicolor/scalable/apps/rummage.svg
    share/man/man1/rummage.1.gz
    share/man/man1/rummagew.1.gz
    share/metainfo/io.github.rummage.rummagew.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/rummage.png")
done

installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $installed != "$wanted" ]]; then
    fail "installed files differ from the layout:"
    diff <(echo "$wanted") <(echo "$installed") >&2 || true
fi

for program in rummage rummagew; do
    [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done
"$prefix/bin/rummage" --version | grep -qx "rummage $version" \
    || fail "rummage --version does not say $version: $("$prefix/bin/rummage" --version)"
for page in rummage rummagew; do
    zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH .*\"Rummage $version\"" \
        || fail "$page.1 is not the manual of version $version"
done

cmp -s "$source_directory/src/forms/rummage.svg" "$prefix/share/icons/hicolor/scalable/apps/rummage.svg" \
    || fail "the scalable icon is not the program's picture"
for size in "${icon_sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/rummage.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

entry=$prefix/share/applications/rummagew.desktop
problems=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $problems"
[[ -z $problems ]] || fail "desktop-file-validate warns: $problems"
key() { sed -n '/^\[Desktop Entry\]/,/^\[/p' "$entry" | sed -n "s/^$1=//p"; }
exec_program=$(key Exec | cut -d' ' -f1)
[[ -x $prefix/bin/$exec_program ]] || fail "Exec=$exec_program names no installed program"
icon=$(key Icon)
[[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon=$icon names no installed icon"
# The window's class on X11 is its program name; the dock matches it to the entry.
[[ $(key StartupWMClass) == "$exec_program" ]] || fail "StartupWMClass=$(key StartupWMClass) is not $exec_program"
# A file manager offers it on a folder, handing the folder over; the one action searches home.
[[ $(key Exec) == "rummagew %f" ]] || fail "Exec=$(key Exec) does not take the folder"
[[ $(key MimeType) == "inode/directory;" ]] || fail "MimeType=$(key MimeType) is not inode/directory;"
[[ $(key Actions) == "search-home;" ]] || fail "Actions=$(key Actions) is not the one action"
[[ $(sed -n '/^\[Desktop Action search-home\]/,$s/^Name=//p' "$entry") == "Search in Home Folder" ]] \
    || fail "the action is not named Search in Home Folder"
# The entry's escapes (\\ for \, then \" and \$ inside the quotes) leave: exec rummagew "$HOME".
[[ $(sed -n '/^\[Desktop Action search-home\]/,$s/^Exec=//p' "$entry") == 'sh -c "exec rummagew \\"\\$HOME\\""' ]] \
    || fail "the action does not start rummagew in the home folder"
# The software centres' listing, and the entry it launches.
metainfo=$prefix/share/metainfo/io.github.rummage.rummagew.metainfo.xml
if command -v appstreamcli >/dev/null; then
    problems=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $problems"
else
    echo "appstreamcli is not installed: the metainfo file is not validated"
fi
grep -q '<launchable type="desktop-id">rummagew.desktop</launchable>' "$metainfo" \
    || fail "the metainfo file does not launch rummagew.desktop"

# The listing's screenshot is the picture the README shows, kept in the repository at its size.
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
image=$(sed -n -E 's|.*<image type="source" width="([0-9]+)" height="([0-9]+)">https://[^<]*/main/([^<]+)</image>.*|\3 \1 x \2|p' "$metainfo")
read -r screenshot size <<<"${image%% *} ${image#* }"
if [[ -z $image || ! -f $source_tree/$screenshot ]]; then
    fail "the metainfo file's screenshot ($image) is not a file of the repository"
else
    [[ $(file -b "$source_tree/$screenshot") == "PNG image data, $size,"* ]] \
        || fail "$screenshot is not a PNG of $size: $(file -b "$source_tree/$screenshot")"
    grep -q -F "]($screenshot)" "$source_tree/README.md" || fail "README.md does not show $screenshot"
fi
finish
