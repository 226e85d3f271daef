#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and run the designer.
# Only packages that are missing are installed; nothing happens when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache clang-format lld
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools
  libqt5sql5-sqlite libqt5svg5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libqt5webkit5-dev
  libquazip1-qt5-dev zlib1g-dev libssl-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk xvfb xauth openssl
  libcpp-httplib-dev libssl-dev
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
