#!/usr/bin/env python3
"""Writes the stub's version resource (what Windows shows as the file's
properties) as the bytes of a resource, with room in every string value
for a publisher's own text: the packer fills them in place when it is
given file properties, and leaves these bytes as they are otherwise.

usage: make_version_resource.py VERSION OUT.bin
"""
import struct
import sys

# UTF-16 units for each value, its terminating zero included.
ROOM = 128
# Chinese (PRC), Unicode: the installer's own language.
LANGUAGE, CODE_PAGE = 0x0804, 1200


def align4(data):
    return data + b"\0" * (-len(data) % 4)


def node(key, value=b"", value_length=0, text=False, children=b""):
    """A node: length, value length, type, key, value, children, each
    part at a multiple of 4 bytes from the node's start."""
    body = align4(struct.pack("<HHH", 0, value_length, 1 if text else 0) + (key + "\0").encode("utf-16-le"))
    body = align4(body + value) + children
    return struct.pack("<H", len(body)) + body[2:]


def string(key, value):
    units = (value + "\0").encode("utf-16-le")
    room = units + b"\0" * (2 * ROOM - len(units))
    return align4(node(key, room, len(units) // 2, text=True))


def main():
    version, out = sys.argv[1:3]
    numbers = [int(n) for n in version.split(".")] + [0] * (4 - len(version.split(".")))
    ms, ls = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x00010000, ms, ls, ms, ls, 0x3F, 0, 0x40004, 1, 0, 0, 0)
    strings = [
        ("CompanyName", "the sfxkit authors"),
        ("FileDescription", "sfxkit installer"),
        ("FileVersion", ".".join(map(str, numbers))),
        ("LegalCopyright", "Copyright (C) 2026 the sfxkit authors"),
        ("ProductName", "sfxkit"),
        ("ProductVersion", version),
    ]
    table = node("%04X%04X" % (LANGUAGE, CODE_PAGE), text=True, children=b"".join(string(k, v) for k, v in strings))
    string_info = node("StringFileInfo", text=True, children=align4(table))
    var = node("Translation", struct.pack("<HH", LANGUAGE, CODE_PAGE), 4)
    var_info = node("VarFileInfo", text=True, children=align4(var))
    root = node("VS_VERSION_INFO", fixed, len(fixed), children=align4(string_info) + align4(var_info))
    with open(out, "wb") as f:
        f.write(root)


if __name__ == "__main__":
    main()
