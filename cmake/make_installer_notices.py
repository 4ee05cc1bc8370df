#!/usr/bin/env python3
"""Writes the notices an installer ships with: our own text, with each
library's licence taken from the copyright file of the Debian package that
provides it, as Debian ships it, so the quoted licences are never copies of
our own that could drift.

    make_installer_notices.py TEMPLATE OUTPUT

A template line "@licence PACKAGE NAME@" becomes the body of the first
"License: NAME" field with a body in /usr/share/doc/PACKAGE/copyright, and
"@copyright PACKAGE FILES@" the holders that file names in the "Copyright:"
field of the paragraph whose "Files:" list starts with FILES.
"""
import re
import sys

LICENCE_LINE = re.compile(r"^@licence (\S+) (\S+)@$")
COPYRIGHT_LINE = re.compile(r"^@copyright (\S+) (\S+)@$")


def licence_body(package, name):
    path = "/usr/share/doc/%s/copyright" % package
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if line.strip().lower() != ("license: " + name).lower():
            continue
        body = []
        for cont in lines[i + 1:]:
            if not cont.startswith(" "):
                break
            body.append(cont)
        if not any(b.strip() for b in body):
            continue
        text = []
        for b in body:
            b = b[1:]
            # A lone dot stands for an empty line in these files; some quote
            # a licence as a C comment, with a star in front of each line.
            if b.strip() in (".", "*"):
                text.append("")
                continue
            text.append(re.sub(r"^\* ", "", b).rstrip())
        return "\n".join(text)
    sys.exit("%s has no body for the licence %s" % (path, name))


def holders(package, files):
    path = "/usr/share/doc/%s/copyright" % package
    with open(path, encoding="utf-8") as f:
        paragraphs = re.split(r"\n\s*\n", f.read())
    for paragraph in paragraphs:
        fields, key = {}, None
        for line in paragraph.split("\n"):
            if line[:1] in (" ", "\t") and key:
                fields[key].append(line.strip())
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = [value.strip()] if value.strip() else []
        listed = " ".join(fields.get("files", [])).split()
        if listed[:1] == [files] and fields.get("copyright"):
            return "\n".join("Copyright " + c for c in fields["copyright"] if c not in ("", "."))
    sys.exit("%s has no Copyright field for the files %s" % (path, files))


def main():
    template, output = sys.argv[1], sys.argv[2]
    with open(template, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    for line in lines:
        m = LICENCE_LINE.match(line)
        c = COPYRIGHT_LINE.match(line)
        out.append(licence_body(m.group(1), m.group(2)) if m else holders(c.group(1), c.group(2)) if c else line)
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
