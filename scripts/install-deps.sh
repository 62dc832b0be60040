#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging need. Safe to run
# again: it installs only what is missing, as root or through sudo; without either it names
# the missing packages and the command that installs them.
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/as-root.sh"

packages=(
  # build
  cmake g++ make pkg-config qtbase5-dev qttools5-dev qttools5-dev-tools libsecret-1-dev rapidjson-dev
  # the tests' own desktop session manager
  libsm-dev libice-dev
  # developing: the checkout, the translation update script
  git python3
  # manual page from --help
  help2man
  # run under a virtual display, tests and their services
  xvfb xauth x11-utils dbus dbus-x11 gnome-keyring libsecret-tools iproute2 procps psmisc
  # a real desktop notification service and notification area for the tests
  notification-daemon trayer
  # Qt's own texts (the buttons of its boxes) in Chinese
  qttranslations5-l10n
  # print queues: libcups to build against, a private scheduler and its client programs for the tests
  libcups2-dev cups-daemon cups-client
  # Windows layer syntax check and test build, fuzzing and sanitizers
  g++-mingw-w64-x86-64 clang libclang-rt-14-dev
  # the Windows layers run under Wine
  wine wine64
  # pictures: artwork, icons, README screenshot, Chinese glyphs
  imagemagick fonts-noto-cjk fonts-dejavu-core
  # the Debian package and its checks
  dpkg-dev fakeroot desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Missing Debian packages, installing them: ${missing[*]}"
what="Installing the missing Debian packages"
if ! { zarn_as_root "$what" apt-get update -qq &&
       zarn_as_root "$what" env DEBIAN_FRONTEND=noninteractive \
           apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  echo "Not installed: ${missing[*]}. As root:" >&2
  echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
