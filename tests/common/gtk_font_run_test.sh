#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program with the desktop font a GTK desktop would give it: the GTK platform
# theme with a private HOME whose GTK settings name the font. Exits 77 (skipped) where the
# theme is missing. Meant to run inside xvfb_run_test.sh.
#   gtk_font_run_test.sh FONT PROGRAM [ARGUMENT...]
set -u
font=$1
shift
if ! ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1; then
  echo "The GTK platform theme (qt6-gtk-platformtheme) is missing: skipped"
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/gtk-3.0"
printf '[Settings]\ngtk-font-name=%s\n' "$font" >"$home/.config/gtk-3.0/settings.ini"
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORMTHEME=gtk3 "$@"
