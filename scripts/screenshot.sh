#!/usr/bin/env bash
# Takes the README's picture of the window: rummagew on a virtual display with a window manager,
# a home of its own and a small tree of C sources, after a search for "buffer".
#   scripts/screenshot.sh [BUILD_DIRECTORY [PNG_FILE]]   (build and docs/screenshot.png by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
picture=$(realpath -m "${2:-$here/../docs/screenshot.png}")
"$here/setup.sh" "$here/screenshot-packages.txt"

# The window's folder tree shows the searched folder among its neighbours: all of them ours.
projects=$(mktemp -d "${TMPDIR:-/tmp}/rummage-XXXXXX")
private=$(mktemp -d "${TMPDIR:-/tmp}/rummage-screenshot-XXXXXX")
pids=()
finish()
{
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$projects" "$private"
}
trap finish EXIT

mkdir "$projects"/{calc,editor,game,mail,shell,zip}
tree=$projects/httpd
mkdir -p "$tree/src" "$tree/include" "$tree/test"
printf 'httpd: src/*.c\n\tcc -Iinclude -o $@ $^\n' >"$tree/Makefile"
printf 'A small web server. The request buffer holds one request.\n' >"$tree/README.txt"
printf 'int serve(int port);\n\nint main(void) { return serve(8080); }\n' >"$tree/src/main.c"
printf '#include "buffer.h"\n\nvoid buffer_init(struct buffer *b) { b->length = 0; }\n' >"$tree/src/buffer.c"
printf '#include "buffer.h"\n\nint read_request(struct buffer *in);\n' >"$tree/src/request.c"
printf '#include "buffer.h"\n\nint write_reply(struct buffer *out);\n' >"$tree/src/reply.c"
printf 'struct buffer {\n    char data[4096];\n    int length;\n};\n' >"$tree/include/buffer.h"
printf 'int serve(int port);\n' >"$tree/include/server.h"
printf '#include "buffer.h"\n\nint main(void) { struct buffer b; buffer_init(&b); return b.length; }\n' \
    >"$tree/test/buffer.c"

# The settings file lives beside the program: a copy of it keeps the build's folder out of it.
mkdir "$private/bin" "$private/home" "$private/runtime"
chmod 700 "$private/runtime"
cp "$build/src/rummagew" "$private/bin/"
printf '%s\n' '[Search]' 'Text=buffer' 'IgnoreCase=1' 'SearchSubdirs=1' '[FileMask]' 'Index=0' \
    '[Options]' 'ShowHints=0' >"$private/bin/rummagew.INI"

# A free display: Xvfb picks it and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$private/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -s $private/display ]] && break
    sleep 0.1
done
[[ -s $private/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(<"$private/display")
export HOME=$private/home XDG_CONFIG_HOME=$private/home/.config XDG_STATE_HOME=$private/home/.local/state \
    XDG_RUNTIME_DIR=$private/runtime LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
"$private/bin/rummagew" "$tree" >/dev/null 2>&1 &
pids+=($!)

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Rummage' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "the window did not open" >&2; exit 1; }
# Enter is Find; the tree is searched in a moment.
sleep 1
xdotool windowactivate --sync "$window" key Return
sleep 2

mkdir -p "$(dirname "$picture")"
import -window "$window" -frame "$picture"
echo "$picture"
