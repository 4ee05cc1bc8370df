#!/usr/bin/env python3
"""Writes a folder of many small files, as a large application's data tree
has them: COUNT files (default 20000) of 200 B to 8 KB of text-like bytes in
folders of 100. The same seed gives the same bytes on every machine."""
import os
import random
import sys

WORDS = ("install folder file data value error window setup program version update user "
         "path config system return string buffer length index table record entry name").split()


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    rng = random.Random(20000)
    for i in range(count):
        folder = os.path.join(out, "data%03d" % (i // 100))
        if i % 100 == 0:
            os.makedirs(folder, exist_ok=True)
        size = rng.randint(200, 8000)
        words = []
        total = 0
        while total < size:
            w = rng.choice(WORDS)
            words.append(w)
            total += len(w) + 1
        with open(os.path.join(folder, "item%05d.txt" % i), "w") as f:
            f.write(" ".join(words)[:size])


if __name__ == "__main__":
    main()
