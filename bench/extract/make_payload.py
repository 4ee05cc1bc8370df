#!/usr/bin/env python3
"""Writes the extraction benchmark's payload: a deterministic tree of about
300 MB in about 3000 files and 150 folders. Two thirds of the bytes are
text-like (source, logs, markup: compresses about 4:1), the rest is
already-compressed data (random bytes), with a few large files of each.
The same seed gives the same bytes on every machine.

`make_payload.py FOLDER large` writes the large-file tree instead: about the
same bytes, most of them in six files of 50 MiB (four text-like, two
random), the rest in 500 small files, to see that entries too large to hold
whole in memory are not the slow case."""
import os
import random
import sys

WORDS = ("the of and to in is for on with as by at from that this be are or an it not "
         "install folder file data value error window setup program version update user "
         "path config system return string buffer length index table record entry name "
         "static const void int char struct class public private namespace include define").split()


def text_bytes(rng, size):
    out = []
    total = 0
    line_no = 0
    while total < size:
        line_no += 1
        n = rng.randint(3, 14)
        line = "%6d  %s;\n" % (line_no, " ".join(rng.choice(WORDS) for _ in range(n)))
        out.append(line)
        total += len(line)
    return "".join(out).encode()[:size]


def main():
    root = sys.argv[1]
    large = len(sys.argv) > 2 and sys.argv[2] == "large"
    rng = random.Random(20261213)
    folders = [""]
    for top in range(10):
        folders.append("module%02d" % top)
        for sub in range(14):
            folders.append("module%02d/part%02d" % (top, sub))
    files = []
    for i in range(500 if large else 2990):
        folder = folders[rng.randrange(1, len(folders))]
        kind = "txt" if rng.random() < 0.7 else "bin"
        size = int(rng.lognormvariate(10.3, 1.2))  # median about 30 KB
        size = min(size, 1_500_000)
        files.append(("%s/file%04d.%s" % (folder, i, kind), kind, size))
    if large:
        for i in range(6):
            files.append(("large/big%d.%s" % (i, "log" if i < 4 else "dat"), "txt" if i < 4 else "bin", 50 << 20))
    else:
        for i in range(4):
            files.append(("large/text%d.log" % i, "txt", 20_000_000))
            files.append(("large/media%d.dat" % i, "bin", 12_000_000))
    total = 0
    for path, kind, size in files:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        data = text_bytes(rng, size) if kind == "txt" else rng.randbytes(size)
        with open(full, "wb") as f:
            f.write(data)
        total += size
    print("payload: %d files, %d folders, %d bytes" % (len(files), len(folders), total))


if __name__ == "__main__":
    main()
