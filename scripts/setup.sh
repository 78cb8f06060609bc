#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Ostrel needs (only those missing) and builds it into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-l10n-tools qt6-tools-dev qt6-translations-l10n libqt6sql6-sqlite qt6-qpa-plugins libgl-dev
    libsqlite3-dev libturbojpeg0-dev libcurl4-openssl-dev libsecret-1-dev libarchive-dev libsodium-dev libssl-dev libqrencode-dev
    libical-dev fonts-liberation2 fonts-dejavu-core
    python3 python3-aiosmtpd python3-vobject python3-icalendar python3-nacl poppler-utils qpdf zbar-tools sqlite3 tidy
    openssl
    desktop-file-utils libglib2.0-bin xdg-user-dirs
    qt6-svg-dev appstream man-db lintian file dpkg-dev
    radicale apache2-utils khard vdirsyncer dbus-daemon python3-dbus python3-gi
    xvfb openbox
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j "$(nproc)"
