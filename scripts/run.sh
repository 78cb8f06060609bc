#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds Ostrel, then starts it. Arguments are passed on (for example --home DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec ./build/ostrel "$@"
