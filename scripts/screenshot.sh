#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshot that the AppStream description shows (desktop/screenshots/addresses.png):
# the main window with the Addresses screen over made-up addresses, drawn offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target ostrel_screenshot
mkdir -p desktop/screenshots
"$build/desktop/ostrel_screenshot" desktop/screenshots/addresses.png
echo "Wrote desktop/screenshots/addresses.png"
