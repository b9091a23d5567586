#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page as installed (gzipped) renders through man and groff without a single warning,
# and what it renders is the page. Usage: check_man_render.sh PAGE.1.gz
set -eu
page=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
# All of groff's warnings, at the width of a common terminal, as lintian checks pages too.
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$err")
if [ -s "$err" ]; then
  echo "man printed warnings:" >&2
  cat "$err" >&2
  exit 1
fi
for expected in "ZYKLOTAG(1)" "BEZEICHNUNG" "zyklotag - kritische Tage"; do
  case $out in
    *"$expected"*) ;;
    *) echo "the rendered page lacks: $expected" >&2; exit 1 ;;
  esac
done
