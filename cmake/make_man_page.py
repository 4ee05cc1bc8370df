#!/usr/bin/env python3
"""Writes sfxkit.1.gz: help2man's page from `sfxkit --help`, with each
command's own --help, the files the package ships and where the user's
guide is, so `man sfxkit` holds everything `--help` says.

usage: make_man_page.py SFXKIT HELP2MAN OUT.1.gz
"""
import gzip
import os
import subprocess
import sys
import tempfile

COMMANDS = ["build", "init", "verify", "info", "list", "extract", "preview", "notices"]


def roff_block(text):
    """Help text as a roff block printed as it is."""
    lines = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return ".nf\n" + "\n".join(lines) + "\n.fi\n"


def main():
    sfxkit, help2man, out = sys.argv[1:4]
    env = dict(os.environ, LC_ALL="C.UTF-8")
    include = ["[COMMANDS]\n"]
    for command in COMMANDS:
        text = subprocess.run([sfxkit, command, "--help"], env=env, check=True, capture_output=True,
                              text=True).stdout
        # The exit codes close every --help; the page says them once.
        text = text.split("\nexit codes:")[0]
        include.append('.SS "sfxkit %s"\n' % command)
        include.append(roff_block(text))
    include.append("""[FILES]
.TP
.I sfxkit.toml
A project file: every \\fBbuild\\fR option as a key of the same name (\\fBsfxkit init\\fR writes a commented one).
.TP
.I /usr/share/sfxkit/sfxkit-json.schema.json
The JSON Schema of what \\fBverify\\fR, \\fBinfo\\fR and \\fBlist\\fR print with \\fB\\-\\-json\\fR.
.TP
.I /usr/share/doc/sfxkit/user-guide.md
The user's guide: from an empty folder to a signed installer, every option, the messages and their way out.
[ENVIRONMENT]
.TP
.B SOURCE_DATE_EPOCH
No file time in the archive is later than it, so the same sources give the same installer.
""")
    with tempfile.TemporaryDirectory() as work:
        include_file = os.path.join(work, "sfxkit.h2m")
        with open(include_file, "w", encoding="utf-8") as f:
            f.write("".join(include))
        page = subprocess.run([help2man, "--no-info", "--no-discard-stderr", "--section", "1",
                               "--name", "make and check self-extracting installers for Windows software",
                               "--include", include_file, sfxkit],
                              env=env, check=True, capture_output=True, text=True).stdout
    # Compressed as Debian ships manual pages, without a time stamp so the
    # same sources give the same package.
    with open(out, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(page.encode("utf-8"))


if __name__ == "__main__":
    main()
