#!/usr/bin/env python3
"""Writes sfxkit.1.gz: help2man's page from `sfxkit --help`, with each
command's own --help, the files the package ships and where the user's
guide is, so `man sfxkit` holds everything `--help` says.

usage: make_man_page.py SFXKIT HELP2MAN VERSION OUT.1.gz
"""
import gzip
import os
import subprocess
import sys
import tempfile

# Written as roff: \- is a hyphen, \e a backslash, \(aq a straight quote.
EXAMPLES_AND_SIGNING = r"""[EXAMPLES]
Start a project, build its installer and check it:
.PP
.nf
.RS
sfxkit init
sfxkit build sfxkit.toml
sfxkit verify dist/setup.exe
.RE
.fi
.PP
Everything on the command line, with the installer's file properties and
administrator rights asked for:
.PP
.nf
.RS
sfxkit build \-o setup.exe \-\-dir payload \-\-name 演示软件 \e
  \-\-licence licence.txt \-\-install\-notice notice.txt \e
  \-\-icon app.ico \-\-cover cover.png \-\-run \(aq演示软件\e演示软件.exe\(aq \e
  \-\-company 示例公司 \-\-product\-version 1.2.0 \-\-execution\-level requireAdministrator
.RE
.fi
.PP
In CI, the same commit giving the same installer, and any warning failing the build:
.PP
.nf
.RS
export SOURCE_DATE_EPOCH=$(git log \-1 \-\-format=%ct)
sfxkit \-\-quiet build \-\-warnings\-as\-errors sfxkit.toml
.RE
.fi
.PP
The notices to ship with every installer:
.PP
.nf
.RS
sfxkit notices > dist/THIRD\-PARTY\-NOTICES.txt
.RE
.fi
[SIGNING]
Sign the installer after building it: the signature goes after the package,
the installer ignores it, and it covers the package too, so a changed
payload breaks it. Building again means signing again. With a timestamp,
the signature stays valid after the certificate expires. On Linux, with
Debian's \fBosslsigncode\fR:
.PP
.nf
.RS
osslsigncode sign \-pkcs12 publisher.p12 \-pass "$PASS" \-n 演示软件 \-h sha256 \e
  \-t http://timestamp.example.com \-in dist/setup.exe \-out dist/setup\-signed.exe
osslsigncode verify dist/setup\-signed.exe
sfxkit verify dist/setup\-signed.exe
.RE
.fi
.PP
On Windows, with \fBsigntool\fR:
.PP
.nf
.RS
signtool sign /f publisher.pfx /p %PASS% /fd sha256 /tr http://timestamp.example.com /td sha256 dist\esetup.exe
.RE
.fi
"""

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
    sfxkit, help2man, version, out = sys.argv[1:5]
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
.I /usr/share/doc/sfxkit/installer-notices.txt
The notices to ship with every installer (what \\fBsfxkit notices\\fR prints).
.TP
.I /usr/share/doc/sfxkit/user-guide.md
The user's guide: from an empty folder to a signed installer, every option, the messages and their way out.
[ENVIRONMENT]
.TP
.B SOURCE_DATE_EPOCH
No file time in the archive is later than it, so the same sources give the same installer.
""" + EXAMPLES_AND_SIGNING)
    with tempfile.TemporaryDirectory() as work:
        include_file = os.path.join(work, "sfxkit.h2m")
        with open(include_file, "w", encoding="utf-8") as f:
            f.write("".join(include))
        # help2man writes in the C locale unless told, which turns every
        # Chinese character into '?'; its version line is the version alone,
        # not the stubs and salt that --version also prints.
        page = subprocess.run([help2man, "--no-info", "--no-discard-stderr", "--section", "1",
                               "--locale", "C.UTF-8", "--version-string", version,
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
