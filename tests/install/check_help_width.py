#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""--help in a terminal and the manual page's synopsis.

--help breaks its lines to 80 columns, or to the width COLUMNS names, without changing a word;
the manual page, rendered by man, holds every usage line of --help in its synopsis (ÜBERSICHT),
not as stray text further down. Usage: check_help_width.py PROGRAM PAGE.1.gz
"""
import os
import re
import subprocess
import sys

program, page = sys.argv[1], sys.argv[2]
faults = []


def help_at(columns):
    env = {k: v for k, v in os.environ.items() if k != "COLUMNS"}
    env["LC_ALL"] = "C.UTF-8"
    if columns is not None:
        env["COLUMNS"] = str(columns)
    # Standard output is a pipe here, so only COLUMNS (or nothing) sets the width.
    return subprocess.run([program, "--help"], env=env, check=True, capture_output=True, text=True).stdout


unbroken = help_at(1000)
if max(len(line) for line in unbroken.splitlines()) <= 80:
    faults.append("the unbroken help has no line over 80 columns: the width test proves nothing")
for columns, width in ((None, 80), (80, 80), (60, 60), (100, 100)):
    text = help_at(columns)
    for number, line in enumerate(text.splitlines(), 1):
        if len(line) > width:
            faults.append(f"COLUMNS={columns}: line {number} is {len(line)} columns wide: {line!r}")
        if line != line.rstrip():
            faults.append(f"COLUMNS={columns}: line {number} ends in spaces: {line!r}")
    if text.split() != unbroken.split():
        faults.append(f"COLUMNS={columns}: the words differ from the unbroken help")
    # Paragraphs stay paragraphs.
    if text.count("\n\n") != unbroken.count("\n\n"):
        faults.append(f"COLUMNS={columns}: the paragraphs differ from the unbroken help")

# The usage lines as a terminal shows them: from "Aufruf:" to the first line that is neither a
# usage's continuation (indented) nor another usage ("oder:").
usage = []
for line in help_at(None).splitlines():
    if not usage and not line.startswith("Aufruf: "):
        continue
    if usage and not line.startswith(" "):
        break
    usage.append(re.sub(r"^(Aufruf:|\s*oder:)?\s*", "", line))
if len(usage) < 3:
    faults.append(f"too few usage lines found in --help: {usage}")

env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
rendered = subprocess.run(["man", "-l", page], env=env, check=True, capture_output=True, text=True).stdout
rendered = re.sub(r".\x08", "", rendered)  # overstrike, where man's pager formatting is on
sections = re.split(r"^(?=\S)", rendered, flags=re.MULTILINE)
synopsis = next((s for s in sections if s.startswith("ÜBERSICHT")), None)
if synopsis is None:
    faults.append("the rendered page has no section ÜBERSICHT")
else:
    flat = " ".join(synopsis.split()[1:])
    for line in usage:
        if " ".join(line.split()) not in flat:
            faults.append(f"the synopsis lacks the usage line {line!r}:\n{synopsis}")
    description = next((s for s in sections if s.startswith("BESCHREIBUNG")), "")
    if "[--" in description:
        faults.append("a usage line stands in BESCHREIBUNG")

for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
