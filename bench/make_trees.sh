#!/usr/bin/env bash
# Makes the synthetic trees of the speed comparison under DIR (default /tmp/rummage-bench-trees),
# once: a tree that exists is kept. Prints the five paths.
#   one-folder   one folder of 100,000 files of 100 bytes
#   chain        a chain of 1,000 folders, 10 files of 1 KB in each
#   tiny-files   200,000 files of 100 bytes in 2,000 folders
#   one-gb       one text file of 1 GB (lines of English and digits)
#   chain99      a chain of 99 folders, 10 files of 1 KB in each: ugrep stops at 100 levels, so
#                on the chain above it reads a tenth of the files; here it reads them all
# Every file holds "the" near its start and no file holds "qZx7Rummage".
set -euo pipefail
top=${1:-/tmp/rummage-bench-trees}
mkdir -p "$top"
python3 - "$top" <<'PY'
import os, sys
top = sys.argv[1]
line = b"the quick brown fox jumps over the lazy dog 0123456789 lorem ipsum dolor sit\n"
def text(size):
    return (line * (size // len(line) + 1))[:size - 1] + b"\n"
def files(folder, count, size):
    os.makedirs(folder, exist_ok=True)
    body = text(size)
    for i in range(count):
        with open(os.path.join(folder, f"f{i:06}.txt"), "wb") as f:
            f.write(body)
def make(name, build):
    path = os.path.join(top, name)
    if not os.path.exists(path + ".done"):
        build(path)
        open(path + ".done", "w").close()
    print(path)
make("one-folder", lambda p: files(p, 100_000, 100))
def chain(levels):
    def build(p):
        level = p
        for depth in range(levels):
            level = os.path.join(level, "d")
            files(level, 10, 1024)
    return build
make("chain", chain(1000))
def tiny(p):
    for d in range(2000):
        files(os.path.join(p, f"d{d:04}"), 100, 100)
make("tiny-files", tiny)
def onegb(p):
    os.makedirs(p, exist_ok=True)
    block = line * ((1 << 24) // len(line))
    with open(os.path.join(p, "one.txt"), "wb") as f:
        written = 0
        while written < 1 << 30:
            f.write(block)
            written += len(block)
make("one-gb", onegb)
make("chain99", chain(99))
PY
