# Shared by the benchmark scripts, which source it after setting `here` and `build`.

# Stops with a hint when one of the tools is missing.
require_tools() {
    local hint=$1
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "missing: $tool ($hint)"; exit 1; }
    done
}

# Builds a target, optimised as the Makefile builds it, when its program is not there yet.
build_if_missing() {
    local program=$1 target=$2
    [ -x "$program" ] && return
    cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target "$target" >/dev/null
}

machine_line() {
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) CPUs," \
         "$(free -g | awk '/^Mem:/ {print $2}') GB RAM, Linux $(uname -r), $(. /etc/os-release && echo "$PRETTY_NAME")"
}

# Peak resident memory of one run, in MB.
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'
}

# Table rows of rummage's peak memory on each tree: a rare and a common text, and every file
# listed. THREADS is passed on as it stands: "" for the default, or "-j1".
peak_memory_rows() {
    local threads=$1 tree text label
    shift
    label="rummage${threads:+ $threads}"
    for tree in "$@"; do
        for text in "$rare" "$common"; do
            echo "| \`$label -c -m '*.*' $text $tree\` | $(peak "$rummage" $threads -c -m '*.*' "$text" "$tree") |"
        done
        echo "| \`$label '' $tree\` (every file listed) | $(peak "$rummage" $threads '' "$tree") |"
    done
}

# prepare_git_tree SOURCE DEST: a copy of a source tree made a git repository (git init, nothing
# added), without Debian's packaging block at the end of the top .gitignore, which ignores
# every name at the top level.
prepare_git_tree() {
    local source=$1 dest=$2
    cp -a --reflink=auto "$source" "$dest"
    if [ -f "$dest/.gitignore" ]; then
        sed -i '/^# Debian packaging/,$d' "$dest/.gitignore"
    fi
    git -C "$dest" init -q .
}
