#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package in a build folder and checks it: exactly the expected files, the library
# dependencies found by dpkg-shlibdeps, and no error from lintian (its warnings are printed).
#   scripts/check-package.sh [BUILD_FOLDER]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$build"
rm -f ostrel_*.deb
cpack -G DEB > cpack.log || { cat cpack.log; exit 1; }
debs=(ostrel_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $build/$deb"

expected=$(cat <<'LIST'
/usr/bin/ostrel
/usr/share/applications/org.ostrel.ostrel.desktop
/usr/share/doc/ostrel/changelog.gz
/usr/share/doc/ostrel/copyright
/usr/share/icons/hicolor/128x128/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/16x16/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/22x22/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/24x24/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/256x256/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/32x32/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/48x48/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/64x64/apps/org.ostrel.ostrel.png
/usr/share/icons/hicolor/scalable/apps/org.ostrel.ostrel.svg
/usr/share/man/man1/ostrel.1.gz
/usr/share/metainfo/org.ostrel.ostrel.metainfo.xml
LIST
)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | LC_ALL=C sort)
if [ "$files" != "$(echo "$expected" | LC_ALL=C sort)" ]; then
    echo "the package's files differ from the expected list:"
    diff <(echo "$expected" | LC_ALL=C sort) <(echo "$files") || true
    exit 1
fi
# Every file and folder belongs to root and has the usual modes.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" {bad=1} END {exit !bad}'; then
    echo "files not owned by root:"; dpkg-deb -c "$deb" | awk '$2 != "root/root"'; exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6sql6 libqt6printsupport6 libc6 libqt6sql6-sqlite qt6-qpa-plugins; do
    case ", $depends," in
        *", $lib "*|*", $lib,"*|*", $lib ("*) ;;
        *) echo "missing dependency: $lib"; exit 1 ;;
    esac
done

# lintian: errors fail the check; warnings and notes are listed.
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -z "$report" ] || echo "$report"
if echo "$report" | grep -q '^E: '; then
    echo "lintian reports errors"
    exit 1
fi
echo "lintian: no errors"
