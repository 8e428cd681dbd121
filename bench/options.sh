#!/usr/bin/env bash
# The search options against the tools that define them:
#   - --gitignore against git: on a copy of the kernel tree made a repository with `git init`,
#     with build outputs planted as a build would leave them, rummage --gitignore lists exactly
#     the files of `git ls-files --others --exclude-standard` (hidden names and symbolic links
#     aside, which rummage never lists). Debian's packaging block at the end of the top
#     .gitignore ("/*", "!/debian/") ignores the whole tree and is taken out first.
#   - --exclude and --exclude-dir against GNU grep's options of the same names, the masks chosen
#     so that letter case does not matter (rummage ignores ASCII case, grep does not).
#   - an excluded folder is never opened: strace shows no openat of it or inside it.
#
#   bench/options.sh [BUILD_DIR]     environment: KERNEL (default /tmp/linux-source-6.1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rummage=${RUMMAGE:-$build/src/rummage}
kernel=${KERNEL:-/tmp/linux-source-6.1}
export LC_ALL=C

source "$here/common.sh"
require_tools "apt-get install git grep strace" git grep strace
build_if_missing "$rummage" rummage
[ -d "$kernel" ] || { echo "options.sh: no kernel tree at $kernel, left out"; exit 0; }
work=$(mktemp -d /tmp/rummage-options-XXXXXX)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
prepare_git_tree "$kernel" "$tree"

# Build outputs, as ignored by the tree's own .gitignore files.
while read -r dir; do
    touch "$dir/x.o" "$dir/x.ko" "$dir/x.mod.c" "$dir/built-in.a" "$dir/modules.order" "$dir/x.lst"
done < <(find "$tree" -name Makefile -not -path '*/.git/*' -printf '%h\n' | sort -u | awk 'NR % 3 == 1')
mkdir -p "$tree/include/generated" "$tree/include/config" "$tree/arch/x86/include/generated/asm"
touch "$tree/vmlinux" "$tree/System.map" "$tree/tags" "$tree/include/generated/autoconf.h" \
    "$tree/include/config/auto.conf" "$tree/arch/x86/include/generated/asm/x.h" \
    "$tree/scripts/basic/fixdep" "$tree/usr/initramfs_data.cpio"

echo "# Search options against git and GNU grep, $(date -u +%Y-%m-%d)"
echo
machine_line
echo "Tree: $kernel ($(find "$tree" -type f -not -path '*/.git/*' | wc -l) files with the planted outputs)"
echo

# Paths relative to the tree, hidden names and links left out.
visible() {
    grep -v -E '(^|/)\.' | while IFS= read -r path; do [ -L "$tree/$path" ] || printf '%s\n' "$path"; done | sort
}
ours() {
    "$rummage" "$@" | sed "s|^$tree/||" | sort
}
same() {
    local name=$1 theirs=$2 mine=$3
    if cmp -s "$theirs" "$mine"; then
        echo "- $name: the same $(wc -l <"$mine") files"
    else
        echo "- $name: DIFFERENT ($(wc -l <"$theirs") against rummage's $(wc -l <"$mine")):"
        diff "$theirs" "$mine" | head -20 | sed 's/^/      /'
        status=1
    fi
}
status=0

(cd "$tree" && git ls-files --others --exclude-standard) | visible >"$work/git.txt"
ours --gitignore -m '*.*' '' "$tree" >"$work/rummage.txt"
ours --gitignore -j1 -m '*.*' '' "$tree" >"$work/rummage-j1.txt"
ignored=$( (cd "$tree" && git ls-files --others --ignored --exclude-standard) | visible | wc -l)
same "--gitignore against git ls-files --others --exclude-standard ($ignored files ignored)" \
    "$work/git.txt" "$work/rummage.txt"
same "--gitignore -j1 against the same" "$work/git.txt" "$work/rummage-j1.txt"

dirs=(drivers Documentation 'test*' firmware samples)
files=('*.h' '*.rst' 'Kconfig*' Makefile '*.dts?')
grep_args=()
for mask in "${dirs[@]}"; do grep_args+=(--exclude-dir="$mask"); done
for mask in "${files[@]}"; do grep_args+=(--exclude="$mask"); done
(cd "$tree" && grep -r -c --null '' "${grep_args[@]}" --exclude-dir=.git . | tr '\0' '\n' | sed -n 's|^\./||p') \
    | visible >"$work/grep.txt"
ours --exclude-dir="$(IFS=';'; echo "${dirs[*]}")" --exclude="$(IFS=';'; echo "${files[*]}")" -m '*.*' '' "$tree" \
    >"$work/rummage-exclude.txt"
same "--exclude-dir='${dirs[*]}' --exclude='${files[*]}' against GNU grep -r" "$work/grep.txt" "$work/rummage-exclude.txt"

strace_count() {
    strace -f -qq -e trace=openat -o "$work/strace.txt" "$rummage" "$@" x "$tree" >/dev/null || true
    grep -c -E '"drivers"|/drivers/' "$work/strace.txt" || true
}
for threads in 1 16; do
    opened=$(strace_count -j$threads --exclude-dir=drivers)
    echo "- strace of rummage -j$threads --exclude-dir=drivers: $opened openat calls of drivers or inside it" \
        "($(strace_count -j$threads) without the option)"
    [ "$opened" = 0 ] || status=1
done
exit $status
