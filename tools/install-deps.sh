#!/bin/bash
# Installs the Debian 12 packages the program, its build and its tests need. Idempotent:
# nothing is installed when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins qt6-qpa-plugins
  qtkeychain-qt6-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest
  fonts-dejavu-core
  python3 python3-dbf python3-dbfread python3-aiosmtpd python3-cryptography
  openssl poppler-utils
  # A throw-away X server and xprop for the window-title test; libqt6gui6 holds the xcb plugin.
  xvfb xauth x11-utils libqt6gui6
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
