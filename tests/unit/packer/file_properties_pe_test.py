#!/usr/bin/env python3
"""The installer's file properties and execution level read back by a PE
reader of its own (Debian's python3-pefile), from installers the packer
builds with each embedded stub: the version resource's strings and fixed
versions, and the manifest asking for the level; without them the stub's
own resource and a manifest asking for none.

usage: file_properties_pe_test.py SFXKIT WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import zipfile

import pefile

WANT = {
    "CompanyName": "示例公司 Example Ltd.",
    "ProductName": "演示软件",
    "ProductVersion": "3.1.4 预览版",
    "FileVersion": "3.1.4.1592",
    "FileDescription": "演示软件 安装程序",
    "LegalCopyright": "© 2026 示例公司",
}


def read(path):
    pe = pefile.PE(path)
    strings, fixed = {}, None
    for info in getattr(pe, "FileInfo", []) or []:
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({k.decode("utf-8"): v.decode("utf-8") for k, v in table.entries.items()})
    if getattr(pe, "VS_FIXEDFILEINFO", None):
        f = pe.VS_FIXEDFILEINFO[0]
        fixed = (f.FileVersionMS >> 16, f.FileVersionMS & 0xFFFF, f.FileVersionLS >> 16, f.FileVersionLS & 0xFFFF,
                 f.ProductVersionMS >> 16, f.ProductVersionMS & 0xFFFF, f.ProductVersionLS >> 16,
                 f.ProductVersionLS & 0xFFFF)
    manifest = b""
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if rtype.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            data = rtype.directory.entries[0].directory.entries[0].data.struct
            manifest = pe.get_data(data.OffsetToData, data.Size)
    return strings, fixed, manifest.decode("utf-8")


def main():
    sfxkit, work = sys.argv[1:3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with zipfile.ZipFile(os.path.join(work, "app.zip"), "w") as z:
        z.writestr("App/", "")
        z.writestr("App/a.txt", "hello")
    failures = []

    def check(ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            failures.append(what)

    tried = 0
    for arch in ("x86", "x64"):
        base = [sfxkit, "build", "--zip", os.path.join(work, "app.zip"), "--name", "App", "--arch", arch]
        plain = os.path.join(work, "plain-%s.exe" % arch)
        done = subprocess.run(base + ["-o", plain], capture_output=True, text=True)
        if done.returncode != 0 and "stub" in done.stderr and "not" in done.stderr:
            print("skip  %s: this packer carries no %s stub" % (arch, arch))
            continue
        check(done.returncode == 0, "%s: plain build (%s)" % (arch, done.stderr.strip()))
        tried += 1
        strings, fixed, manifest = read(plain)
        check(strings.get("FileDescription") == "sfxkit installer", "%s: the stub's own description: %r" % (arch, strings))
        check("requestedExecutionLevel" not in manifest, "%s: no execution level asked" % arch)

        made = os.path.join(work, "made-%s.exe" % arch)
        options = ["--company", WANT["CompanyName"], "--product-name", WANT["ProductName"],
                   "--product-version", WANT["ProductVersion"], "--file-version", WANT["FileVersion"],
                   "--file-description", WANT["FileDescription"], "--copyright", WANT["LegalCopyright"],
                   "--execution-level", "requireAdministrator"]
        done = subprocess.run(base + ["-o", made] + options, capture_output=True, text=True)
        check(done.returncode == 0, "%s: build with file properties (%s)" % (arch, done.stderr.strip()))
        strings, fixed, manifest = read(made)
        check(strings == WANT, "%s: strings %r" % (arch, strings))
        check(fixed == (3, 1, 4, 1592, 3, 1, 4, 0), "%s: fixed versions %r" % (arch, fixed))
        check('<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>' in manifest,
              "%s: the manifest asks for requireAdministrator" % arch)
        check('name="Microsoft.Windows.Common-Controls"' in manifest, "%s: the manifest still binds common controls" % arch)
    if tried == 0:
        print("skip  this packer carries no stub")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
