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
