#!/usr/bin/env bash
# Builds everything and runs every test: the check that every deliberate fault still
# applies, the Windows layer syntax check, the unit, widget
# and window tests, the Windows layers under Wine (skipped where Wine cannot start), the
# system tests (network namespaces; skipped without root), the Debian package and its
# checks, then the tests again under AddressSanitizer/UBSan and a short fuzzing run of the
# receive path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"

echo "== build"
BUILD_DIR="$build" "$root/scripts/build.sh"

echo "== deliberate faults: each still applies"
"$root/scripts/check-mutations-apply.sh"

echo "== Windows layer: mingw-w64 syntax check"
"$root/scripts/check-windows-files.sh"

echo "== tests"
"$root/scripts/with-secret-store.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

BUILD_DIR="$build" "$root/scripts/package.sh"
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh" 20
echo "== all tests passed"
