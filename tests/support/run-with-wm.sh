#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program under a real X server (Xvfb) with a window manager (openbox), where focus, dialogs
# and window placement behave as on a desktop. Exits 77 (skipped) when either is not installed.
set -u
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "Xvfb or openbox not installed"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
display=":$(head -n1 "$runtime/display")"
DISPLAY=$display openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
wm=$!
sleep 1

cleanup() {
    kill "$wm" "$xvfb" 2>/dev/null
    wait "$wm" "$xvfb" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime "$@"
