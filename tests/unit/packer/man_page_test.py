#!/usr/bin/env python3
"""The manual page holds every command's --help as the program prints it:
every command that `sfxkit --help` lists, and every line of its own help,
so no option (a package field's above all) is missing or stale in it.

usage: man_page_test.py SFXKIT SFXKIT.1.GZ
"""
import os
import re
import subprocess
import sys


def squeezed(text):
    return " ".join(text.split())


def main():
    sfxkit, page_file = sys.argv[1:3]
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="250")
    page = subprocess.run(["man", "-l", page_file], env=env, check=True, capture_output=True, text=True).stdout
    page = squeezed(page)
    top = subprocess.run([sfxkit, "--help"], env=env, check=True, capture_output=True, text=True).stdout
    commands = re.findall(r"^  ([a-z]+) {2,}", top.split("SUBCOMMANDS:")[-1].split("Subcommands:")[-1], re.M)
    if len(commands) < 2:
        sys.exit("found no commands in sfxkit --help:\n" + top)
    missing = []
    for command in commands:
        if squeezed("sfxkit " + command) not in page:
            missing.append("the section of 'sfxkit %s'" % command)
            continue
        text = subprocess.run([sfxkit, command, "--help"], env=env, check=True, capture_output=True,
                              text=True).stdout
        for line in text.split("\nexit codes:")[0].splitlines():
            if line.strip() and squeezed(line) not in page:
                missing.append("sfxkit %s: %s" % (command, line.strip()))
    if missing:
        sys.exit("the manual page lacks:\n  " + "\n  ".join(missing))
    print("ok: the manual page holds the help of " + ", ".join(commands))


if __name__ == "__main__":
    main()
