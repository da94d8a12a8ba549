#!/usr/bin/env bash
# Installs what building, running and testing Quillmere needs on Debian,
# and any further packages named as arguments.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libopencc-dev libopencc-data opencc
  libuchardet-dev
  libx11-dev libxext-dev
  fonts-noto-cjk
  libgtest-dev libbenchmark-dev
  xvfb xauth trayer x11-utils xdotool openbox
  dbus dbus-bin at-spi2-core
  dpkg-dev desktop-file-utils appstream librsvg2-bin lintian
  "$@"
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
