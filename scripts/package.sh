#!/usr/bin/env bash
# Builds the Debian package from the build in ./build (or $BUILD_DIR) into <build>/package and
# checks it: lintian finds no error, the desktop entry and the AppStream metadata validate,
# the entry's program and icons are in the package, its dependencies are declared, and the
# program unpacked into a scratch root starts on the offscreen platform and names its version.
#   scripts/package.sh       then, to install it:  apt install ./build/package/zarnvirtualusb_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="$build/package"

fail() { echo "== package: $*" >&2; exit 1; }

echo "== package: build"
log=$(mktemp)
BUILD_DIR="$build" "$root/scripts/build.sh" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; fail "build FAILED"; }
rm -f "$log"
rm -f "$out"/*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log" >&2; fail "cpack FAILED"; }
deb=$(echo "$out"/*.deb)
[ -f "$deb" ] || fail "cpack made no package in $out"
echo "$deb"

echo "== package: lintian"
# Warnings are shown; an error fails.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian found errors"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
usr="$scratch/root/usr"

echo "== package: desktop entry and AppStream metadata"
entries=("$usr"/share/applications/*.desktop)
[ -f "${entries[0]}" ] || fail "no desktop entry in usr/share/applications"
desktop-file-validate "${entries[@]}" || fail "desktop entry invalid"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml || fail "AppStream metadata invalid"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "${entries[0]}")
[ -x "$usr/bin/$program" ] || fail "the entry starts $program, which is not in usr/bin"
icon=$(sed -n 's/^Icon=//p' "${entries[0]}")
for size in 16 32 48 128; do
    [ -f "$usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] || fail "no ${size}x$size icon $icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt5widgets5* && $depends == *libsecret-1-0* && $depends == *libcups2* ]] ||
    fail "dependencies not declared: Depends: $depends"

echo "== package: start the installed program"
# The program from the scratch root, with a home of its own, on the offscreen platform.
version=$(dpkg-deb -f "$deb" Version)
mkdir -p "$scratch/home"
status=0
said=$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$scratch/home" QT_QPA_PLATFORM=offscreen \
    timeout 10 "$usr/bin/$program" --version 2>&1) || status=$?
[ "$status" = 0 ] && [ "$said" = "$program V$version" ] ||
    fail "the installed program did not answer \"$program V$version\": status $status, it said: $said"
echo "$said"
echo "== package: $(basename "$deb") checked"
