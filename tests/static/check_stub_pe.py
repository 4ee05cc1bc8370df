#!/usr/bin/env python3
"""Static checks of a built installer stub, read straight from its PE
headers: machine, GUI subsystem, only known DLLs imported, the manifest
(common controls 6, no execution level, the slot for one), the version
resource, the stub's own icon and cursor,
no symbol table, and at most a given size. Prints the findings and the size; exits 1 on any failure.

    check_stub_pe.py --machine 0x14c sfxkit-stub-x86.exe
"""
import argparse
import re
import struct
import sys

# What the stub may import statically. Static imports are resolved before
# any of the stub's code runs, and the loader looks for each one first in
# the installer's own folder (a download folder, where anyone may have left
# a DLL), except for Windows' known DLLs, which always come from the system.
# So only known DLLs that the stub uses: on every Windows from 7 on, these
# are in the KnownDLLs list. comctl32 is not, but the manifest binds it to
# the side-by-side common controls 6, which the loader takes from there and
# nowhere else; msvcrt.dll, MinGW's C runtime, is a known DLL. Anything else
# is loaded at run time from the system folder alone.
KNOWN_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll",
    "advapi32.dll", "msvcrt.dll", "comctl32.dll",
}

RT_CURSOR_GROUP, RT_ICON_GROUP, RT_VERSION, RT_MANIFEST = 12, 14, 16, 24


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, self.symbol_table, self.symbol_count,
         optional_size, _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        magic = struct.unpack_from("<H", data, opt)[0]
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        directories = opt + (96 if magic == 0x10B else 112)
        count = struct.unpack_from("<I", data, directories - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
        table = opt + optional_size
        self.sections = []
        for i in range(sections):
            _, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for vaddr, size, rawptr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rawptr + rva - vaddr
        raise ValueError("address 0x%x is in no section" % rva)

    def cstring(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii", "replace")

    def imports(self, index=1, entry_size=20, name_field=12):
        rva, size = self.directories[index] if len(self.directories) > index else (0, 0)
        names = []
        if not rva:
            return names
        at = self.offset(rva)
        while True:
            entry = self.data[at:at + entry_size]
            if entry == b"\0" * entry_size:
                return names
            names.append(self.cstring(struct.unpack_from("<I", entry, name_field)[0]))
            at += entry_size

    def resources(self):
        """{(type, name): bytes of the first language}; ids are ints, names strings."""
        rva = self.directories[2][0] if len(self.directories) > 2 else 0
        found = {}
        if not rva:
            return found
        base = self.offset(rva)

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            for i in range(named + ids):
                key, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                if key & 0x80000000:
                    s = base + (key & 0x7FFFFFFF)
                    n = struct.unpack_from("<H", self.data, s)[0]
                    key = self.data[s + 2:s + 2 + 2 * n].decode("utf-16-le")
                yield key, target

        for rtype, t in entries(base):
            for name, n in entries(base + (t & 0x7FFFFFFF)):
                for _, leaf in entries(base + (n & 0x7FFFFFFF)):
                    data_rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(data_rva)
                    found[(rtype, name)] = self.data[at:at + size]
                    break
        return found


def allowed(dll):
    return dll.lower() in KNOWN_DLLS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--machine", required=True, type=lambda s: int(s, 0))
    parser.add_argument("--stripped", action="store_true", help="require no symbol table")
    parser.add_argument("--max-kib", type=int, help="largest size allowed, in KiB")
    parser.add_argument("exe")
    args = parser.parse_args()
    data = open(args.exe, "rb").read()
    pe = Pe(data)
    failures = []

    def check(ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            failures.append(what)

    check(pe.machine == args.machine, "machine 0x%x (want 0x%x)" % (pe.machine, args.machine))
    check(pe.subsystem == 2, "subsystem %d (want 2, Windows GUI)" % pe.subsystem)
    dlls = pe.imports() + pe.imports(index=13, entry_size=32, name_field=4)
    foreign = [d for d in dlls if not allowed(d)]
    check(bool(dlls) and not foreign, "imports %s%s" % (", ".join(dlls), "; not known DLLs: " + ", ".join(foreign) if foreign else ""))

    resources = pe.resources()
    manifest = resources.get((RT_MANIFEST, 1), b"").decode("utf-8", "replace")
    check(bool(manifest), "manifest resource 1 present")
    check(re.search(r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"', manifest) is not None,
          "manifest binds common controls 6.0.0.0")
    check("requestedExecutionLevel" not in manifest and "trustInfo" not in manifest,
          "manifest requests no execution level")
    # The packer fills these in place when a publisher asks for file
    # properties or an execution level.
    check("<!--sfxkit privileges slot" in manifest, "manifest holds the slot for an execution level")
    check(resources.get((RT_VERSION, 1), b"")[6:36] == "VS_VERSION_INFO".encode("utf-16-le"),
          "version resource 1 present")
    check((RT_ICON_GROUP, "DEFAULT_ICON") in resources, "icon DEFAULT_ICON present")
    check((RT_CURSOR_GROUP, "HAND_CURSOR") in resources, "cursor HAND_CURSOR present")
    if args.stripped:
        check(pe.symbol_table == 0 and pe.symbol_count == 0, "stripped (no symbol table)")
    size = "size %d bytes (%.1f KiB)" % (len(data), len(data) / 1024)
    if args.max_kib is not None:
        check(len(data) <= args.max_kib * 1024, "%s, at most %d KiB" % (size, args.max_kib))
    else:
        print("      " + size)
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (ValueError, struct.error) as e:
        print("FAIL  not a readable PE image: %s" % e)
        sys.exit(1)
