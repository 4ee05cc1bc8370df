#!/usr/bin/env python3
"""Writes the stub's default icon (16, 32 and 48 pixels, 32-bit) and its
hand cursor (32x32 monochrome) into a folder, so no binary art is kept in
the source tree: make_stub_art.py OUTDIR"""
import os
import struct
import sys

HAND = """
.....XX.........................
....XooX........................
....XooX........................
....XooX........................
....XooX........................
....XooXXX......................
....XooXooXXX...................
....XooXooXooXX.................
.XX.XooXooXooXoX................
XooXXooooooooXooX...............
XoooXoooooooooooX...............
.XooXoooooooooooX...............
..XoXoooooooooooX...............
..XooooooooooooX................
...XoooooooooooX................
...XooooooooooX.................
....XoooooooooX.................
....XooooooooX..................
.....XoooooooX..................
.....XoooooooX..................
.....XXXXXXXXX..................
"""


def icon_pixels(size):
    """A blue box with an orange arrow pointing down into it, as BGRA rows top down."""
    rows = []
    m = max(1, size // 16)
    for y in range(size):
        row = []
        for x in range(size):
            inside = m <= x < size - m and 3 * size // 8 <= y < size - m
            shaft = abs(x - size // 2 + 0.5) < size / 10 and m <= y < size * 5 // 8
            head_y = y - size * 3 // 8
            head = 0 <= head_y < size // 4 and abs(x - size // 2 + 0.5) < size // 4 - head_y
            if shaft or head:
                row.append((0x20, 0x9F, 0xF5, 255))  # BGRA of #F59F20
            elif inside:
                row.append((0xDB, 0x6F, 0x2A, 255))  # BGRA of #2A6FDB
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib_32(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(p) for row in reversed(rows) for p in row)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)  # alpha decides; mask all drawn
    return header + pixels + mask


def write_directory(path, kind, images):
    """images: (width, height, field4, field6, data); for cursors the two fields are the hot spot."""
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, kind, len(images))
    for w, h, f4, f6, data in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0 if kind == 1 else 2, 0, f4, f6, len(data), offset)
        offset += len(data)
    out += b"".join(img[4] for img in images)
    with open(path, "wb") as f:
        f.write(out)


def hand_cursor():
    lines = [l for l in HAND.strip("\n").split("\n")]
    lines += ["." * 32] * (32 - len(lines))
    xor_rows, and_rows = [], []
    for line in lines:
        xor_bits = and_bits = 0
        for x, ch in enumerate(line.ljust(32, ".")[:32]):
            bit = 1 << (31 - x)
            if ch == ".":
                and_bits |= bit
            elif ch == "o":
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return header + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_directory(os.path.join(out, "default.ico"), 1,
                    [(s, s, 1, 32, dib_32(icon_pixels(s))) for s in (16, 32, 48)])
    write_directory(os.path.join(out, "hand.cur"), 2, [(32, 32, 5, 0, hand_cursor())])


if __name__ == "__main__":
    main()
