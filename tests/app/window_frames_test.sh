#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a user starts it on an X screen with a window manager (run inside
# xvfb_run_test.sh with ZYKLOTAG_XVFB_WM): the main dialog, then "Kurven..." by its access key;
# a few seconds later both windows, their frames included as the window manager reports them,
# must lie inside the screen. Scales come from the environment (QT_SCALE_FACTOR, QT_FONT_DPI).
# Exits 77 (skipped) where xdotool or xwininfo is missing.
#   window_frames_test.sh PROGRAM
set -u
program=$1
for tool in xdotool xwininfo xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing: skipped"
    exit 77
  fi
done
log=$(mktemp)
"$program" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"' EXIT

# The first visible window whose title is exactly $1, waited for up to 30 s.
window_named() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Fails where the window's frame (left, right, top, bottom extents added) leaves the screen.
check_inside() {
  local id=$1 name=$2 x y w h extents l r t b
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  echo "$name: ${w}x${h} at $x,$y, frame $l,$r,$t,$b on ${screen_w}x${screen_h}"
  if [ $((x - l)) -lt 0 ] || [ $((y - t)) -lt 0 ] || [ $((x + w + r)) -gt "$screen_w" ] \
     || [ $((y + h + b)) -gt "$screen_h" ]; then
    echo "FAIL: $name sticks out of the screen"
    return 1
  fi
}

screen_w=$(xwininfo -root | awk '/Width:/ {print $2}')
screen_h=$(xwininfo -root | awk '/Height:/ {print $2}')
dialog=$(window_named Zyklotag) || { echo "FAIL: no main dialog"; cat "$log"; exit 1; }
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
sleep 1
xdotool key --window "$dialog" --clearmodifiers alt+k
curves=$(window_named "Zyklotag – Kurven") || { echo "FAIL: no curves window"; cat "$log"; exit 1; }
# The window places itself again once the window manager's frames are known (after a second).
sleep 3
status=0
check_inside "$dialog" "main dialog" || status=1
check_inside "$curves" "curves window" || status=1
exit $status
