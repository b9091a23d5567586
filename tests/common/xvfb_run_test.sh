#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program on a private X server (Xvfb) on the xcb platform, for what the offscreen
# platform lacks: the selection that the middle button pastes, a screen of a size of its own.
# Xvfb picks a free display itself and tells which, so parallel runs never meet. -noreset: a
# server that resets when its last client leaves drops whoever connects meanwhile. Exits 77
# (skipped) where Xvfb is missing.
# ZYKLOTAG_XVFB_SCREEN sets the screen's size (1280x800 unless set); ZYKLOTAG_XVFB_WM=openbox
# runs that window manager on it, so that windows get frames (skipped where it is missing).
#   xvfb_run_test.sh PROGRAM [ARGUMENT...]
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is missing: skipped"
  exit 77
fi
folder=$(mktemp -d)
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${ZYKLOTAG_XVFB_SCREEN:-1280x800}x24" -nolisten tcp -noreset 3>"$folder/display" >/dev/null 2>"$folder/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
# Blocks until the server has its display, or gives nothing when it ends without one.
read -r number <"$folder/display"
if [ -z "${number:-}" ]; then
  echo "Xvfb did not start:"
  cat "$folder/xvfb.log"
  exit 1
fi
wm=
if [ -n "${ZYKLOTAG_XVFB_WM:-}" ]; then
  if ! command -v "$ZYKLOTAG_XVFB_WM" >/dev/null 2>&1; then
    echo "$ZYKLOTAG_XVFB_WM is missing: skipped"
    exit 77
  fi
  DISPLAY=":$number" XAUTHORITY=/dev/null "$ZYKLOTAG_XVFB_WM" >"$folder/wm.log" 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
  # The window manager has taken the screen once it has set its check window on the root.
  for _ in $(seq 50); do
    DISPLAY=":$number" XAUTHORITY=/dev/null xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
# The X11 keymap library strndup()s counted strings that end at their buffer's end without a
# terminator, which strict string checks report as an overflow in code that is not ours.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
DISPLAY=":$number" QT_QPA_PLATFORM=xcb XAUTHORITY=/dev/null "$@"
