#!/usr/bin/env bash
# Builds the .deb, installs it with apt, and checks the installed program: velmora-cli --help,
# the desktop entry and AppStream metainfo, and the X server smoke test without VELMORA_HOME.
set -euo pipefail
cd "$(dirname "$0")/.."

for package in desktop-file-utils appstream; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$package"
done

cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELMORA_TESTS=OFF
cmake --build build-pkg -j"$(nproc)"
(cd build-pkg && cpack -G DEB)
deb=$(ls build-pkg/velmora_*.deb | head -n 1)
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "./$deb"

desktop-file-validate /usr/share/applications/velmora.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.quarnell.velmora.metainfo.xml
/usr/bin/velmora-cli --help
test -f /usr/share/velmora/Profiles.txt
test -f /usr/share/icons/hicolor/scalable/apps/velmora.svg
tests/app/smoke_test.sh /usr/bin/velmora installed
echo "package test passed"
