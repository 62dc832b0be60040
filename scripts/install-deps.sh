#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Safe to run again:
# it installs only what is missing.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools libsecret-1-dev
  # run under a virtual display, tests and their services
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools iproute2 procps psmisc
  # Windows layer syntax check, fuzzing and sanitizers
  g++-mingw-w64-x86-64 clang libclang-rt-14-dev
  # pictures: artwork, README screenshot, Chinese glyphs
  imagemagick fonts-noto-cjk fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
