#!/usr/bin/env bash
# Installs the Debian packages the build needs; skips those already there.
set -euo pipefail
packages=(g++ cmake make pkg-config qtbase5-dev libqt5test5 libpugixml-dev libzip-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-wqy-microhei
          libslvs1-dev libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
          libocct-visualization-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
