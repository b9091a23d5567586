#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured, built tree and lets Debian's checker judge it: any
# error or warning fails; informational and pedantic findings are shown, not counted.
# Usage: check_deb.sh CPACK BUILD_DIR OUT_DIR
set -eu
cpack=$1
build_dir=$2
out_dir=$3
rm -rf "$out_dir"
mkdir -p "$out_dir"
if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1; then
  cat "$out_dir/cpack.log" >&2
  exit 1
fi
set -- "$out_dir"/zyklotag_*.deb
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "cpack made no single zyklotag_*.deb in $out_dir" >&2
  exit 1
fi
deb=$1
dpkg-deb --contents "$deb"
status=0
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$out_dir/lintian.log" 2>&1 || status=$?
cat "$out_dir/lintian.log"
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$out_dir/lintian.log"; then
  echo "lintian found errors or warnings (exit status $status)" >&2
  exit 1
fi
