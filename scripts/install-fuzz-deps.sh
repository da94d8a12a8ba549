#!/usr/bin/env bash
# Installs what building and running the fuzz harnesses needs on Debian:
# Clang and its libFuzzer runtime, on top of what the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
PKGS=(clang-14 libclang-rt-14-dev)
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
