#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built manual page against the built program.

The page is made by help2man from --help; this catches a page that was not rebuilt, an option
line help2man did not read as one (it would end up as plain text), and text in zyklotag.h2m that
names an option the program no longer has. Usage: check_man_page.py PROGRAM PAGE
"""
import os
import re
import subprocess
import sys

program, page_path = sys.argv[1], sys.argv[2]
# Unbroken, as the build hands it to help2man.
env = dict(os.environ, LC_ALL="C.UTF-8", COLUMNS="1000")
help_text = subprocess.run([program, "--help"], env=env, check=True, capture_output=True, text=True).stdout
version = subprocess.run([program, "--version"], env=env, check=True, capture_output=True, text=True).stdout.strip()

with open(page_path, encoding="utf-8") as f:
    source = f.read()


def plain(roff):
    """The roff source with font changes and character escapes taken out."""
    roff = re.sub(r"\\f[BIRP]|\\[,/&%]", "", roff)
    return roff.replace("\\-", "-").replace("\\e", "\\")


text = plain(source)
faults = []

if not source.startswith(".\\\"") or f'"{version}"' not in source.splitlines()[1]:
    faults.append(f"the page's title line does not name {version!r}")
for heading in ("BEZEICHNUNG", "ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "DATEIFORMATE", "DATEIEN", "BEISPIELE"):
    if f"\n.SH {heading}\n" not in source:
        faults.append(f"no section {heading}")

# Option lines: the option column, two or more spaces, the description.
options = re.findall(r"^  (-\S+(?: \S+)*)  +(\S.*)$", help_text, re.MULTILINE)
if not options:
    faults.append("no option lines found in --help")
for column, description in options:
    if f".TP\n{column}\n{description}\n" not in text:
        faults.append(f"option {column!r} is not a tagged paragraph with its description {description!r}")

# Every long option named anywhere on the page exists, and every one in --help is on the page.
in_help = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))
on_page = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", text))
for option in sorted(on_page - in_help):
    faults.append(f"the page names {option}, which --help does not have")
for option in sorted(in_help - on_page):
    faults.append(f"the page lacks {option}")

for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
